#pragma once
// The books of an order's deposit. The money changes hands when the order is executed, so it is
// booked then: a customer's deposit is cash owed back until the goods go out (现金 / 其他应付款,
// detail 定金), a deposit paid to a supplier is cash owed to the shop in goods (其他应收款 under the
// supplier / 现金). The settlement takes it off that account again, and a deleted order or a
// changed deposit books the difference to what the order's vouchers booked, so the deposit rows of
// the reconciliation table and the cash in the books always tell the same story, also for an order
// executed before its deposit was booked.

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

// The voucher store of the unit folder.
std::string depositVoucherStore(const std::string& acctFolder);

// The years an order's deposit may have been booked in: every year from the earliest to the latest
// of the given ones (the years of its deposit rows and its own date, and today's); a year below 1
// counts for none.
std::vector<int> depositYears(const std::vector<int>& years);

// What the order's own deposit vouchers keep on the account its deposit waits on, in 分 on the side
// it waits on (money received or paid counts up, money given back down), over the given years, as
// the voucher store was last committed. A data folder from before deposits were booked keeps the
// deposit rows of an executed order with nothing here. The booking's lines are told from the lines
// its settlement writes under the same bill number by their summary: a booking's begins with
// "收到订金，", "支付订金，" or "冲回订金，", a settlement's is the bill's remark. nullopt, with
// *error, when the store cannot be read.
std::optional<common::Fen> depositOnBooks(const std::string& acctFolder, const std::string& password, int orderType,
                                          const std::string& number, const std::vector<int>& years,
                                          std::string* error = nullptr);

// Before the transaction: the chart check and the voucher numbers' index, which the transaction
// may not build. The caller opens the store with its other members. The refusal on failure.
common::RuleResult prepareDepositBooking(rt::TableSession& session, const std::string& acctFolder,
                                         const std::string& password, int orderType);

// What an order's deposit is to stand at in the books: the order, its party and type, the amount
// in 分 (its deposit rows' sum; 0 for a deleted order), the day and maker of the voucher that
// books the difference, and the years its earlier bookings may lie in (depositYears).
struct DepositTarget {
    int orderType = 0;
    std::string number, party;
    common::Fen amount = 0;
    rt::DateTime date;
    std::string maker;
    std::vector<int> years;
};

// The two lines of the voucher under `number` that moves the target's deposit by `change` in 分
// (positive books money received or paid, negative gives it back); none when the change is 0.
std::vector<accounting::VoucherLine> depositVoucherLines(const DepositTarget& target, common::Fen change, int number);

// Inside the transaction that also writes the deposit rows (or posts the settlement), before it
// writes to the voucher store: reads what the order's deposit vouchers keep and appends the voucher
// of the difference to the target under the next number of its month. Nothing is written when the
// books already stand at the target.
common::RuleResult bookDepositTo(rt::TableSession& session, const std::string& acctFolder, const std::string& password,
                                 const DepositTarget& target);

}  // namespace bills::posting
