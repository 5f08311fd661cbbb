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

// How the values of a text field come to be written, which decides what the table refuses to
// store there. Every text a reader splits has its separators, and nothing escapes them: a name
// holding one would come back as two items, or shift every item after it.
enum class TextUse {
    // Typed or picked by a user (a name, a code, a title): refuses every control character below
    // U+0020 and the field's separators.
    Value,
    // A note of several lines: refuses only the field's separators.
    Note,
    // A text the program joins from values (a matrix, a list, a bill's text, a path): its
    // separators are its structure. A rule that declares the levels its readers split it at
    // (TextRule::levels) has every item of the last level checked as a Value is, against the
    // rule's separators; one without levels is split by readers of its own and checked by them.
    Joined,
    // A copy of a value another table owns (a posted bill's party, a balance row's account), made
    // from what that table stored: checked there when it is entered, and copied as it stands, so
    // a value stored before the check still posts.
    Copy,
};

// What one text field of a table refuses. A Text field without a rule is a Value with no
// separators of its own, a Memo field without one is Joined.
struct TextRule {
    std::string field;
    TextUse use = TextUse::Value;
    std::string separators = {};  // each one a UTF-8 character: "$￥"
    // A Joined text's structure, outer level first: {"&", "!"} for rows of cells, {"|"} for a
    // list. The items are what the readers take out and carry into other texts (a bill's maker,
    // a goods' colour on a held bill's line), so each refuses `separators` and control characters.
    std::vector<std::string> levels = {};
    // The value is also written into a file in GBK (a tree file): a character GBK cannot hold is
    // refused too, or that file would hold a "？" in its place.
    bool gbk = false;
};

// A list or matrix of values: Joined with its levels, its items refusing `itemSeparators`.
TextRule joinedItems(std::string field, std::vector<std::string> levels, std::string itemSeparators);

struct TableDef {
    std::string folder;  // data folder under the data root ("spk"), or "lsk" for a work table
    std::string file;    // "spkc.edb"
    std::vector<rt::FieldDef> fields;
    // The indexes every file of the table carries, each by its field names in index order: the
    // reads they serve select by plain comparisons on those fields. Declared to the table layer by
    // withKeyIndexes, which every file of this name then gets (see rt::declareKeyIndexes).
    std::vector<std::vector<std::string>> keys = {};
    // The text fields whose values are not plain values without separators (see TextRule), checked
    // by every write of the table's files once declared by defineTable.
    std::vector<TextRule> texts = {};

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
    // The rule of a text field of this kind: the declared one, else the kind's default.
    TextRule textRule(std::string_view name, rt::FieldKind kind) const;
    // A work table (folder lsk) holds scratch copies of other tables and checks nothing.
    bool isWorkTable() const;
};

// The definition, with what its text fields refuse declared to the table layer for its file name
// (rt::declareTextCheck): from then on every write of new values into a file of that name refuses
// a text its rule does not take, with storedTextRefusal's words, and writes nothing. Every table
// definition is made through it (or withKeyIndexes), before any file of it is written; a work
// table declares nothing. Returns the definition.
TableDef defineTable(TableDef def);
// The same, with its keys declared to the table layer too: a definition with indexes is made
// through this, once, before any file of it is opened.
TableDef withKeyIndexes(TableDef def);
// withKeyIndexes for a table kept one file a year, whose files are named with the year's letters
// before def.file ("bjbfspltt.edb" of "spltt.edb"): each year's file carries the keys.
TableDef withYearlyKeyIndexes(TableDef def);
// Adds keys to the one declaration for the yearly files whose names end in `fileEnd`. Tables of
// two areas may be kept in yearly files of one ending (the kept bill headers in the bill folders,
// the card documents in the goods folder, both "<year letters>spltt.edb"): the table layer holds
// one list of keys for an ending, so each area adds its own to it, in any order, and a file gets
// those keys whose fields it has. withYearlyKeyIndexes adds the definition's keys so.
void addYearlyKeyIndexes(const std::string& fileEnd, const std::vector<std::vector<std::string>>& keys);
// Every definition made so far that checks its texts (work tables left out), the last one made
// for each file name, in the order first made.
std::vector<TableDef> definedTables();

// Why a text may not be stored in a field of that rule: "填写有误：<field>不能含“$”", with
// "换行", "制表符" or "控制字符" in place of a character that cannot be shown, or the first
// character GBK cannot hold ("不能含“😀”") for a GBK rule. nullopt when it may.
std::optional<std::string> storedTextRefusal(const TextRule& rule, const std::string& text);
// The refusal the table's writes would give the first of these (field, text) pairs they refuse:
// for a rule that must say so before a change of several steps begins.
std::optional<std::string> textRefusal(const TableDef& table,
                                       const std::vector<std::pair<std::string, std::string>>& fieldTexts);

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
