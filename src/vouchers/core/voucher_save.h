#pragma once
// Saving the voucher being edited: 保存 writes it as a new voucher, 修改 replaces the loaded one.
// Every table the save changes (the store, the year and month tables, the ledgers of its
// multi-column lines) is written in one transaction, so a failure leaves all of them as they were.

#include <string>

#include "common/core/rule_result.h"
#include "vouchers/core/voucher_balance.h"
#include "vouchers/core/tables.h"
#include "vouchers/core/voucher_module.h"

namespace vouchers {

inline constexpr const char* kDuplicateNumberMessage = "编号重复，请修改";
inline constexpr const char* kTooManyLedgersMessage = "多栏科目过多，请分开制作凭证";
inline constexpr const char* kGeneratedVoucherMessage = "该凭证为系统自动生成，不能修改";
inline constexpr const char* kNotAllocatedMessage1 = "发现多栏科目没有分摊，请分摊以后再保存1";
inline constexpr const char* kNotAllocatedMessage2 = "发现多栏科目没有分摊，请分摊以后再保存2";
inline constexpr const char* kSavedMessage = "保存成功";
inline constexpr const char* kSaveFailedMessage = "保存失败";
inline constexpr const char* kFieldWriteFailedMessage = "添加数据失败";
// The store plus the year and month tables leave this many ledgers to one transaction.
inline constexpr int kMaxLedgersPerVoucher = 8;

// A used row names an account the chart does not hold (any more): it would reach no ledger.
std::string accountNotInChartMessage(const std::string& account);
std::string detailNotInChartMessage(const std::string& firstLevel, const std::string& detail);

enum class SaveMode { New, Modify };

struct SaveRequest {
    SaveMode mode = SaveMode::New;
    VoucherHeader header;
    std::string selectedMonth;  // the month list's item; lines are stamped with it
    bool showingSavedVoucher = true;
};

struct SaveOutcome {
    common::RuleResult result;
    bool checked = false;   // the header checks passed, so `balance` holds fresh totals
    BalanceOutcome balance;
    bool written = false;   // the voucher is in the store
    std::string number;     // the number saved under, to select in the list
};

// Stamps the used rows with the date and number (what the grid keeps even when the save is
// refused), checks (among them that every account is in the chart as it stands now), allocates
// and writes. The module's number list and loaded voucher follow a
// successful save; ftk is emptied after it.
SaveOutcome saveVoucher(VoucherModule& module, VoucherRows& rows, const SaveRequest& request);

}  // namespace vouchers
