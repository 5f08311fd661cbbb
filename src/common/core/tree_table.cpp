/*
 * Converts a tree between table records, entries in memory and the bytes of the tree content file.
 * readTreeRows walks the session's cursor to collect records, fromRows turns them into entries
 * with freshly computed position flags, and encode and decode translate entries to and from bytes.
 * Those two must keep the same field order and sizes, as the file holds nothing that would reveal
 * a mismatch. treeRowFields and treeRowValues are likewise tied by position: a field added to one
 * needs its value at the same place in the other.
 */
#include "common/core/tree_table.h"

#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"

namespace common {

namespace {

// Shifting puts the low byte first whatever the machine's own byte order: 258 becomes 02 01 00 00,
// and -1 becomes four FF bytes.
void putInt32(std::string& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Does no bounds check: the caller must make sure four bytes are there from `at`.
int32_t getInt32(const std::string& in, size_t at) {
    uint32_t u = 0;
    // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and set all
    // the higher bits too.
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return static_cast<int32_t>(u);
}

}  // namespace

const std::vector<rt::FieldDef>& treeRowFields() {
    static const std::vector<rt::FieldDef> fields = {
        {kTreeTitle, rt::FieldKind::Text, kTreeTitleWidth},
        {kTreePicture, rt::FieldKind::Int32, 0},
        {kTreeSelectedPicture, rt::FieldKind::Int32, 0},
        {kTreeValue, rt::FieldKind::Int32, 0},
        {kTreeFlag, rt::FieldKind::Int32, 0},
        {kTreeLevel, rt::FieldKind::Int32, 0},
    };
    return fields;
}

TextRule treeTitleRule(std::string separators) {
    TextRule rule{kTreeTitle, TextUse::Value, std::move(separators)};
    rule.gbk = true;
    return rule;
}

std::vector<rt::Value> treeRowValues(const TreeRowRecord& row) {
    return {rt::Value(row.title), rt::Value(row.pictureIndex), rt::Value(row.selectedPicture),
            rt::Value(row.itemValue), rt::Value(row.flag), rt::Value(row.level)};
}

TreeRowRecord readTreeRow(rt::TableSession& session) {
    TreeRowRecord row;
    row.title = session.read(kTreeTitle).text();
    row.pictureIndex = session.read(kTreePicture).integer();
    row.selectedPicture = session.read(kTreeSelectedPicture).integer();
    row.itemValue = session.read(kTreeValue).integer();
    row.flag = session.read(kTreeFlag).integer();
    row.level = session.read(kTreeLevel).integer();
    return row;
}

std::vector<TreeRowRecord> readTreeRows(rt::TableSession& session) {
    std::vector<TreeRowRecord> rows;
    if (!session.first()) return rows;
    while (!session.isPastEnd()) {
        rows.push_back(readTreeRow(session));
        // A failed step ends the loop with the rows read so far, so a cursor that does not move
        // cannot keep it running.
        if (!session.next()) break;
    }
    return rows;
}

std::vector<TreeContentEntry> TreeContentFile::fromRows(const std::vector<TreeRowRecord>& rows) {
    std::vector<TreeContentEntry> entries;
    entries.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        TreeContentEntry e;
        e.title = rows[i].title;
        e.picture = rows[i].pictureIndex;
        e.selectedPicture = rows[i].selectedPicture;
        e.value = rows[i].itemValue;
        e.positionFlag = i == 0 ? 3 : (i + 1 == rows.size() ? 0 : 2);
        e.level = rows[i].level;
        entries.push_back(e);
    }
    return entries;
}

std::string TreeContentFile::encode(const std::vector<TreeContentEntry>& entries) {
    std::string out;
    for (const auto& e : entries) {
        if (e.title.find('\0') != std::string::npos) return {};
        out += rt::toGbk(e.title);
        out += '\0';
        putInt32(out, e.picture);
        putInt32(out, e.selectedPicture);
        putInt32(out, e.value);
        putInt32(out, e.positionFlag);
        putInt32(out, e.level);
    }
    return out;
}

std::vector<TreeContentEntry> TreeContentFile::decode(const std::string& bytes) {
    std::vector<TreeContentEntry> entries;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t zero = bytes.find('\0', at);
        // The 20 is five numbers of 4 bytes. A title of 2 bytes at offset 0 has its zero at 2, so
        // the entry needs 23 bytes; with 22 the loop ends. This test also keeps the getInt32 calls
        // below within the buffer.
        if (zero == std::string::npos || zero + 1 + 20 > bytes.size()) break;
        TreeContentEntry e;
        e.title = rt::fromGbk(std::string_view(bytes).substr(at, zero - at));
        size_t p = zero + 1;
        e.picture = getInt32(bytes, p);
        e.selectedPicture = getInt32(bytes, p + 4);
        e.value = getInt32(bytes, p + 8);
        e.positionFlag = getInt32(bytes, p + 12);
        e.level = getInt32(bytes, p + 16);
        entries.push_back(e);
        // The next entry starts right behind the fifth number, at 23 in that example.
        at = p + 20;
    }
    return entries;
}

std::string treeScratchFilePath() { return rt::dataRoot() + "\\spk\\spfl.dat"; }

}  // namespace common
