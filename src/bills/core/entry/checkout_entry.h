#pragma once
// The door from bill entry to posting: the checks checkout runs on the bill, the executed type
// of an order, and whether the bill goes to the checkout window or is posted at once.

#include <optional>
#include <string>
#include <vector>

#include "bills/core/bill_module_state.h"
#include "bills/core/entry/held_bills.h"
#include "common/core/money.h"
#include "common/core/rule_result.h"

namespace bills {

inline constexpr const char* kChooseTypeMessage = "请选择单据类型";
inline constexpr const char* kIncompleteLineMessage = "单据表中光标行填列不完整，请修改或删除";
inline constexpr const char* kDepositOverTotalMessage = "订金不能超过单据金额（小计加运费），请修改订金";

// An order's deposit pays part of the bill: one above the bill amount and freight would leave the
// customer a negative amount due and the books a deposit no sale takes off. The refusal (warning
// icon) for such a deposit; nullopt when it fits.
std::optional<common::RuleResult> depositOverTotalRefusal(common::Fen deposit, common::Fen total);

// The first line (from 0) that lacks its matrix row or column (行, 列), 颜色, 商品名称 or 尺码;
// nullopt when every line is complete.
std::optional<int> firstIncompleteLine(const std::vector<std::vector<std::string>>& lines);

// The first line checkout refuses, and the cell the cursor goes to: an incomplete line (above) on
// its 商品名称, or a line whose 数量 or 基本数量 is 0, negative, empty or no number on its 数量.
// A line of no quantity moves no goods: with an amount it would move the stock's value and so the
// unit cost of every later sale, without one it posts a zero sale. A negative one would turn the
// bill's own direction round (a sale taking goods in, a purchase paying out), which the return
// types are there for. nullopt when every line may go.
struct FaultyLine {
    int index = 0;
    int column = 0;
};
std::optional<FaultyLine> firstFaultyLine(const std::vector<std::vector<std::string>>& lines);

inline constexpr const char* kBillPostedSinceMessage = "该单据已经结账，不能再次结账，请关闭结账窗口";
inline constexpr const char* kBillDeletedSinceMessage = "该单据已经删除，不能结账，请关闭结账窗口";
inline constexpr const char* kBillChangedSinceMessage = "结账窗口打开后单据已修改，请关闭结账窗口后重新结账";

// A checkout settles the bill it was opened for, while the bill window stays usable beside it. What
// it keeps of that bill: the document as it opened on it, and whether the bill had a held copy.
struct OpenedBill {
    BillDocument document;
    bool held = false;
};
OpenedBill openedBillOf(BillModule& module, const BillDocument& bill);

// `now` is the bill the window holds at settling. Refused, with nothing written, when the opened
// bill was posted since (its number is among the kept bills of its year), deleted (its held copy is
// gone) or changed (anything but the checkout's own amounts differs: its split was made for the bill
// as it was). nullopt when it may be settled.
std::optional<common::RuleResult> openedBillRefusal(BillModule& module, const OpenedBill& opened,
                                                    const BillDocument& now);

// An order is posted as what it orders: 客户订货 as 批发, 采购订货 as 采购; other types stay.
int executedBillType(int billType);

enum class CheckoutRoute {
    None,        // a check failed (or there was nothing to settle)
    Window,      // the checkout window settles the bill and calls the posting
    PostAtOnce,  // types that take no payment are posted at once
};
CheckoutRoute checkoutRouteFor(int billType);

// What the window knows of the bill when checkout starts.
struct CheckoutRequest {
    std::string typeName;       // 基本表 (0, 1); "" when no type is chosen
    bool checkoutDisabled = false;  // the checkout command reads "不可用"
    std::vector<std::vector<std::string>> lines;
    std::string typeCode;       // the code of the type in force (before an order is executed)
    BillDateTexts dateTexts;
    rt::DateTime billDate;
    std::string reconcileNote;  // 窗底表 (2, 1)
    common::Fen deposit = 0;    // 定金金额框
    common::Fen total = 0;      // the bill amount and freight
};

struct CheckoutStart {
    common::RuleResult result;
    CheckoutRoute route = CheckoutRoute::None;
    std::optional<int> incompleteLine;  // where the cursor goes after the incomplete-line message
    int incompleteColumn = 0;           // and the cell of that line it goes to
    int typeBefore = 0;                 // the type before an order was executed
};

// Runs the checks in order, numbers the bill (cells.shown), executes an order's type, clears all
// six checkout amounts and, for the types posted at once, sets the partner hint.
CheckoutStart startCheckout(BillModule& module, BillNumberCells& cells, const CheckoutRequest& request);

}  // namespace bills
