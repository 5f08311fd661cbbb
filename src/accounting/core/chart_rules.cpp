#include "accounting/core/chart_rules.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "accounting/core/tables.h"
#include "accounting/statements/core/statement_template.h"
#include "common/core/guarded_replace.h"
#include "common/core/guarded_tables.h"
#include "common/core/setting_entry.h"
#include "common/core/table_def.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace accounting {

namespace {

using common::NoticeIcon;
using common::RuleResult;

RuleResult noRight() { return RuleResult::failure("你没有操作权限！", NoticeIcon::Warning); }

// Opens the tables a rule writes once, before its transaction, and closes them when the rule
// returns (after the transaction, which is declared later and so ends first).
class OpenedTables {
public:
    OpenedTables(rt::TableSession& session, std::string password)
        : session_(session), password_(std::move(password)) {}
    ~OpenedTables() {
        for (const std::string& p : opened_) session_.close(p);
    }
    OpenedTables(const OpenedTables&) = delete;
    OpenedTables& operator=(const OpenedTables&) = delete;

    // A table of the rule's own may have no password.
    bool open(const std::string& path, bool protectedTable = true) {
        if (session_.isOpen(path)) return true;
        if (!session_.open(path, protectedTable ? password_ : std::string())) return false;
        opened_.push_back(path);
        return true;
    }

private:
    rt::TableSession& session_;
    std::string password_;
    std::vector<std::string> opened_;
};

// Opens a transaction's tables: the first, each other one that is there, and a rename job's
// commit table (no password) last when there is one. False when one could not be opened.
bool openMembers(OpenedTables& opened, const std::string& first, const std::vector<std::string>& others,
                 const std::string& commitTable, std::vector<std::string>& members) {
    if (!rt::exists(first) || !opened.open(first)) return false;
    members = {first};
    for (const std::string& table : others) {
        if (!rt::exists(table)) continue;
        if (!opened.open(table)) return false;
        members.push_back(table);
    }
    if (!commitTable.empty()) {
        if (!opened.open(commitTable, false)) return false;
        members.push_back(commitTable);
    }
    return true;
}

// The record that tells a rename job's transaction committed; nothing without a commit table.
bool appendCommitRecord(rt::TableSession& s, const std::string& commitTable) {
    return commitTable.empty() || (s.select(commitTable) && s.append({rt::Value("1")}));
}

// Renames a table file with its companion; false (and nothing renamed) when the target exists.
bool renameTableFile(const std::string& from, const std::string& to) {
    if (rt::exists(to)) return false;
    if (!rt::renameFile(from, to)) return false;
    const std::string fromCompanion = from.substr(0, from.size() - 4) + ".edt";
    const std::string toCompanion = to.substr(0, to.size() - 4) + ".edt";
    if (rt::exists(fromCompanion) && !rt::renameFile(fromCompanion, toCompanion)) {
        rt::renameFile(to, from);
        return false;
    }
    return true;
}

// The mark of an account rename begun, how the program's start names one it puts back, where
// the files it changes outside its transaction are kept meanwhile, and the work folder holding its
// commit table.
constexpr const char* kRenameJob = "account_rename";
constexpr const char* kRenameCaption = "总账科目的修改";
constexpr const char* kDetailRenameCaption = "明细科目的修改";
constexpr const char* kRenameKeptFolder = "lsk\\kmbf";
constexpr const char* kRenameWorkFolder = "lsk\\kmgm";

// The rename job's mark, so each rename first puts back one a kill left.
std::string renameMarker() { return common::replacementMarker(kRenameJob); }

// A rename that changes files beside its tables (ledger files renamed, the statement formulas
// rewritten) and the tables as one job: whole copies of the files are kept and the job marked
// begun; the tables' transaction is its last step and appends to the job's commit table, so a
// kill before it commits puts the files back (the tables roll back by themselves), a kill after it
// carries the job forward, and the tables need no copies of their own.
struct RenameJob {
    std::string caption;
    std::string acctFolder;
    // Table files renamed, each with its memo file; one that is not there is skipped.
    std::vector<std::pair<std::string, std::string>> tableMoves;
    std::string formulaFile;
    std::function<bool()> rewriteFormulas;
    // One transaction over the tables, which also appends a record to the commit table.
    std::function<bool(const std::string& commitTable)> rewriteTables;
};

bool runRenameJob(const RenameJob& job) {
    const std::string marker = renameMarker();
    std::vector<common::GuardedItem> items;
    std::vector<std::pair<std::string, std::string>> moves;
    for (const auto& [from, to] : job.tableMoves) {
        for (const auto& [f, t] : {std::pair{from, to}, std::pair{rt::memoCompanion(from), rt::memoCompanion(to)}}) {
            items.push_back({f, leafIn(kRenameKeptFolder, f), false, rt::exists(f)});
            items.push_back({t, "", false, false});
        }
        if (rt::exists(from)) moves.emplace_back(from, to);
    }
    items.push_back({job.formulaFile, leafIn(kRenameKeptFolder, job.formulaFile), false, rt::exists(job.formulaFile)});
    // Last, so a put-back killed after it still finds every kept copy.
    items.push_back({kRenameWorkFolder, "", true, false});
    const common::CommitRecord commit{std::string(kRenameWorkFolder) + "\\wc.edb", kRenameWorkFolder};
    {
        // Marking the job begun flushes the copies at once.
        rt::DeferredFlush deferred;
        if (!rt::isFolder(kRenameKeptFolder) && !rt::createFolder(kRenameKeptFolder)) return false;
        for (const common::GuardedItem& item : items)
            if (!item.folder && item.existed && !rt::copyFile(item.target, item.kept)) return false;
        if ((rt::exists(kRenameWorkFolder) && !rt::deleteFolderTree(kRenameWorkFolder)) ||
            !rt::createFolder(kRenameWorkFolder) || !common::makeCommitTable(commit.table))
            return false;
    }
    if (!common::markReplacementBegun(marker, job.caption, items, commit)) return false;

    bool ok = true;
    for (const auto& [from, to] : moves) ok = ok && renameTableFile(from, to);
    ok = ok && job.rewriteFormulas();
    // The renames and the formulas reach the disk before the commit that makes them final.
    ok = ok && rt::syncFileSystemOf(rt::nativePath(job.acctFolder)) && job.rewriteTables(commit.table);
    // Put back as a start would: a commit that reported a failure but reached the disk is carried
    // forward instead.
    if (!ok) {
        common::putBackUnfinished(marker);
        return false;
    }
    // Committed: left marked, the next start carries the job forward.
    if (common::clearReplacementMark(marker)) rt::deleteFolderTree(kRenameWorkFolder);
    return true;
}

// Rewrites the formulas naming the account (or its detail) to the new name; the rename job puts
// the file back from its kept copy if need be.
std::function<bool()> formulaRewrite(const std::string& formulaFile, const std::string& account,
                                     const std::string& oldDetail, const std::string& newName) {
    return [=] {
        StatementTemplateRename formulas(formulaFile);
        const bool ok = formulas.apply(account, oldDetail, newName);
        formulas.keep();
        return ok;
    };
}

RuleResult checkFirstLevelInput(const FirstLevelInput& in) {
    if (in.name.empty()) return RuleResult::failure("请填写科目名称");
    if (in.direction.empty()) return RuleResult::failure("请选择资金类型");
    if (in.shortcut.empty()) return RuleResult::failure("请输入快捷方式");
    if (!isValidFileNamePart(in.name)) return RuleResult::failure(kIllegalNameCharacters);
    if (auto why = common::widthRefusal(firstLevelAccountTable(), {{kFirstLevel, in.name}, {kShortcut, in.shortcut}}))
        return RuleResult::failure(*why);
    // Said before a rename renames files and rewrites the tables that follow the name.
    if (auto why = common::textRefusal(firstLevelAccountTable(), {{kFirstLevel, in.name}, {kShortcut, in.shortcut}}))
        return common::refusalResult(*why);
    return RuleResult::success();
}

rt::ConditionRoutine fieldIs(const char* field, const std::string& value) {
    return [field, value](const rt::Row& row) { return row.text(field) == value; };
}

rt::ConditionRoutine pairIs(const char* firstField, const std::string& first, const std::string& detail) {
    return [firstField, first, detail](const rt::Row& row) {
        return row.text(firstField) == first && row.text(kDetail) == detail;
    };
}

}  // namespace

