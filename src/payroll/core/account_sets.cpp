/*
 * Holds the checks and table work behind the account-set designer: names are tested first, then a
 * set is written or deleted, and the ledger's first-level account names are read for it. Each
 * operation that touches tables opens a session of its own, so nothing stays open between calls. A
 * save runs the name and column checks, turns the edit into a record with setRecordOf and hands it
 * to the store. A delete opens the tables, then removes under one transaction that is committed
 * last.
 */
#include "payroll/core/account_sets.h"

#include "accounting/accounting.h"
#include "common/core/setting_entry.h"
#include "common/core/table_store.h"

namespace payroll {

namespace {
common::RuleResult refuse(const char* text) { return common::RuleResult::failure(text, common::NoticeIcon::Warning); }
}  // namespace

bool hasListSeparator(const std::string& name) { return name.find_first_of("!&") != std::string::npos; }

bool isIllegalSetName(const std::string& name) {
    // A NUL ends the name early wherever it becomes part of a path or a C string, so the set
    // would be stored under one name and its month files under another.
    return hasListSeparator(name) || name.find_first_of("\\/:") != std::string::npos ||
           name.find("..") != std::string::npos || name.find('\0') != std::string::npos;
}

// The checks run from cheap to specific and the first refusal is the one reported: empty, illegal
// character, duplicate, width, then the table's own text rule. The duplicate test is an exact
// comparison, so names differing only in case or spaces count as different.
common::RuleResult checkNewSetName(const std::vector<std::string>& listed, const std::string& name) {
    if (name.empty()) {
        common::RuleResult cancelled;
        cancelled.ok = false;
        return cancelled;
    }
    if (isIllegalSetName(name)) return refuse(kIllegalNameMessage);
    for (const std::string& n : listed)
        if (n == name) return refuse(kDuplicateSetMessage);
    if (auto tooWide = common::widthRefusal(kSetName, name, kSetNameWidth))
        return common::RuleResult::failure(*tooWide, common::NoticeIcon::Warning);
    if (auto refused = common::textRefusal(payrollSetTable(), {{kSetName, name}}))
        return common::refusalResult(*refused);
    return common::RuleResult::success();
}

namespace {
constexpr const char* kColumnLabel = "工资项目";

// An item heads a column of every sheet and a line of every payslip: what the set's lists may
// not hold, and no line break or tab that the sheet's head and the payslip would cut it at.
std::optional<std::string> columnTextRefusal(const std::vector<std::string>& names) {
    // The separators come from the rule of the earnings field, and the same set is applied to
    // deduction names as well.
    const common::TextRule stored = payrollSetTable().textRule(kSetEarnings, rt::FieldKind::Memo);
    for (const std::string& n : names)
        if (auto refused = common::heldCharacterRefusal(kColumnLabel, n, stored.separators)) return refused;
    return std::nullopt;
}
}  // namespace

common::RuleResult checkColumnName(const std::string& name, const std::vector<std::string>& listed) {
    if (hasListSeparator(name)) return refuse(kIllegalNameMessage);
    if (auto refused = columnTextRefusal({name})) return common::refusalResult(*refused);
    // The new name joins a copy of the listed ones so that one uniqueness check covers it against
    // them all; the caller's list is not changed.
    std::vector<std::string> names = listed;
    names.push_back(name);
    if (auto refused = common::uniqueNamesRefusal(kColumnLabel, names)) return common::refusalResult(refused->message);
    return common::RuleResult::success();
}

common::RuleResult checkColumnNames(const std::vector<std::string>& earnings, const std::vector<std::string>& deductions) {
    // Both lists are checked as one, so a name that stands once under earnings and once under
    // deductions is refused as a duplicate. The separator test covers all the names before the
    // other checks begin, so it decides the message when several names are wrong.
    std::vector<std::string> names = earnings;
    names.insert(names.end(), deductions.begin(), deductions.end());
    for (const std::string& n : names)
        if (hasListSeparator(n)) return refuse(kIllegalNameMessage);
    if (auto refused = columnTextRefusal(names)) return common::refusalResult(*refused);
    if (auto refused = common::uniqueNamesRefusal(kColumnLabel, names)) return common::refusalResult(refused->message);
    return common::RuleResult::success();
}

PayrollSetRecord setRecordOf(const AccountSetEdit& edit) {
    PayrollSetRecord r;
    r.name = edit.name;
    r.members = edit.members;
    r.codes = edit.codes;
    // Codes pair with members by position. With 3 members, 5 codes lose the last 2, and a single
    // code is followed by 2 empty ones.
    r.codes.resize(edit.members.size());
    r.earnings = edit.earnings;
    r.deductions = edit.deductions;
    r.firstLevel = edit.firstLevel.empty() ? std::string(kDefaultFirstLevel) : edit.firstLevel;
    r.detail = edit.detail.empty() ? std::string(kDefaultDetail) : edit.detail;
    return r;
}

common::RuleResult saveAccountSet(const PayrollContext& ctx, const AccountSetEdit& edit) {
    if (edit.name.empty()) return common::RuleResult::failure(kNoSetToSaveMessage);
    if (isIllegalSetName(edit.name)) return refuse(kIllegalNameMessage);
    // The columns are checked again here as a whole, whatever was checked when each one was typed,
    // because a separator inside a name would change how the stored list splits.
    if (const common::RuleResult columns = checkColumnNames(edit.earnings, edit.deductions); !columns) return columns;
    rt::TableSession session;
    PayrollSetStore sets(session, ctx.setsPath(), ctx.tablePassword);
    if (!sets.save(setRecordOf(edit))) return common::writeFailure(session.lastRefusal(), sets.lastError());
    common::RuleResult done;
    done.notify(kSetSavedMessage);
    return done;
}

std::string deleteSetQuestion(const std::string& name) { return "确定要删除帐套" + name + "吗?"; }

common::RuleResult deleteAccountSet(const PayrollContext& ctx, const std::string& name, bool withSheets) {
    if (name.empty()) return common::RuleResult::failure(kNoSetToDeleteMessage);
    rt::TableSession session;
    std::vector<std::string> members{ctx.setsPath()};
    if (withSheets) members.push_back(ctx.sheetsPath());
    // The tables are opened with the password beforehand, since the transaction call below passes
    // none. A table that cannot be opened ends the delete before anything is removed.
    for (const std::string& path : members)
        if (!session.open(path, ctx.tablePassword))
            return common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error);
    rt::TableTransaction tx = session.transaction(members);
    if (!tx.active()) return common::RuleResult::failure(tx.lastError(), common::NoticeIcon::Error);
    PayrollSetStore sets(session, ctx.setsPath(), ctx.tablePassword);
    // Zero is not an error here: only a negative result stops the delete before the commit.
    if (sets.remove(name) < 0) return common::RuleResult::failure(sets.lastError(), common::NoticeIcon::Error);
    if (withSheets) {
        SalarySheetStore sheets(session, ctx.sheetsPath(), ctx.tablePassword);
        if (sheets.removeSet(name) < 0) return common::RuleResult::failure(sheets.lastError(), common::NoticeIcon::Error);
    }
    if (!tx.commit()) return common::RuleResult::failure(tx.lastError(), common::NoticeIcon::Error);
    return common::RuleResult::success();
}

std::optional<std::vector<std::string>> firstLevelAccountNames(const PayrollContext& ctx) {
    rt::TableSession session;
    common::TableStore<accounting::FirstLevelAccount> chart(session, ctx.firstLevelAccountsPath(), ctx.tablePassword);
    const auto accounts = chart.list();
    // An empty list can mean an empty chart or a failed read, so the store's error text decides
    // which. The caller gets an empty vector for the first and nullopt for the second.
    if (!chart.lastError().empty()) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& a : accounts)
        if (!a.name.empty()) names.push_back(a.name);
    return names;
}

}  // namespace payroll
