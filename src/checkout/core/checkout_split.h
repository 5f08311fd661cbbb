#pragma once
// The payment split of a bill at checkout: points, stored-value card, credit, gift, deposit and
// cash, each bounded by what the customer may and can use, the opening proposal, the rebalancing
// while the cashier types amounts, the change and the currency check.
//
// Everything is in whole 分. A typed or shown amount is read once into 分 (half away from zero)
// and shown with fenText, so the six parts always add up exactly and a sum can be compared with
// ==: there is no floating total to drift by a fraction of a 分.

#include <array>
#include <optional>
#include <string>

#include "common/core/money.h"

namespace checkout {

using common::Fen;

// Positions of the working values; 0 is unused so that the positions read as the fields do.
enum PaymentIndex : int { kPoints = 1, kCard = 2, kCredit = 3, kGift = 4, kDeposit = 5, kCash = 6, kTotal = 7 };
inline constexpr int kPaymentSlots = 8;

// A text as 分: its number (a text that is no number is 0) rounded half away from zero.
Fen fenOfText(const std::string& text);

// Types 1 零售, 2 批发 and 4 客户退货 belong to the sales group; 5, 8 and 9 to purchases and the
// warehouse.
bool isSalesCheckoutType(int billType);

// The type a bill settles as: an order settles as the sale it becomes, 3 客户订货 as 2 批发 and
// 6 采购订货 as 5 采购; every other type settles as itself.
int checkoutTypeOf(int billType);

// What the checkout reads from the bill window when it opens.
struct CheckoutInputs {
    int billType = 1;
    Fen billAmount = 0;      // sum of the line amounts
    Fen freight = 0;
    Fen deposit = 0;         // already paid on the bill
    Fen cardBalance = 0;     // the customer's stored-value balance
    Fen creditBalance = 0;   // already on account
    Fen pointsValue = 0;     // cash value of the customer's points
    bool creditAllowed = false;  // the customer level's credit permission is "可"
    Fen creditLimit = 0;
    bool pointsAllowed = false;  // the customer level's points permission is "可"
    Fen giftLimit = 0;       // the most that may be let off as gift
};

struct CheckoutSplit {
    int billType = 1;
    std::array<Fen, kPaymentSlots> caps{};    // bound of each value
    std::array<Fen, kPaymentSlots> values{};  // the working split
    // Locked fields take no amount (their bound is 0). Blank ones show no text at all: the
    // points and card of purchase and warehouse bills, which have no customer behind them.
    std::array<bool, kPaymentSlots> locked{};
    std::array<bool, kPaymentSlots> blank{};
    Fen total = 0;  // T: bill amount plus freight
    Fen due = 0;    // T less the deposit
    // A sales bill with nothing to pay: the payment fields and 结帐 are disabled.
    bool nothingToPay = false;
    // The field the cashier is typing into (0 for none) and the split as it stood before the first
    // key: each key rebalances the split, so a refused amount goes back to this, not to what the
    // keys before it had made.
    int typingField = 0;
    std::array<Fen, kPaymentSlots> typingStart{};

    // Points, card, credit, gift, deposit and cash.
    Fen sumOfParts() const;
    bool addsUp() const { return sumOfParts() == total; }
    // The text a payment field shows.
    std::string fieldText(int index) const;
};

// The opening split: bounds, locks and the proposal. The deposit is counted once: the amount due
// after it (T − deposit) is spread over points, card and credit and the rest is cash, so the six
// parts with the deposit add up to T.
CheckoutSplit openCheckoutSplit(const CheckoutInputs& in);

// The field that takes up the difference when the field at `active` is typed into: cash for
// points, card, credit and gift; credit for cash.
int balancingFieldOf(int active);

// The cashier starts typing into the field at `active` (the entry box is laid over it): the split
// as it stands is what a refused amount puts back. applyTypedAmount starts a typing itself when it
// is handed another field than the one being typed.
void beginTypedEntry(CheckoutSplit& split, int active);

struct TypedAmount {
    bool applied = false;  // false: a negative amount, ignored, or one refused (below)
    bool cut = false;      // the amount exceeded the bound and was cut to it
    // The amount would have to be paid out of the deposit: refused with kDepositKeptMessage and
    // the split put back as it was before the typing of this field began.
    bool refused = false;
    Fen amount = 0;        // what the field took (the bound when cut)
};

inline constexpr const char* kDepositKeptMessage = "定金已收，不能冲减：输入金额超过定金以外的应付金额";

// Puts a typed amount into the field at `active` and rebalances: the difference goes to the
// balancing field first, then through points, card, credit and gift in that order, and what none
// of them can hold lands in cash, so the six parts keep their sum. The deposit is never moved: it
// is money the order already received, so the typed amounts only share what is due after it; an
// amount that could only fit by lowering it is refused, and the whole split goes back to where the
// typing of the field began (beginTypedEntry).
TypedAmount applyTypedAmount(CheckoutSplit& split, int active, Fen typed);

// The change for cash tendered in the reference currency; nullopt when the cash tendered is short.
std::optional<Fen> cashChange(Fen tendered, Fen cashPart);

// A currency's ratio to the reference currency as an exact decimal.
struct CurrencyRatio {
    long long numerator = 1;
    long long denominator = 1;
};
// nullopt when the text is no positive decimal number.
std::optional<CurrencyRatio> parseCurrencyRatio(const std::string& text);

struct TenderCheck {
    enum class Outcome { change, exact, shortfall } outcome = Outcome::exact;
    Fen change = 0;     // in the reference currency
    Fen shortfall = 0;  // in the received currency
};
// received: the amount handed over, in the currency of `ratio`; cashPart in the reference currency.
TenderCheck checkTendered(Fen received, const CurrencyRatio& ratio, Fen cashPart);

// "支付量不够，尚差" + the shortfall + the currency name.
std::string shortfallMessage(Fen shortfall, const std::string& currencyName);

}  // namespace checkout
