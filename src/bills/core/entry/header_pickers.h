#pragma once
// The header pickers of a bill besides the party: the handler and the associated person of a
// sale (with the commission each line earns), and the deposit shown in another currency.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bills/core/entry/bill_lines.h"
#include "common/core/commission_scheme.h"
#include "common/core/rule_result.h"
#include "runtime/data/table_database.h"

namespace bills {

// The last entry of the handler and associated-person lists: it clears the cell.
inline constexpr const char* kClearEntry = "清空本栏";
inline constexpr const char* kCommissionClosedMessage = "提成已关闭，请到提成设置中打开！";
inline constexpr const char* kCommissionClosedTitle = "提示";
inline constexpr const char* kChooseCustomerFirstMessage = "要确保提成准确，必须首先选择销售单位";
// Whether the handler list may open: on a sale, commission closed refuses it, and a scheme with
// region ratios (by goods and region, or both) refuses it while the party is still the default
// one (the ratio depends on the customer's region).
common::RuleResult checkHandlerList(bool salesBill, const common::CommissionScheme& scheme, const std::string& party);

// The names a handler list shows: 姓名 of the staff table in order, or of the employee roster
// when the staff table has none. None, with *error set, when either table is there but cannot be
// read (common::damagedTableMessage for a damaged one).
std::vector<std::string> handlerChoices(rt::TableSession& session, const std::string& staffTablePath,
                                        const std::string& employeeTablePath, const std::string& password,
                                        std::string* error = nullptr);

// (associated person, linked handler) pairs in table order, as the module loads them.
using AddOnLinks = std::vector<std::pair<std::string, std::string>>;
// The links the associated-person list offers: those of the handler, or all without one.
AddOnLinks associateChoices(const AddOnLinks& links, const std::string& handler);

// What the commission of a line depends on besides the goods.
struct CommissionContext {
    std::vector<std::string> regionNames;  // the sales regions in table order
    std::string customerRegion;            // the customer's region name
    bool hasAssociate = false;             // the bill names an associated person
    std::string addOnReduction;            // 降低 of the add-on ratio table
};

// The ratio of the customer's region in a "/"-joined list with one item per region: the item,
// or, with an associated person, the item × 降低 to 3 decimals. "" when the list does not have
// one item per region or the customer's region is not among them.
std::string regionCommissionRate(const std::string& ratioList, const CommissionContext& c);
// The same for goods kept by colour and size: each region's item is a matrix text of per-cell
// ratios; the cell of the line's 1-based matrix row and column is taken.
std::string regionCellCommissionRate(const std::string& ratioList, const CommissionContext& c, int matrixRow,
                                     int matrixColumn);

using BillLineRows = std::vector<BillLine>;

// New 提成比例 and 提成金额 (the line amount × ratio, to the cent) of every line whose goods has
// a commission record in tcb.edb; the other lines keep theirs. False when the table is missing or
// cannot be read (nothing changed then), with *error (when given) saying why a table that is
// there cannot be read; else it is cleared.
bool recalcLineCommission(rt::TableSession& session, const std::string& commissionTablePath,
                          const std::string& password, const CommissionContext& c, BillLineRows& lines,
                          std::string* error = nullptr);
// Empties 提成比例 and 提成金额 of every line.
void clearLineCommission(BillLineRows& lines);

// The deposit in the chosen currency, to the cent; nullopt for an empty deposit.
std::optional<std::string> depositInCurrency(const std::string& deposit, const std::string& currencyRatio);

// An order's deposit as typed into the footer, read for 定金金额框: counted is the deposit in the
// chosen currency, "" for an empty cell (no deposit). A text that is no amount, or a negative one,
// is refused with a message naming the cell by its label (收到订金, 支付订金) and counts nothing.
struct TypedDeposit {
    common::RuleResult result;
    std::string counted;
};
TypedDeposit typedOrderDeposit(const std::string& typed, const std::string& label, const std::string& currencyRatio);

}  // namespace bills
