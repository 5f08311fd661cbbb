#pragma once
// The books of an order's deposit. The money changes hands when the order is executed, so it is
// booked then: a customer's deposit is cash owed back until the goods go out (现金 / 其他应付款,
// detail 定金), a deposit paid to a supplier is cash owed to the shop in goods (其他应收款 under the
// supplier / 现金). The settlement takes it off that account again, and every later change of the
// order (its deposit, its supplier, its number, its deletion) books the difference between what the
// order holds and what the books hold for it, so the deposit rows of the reconciliation table and
// the cash in the books always tell the same story, also for an order executed before its deposit
// was booked.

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

// Only the two orders take a deposit: "只有客户订货和采购订货可以收付订金" for any other type, whose
// deposit would otherwise be booked on an account nobody settles.
inline constexpr const char* kDepositOrderTypeMessage = "只有客户订货和采购订货可以收付订金";
bool takesDeposit(int billType);

// Refusal when the chart of the unit (zzkm.edb in acctFolder) lacks 现金 or the deposit's account:
// "会计科目中缺少<account>，订金无法记账". A voucher on an account the chart does not know would
// drop out of the trial balance and the balance sheet.
inline constexpr const char* kDepositAccountMissingPrefix = "会计科目中缺少";
inline constexpr const char* kDepositAccountMissingSuffix = "，订金无法记账";
std::optional<std::string> depositChartRefusal(rt::TableSession& session, const std::string& acctFolder,
                                               const std::string& password, int orderType);

// The voucher store of the unit folder.
std::string depositVoucherStore(const std::string& acctFolder);

// The files a booking of the order type's deposit writes, for the caller's transaction: the voucher
// store, and for a purchase order the detail chart, which lists each supplier whose deposit waits
// under 其他应收款 (when the unit has one).
std::vector<std::string> depositBookingFiles(const std::string& acctFolder, int orderType);

// The years an order's deposit may have been booked in: every year from the earliest to the latest
// of the given ones (the years of its deposit rows and its own date, and today's); a year below 1
// counts for none.
std::vector<int> depositYears(const std::vector<int>& years);

// What the books hold of a deposit under one bill number and one detail of the deposit's account,
// in 分 on the side it waits on (money received or paid counts up, money given back down).
struct DepositHolding {
    std::string number, detail;
    common::Fen amount = 0;
};

// What the books hold under each of the numbers, by number and detail, over the given years, as
// the voucher store was last committed; holdings of nothing are left out. An order's deposit stands
// on every line the program wrote on the deposit's account under the order's number (for a
// customer order on the detail 定金 alone: the freight its settlement collects waits on another):
// the bookings of its execution and of each later change, the moves between numbers and
// suppliers, and the line of its settlement that takes it off. So a settled or a deleted order
// holds nothing, and its number given to a later order starts that order from nothing. A line
// made by hand does not count. A data folder from before deposits were booked keeps the deposit
// rows of an executed order with nothing here. nullopt, with *error, when the store cannot be read.
std::optional<std::vector<DepositHolding>> depositHoldings(const std::string& acctFolder, const std::string& password,
                                                           int orderType, const std::vector<std::string>& numbers,
                                                           const std::vector<int>& years,
                                                           std::string* error = nullptr);
// The sum of what the books hold under the one number, over every detail.
std::optional<common::Fen> depositOnBooks(const std::string& acctFolder, const std::string& password, int orderType,
                                          const std::string& number, const std::vector<int>& years,
                                          std::string* error = nullptr);

// Before the transaction: the voucher numbers' index, which the transaction may not build (the
// chart is checked apart, depositChartRefusal). The caller opens the store with its other
// members. The refusal on failure.
common::RuleResult prepareDepositBooking(rt::TableSession& session, const std::string& acctFolder,
                                         const std::string& password, int orderType);

// What an order's deposit is to stand at in the books: the order, its party and type, the amount
// in 分 (0 for a deleted order), the day and maker of the voucher that books the difference, the
// years its earlier bookings may lie in (depositYears), and the numbers it had before (a
// renumbered order's), whose holdings it takes along.
struct DepositTarget {
    int orderType = 0;
    std::string number, party;
    common::Fen amount = 0;
    rt::DateTime date;
    std::string maker;
    std::vector<int> years;
    std::vector<std::string> formerNumbers = {};
};

// The lines of the voucher under `number` that bring the holdings to the target: the whole amount
// under the target's number on its party's detail, nothing under any other number or detail. A
// line on the deposit's account for each number and detail whose holding differs (each under its
// own number), and the sum of the differences on 现金; none when the books stand at the target.
std::vector<accounting::VoucherLine> depositVoucherLines(const DepositTarget& target,
                                                         const std::vector<DepositHolding>& held, int number);

// Inside the transaction that also writes the deposit rows (or posts the settlement), with the
// files of depositBookingFiles among its members, before it writes to the voucher store: reads
// what the books hold under the target's numbers and appends the voucher of the difference under
// the next number of its month; a supplier's deposit also lists the supplier under 其他应收款 in
// the detail chart. Nothing is booked when the books already stand at the target.
common::RuleResult bookDepositTo(rt::TableSession& session, const std::string& acctFolder, const std::string& password,
                                 const DepositTarget& target);

}  // namespace bills::posting
