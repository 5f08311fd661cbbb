// The catalogue rules that need no table: category codes, model paths, blank copy matrices.

#include <gtest/gtest.h>

#include "goods/core/category_editor_rules.h"
#include "goods/core/goods_copy_rules.h"
#include "goods/core/param_category_rules.h"

namespace {

TEST(CategoryCode, SmallestFreePositiveCode) {
    struct Case {
        std::vector<int> codes;
        const char* expected;
    };
    const Case cases[] = {{{1, 2, 4}, "3"}, {{1, 2, 3}, "4"}, {{}, "1"}, {{3, 2}, "1"}, {{0, 1}, "2"}};
    for (const Case& c : cases) EXPECT_EQ(goods::nextCategoryCode(c.codes), c.expected);
}

TEST(CategoryCode, PrintedTableShowsCodesOfLeavesOnly) {
    const std::vector<goods::CategoryTreeRecord> saved = {
        {"服装", 1, 0, 2, 1, 3, 1}, {"男装", 1, 0, 2, 2, 2, 2}, {"女装", 2, 0, 2, 3, 2, 2}, {"鞋", 2, 0, 2, 4, 0, 1}};
    const auto rows = goods::categoryCodeRows(saved);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"服装", ""}, {"男装", "1"}, {"女装", "2"}, {"鞋", "2"}};
    EXPECT_EQ(rows, expected);
}

// The navigator's category code: the codes from the top down, joined without separator, found by
// position in the records exactly as the tree numbers its items.
TEST(CategoryCode, FullCodeAndPathFollowTheAncestors) {
    const std::vector<goods::CategoryTreeRecord> records = {
        {"服装", 1, 0, 2, 1, 3, 1}, {"男士服装", 2, 0, 2, 2, 2, 2}, {"衬衫", 7, 0, 2, 3, 2, 3},
        {"鞋", 3, 0, 2, 4, 2, 1},   {"男士服装", 5, 0, 2, 5, 0, 2}};
    struct Case {
        int node;
        const char* code;
        const char* path;
    };
    const Case cases[] = {{0, "1", "服装"}, {1, "12", "服装\\男士服装"}, {2, "127", "服装\\男士服装\\衬衫"},
                          {4, "35", "鞋\\男士服装"}, {-1, "", ""}, {5, "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(goods::categoryFullCode(records, c.node), c.code) << c.node;
        EXPECT_EQ(goods::categoryPathOf(records, c.node), c.path) << c.node;
    }
    // The same title in two places: only the whole path tells them apart.
    EXPECT_EQ(goods::categoryCodeOfPath(records, "鞋\\男士服装"), "5");
    EXPECT_EQ(goods::categoryCodeOfPath(records, "服装\\男士服装"), "2");
    EXPECT_EQ(goods::categoryCodeOfPath(records, "男士服装"), std::nullopt);
}

TEST(ModelPath, PrefixKeepsTheSlashBoundary) {
    struct Case {
        const char* path;
        const char* category;
        bool matches;
    };
    const Case cases[] = {{"A", "A", true}, {"A/x", "A", true}, {"AB/z", "A", false}, {"A", "A/x", false},
                          {"A/x/1", "A/x", true}};
    for (const Case& c : cases) EXPECT_EQ(goods::modelPathMatches(c.path, c.category), c.matches) << c.path;
}

TEST(GoodsCopyBlank, BlankMatrixHasTheHeadersShape) {
    struct Case {
        const char* header;
        const char* blank;
    };
    const Case cases[] = {{"颜色!尺码&1!2!3", "!!! &!!! &!!! "}, {"颜色&1", "! &! "}, {"&", ""}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(goods::blankMatrixForHeader(c.header), c.blank) << c.header;
}

}  // namespace
