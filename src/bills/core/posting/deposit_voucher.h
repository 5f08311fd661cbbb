#pragma once
// The books of an order's deposit. The money changes hands when the order is executed, so it is
// booked then: a customer's deposit is cash owed back until the goods go out (现金 / 其他应付款,
// detail 定金), a deposit paid to a supplier is cash owed to the shop in goods (其他应收款 under the
// supplier / 现金). The settlement takes it off that account again, and a deleted order or a
// changed deposit books the difference, so the deposit rows of the reconciliation table and the
// cash in the books always tell the same story.

#include <optional>
#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "common/core/money.h"
#include "common/core/reconciliation.h"
#include "common/core/rule_result.h"
#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"

namespace bills::posting {

// The account a deposit waits on and its detail: for 3 客户订货 其他应付款 / 定金; for 6 采购订货
// 其他应收款 / the supplier.
struct DepositAccount {
    std::string firstLevel, detail, direction;
};
DepositAccount depositAccountOf(int orderType, const std::string& party);

// Refusal when the chart of the unit (zzkm.edb in acctFolder) lacks 现金 or the deposit's account:
// "会计科目中缺少<account>，订金无法记账". A voucher on an account the chart does not know would
// drop out of the trial balance and the balance sheet.
inline constexpr const char* kDepositAccountMissingPrefix = "会计科目中缺少";
inline constexpr const char* kDepositAccountMissingSuffix = "，订金无法记账";
std::optional<std::string> depositChartRefusal(rt::TableSession& session, const std::string& acctFolder,
                                               const std::string& password, int orderType);

// What a change of an order's booked deposit writes: the order, its party and type, the change in
// 分 (positive books money received or paid, negative gives it back), the voucher's day and maker.
struct DepositBooking {
    int orderType = 0;
    std::string number, party;
    common::Fen change = 0;
    rt::DateTime date;
    std::string maker;
};

// The two lines of the booking's voucher under `number`; none when the change is 0.
std::vector<accounting::VoucherLine> depositVoucherLines(const DepositBooking& booking, int number);

// The voucher store of the unit folder.
std::string depositVoucherStore(const std::string& acctFolder);

// The deposit an order's rows of the reconciliation table booked: each row is one booking.
common::Fen bookedDeposit(const std::vector<common::ReconciliationRecord>& rows);

// Before the transaction: the chart check and the voucher numbers' index, which the transaction
// may not build. The caller opens the store with its other members. The refusal on failure.
common::RuleResult prepareDepositBooking(rt::TableSession& session, const std::string& acctFolder,
                                         const std::string& password, int orderType);

// Inside the transaction that also writes the deposit rows: appends the voucher of the booking
// under the next number of its month. Nothing is written for a change of 0.
common::RuleResult bookDepositChange(rt::TableSession& session, const std::string& acctFolder,
                                     const std::string& password, const DepositBooking& booking);

}  // namespace bills::posting
