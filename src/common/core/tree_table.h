#pragma once
// Trees are stored as tables with one record per item in pre-order (an item, its descendants,
// then its next sibling); an item's parent is the nearest earlier record of a smaller level.
// The tree view is fed a tree content file built from those records.

#include <cstdint>
#include <string>
#include <vector>

#include "common/core/table_def.h"
#include "runtime/data/table_database.h"


namespace common {

// Field names of a tree table, spelled once.
inline constexpr const char* kTreeTitle = "标题";
inline constexpr const char* kTreePicture = "图片索引";
inline constexpr const char* kTreeSelectedPicture = "选中图片";
inline constexpr const char* kTreeValue = "项目数值";
inline constexpr const char* kTreeFlag = "标志";
inline constexpr const char* kTreeLevel = "层次";
inline constexpr int kTreeTitleWidth = 40;

struct TreeRowRecord {
    std::string title;
    int pictureIndex = 0;
    int selectedPicture = 0;
    int itemValue = 0;
    int flag = 0;   // position flag the tree editors write; loading recomputes it
    int level = 1;  // 1 for a top-level item
};

const std::vector<rt::FieldDef>& treeRowFields();
// What a tree table's 标题 refuses: a control character, the separators its titles are joined
// with once picked (a path's "\\"), and a character GBK cannot hold, since every tree is shown
// through a tree file that holds its titles in GBK. Every tree table declares its titles so.
TextRule treeTitleRule(std::string separators = {});

// The field values of a record in field order, for TableSession::append.
std::vector<rt::Value> treeRowValues(const TreeRowRecord& row);
// The current record of a tree table.
TreeRowRecord readTreeRow(rt::TableSession& session);
// Every record of the current table, first to last; the cursor ends past the end.
std::vector<TreeRowRecord> readTreeRows(rt::TableSession& session);

// One entry of a tree content file: the title in GBK, a 0 byte, then five little-endian signed
// 32-bit numbers (picture, selected picture, value, position flag, level). No header, no count.
struct TreeContentEntry {
    std::string title;  // UTF-8 here, GBK in the file
    int32_t picture = 0;
    int32_t selectedPicture = 0;
    int32_t value = 0;
    int32_t positionFlag = 0;  // 3 first entry, 0 last entry, 2 any other; a single entry gets 3
    int32_t level = 1;
};

struct TreeContentFile {
    // Entries from records: position flags come from each record's place, not from its 标志.
    static std::vector<TreeContentEntry> fromRows(const std::vector<TreeRowRecord>& rows);
    // A title ends at its zero byte in the file, so an entry whose title holds a NUL would shift
    // every entry after it: such content is refused and encodes as "".
    static std::string encode(const std::vector<TreeContentEntry>& entries);
    // Reads entries back; a truncated last entry is dropped.
    static std::vector<TreeContentEntry> decode(const std::string& bytes);
};

// The scratch file every load writes and reads back: "spk\\spfl.dat" under the data root.
std::string treeScratchFilePath();

}  // namespace common
