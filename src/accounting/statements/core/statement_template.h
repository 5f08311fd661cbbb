#pragma once
// The statement templates of an accounting unit, kept in bbbj.ini in the unit's folder: per
// statement a section (zcfzb, lrb, lrfpb, xjllb) with, per side, the item names and row texts
// joined by "，" and the formulas joined by "。". Item n of a side is the n-th entry of its three
// lists and shows on grid row n. The same file holds the print sections of the statements and of
// the template grids.
//
// What the statement windows use: the file's path and default content, reading a statement
// (missing keys read as the built-in item names and empty lists) and saving one in a single
// replacement of the file.

#include <optional>
#include <string>
#include <vector>

#include "accounting/statements/core/statement_formula.h"
#include "common/core/rule_result.h"
#include "runtime/data/ini_file.h"

namespace accounting {

inline constexpr const char* kStatementTemplateFile = "bbbj.ini";

// The four statements; the number is also the tab position in both statement windows.
enum class StatementKind : int { BalanceSheet = 1, Income = 2, ProfitDistribution = 3, CashFlow = 4 };
enum class StatementSideId { Left, Right };

inline constexpr const char* kItemNamesLeft = "左项目字段";
inline constexpr const char* kItemNamesRight = "右项目字段";
inline constexpr const char* kRowTextsLeft = "左项目行次";
inline constexpr const char* kRowTextsRight = "右项目行次";
inline constexpr const char* kFormulasLeft = "左项目科目";
inline constexpr const char* kFormulasRight = "右项目科目";

inline constexpr const char* kSaveDone = "保存完成";
inline constexpr const char* kSaveFailed = "保存失败";

// "zcfzb", "lrb", "lrfpb", "xjllb".
const char* statementSection(StatementKind kind);
// The balance sheet and the cash-flow statement have a right side.
bool isTwoSided(StatementKind kind);
// "资产负债表", "利润表", "利润分配表", "现金流量表".
const char* statementTitle(StatementKind kind);

// "<acctFolder>\bbbj.ini".
std::string statementTemplatePath(const std::string& acctFolder);

// The default file: UTF-8 text with CR LF after every line, sections zcfzb, lrb and lrfpb, then
// the print sections. It has no xjllb section.
const std::string& defaultStatementTemplate();

// Writes the default content as the whole file when the folder has no bbbj.ini; an existing file
// is never touched. False only when the file was missing and could not be written.
bool createDefaultStatementTemplate(const std::string& acctFolder);

// The item names a reader takes when a side's name key is missing from the file.
std::vector<std::string> builtinStatementItems(StatementKind kind, StatementSideId side);

// The three lists of one side. Entries are as stored: "0" and "" both mean nothing is there.
struct StatementSide {
    std::vector<std::string> names, rowTexts, formulas;
};

struct StatementTemplate {
    StatementKind kind = StatementKind::BalanceSheet;
    StatementSide left, right;  // right stays empty on a one-sided statement
    // Left names for a one-sided statement, the longer side's names for a two-sided one.
    int rowCount = 0;

    const StatementSide& side(StatementSideId s) const { return s == StatementSideId::Left ? left : right; }
};

// An entry shows as an empty cell when it is "0" or empty.
bool isEmptyEntry(const std::string& entry);
// The entry as a grid shows it.
std::string shownEntry(const std::string& entry);

// Reads one statement. Never fails: a missing file or key gives its default. Every list of the
// result is padded with empty entries to rowCount, so position n is entry n - 1 of each list.
StatementTemplate readStatementTemplate(const std::string& iniPath, StatementKind kind);

// The keys a save writes, in their order: an empty entry becomes "0", entries are joined without
// anything before the first or after the last. Every list of the statement is padded with "0" to
// the longest one, so all keys hold the same number of entries.
std::vector<rt::IniKey> statementTemplateKeys(StatementKind kind, const StatementSide& left,
                                              const StatementSide& right);

// Refuses what would break the stored lists or a formula the computation cannot read: a name or
// row text holding "，", a formula holding "。", or a formula outside the grammar that the file
// does not already hold on that side (a stored formula may keep its old text). The refusal names
// side and row: "左第7行：计算公式第1项“+现金x”：金额字母必须是j、d或y".
common::RuleResult checkStatementSides(StatementKind kind, const StatementSide& left, const StatementSide& right,
                                       const StatementTemplate& stored);

// Saves one statement: checks it against what the file holds, then writes its keys in one
// replacement of the file (all or none; no other key or section changes). ok with a "保存完成"
// notice, or a refusal, or "保存失败" with the file unchanged.
common::RuleResult writeStatementTemplate(const std::string& iniPath, StatementKind kind, const StatementSide& left,
                                          const StatementSide& right);

// The formula lists of every statement side that the file holds, with each "$" term whose
// account (and detail) equals the old name byte for byte given the new one; every other byte
// stays. detail empty renames the first-level account: the account of every term. keys is empty
// when nothing changes.
std::vector<rt::IniKey> renamedFormulaKeys(const std::string& iniPath, const std::string& account,
                                           const std::string& oldDetail, const std::string& newName);
// The text of one formula with the renaming applied; unchanged text when no term matches.
std::string renameInFormula(const std::string& formula, const std::string& account, const std::string& oldDetail,
                            const std::string& newName);

// A rename carried into bbbj.ini ahead of the tables it also changes: apply rewrites the formula
// keys in one replacement of the file, and the file goes back to its old bytes when the object
// ends unless keep() was called. A folder without the file has nothing to rewrite.
class StatementTemplateRename {
public:
    explicit StatementTemplateRename(std::string iniPath) : path_(std::move(iniPath)) {}
    ~StatementTemplateRename();
    StatementTemplateRename(const StatementTemplateRename&) = delete;
    StatementTemplateRename& operator=(const StatementTemplateRename&) = delete;

    // False when the file holds formulas to rewrite and cannot be rewritten; it is then unchanged.
    bool apply(const std::string& account, const std::string& oldDetail, const std::string& newName);
    void keep() { kept_ = true; }

private:
    std::string path_;
    std::optional<std::string> before_;  // the file's bytes, once it has been rewritten
    bool kept_ = false;
};

}  // namespace accounting
