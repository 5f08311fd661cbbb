#include "payroll/core/salary_save.h"

#include <cstdlib>
#include <optional>

#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "payroll/core/account_sets.h"
#include "runtime/data/file_ops.h"

namespace payroll {

namespace {

bool isYearNumber(const std::string& year) {
    if (year.empty() || year.size() > 4) return false;
    for (const char c : year)
        if (c < '0' || c > '9') return false;
    return std::atoi(year.c_str()) > 0;
}

// Any failed copy or write is "保存失败".
common::RuleResult saveFailed() {
    return common::RuleResult::failure(kSaveFailedMessage, common::NoticeIcon::Error);
}

// A table that is there but cannot be read as its table (another program cut it short,
// overwrote or emptied it, or gave it other fields) is named, as every area names it, so the
// user knows which file to restore and that trying again will not help.
common::RuleResult damaged(const std::string& path) {
    return common::RuleResult::failure(common::damagedTableMessage(path), common::NoticeIcon::Error);
}

// Opens a table the save writes; nullopt when it is open and has its fields. A table that will not
// open (one under another password, say) is refused in the table layer's own words, which name the
// file and the reason, as the ledgers show them: trying again will not help.
std::optional<common::RuleResult> openForSave(rt::TableSession& session, const std::string& path,
                                              const std::string& password, const common::TableDef& def) {
    if (!session.open(path, password)) {
        const std::string why = session.lastError();
        if (common::saysDamaged(why)) return damaged(path);
        return why.empty() ? saveFailed() : common::RuleResult::failure(why, common::NoticeIcon::Error);
    }
    if (!common::hasFieldsOf(session, def)) return damaged(path);
    return std::nullopt;
}

// A write that failed on a table the layer finds damaged names that table.
common::RuleResult writeFailed(const std::string& why, const std::string& path) {
    return common::saysDamaged(why) ? damaged(path) : saveFailed();
}

// The copies of everything the save may change, taken before anything is written. A month file
// that does not exist is not copied.
bool takeCopies(const PayrollContext& ctx, const std::string& monthFile) {
    if (!rt::isFolder(common::kWorkTableFolder) && !rt::createFolder(common::kWorkTableFolder)) return false;
    if (!rt::copyTableFiles(ctx.voucherStorePath(), kVoucherCopy)) return false;
    if (!rt::copyTableFiles(ctx.sheetsPath(), kSheetsCopy)) return false;
    return !rt::exists(monthFile) || rt::copyFile(monthFile, kMonthFileCopy);
}

}  // namespace

std::string saveQuestion(const std::string& year, int month) {
    return "将要保存" + year + "年" + std::to_string(month) +
           "的工资，如果该月工资存在，将被覆盖,凭证会同步修改，继续操作请按确认。";
}

common::RuleResult saveSalarySheet(const PayrollContext& ctx, const SalarySave& save, const SalarySheet& sheet,
                                   const VoucherLineAppender& appendLine) {
    if (!isYearNumber(save.year) || save.month < 1 || save.month > 12) return common::RuleResult::failure(kNoTimeMessage);
    if (save.setName.empty()) return common::RuleResult::failure(kNoSetMessage);
    // The name becomes part of the month file's path.
    if (isIllegalSetName(save.setName)) return common::RuleResult::failure(kIllegalNameMessage, common::NoticeIcon::Warning);

    rt::TableSession session;
    // The set by its name: its accounts and its columns as they stand now.
    PayrollSetStore sets(session, ctx.setsPath(), ctx.tablePassword);
    const auto set = sets.find(save.setName);
    if (!set) {
        if (!sets.lastError().empty()) return common::RuleResult::failure(sets.lastError(), common::NoticeIcon::Error);
        return common::RuleResult::failure(kNoSetMessage);
    }

    // The body is stored under the set's header, so a sheet laid out by columns the set no longer
    // has would be read back under other titles (or another width).
    std::vector<std::string> titles = set->earnings;
    titles.insert(titles.end(), set->deductions.begin(), set->deductions.end());
    // An earning turned deduction keeps the titles but moves the split the net pay was reckoned by.
    if (titles != sheet.titles || sheet.earningCount != static_cast<int>(set->earnings.size()))
        return common::RuleResult::failure(kColumnsChangedMessage);

    if (!takeCopies(ctx, ctx.monthFilePath(save.setName, save.year, save.month))) return saveFailed();

    const int split = sheet.earningCount;
    // 应发 and 应扣 from the layout the net pay was reckoned in, so that they differ by exactly the
    // amount the voucher posts.
    const SheetTotals totals = sheetTotals(sheet, split);

    SalarySheetRecord record;
    record.setName = save.setName;
    record.year = save.year;
    record.month = std::to_string(save.month);
    record.body = sheetBodyText(sheet);
    record.header = sheetHeaderText(sheet.names, titles);
    record.split = std::to_string(split);
    record.earnings = amountText(totals.earnings);
    record.deductions = amountText(totals.deductions);

    SalaryVoucher voucher;
    voucher.setName = save.setName;
    voucher.firstLevel = set->firstLevel;
    voucher.detail = set->detail;
    voucher.year = std::atoi(save.year.c_str());
    voucher.month = save.month;
    voucher.day = salaryVoucherDay(voucher.year, voucher.month, rt::today());
    voucher.amount = totals.netPay;
    voucher.operatorName = ctx.operatorName;

    const std::string sheetsPath = ctx.sheetsPath();
    const std::string storePath = ctx.voucherStorePath();
    if (auto refused = openForSave(session, sheetsPath, ctx.tablePassword, salarySheetTable())) return *refused;
    if (auto refused = openForSave(session, storePath, ctx.tablePassword, accounting::voucherLineTable())) return *refused;
    if (!accounting::prepareVoucherNumbers(session, storePath, ctx.tablePassword))
        return writeFailed(session.lastError(), storePath);
    rt::TableTransaction tx = session.transaction({sheetsPath, storePath});
    if (!tx.active()) return saveFailed();
    SalarySheetStore sheets(session, sheetsPath, ctx.tablePassword);
    if (!sheets.save(record)) return writeFailed(sheets.lastError(), sheetsPath);
    if (!postSalaryVoucher(session, storePath, ctx.tablePassword, voucher, nullptr, appendLine))
        return writeFailed(session.lastError(), storePath);
    if (!tx.commit()) return saveFailed();
    common::RuleResult done;
    done.notify(kSaveDoneMessage);
    return done;
}

}  // namespace payroll
