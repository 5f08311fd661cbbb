/*
 * Checks the byte form of tree rows against entries built here by hand, so the expected bytes do
 * not come from the encoder under test. Rows pass through fromRows and encode, and decode takes
 * the bytes back. The remaining cases cover a lone entry, a cut tail and a title holding a NUL.
 */
#include <gtest/gtest.h>

#include "common/core/tree_table.h"
#include "runtime/data/text_helpers.h"

namespace {

std::string int32Bytes(int32_t v) {
    std::string s;
    // Low byte first: 77 gives 4D 00 00 00. The unsigned cast makes -1 four FF bytes.
    for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// The title ends at its NUL, then come 20 bytes of numbers: "服装" takes 4 + 1 + 20 = 25.
std::string entryBytes(const std::string& title, int32_t pic, int32_t sel, int32_t value, int32_t flag, int32_t level) {
    return rt::toGbk(title) + std::string(1, '\0') + int32Bytes(pic) + int32Bytes(sel) + int32Bytes(value) +
           int32Bytes(flag) + int32Bytes(level);
}

TEST(TreeContentFile, EntriesFollowTheByteLayout) {
    const std::vector<common::TreeRowRecord> rows = {
        {"服装", 1, 2, 77, 9, 1},
        {"男士服装", 0, 0, 0, 0, 2},
        {"女士服装", -1, 5, 3, 0, 2},
    };
    const std::string bytes = common::TreeContentFile::encode(common::TreeContentFile::fromRows(rows));
    // Position flags come from the place (3 first, 2 middle, 0 last), never from the stored 标志.
    EXPECT_EQ(bytes, entryBytes("服装", 1, 2, 77, 3, 1) + entryBytes("男士服装", 0, 0, 0, 2, 2) +
                         entryBytes("女士服装", -1, 5, 3, 0, 2));

    const auto back = common::TreeContentFile::decode(bytes);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2].title, "女士服装");
    EXPECT_EQ(back[2].picture, -1);
    EXPECT_EQ(back[1].positionFlag, 2);
}

TEST(TreeContentFile, SingleEntryAndFullWidthTitle) {
    const std::string title40 = "一二三四五六七八九十一二三四五六七八九十";  // 40 GBK bytes
    // A lone entry is both first and last; the first-place flag 3 wins over 0.
    const auto one = common::TreeContentFile::encode(common::TreeContentFile::fromRows({{title40, 0, 0, 0, 0, 1}}));
    EXPECT_EQ(one, entryBytes(title40, 0, 0, 0, 3, 1));
    EXPECT_EQ(one.size(), 40u + 1u + 20u);
    // A truncated tail is not taken for an entry.
    EXPECT_EQ(common::TreeContentFile::decode(one.substr(0, one.size() - 1)).size(), 0u);
}

TEST(TreeContentFile, ATitleHoldingANulIsRefusedWhole) {
    // The explicit length carries the NUL into the string; a plain literal would stop before it.
    const std::vector<common::TreeRowRecord> rows = {{"服装", 0, 0, 0, 0, 1},
                                                     {std::string("男士\0服装", 7), 0, 0, 0, 0, 2}};
    EXPECT_EQ(common::TreeContentFile::encode(common::TreeContentFile::fromRows(rows)), "");
}

}  // namespace
