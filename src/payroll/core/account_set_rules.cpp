/*
 * Checks the names used in the account-set editor, and saves or deletes a set through table stores
 * that work on the caller's session. A save makes its checks before it builds the store, so a
 * refused record never reaches the table. A delete opens the tables it needs, removes the set and,
 * if asked, its sheets under one transaction, and commits as the last step. Every early return in
 * between leaves that commit undone.
 */
#include "payroll/core/account_set_rules.h"

namespace payroll {

namespace {
constexpr const char* kSaveFailed = "保存失败";
constexpr const char* kDeleteFailed = "删除失败";
}  // namespace

std::string deleteSetQuestion(const std::string& name) { return "确定要删除帐套" + name + "吗?"; }

bool hasIllegalNameCharacter(const std::string& name) {
    return name.find('!') != std::string::npos || name.find('&') != std::string::npos;
}

common::RuleResult checkNewSetName(const std::vector<std::string>& listedSets, const std::string& name) {
    if (name.empty()) return {false, {}};
    if (hasIllegalNameCharacter(name)) return common::RuleResult::failure(kIllegalNameCharacters);
    for (const std::string& s : listedSets)
        if (s == name) return common::RuleResult::failure(kSetNameTaken);
    return common::RuleResult::success();
}

common::RuleResult checkColumnName(const std::string& name) {
    if (hasIllegalNameCharacter(name)) return common::RuleResult::failure(kIllegalNameCharacters);
    return common::RuleResult::success();
}

common::RuleResult saveAccountSet(rt::TableSession& session, const PayrollContext& ctx, PayrollSetRecord record) {
    if (record.name.empty()) return common::RuleResult::failure(kChooseSetToSave);
    if (hasIllegalNameCharacter(record.name)) return common::RuleResult::failure(kIllegalNameCharacters);
    for (const auto* list : {&record.earnings, &record.deductions})
        for (const std::string& column : *list)
            if (hasIllegalNameCharacter(column)) return common::RuleResult::failure(kIllegalNameCharacters);
    // The record is the caller's by value, so the defaults filled in here reach the table but not
    // the caller's own record.
    if (record.firstLevel.empty()) record.firstLevel = kDefaultFirstLevel;
    if (record.detail.empty()) record.detail = kDefaultDetail;
    // As many codes as members: a code list longer than the names would pair later members wrongly.
    record.codes.resize(record.members.size());
    PayrollSetStore store(session, ctx.setsPath(), ctx.tablePassword);
    if (!store.save(record)) return common::RuleResult::failure(kSaveFailed, common::NoticeIcon::Error);
    common::RuleResult r;
    r.notify(kSetSaved);
    return r;
}

common::RuleResult deleteAccountSet(rt::TableSession& session, const PayrollContext& ctx, const std::string& name,
                                    bool withSheets) {
    if (name.empty()) return common::RuleResult::failure(kChooseSetToDelete);
    std::vector<std::string> members{ctx.setsPath()};
    if (withSheets) members.push_back(ctx.sheetsPath());
    // The tables stay open across the transaction, so the stores only select them.
    std::vector<std::string> opened;
    // Closes on every return path the tables this call opened. It holds the list by reference, so
    // paths added after it is built are closed too. It must stay declared ahead of the
    // transaction: locals are destroyed in reverse order, so the transaction ends while its tables
    // are still open.
    struct CloseOpened {
        rt::TableSession& s;
        std::vector<std::string>& paths;
        ~CloseOpened() {
            for (const auto& p : paths) s.close(p);
        }
    } closer{session, opened};
    for (const std::string& path : members) {
        // A table the caller already had open is not recorded, so it is still open for the caller
        // afterwards.
        if (session.isOpen(path)) continue;
        if (!session.open(path, ctx.tablePassword))
            return common::RuleResult::failure(kDeleteFailed, common::NoticeIcon::Error);
        opened.push_back(path);
    }
    rt::TableTransaction tx = session.transaction(members, ctx.tablePassword);
    if (!tx.active()) return common::RuleResult::failure(kDeleteFailed, common::NoticeIcon::Error);
    PayrollSetStore sets(session, ctx.setsPath(), ctx.tablePassword);
    // Only a negative result counts as a failure. A result of zero goes on, so sheets saved under
    // the name are still removed when asked for.
    if (sets.remove(name) < 0) return common::RuleResult::failure(kDeleteFailed, common::NoticeIcon::Error);
    if (withSheets) {
        SalarySheetStore sheets(session, ctx.sheetsPath(), ctx.tablePassword);
        if (sheets.removeSet(name) < 0) return common::RuleResult::failure(kDeleteFailed, common::NoticeIcon::Error);
    }
    if (!tx.commit()) return common::RuleResult::failure(kDeleteFailed, common::NoticeIcon::Error);
    return common::RuleResult::success();
}

}  // namespace payroll
