#include "accounting/core/column_accounts.h"

#include <cmath>
#include <optional>
#include <set>

#include "accounting/core/chart_rules.h"
#include "accounting/core/tables.h"
#include "common/core/guarded_replace.h"
#include "common/core/guarded_tables.h"
#include "common/core/table_def.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"

namespace accounting {

using common::NoticeIcon;
using common::RuleResult;

namespace {

constexpr const char* kBuiltInColumns[] = {"工资", "商品消耗"};

bool isFixedFieldName(const std::string& name) {
    for (const auto& f : multiColumnFixedFields())
        if (f.name == name) return true;
    return false;
}

// The mark of a multi-column save begun, how the program's start names one it puts back, where
// the new ledger tables are built and where the current files are kept meanwhile.
constexpr const char* kColumnJob = "column_accounts";
constexpr const char* kColumnCaption = "多栏账户的创建";
constexpr const char* kColumnWorkFolder = "lsk\\dlzj";
constexpr const char* kColumnKeptFolder = "lsk\\dlbf";

bool createProtected(rt::TableSession& s, const std::string& path, const std::vector<rt::FieldDef>& fields,
                     const std::string& password) {
    if (!s.createTable(path, fields) || !s.open(path, "")) return false;
    const bool ok = s.setPassword(password);
    s.close(path);
    return ok;
}

// The new ledger tables (the rows carried over by field name: an amount follows its column, a
// dropped column's amounts go, a new one starts at 0) and the account's column list written again,
// with its allocation schemes dropped, in one transaction. *why takes the table layer's text.
bool buildColumnTables(rt::TableSession& s, AccountingModule& module, const std::string& account,
                       const std::vector<std::string>& listed, const std::string& direction,
                       const std::vector<rt::FieldDef>& fields, const std::string& rows, const std::string& newRows,
                       const std::string& newTmpl, bool withSchemes, std::string& why) {
    auto fail = [&](const std::string& text) {
        why = text;
        return false;
    };
    if (!createProtected(s, newTmpl, fields, module.password()) || !createProtected(s, newRows, fields, module.password()))
        return fail(s.lastError());
    int oldCount = 0;
    if (rt::exists(rows)) {
        if (!s.open(rows, module.password())) return fail(s.lastError());
        oldCount = s.recordCount();
        s.close(rows);
    }
    if (!s.open(newRows, module.password())) return fail(s.lastError());
    const int carried = s.appendFrom(rows);
    if (carried != oldCount) return fail(carried < 0 ? s.lastError() : "行数不符");
    s.close(newRows);

    const std::string columnPath = module.path(columnAccountTable()), schemePath = module.path(allocationSchemeTable());
    if (!s.open(columnPath, module.password()) || (withSchemes && !s.open(schemePath, module.password())))
        return fail(s.lastError());
    std::vector<std::string> members = {columnPath};
    if (withSchemes) members.push_back(schemePath);
    rt::TableTransaction tx = s.transaction(members, module.password());
    if (!tx.active()) return fail(tx.lastError());
    auto ofAccount = [&](const rt::Row& row) { return row.text(kFirstLevel) == account; };
    bool ok = s.select(columnPath) && s.deleteWhere(ofAccount) >= 0 && s.pack();
    for (size_t i = 0; ok && i < listed.size(); ++i)
        ok = s.append({rt::Value(), rt::Value(), rt::Value(account), rt::Value(listed[i]), rt::Value(direction)});
    if (ok && withSchemes) ok = s.select(schemePath) && s.deleteWhere(ofAccount) >= 0 && s.pack();
    if (!ok) return fail(s.lastError());
    if (!tx.commit()) return fail(tx.lastError());
    return true;
}

// The columns the account's ledger tables were last built with, as their column fields; none
// before the first save. Nullopt when the built tables cannot be read.
std::optional<std::set<std::string>> builtColumns(rt::TableSession& s, AccountingModule& module, const std::string& account) {
    std::set<std::string> out;
    if (!isValidFileNamePart(account)) return out;
    std::string built = ledgerTemplatePath(module.ctx.acctFolder, account);
    if (!rt::exists(built)) built = ledgerRowsPath(module.ctx.acctFolder, account);
    if (!rt::exists(built)) return out;
    if (!s.open(built, module.password())) return std::nullopt;
    for (int i = 1; i <= s.fieldCount(); ++i)
        if (const std::string name = s.fieldName(i); !isFixedFieldName(name)) out.insert(name);
    s.close(built);
    return out;
}

// An allocation scheme holds a share per column name, so it stays right while the account keeps
// the same columns, in whatever order; a column added or gone makes it stale.
bool columnsChanged(rt::TableSession& s, AccountingModule& module, const std::string& account,
                    const std::vector<std::string>& listed) {
    const auto built = builtColumns(s, module, account);
    return !built || *built != std::set<std::string>(listed.begin(), listed.end());
}

bool hasSchemes(rt::TableSession& s, AccountingModule& module, const std::string& account) {
    const std::string path = module.path(allocationSchemeTable());
    if (!rt::exists(path)) return false;
    // A table that cannot be read may hold schemes: the question is asked rather than skipped.
    if (!s.open(path, module.password())) return true;
    const bool any = s.countWhere([&](const rt::Row& row) { return row.text(kFirstLevel) == account; }) > 0;
    s.close(path);
    return any;
}

std::vector<std::string> nonEmptyColumns(const std::vector<std::string>& columns) {
    std::vector<std::string> out;
    for (const auto& c : columns)
        if (!c.empty()) out.push_back(c);
    return out;
}

}  // namespace

bool multiColumnSaveDropsSchemes(AccountingModule& module, const std::string& account,
                                 const std::vector<std::string>& columns) {
    rt::TableSession s;
    return hasSchemes(s, module, account) && columnsChanged(s, module, account, nonEmptyColumns(columns));
}

bool isBuiltInColumn(const std::string& column) {
    for (const char* c : kBuiltInColumns)
        if (column == c) return true;
    return false;
}

RuleResult addColumnAccount(AccountingModule& module, const std::string& account,
                            const std::vector<std::string>& detailAccounts, const std::string& column,
                            const std::string& direction) {
    if (!detailAccounts.empty()) return RuleResult::failure("存在三栏时不能添加多栏");
    if (account.empty()) return RuleResult::failure("请选择总账科目名称");
    const std::string path = module.path(columnAccountTable());
    rt::TableSession s;
    if (!s.open(path, module.password())) return RuleResult::failure("添加失败", NoticeIcon::Error);
    const bool taken = s.countWhere([&](const rt::Row& row) {
        return row.text(kFirstLevel) == account && row.text(kDetail) == column;
    }) > 0;
    // A column becomes a field of the account's ledger tables, beside the fixed ones.
    if (taken || isFixedFieldName(column)) return RuleResult::failure("名称重复，请修改");
    if (column.empty()) return RuleResult::failure("请填写明细科目名称");
    if (direction.empty()) return RuleResult::failure("请选择资金类型");
    for (int i = 1; i <= s.fieldCount(); ++i)
        if (s.fieldName(i) == kDetail || s.fieldName(i) == kFirstLevel) {
            const std::string& value = s.fieldName(i) == kDetail ? column : account;
            if (auto tooWide = common::widthRefusal(s.fieldName(i), value, s.fieldWidth(i)))
                return RuleResult::failure(*tooWide, NoticeIcon::Error);
        }
    if (!s.append({rt::Value(), rt::Value(), rt::Value(account), rt::Value(column), rt::Value(direction)}))
        return common::writeFailure(s.lastRefusal(), "添加失败");
    return RuleResult::success();
}

RuleResult createMultiColumnAccount(AccountingModule& module, const std::string& account,
                                    const std::vector<std::string>& columns, const std::string& direction) {
    if (account.empty()) return RuleResult::failure("请选择总账科目名称");
    if (direction.empty()) return RuleResult::failure("请选择资金类型");
    const std::string rows = ledgerRowsPath(module.ctx.acctFolder, account), tmpl = ledgerTemplatePath(module.ctx.acctFolder, account);
    rt::TableSession s;
    auto failed = [&](const std::string& why) {
        s.closeAll();
        RuleResult r = RuleResult::failure(account + "创建失败");
        if (!why.empty()) r.notify(why);
        return r;
    };
    // The name becomes part of two file names.
    if (!isValidFileNamePart(account)) return failed("");
    const std::vector<std::string> listed = nonEmptyColumns(columns);
    std::set<std::string> seen;
    for (const auto& c : listed)
        if (isFixedFieldName(c) || !seen.insert(c).second) return failed("名称重复：" + c);
    const std::vector<rt::FieldDef> fields = multiColumnLedgerFields(listed);

    // The account's two ledger tables, its column list and the allocation schemes change as one:
    // whole copies of them are kept, the job marked begun, the new tables built aside and the list
    // rewritten in one transaction, and the new tables copied over the old; a failure puts the
    // copies back at once, a kill at the next start.
    const std::string columnPath = module.path(columnAccountTable()), schemePath = module.path(allocationSchemeTable());
    // A save killed halfway goes back before its columns are compared and its copies kept anew.
    if (!common::putBackUnfinished(common::replacementMarker(kColumnJob))) return failed("");
    // The schemes go only with a change of the columns they share an amount over.
    const bool withSchemes = rt::exists(schemePath) && columnsChanged(s, module, account, listed);
    s.closeAll();
    const std::string newRows = leafIn(kColumnWorkFolder, rows), newTmpl = leafIn(kColumnWorkFolder, tmpl);
    std::string why;
    common::GuardedTableJob job;
    job.job = kColumnJob;
    job.caption = kColumnCaption;
    job.tables = {{rows, newRows, leafIn(kColumnKeptFolder, rows)},
                  {tmpl, newTmpl, leafIn(kColumnKeptFolder, tmpl)},
                  {columnPath, "", leafIn(kColumnKeptFolder, columnPath)}};
    if (withSchemes) job.tables.push_back({schemePath, "", leafIn(kColumnKeptFolder, schemePath)});
    job.workFolder = kColumnWorkFolder;
    job.build = [&] {
        const bool ok = buildColumnTables(s, module, account, listed, direction, fields, rows, newRows, newTmpl,
                                          withSchemes, why);
        s.closeAll();
        return ok;
    };
    if (!rt::isFolder(kColumnKeptFolder) && !rt::createFolder(kColumnKeptFolder)) return failed("");
    s.closeAll();
    if (common::replaceTablesGuarded(job) != common::ReplacementOutcome::Done) return failed(why);
    RuleResult r;
    r.notify(account + "账户创建成功");
    return r;
}

RuleResult deleteColumnAccount(AccountingModule& module, const std::string& account, const std::string& column) {
    if (column.empty()) return RuleResult::failure("请选择明细科目名称");
    if (!module.fullRights() && isBuiltInColumn(column)) return RuleResult::failure("软件内置项目，不能删除");
    const RuleResult inUse = RuleResult::failure("在凭证中存在数据，不能删除");
    rt::TableSession s;
    const std::string store = module.ctx.voucherStorePath;
    if (rt::exists(store)) {
        // A store that cannot be read cannot show the column unused.
        if (!s.open(store, module.password())) return RuleResult::failure("删除失败", NoticeIcon::Error);
        const bool named = s.countWhere([&](const rt::Row& row) {
            return row.text(kFirstLevel) == account && row.text(kDetail) == column;
        }) > 0;
        s.close(store);
        if (named) return inUse;
    }
    const std::string rows = ledgerRowsPath(module.ctx.acctFolder, account);
    if (isValidFileNamePart(account) && rt::exists(rows)) {
        if (!s.open(rows, module.password())) return RuleResult::failure("删除失败", NoticeIcon::Error);
        const bool held = s.hasField(column) && s.countWhere([&](const rt::Row& row) {
            return std::fabs(row.number(column)) > kAmountTolerance;
        }) > 0;
        s.close(rows);
        if (held) return inUse;
    }
    const std::string path = module.path(columnAccountTable());
    if (!s.open(path, module.password())) return RuleResult::failure("删除失败", NoticeIcon::Error);
    rt::TableBatch batch = s.batch();
    const bool ok = batch.active() &&
                    s.deleteWhere([&](const rt::Row& row) {
                        return row.text(kFirstLevel) == account && row.text(kDetail) == column;
                    }) >= 0 &&
                    s.pack() && batch.commit();
    if (!ok) return RuleResult::failure("删除失败", NoticeIcon::Error);
    return RuleResult::success();
}

}  // namespace accounting
