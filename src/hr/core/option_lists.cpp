/*
 * Keeps the option lists as a tree, one root row per field with its values below, and copies them
 * into the settings file. The tree travels as one flat vector in which a row of level 1 or less
 * opens a field and the deeper rows after it belong to that field, so row order carries the
 * structure. saveOptionLists checks the titles, stores the tree and only then writes the settings
 * keys built from the same rows.
 */
#include "hr/core/option_lists.h"

#include "common/core/text_items.h"
#include "common/core/tree_rows.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/table_database.h"

namespace hr {

namespace {
constexpr const char* kBadOptionTitle = "名称含有非法字符";
constexpr const char* kOptionSaveFailed = "保存失败！";
}  // namespace

std::vector<common::TreeRowRecord> optionRootRows(const std::vector<std::string>& fieldNames) {
    std::vector<common::TreeRowRecord> rows;
    for (std::size_t i = 0; i < fieldNames.size(); ++i) {
        common::TreeRowRecord r;
        r.title = fieldNames[i];
        r.itemValue = static_cast<int>(i + 1);
        r.level = 1;
        rows.push_back(r);
    }
    return rows;
}

namespace {
// Appends the roots in one transaction; with `onlyWhenEmpty` a table with rows is left alone.
bool fillRoots(const std::string& path, const std::string& password, const std::vector<std::string>& names,
               bool onlyWhenEmpty) {
    rt::TableSession s;
    if (!s.open(path, password)) return false;
    // Seeding a table twice does no harm: rows already there count as success and stay untouched.
    if (onlyWhenEmpty && s.recordCount() > 0) return true;
    rt::TableTransaction tx = s.transaction({path}, password);
    return tx.active() && common::replaceTreeRows(s, path, common::withPositionFlags(optionRootRows(names))) &&
           tx.commit();
}
}  // namespace

bool seedOptionTree(const std::string& treePath, const std::string& password, const std::vector<std::string>& names) {
    return fillRoots(treePath, password, names, true);
}

bool buildOptionWorkTable(const std::string& treePath, const std::string& workPath, const std::string& password,
                          const std::vector<std::string>& names) {
    ensureFolderOf(workPath);
    // The work table is opened with the same password as its source, so the copy has to come first
    // and succeed.
    return rt::copyTableFiles(treePath, workPath) && fillRoots(workPath, password, names, false);
}

std::vector<std::string> missingOptionRoots(const std::vector<common::TreeRowRecord>& rows,
                                            const std::vector<std::string>& fieldNames) {
    std::vector<std::string> missing;
    for (const auto& name : fieldNames) {
        bool found = false;
        // Only roots count: a value that happens to carry the field's name does not stand in for
        // its root.
        for (const auto& r : rows) found = found || (r.level <= 1 && r.title == name);
        if (!found) missing.push_back(name);
    }
    return missing;
}

std::vector<OptionList> optionLists(const std::vector<common::TreeRowRecord>& rows) {
    std::vector<OptionList> lists;
    std::vector<std::vector<std::string>> values;
    // lists and values grow together, so values[i] holds the titles for lists[i]. Rows A (level
    // 1), x (2), y (3), B (1) give A the values x and y joined by &, and B none; the depth below a
    // root is not kept. Deeper rows before the first root are dropped.
    for (const auto& r : rows) {
        if (r.level <= 1) {
            lists.push_back({r.title, {}});
            values.emplace_back();
        } else if (!lists.empty()) {
            values.back().push_back(r.title);
        }
    }
    for (std::size_t i = 0; i < lists.size(); ++i) lists[i].values = common::joinItems(values[i], "&");
    return lists;
}

std::optional<common::ListEntryRefusal> repeatedOptionValue(const std::vector<common::TreeRowRecord>& rows) {
    for (size_t root = 0; root < rows.size(); ++root) {
        if (rows[root].level > 1) continue;
        std::vector<std::string> values;
        size_t end = root + 1;
        for (; end < rows.size() && rows[end].level > 1; ++end) values.push_back(rows[end].title);
        // The separators and empty titles have their own refusal above; only repeats are left here.
        if (auto refused = common::uniqueNamesRefusal(rows[root].title, values)) {
            // The refusal's index counts within values, but callers need it within rows: for a
            // root at row 3, index 2 becomes 2 + 3 + 1 = 6, the third row below the root.
            refused->index += root + 1;
            return refused;
        }
    }
    return std::nullopt;
}

std::optional<common::ListEntryRefusal> optionTitleRefusal(const std::vector<common::TreeRowRecord>& rows) {
    if (auto tooWide = common::tooWideTreeTitle(rows)) return tooWide;
    // A title ends up as a key or inside a value of the settings file, where & parts the values
    // and the equals sign, brackets and line breaks shape the file itself.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].title.empty() || rows[i].title.find_first_of("&=[]\r\n") != std::string::npos)
            return common::ListEntryRefusal{i, kBadOptionTitle};
    return repeatedOptionValue(rows);
}

common::RuleResult checkOptionTitles(const std::vector<common::TreeRowRecord>& rows) {
    if (auto refused = optionTitleRefusal(rows)) return common::refusalResult(refused->message);
    return common::RuleResult::success();
}

common::RuleResult saveOptionLists(const OptionTables& t, const std::vector<common::TreeRowRecord>& rows) {
    const common::RuleResult checked = checkOptionTitles(rows);
    if (!checked) return checked;
    // The stored tree and the settings keys are both made from these flagged rows, so the two
    // agree.
    const std::vector<common::TreeRowRecord> flagged = common::withPositionFlags(rows);
    if (const common::RuleResult stored =
            common::storeTreeRows({t.optionTreePath, t.password}, flagged, common::kTreeHandOffFile, kOptionSaveFailed);
        !stored)
        return stored;
    const std::vector<OptionList> lists = optionLists(flagged);
    // With no root row there is no key to write, and the settings file is left as it is.
    if (lists.empty()) return common::RuleResult::success();
    std::vector<rt::IniKey> keys;
    for (const auto& list : lists) keys.push_back({kOptionSection, list.field, list.values});
    if (!rt::IniFile::writeKeys(t.settingsPath, keys))
        return common::RuleResult::failure(kOptionSaveFailed, common::NoticeIcon::Error);
    return common::RuleResult::success();
}

}  // namespace hr
