#pragma once
// The one rule that changes a partner's running balances (挂账金额, 储值金额, 积分) and its
// 上次单据号. Bill posting, finance documents and the card bookings all call it inside their own
// transaction, so a partner's balance moves together with the document that moves it.

#include <functional>
#include <string>

#include "common/core/rule_result.h"
#include "runtime/data/table_database.h"

namespace partners {

struct PartnerBalances {
    double credit = 0;       // 挂账金额
    double cardBalance = 0;  // 储值金额 (customers only)
    double points = 0;       // 积分 (customers only)
};

// Which balances a movement writes; the others keep their stored value and form.
enum PartnerBalanceField : unsigned {
    kMovesCredit = 1u << 0,
    kMovesCardBalance = 1u << 1,
    kMovesPoints = 1u << 2,
};

struct PartnerMovement {
    std::string code;  // 单位编号 of the partner's record
    // The index (stem of its .enx) on 单位编号 the record is found through; empty finds it by a walk.
    std::string codeIndex;
    unsigned moves = 0;  // PartnerBalanceField bits
    // The balances after the document, from the ones stored now.
    std::function<PartnerBalances(const PartnerBalances&)> change;
    bool writesLastBill = false;
    std::string lastBill;  // 上次单据号, when writesLastBill
};

// Applies the movement to the first record of the partner table with the code: the chosen
// balances become change(stored balances), 挂账金额 written as a text where the table keeps it as
// one (suppliers, other receivables) and as a number otherwise. The table must be a member of
// the caller's running transaction `tx`, which the rule neither commits nor rolls back. The
// balances written come back in *after. Fails with no message (the caller names the step) when
// the transaction is not running, the table will not open or no record has the code.
common::RuleResult applyPartnerMovement(const rt::TableTransaction& tx, rt::TableSession& session,
                                        const std::string& partnerPath, const std::string& password,
                                        const PartnerMovement& movement, PartnerBalances* after = nullptr);

}  // namespace partners
