#pragma once
// The partner steps of a posting: the partner's running balances and the reconciliation record of
// the bill's money movement.

#include <string>
#include <vector>

#include "bills/core/posting/posting_bill.h"
#include "common/core/rule_result.h"
#include "runtime/data/table_database.h"

namespace bills::posting {

inline constexpr const char* kPartnerFailed = "处理往来数据失败,可能没有设置供销单位";

// Refused before anything is written: a points payment on a bill whose points do not count
// would be booked while the customer keeps the points.
inline constexpr const char* kPointsOutsidePeriod = "单据日期不在会员级别的积分期内，不能用积分付款";

// Whether the bill's points count: the level allows points and the bill date lies within the
// level's points period. Only then does a points payment take points off the customer.
bool pointsCount(const PostingBill& bill);

// A customer's balances before and after a bill.
struct CustomerBalances {
    double credit = 0, card = 0, points = 0;
};

// The balances after the bill: credit up, card down, points less the points spent and plus the
// points earned within the level's period; a customer return moves each the other way. Points
// never go below 0.
CustomerBalances customerBalancesAfter(const CustomerBalances& before, const PostingBill& bill);
// A supplier's 挂账金额 after the bill: down for 入库退货, up otherwise.
double supplierCreditAfter(double before, const PostingBill& bill);

// True when the bill is settled partly on account, by card or with points: such a bill needs a
// partner record to carry the balance.
bool needsPartnerAccount(const PostingBill& bill);

// Updates the partner record found by its code through the index `codeIndexStem` of the partner
// table (a member of the running transaction tx), through partners::applyPartnerMovement. A bill
// without a party code changes nothing unless it needs an account. Fails with no message; the
// caller shows kPartnerFailed.
common::RuleResult postPartnerAccount(const rt::TableTransaction& tx, rt::TableSession& session,
                                      const std::string& partnerPath,
                                      const std::string& password, const std::string& codeIndexStem,
                                      const PostingBill& bill);

// The ten values of the bill's reconciliation record in field order.
std::vector<rt::Value> reconciliationValues(const PostingBill& bill);
// True when the bill's record goes to the table of money in (零售, 批发, 入库退货); false for the
// table of money out (客户退货, 采购, 入库).
bool reconcilesAsMoneyIn(int type);

// Appends the record; on a failure the message is the table's error text.
common::RuleResult addReconciliationRecord(rt::TableSession& session, const std::string& tablePath,
                                           const std::string& password, const PostingBill& bill);

}  // namespace bills::posting
