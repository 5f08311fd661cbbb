#pragma once
// One definition per table file: where it lives, its fields in order with their kinds and widths.
// The template folder, every createTable call, the stores and the test fixtures all build a table
// from its TableDef, so a file name or a field name is spelled once.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/data/table_database.h"

namespace common {

// The folder of the work tables: scratch space that any handler may empty or rebuild.
inline constexpr const char* kWorkTableFolder = "lsk";
// The work table the goods and partner queries write their result rows into.
inline constexpr const char* kQueryWorkTable = "lsk\\lssjk.edb";

struct TableDef {
    std::string folder;  // data folder under the data root ("spk"), or "lsk" for a work table
    std::string file;    // "spkc.edb"
    std::vector<rt::FieldDef> fields;
    // The indexes every file of the table carries, each by its field names in index order: the
    // reads they serve select by plain comparisons on those fields. Declared to the table layer by
    // withKeyIndexes, which every file of this name then gets (see rt::declareKeyIndexes).
    std::vector<std::vector<std::string>> keys = {};

    // "spk\\spkc.edb": the program path under the data root, and the path in the template folder.
    std::string programPath() const { return folder.empty() ? file : folder + "\\" + file; }
    // The file inside a data folder given as a program path ("<run>\\spk" or "spk").
    std::string pathIn(const std::string& folderPath) const {
        return folderPath.empty() ? file : folderPath + "\\" + file;
    }
    const rt::FieldDef* field(std::string_view name) const {
        for (const auto& f : fields)
            if (f.name == name) return &f;
        return nullptr;
    }
};

// The definition, with its keys declared to the table layer for its file name: a definition with
// indexes is made through this, once, before any file of it is opened.
TableDef withKeyIndexes(TableDef def);

// The refusal for an identifying value (a code, name, title or path that is later matched or
// looked up) that is wider than its field in GBK bytes; nullopt when every value fits. A value
// cut to its field would no longer match what the caller compares it with, so such values are
// refused before any write instead.
std::optional<std::string> widthRefusal(const TableDef& table,
                                        const std::vector<std::pair<std::string, std::string>>& keyValues);
std::optional<std::string> widthRefusal(const std::string& fieldName, const std::string& value, int width);

// The refusal text: "商品编号最长20个字节（一个汉字占两个字节）".
std::string tooWideMessage(const std::string& fieldName, int width);

}  // namespace common
