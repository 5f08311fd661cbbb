#pragma once
// An executed order's deposit follows the order. Besides the held bill it stands in two places,
// both under the order's number: the order's deposit row in the reconciliation table of its type,
// and the books (deposit_voucher.h). Every road that changes such an order (a save or 修改 of its
// deposit, party or number, a renumbering from the goods detail, its execution and the later
// workflow steps, its deletion, its settlement) plans the change before its transaction and
// carries it out inside the transaction that writes the held bill: the row is rewritten to what
// the order holds now, and the books get one voucher of the difference to what they hold for the
// order. What they hold is found by number and detail, so a renumbered order takes its booking
// along to its new number, and a purchase order moved to another supplier moves its deposit from
// the one supplier's detail to the other's; a number still holding another order's deposit is
// refused instead of merged with it.

#include <optional>
#include <string>
#include <vector>

#include "bills/core/bill_module_state.h"
#include "common/core/money.h"
#include "common/core/reconciliation.h"
#include "common/core/rule_result.h"
#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"

namespace bills {

inline constexpr const char* kDepositNumberTakenMessage = "该单据编号下已有其他订单的订金，请更换单据编号";

// Where an order's deposit is kept, and who makes its vouchers.
struct DepositPlaces {
    std::string reconcilePath;  // the deposit rows: dzk\spdzd.edb for 客户订货, dzk\gjdzd.edb for 采购订货
    std::string acctFolder;     // the unit whose voucher store books it
    std::string password;       // the tables' password
    std::string operatorName;   // the maker of its vouchers
    // The deposit rows are the cashiers' cash too. A shift hand-over moves them into the archive of
    // their table, where they stay as they were; what the order's money did after that is written
    // as rows of its own: more deposit in reconcilePath, deposit given back in the table of the
    // other direction (counterPath, with its archive counterArchivePath).
    std::string archivePath, counterPath, counterArchivePath;
};
DepositPlaces depositPlacesOf(const BillModule& module, int orderType);
// The places of an order type's deposit, its tables in the reconciliation folder.
DepositPlaces depositPlacesIn(const std::string& reconcileFolder, int orderType, const std::string& acctFolder,
                              const std::string& password, const std::string& operatorName);

// What an order holds after a change.
struct OrderDeposit {
    std::string number, party;
    common::Fen amount = 0;
    std::optional<rt::DateTime> date;   // the deposit row's date, the held bill's; none keeps the row's
    std::optional<std::string> maker;   // the deposit row's 收款人; none keeps the row's
};

struct OrderDepositChange {
    int orderType = 0;         // 客户订货 or 采购订货
    std::string numberBefore;  // the number the order's row and bookings stand under
    std::string partyBefore;   // its party, named by the voucher that gives a deleted order's deposit back
    // The order's deposit is in the books: it is executed (its held bill's 审核 is not 0) or being
    // executed. An order with a deposit row counts as executed too; any other order in entry holds
    // its deposit on the held bill only, and nothing is booked for it.
    bool executed = false;
    // The order is executed now for the first time, so whatever the books hold under its number
    // belongs to an earlier order of that number.
    bool firstExecution = false;
    std::optional<OrderDeposit> after;  // none: the order is deleted, its row goes and its deposit is given back
    // The chart must list 现金 and the deposit's account before anything is booked. A settlement
    // books on whatever the chart is, as its own lines do: an order already executed is not kept
    // from being settled by a chart changed since.
    bool chartChecked = true;
    // The caller made the voucher numbers' index before its transaction, in which a plan made
    // inside it may not build one.
    bool bookingPrepared = false;
    rt::DateTime heldDate;  // the held bill's date before the change
    rt::DateTime bookedOn;  // the date of the voucher of the difference
};

// A change as planned before its transaction: the refusal, or the files it writes (for the
// transaction's members, beside the held bills) and what carrying it out needs.
struct OrderDepositPlan {
    common::RuleResult result;
    bool refused = false;  // result is a refusal to show, not a table that failed
    std::vector<std::string> files;
    DepositPlaces places;
    OrderDepositChange change;
    std::vector<int> years;
    bool writesRows = false, booksDeposit = false;
    // The order's rows that a hand-over archived (deposit rows with their cash, rows of deposit
    // given back with theirs negated), under its numbers before and after the change. With any of
    // them, or a row of deposit given back, the rows are written as what the money did since.
    std::vector<common::ReconciliationRecord> handedOver;
    bool countsSinceHandOver = false;
};

// Reads the order's deposit rows and what the books hold for it, and refuses: a type other than
// the two orders; a new number that holds another order's deposit row or booking; a first
// execution under a number whose books hold another order's deposit; a chart that cannot book
// the difference. Nothing is written. files is empty when the change touches no deposit.
OrderDepositPlan planOrderDeposit(rt::TableSession& session, const DepositPlaces& places,
                                  const OrderDepositChange& change);

// Inside the transaction over the plan's files: rewrites the order's deposit row (the first one;
// a second row of one deposit would count it twice, so any other goes), adds one when the order
// has none and holds a deposit, removes them for a deleted order, and books the difference. Once a
// hand-over archived some of the order's rows, the rows it left stay as they are, and the live rows
// come to what the order holds less what those count, on each number and party: a deposit row for
// money taken in since, a row in the other direction's table for money given back (so a 修改, a
// settlement or a deletion after the hand-over counts, for the cashiers, only the cash that changed
// hands then). A failure carries the table error; then the caller rolls back.
common::RuleResult carryOrderDeposit(rt::TableSession& session, const OrderDepositPlan& plan);

}  // namespace bills