bool isPartnerAccount(const std::string& firstLevel) {
    return firstLevel == "应收账款" || firstLevel == "应付账款" || firstLevel == "其他应收款";
}

bool isValidFileNamePart(const std::string& name) {
    if (name == "." || name == "..") return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '/' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

RuleResult addFirstLevelAccount(AccountingModule& module, const FirstLevelInput& input) {
    AccountingSetupState& st = module.state;
    if (!st.accountSetupRight) return noRight();
    if (RuleResult r = checkFirstLevelInput(input); !r) return r;
    st.currentDirection = input.direction;
    auto store = module.store<FirstLevelAccount>();
    if (store.count(fieldIs(kFirstLevel, input.name)) != 0) {
        // -1: the table could not be read, so nothing can be added either.
        return RuleResult::failure(store.lastError().empty() ? "名称重复" : "添加失败");
    }
    if (!store.append({input.name, input.direction, input.shortcut}))
        return common::writeFailure(store.refusal(), "添加失败", NoticeIcon::None);
    return RuleResult::success();
}

RuleResult deleteFirstLevelAccount(AccountingModule& module, const std::string& name) {
    AccountingSetupState& st = module.state;
    if (!st.accountSetupRight) return noRight();
    if (!module.fullRights() && isBuiltInFirstLevelAccount(st.builtIn, name))
        return RuleResult::failure("系统内置科目不能删除");

    rt::TableSession& s = module.session;
    const std::string password = module.password();
    const std::string columns = module.path(columnAccountTable());
    const std::string details = module.path(detailAccountTable());
    const std::string accounts = module.path(firstLevelAccountTable());
    const std::string& vouchers = module.ctx.voucherStorePath;

    // The copies come first: a delete that cannot keep them does not start.
    if (!rt::isFolder(workFolder()) && !rt::createFolder(workFolder())) return RuleResult::failure("删除失败");
    for (const auto& [table, copy] : {std::pair{columns, std::string("dlkm.edb")}, std::pair{details, std::string("slkm.edb")},
                                      std::pair{accounts, std::string("zzkm.edb")}, std::pair{vouchers, std::string("pz.edb")}})
        if (rt::exists(table) && !rt::copyTableFiles(table, workFile(copy))) return RuleResult::failure("删除失败");

    if (rt::exists(vouchers)) {
        std::string why;
        common::TableUse use(s, vouchers, password, why);
        if (!use) return RuleResult::failure("删除失败");
        const int used = s.countWhere([&](const rt::Row& row) {
            return row.text(kPostedAccount) == name && (std::fabs(row.number(kDebit)) > kAmountTolerance ||
                                                        std::fabs(row.number(kCredit)) > kAmountTolerance);
        });
        if (used < 0) return RuleResult::failure("删除失败");
        if (used > 0) return RuleResult::failure("发现该科目已制作凭证且借贷方金额不为0，不能删除");
    }

    OpenedTables opened(s, password);
    std::vector<std::string> members;
    for (const std::string* table : {&columns, &details, &accounts}) {
        if (!rt::exists(*table)) continue;
        if (!opened.open(*table)) return RuleResult::failure("删除失败");
        members.push_back(*table);
    }
    if (members.empty()) return RuleResult::failure("删除失败");
    rt::TableTransaction tx = s.transaction(members, password);
    if (!tx.active()) return RuleResult::failure("删除失败");
    for (const std::string& table : members)
        if (!s.select(table) || s.deleteWhere(fieldIs(kFirstLevel, name)) < 0 || !s.pack())
            return RuleResult::failure("删除失败");
    if (!tx.commit()) return RuleResult::failure("删除失败");
    return RuleResult::success();
}

RuleResult renameFirstLevelAccount(AccountingModule& module, const std::string& oldName, const FirstLevelInput& input) {
    AccountingSetupState& st = module.state;
    if (!st.accountSetupRight) return noRight();
    if (!module.fullRights() && isBuiltInFirstLevelAccount(st.builtIn, oldName))
        return RuleResult::failure("系统内置项目不能修改");
    if (RuleResult r = checkFirstLevelInput(input); !r) return r;
    const bool renamed = input.name != oldName;
    st.currentDirection = input.direction;

    rt::TableSession& s = module.session;
    const std::string password = module.password();
    const std::string accounts = module.path(firstLevelAccountTable());
    // A rename killed halfway goes back before anything is read.
    if (!common::putBackUnfinished(renameMarker())) return RuleResult::failure("修改失败", NoticeIcon::Error);
    if (renamed) {
        auto store = module.store<FirstLevelAccount>();
        const int taken = store.count(fieldIs(kFirstLevel, input.name));
        if (taken < 0) return RuleResult::failure("修改失败", NoticeIcon::Error);
        if (taken > 0) return RuleResult::failure("名称重复");
    }

    const std::string& folder = module.ctx.acctFolder;
    if (renamed && (rt::exists(ledgerRowsPath(folder, input.name)) || rt::exists(ledgerTemplatePath(folder, input.name))))
        return RuleResult::failure("名称重复");
    const RuleResult failed = RuleResult::failure("修改失败", NoticeIcon::Error);

    // Every table that names first-level accounts in 总账科目 follows a new name.
    std::vector<std::string> followers;
    if (renamed) {
        for (const common::TableDef* t : {&detailAccountTable(), &columnAccountTable(), &accountBalanceTable(),
                                          &detailBalanceTable(), &partnerUnitTable(), &allocationSchemeTable()})
            followers.push_back(module.path(*t));
        followers.push_back(module.ctx.voucherStorePath);
    }
    // The tables change in one transaction; with commitTable, it also appends the job's record.
    auto rewriteTables = [&](const std::string& commitTable) {
        OpenedTables opened(s, password);
        std::vector<std::string> members;
        if (!openMembers(opened, accounts, followers, commitTable, members)) return false;
        rt::TableTransaction tx = s.transaction(members, password);
        if (!tx.active() || !s.select(accounts)) return false;
        if (!s.findFirst(fieldIs(kFirstLevel, oldName)) ||
            !s.replace({{kFirstLevel, rt::Value(input.name)},
                        {kDirection, rt::Value(input.direction)},
                        {kShortcut, rt::Value(input.shortcut)}}))
            return false;
        for (size_t i = 1; i < members.size(); ++i) {
            if (members[i] == commitTable) continue;
            if (!s.select(members[i]) || s.replaceWhere(fieldIs(kFirstLevel, oldName), {{kFirstLevel, rt::Value(input.name)}}) < 0)
                return false;
            // A voucher line names its account twice; each field follows on its own.
            if (members[i] == module.ctx.voucherStorePath &&
                s.replaceWhere(fieldIs(kPostedAccount, oldName), {{kPostedAccount, rt::Value(input.name)}}) < 0)
                return false;
        }
        return appendCommitRecord(s, commitTable) && tx.commit();
    };
    // Only the direction and shortcut change: one table, one transaction.
    if (!renamed) return rewriteTables("") ? RuleResult::success() : failed;

    // A new name also renames the account's two ledger files and rewrites the formulas naming it.
    RenameJob job;
    job.caption = kRenameCaption;
    job.acctFolder = folder;
    job.tableMoves = {{ledgerRowsPath(folder, oldName), ledgerRowsPath(folder, input.name)},
                      {ledgerTemplatePath(folder, oldName), ledgerTemplatePath(folder, input.name)}};
    job.formulaFile = statementTemplatePath(folder);
    job.rewriteFormulas = formulaRewrite(job.formulaFile, oldName, "", input.name);
    job.rewriteTables = rewriteTables;
    if (!runRenameJob(job)) return failed;
    return RuleResult::success();
}

RuleResult addDetailAccount(AccountingModule& module, const std::string& firstLevel, const std::string& name,
                            bool hasColumns) {
    AccountingSetupState& st = module.state;
    if (!st.accountSetupRight) return noRight();
    if (hasColumns) return RuleResult::failure("存在多栏时不能添加三栏");
    if (firstLevel.empty()) return RuleResult::failure("请选择总账科目名称");
    if (st.currentDirection.empty()) return RuleResult::failure("请选择资金类型");
    if (name.empty()) return RuleResult::failure("请填写明细科目名称");
    if (auto why = common::widthRefusal(detailAccountTable(), {{kDetail, name}})) return RuleResult::failure(*why);
    if (auto why = common::textRefusal(detailAccountTable(), {{kDetail, name}})) return common::refusalResult(*why);
    auto store = module.store<DetailAccount>();
    const int taken = store.count(pairIs(kFirstLevel, firstLevel, name));
    if (taken < 0) return RuleResult::failure("添加失败");
    if (taken > 0) return RuleResult::failure("名称重复，请修改");
    if (!module.fullRights() && isPartnerAccount(firstLevel)) return RuleResult::failure(kPartnerDetailRefusal);
    DetailAccount record;
    record.firstLevel = firstLevel;
    record.name = name;
    record.direction = st.currentDirection;
    if (!store.append(record)) return common::writeFailure(store.refusal(), "添加失败", NoticeIcon::None);
    return RuleResult::success();
}

RuleResult deleteDetailAccount(AccountingModule& module, const std::string& firstLevel, const std::string& name) {
    AccountingSetupState& st = module.state;
    if (!st.accountSetupRight) return noRight();
    if (!module.fullRights() && isBuiltInDetailAccount(st.builtIn, firstLevel, name))
        return RuleResult::failure("软件内置项目，不能删除");
    if (isPartnerAccount(firstLevel)) return RuleResult::failure(kPartnerDetailRefusal);
    const std::string& vouchers = module.ctx.voucherStorePath;
    if (rt::exists(vouchers)) {
        const int used = module.store<VoucherLine>().count(pairIs(kPostedAccount, firstLevel, name));
        if (used < 0) return RuleResult::failure("删除失败");
        if (used > 0) return RuleResult::failure("发现该科目已制作凭证，不能删除");
    }
    rt::TableSession& s = module.session;
    std::string why;
    common::TableUse use(s, module.path(detailAccountTable()), module.password(), why);
    if (!use || s.deleteWhere(pairIs(kFirstLevel, firstLevel, name)) < 0 || !s.pack())
        return RuleResult::failure("删除失败");
    return RuleResult::success();
}

RuleResult renameDetailAccount(AccountingModule& module, const std::string& firstLevel, const std::string& oldName,
                               const std::string& newName) {
    AccountingSetupState& st = module.state;
    if (!st.accountSetupRight) return noRight();
    if (!module.fullRights() && isBuiltInDetailAccount(st.builtIn, firstLevel, oldName))
        return RuleResult::failure("系统内置项目不能修改");
    if (firstLevel.empty()) return RuleResult::failure("请选择总账科目名称");
    if (st.currentDirection.empty()) return RuleResult::failure("请选择资金类型");
    if (newName.empty()) return RuleResult::failure("请填写明细科目名称");
    if (isPartnerAccount(firstLevel)) return RuleResult::failure(kPartnerDetailRefusal);
    if (auto why = common::widthRefusal(detailAccountTable(), {{kDetail, newName}})) return RuleResult::failure(*why);
    if (auto why = common::textRefusal(detailAccountTable(), {{kDetail, newName}})) return common::refusalResult(*why);
    const bool renamed = newName != oldName;
    // A rename killed halfway goes back before anything is read.
    if (!common::putBackUnfinished(renameMarker())) return RuleResult::failure("修改失败", NoticeIcon::Error);
    if (renamed) {
        const int taken = module.store<DetailAccount>().count(pairIs(kFirstLevel, firstLevel, newName));
        if (taken < 0) return RuleResult::failure("修改失败", NoticeIcon::Error);
        if (taken > 0) return RuleResult::failure("名称重复，请修改");
    }

    rt::TableSession& s = module.session;
    const std::string password = module.password();
    const std::string details = module.path(detailAccountTable());
    const RuleResult failed = RuleResult::failure("修改失败", NoticeIcon::Error);
    // The tables change in one transaction; with commitTable, it also appends the job's record.
    auto rewriteTables = [&](const std::string& commitTable) {
        OpenedTables opened(s, password);
        std::vector<std::string> followers;
        if (renamed) followers = {module.ctx.voucherStorePath, module.path(detailBalanceTable())};
        std::vector<std::string> members;
        if (!openMembers(opened, details, followers, commitTable, members)) return false;
        rt::TableTransaction tx = s.transaction(members, password);
        if (!tx.active() || !s.select(details)) return false;
        if (!s.findFirst(pairIs(kFirstLevel, firstLevel, oldName)) ||
            !s.replace({{kDetail, rt::Value(newName)}, {kDirection, rt::Value(st.currentDirection)}}))
            return false;
        for (size_t i = 1; i < members.size(); ++i) {
            if (members[i] == commitTable) continue;
            // Voucher lines carry the detail's first-level account in 核算科目, balance rows in 总账科目.
            const char* owner = members[i] == module.ctx.voucherStorePath ? kPostedAccount : kFirstLevel;
            if (!s.select(members[i]) ||
                s.replaceWhere(pairIs(owner, firstLevel, oldName), {{kDetail, rt::Value(newName)}}) < 0)
                return false;
        }
        return appendCommitRecord(s, commitTable) && tx.commit();
    };
    // Only the direction changes: one table, one transaction.
    if (!renamed) return rewriteTables("") ? RuleResult::success() : failed;

    // A new name also rewrites the formulas naming the detail.
    RenameJob job;
    job.caption = kDetailRenameCaption;
    job.acctFolder = module.ctx.acctFolder;
    job.formulaFile = statementTemplatePath(module.ctx.acctFolder);
    job.rewriteFormulas = formulaRewrite(job.formulaFile, firstLevel, oldName, newName);
    job.rewriteTables = rewriteTables;
    if (!runRenameJob(job)) return failed;
    return RuleResult::success();
}

}  // namespace accounting
