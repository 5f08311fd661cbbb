#include "checkout/core/checkout_split.h"

#include <algorithm>
#include <cstdlib>

#include "common/core/text_items.h"
#include "runtime/data/text_helpers.h"

namespace checkout {

namespace {

// a × b / c rounded half away from zero, on 128 bits so that no product overflows.
Fen scaledRound(Fen a, long long b, long long c) {
    const __int128 p = static_cast<__int128>(a) * b;
    const __int128 q = p / c;
    const __int128 rest = p % c;
    // |rest| * 2 >= |c| rounds away from zero.
    const __int128 twice = (rest < 0 ? -rest : rest) * 2;
    if (twice >= (c < 0 ? -static_cast<__int128>(c) : static_cast<__int128>(c)))
        return static_cast<Fen>(p < 0 ? q - 1 : q + 1);
    return static_cast<Fen>(q);
}

// What a value may take from r (the part still to be placed, negative when short), as the
// rebalancing passes it from field to field: the part of r the field could not take.
Fen takeFromField(CheckoutSplit& s, Fen r, int i) {
    const Fen y = s.values[i] - r;
    if (y < 0) {
        s.values[i] = 0;
        return -y;
    }
    s.values[i] = y;
    if (y > s.caps[i]) {
        s.values[i] = s.caps[i];
        return s.caps[i] - y;
    }
    return 0;
}

}  // namespace

Fen fenOfText(const std::string& text) { return common::toFen(rt::textToNumber(common::trimSpaces(text))); }

int checkoutTypeOf(int billType) {
    switch (billType) {
        case 3: return 2;
        case 6: return 5;
        default: return billType;
    }
}

bool isSalesCheckoutType(int billType) { return billType == 1 || billType == 2 || billType == 4; }

Fen CheckoutSplit::sumOfParts() const {
    return values[kPoints] + values[kCard] + values[kCredit] + values[kGift] + values[kDeposit] + values[kCash];
}

std::string CheckoutSplit::fieldText(int index) const { return blank[index] ? std::string() : common::fenText(values[index]); }

CheckoutSplit openCheckoutSplit(const CheckoutInputs& in) {
    CheckoutSplit s;
    s.billType = in.billType;
    s.total = in.billAmount + in.freight;
    s.due = s.total - in.deposit;
    const Fen creditRoom = in.creditLimit - in.creditBalance;

    s.caps[kPoints] = in.pointsValue;
    s.caps[kCard] = in.cardBalance;
    s.caps[kCredit] = std::max<Fen>(0, creditRoom);  // an account over its limit has no room
    s.caps[kGift] = in.giftLimit;
    s.caps[kDeposit] = in.deposit;
    s.caps[kCash] = s.total;
    s.caps[kTotal] = s.total;
    s.values[kDeposit] = in.deposit;
    s.values[kTotal] = s.total;

    auto lock = [&s](int i, bool blank) {
        s.locked[i] = true;
        s.blank[i] = blank;
        s.caps[i] = 0;
        s.values[i] = 0;
    };

    const bool sales = isSalesCheckoutType(in.billType);
    Fen creditAllowance = 0;
    if (in.billType == 1 || in.billType == 2) {
        if (!(in.pointsAllowed && in.pointsValue > 0)) lock(kPoints, false);
        if (in.creditAllowed && creditRoom > 0)
            creditAllowance = std::min(creditRoom, s.total);
        else
            lock(kCredit, false);
        if (!(in.cardBalance > 0)) lock(kCard, false);
    } else if (in.billType == 4) {
        lock(kPoints, false);
        lock(kCard, false);
        if (in.creditAllowed)
            creditAllowance = std::min(creditRoom, in.billAmount);
        else
            lock(kCredit, false);
    } else {
        lock(kPoints, true);
        lock(kCard, true);
        // Credit with a supplier has no limit in the bill window; it is bounded by the bill.
        s.caps[kCredit] = s.total;
    }

    if (sales) {
        // Each step takes what the customer can use of the part still due, never less than 0, so
        // a deposit above the bill leaves these parts empty and shows the refund in cash.
        auto rest = [&s] { return std::max<Fen>(0, s.due - s.values[kPoints] - s.values[kCard]); };
        if (!s.locked[kPoints]) s.values[kPoints] = std::min(in.pointsValue, std::max<Fen>(0, s.due));
        if (!s.locked[kCard]) s.values[kCard] = std::min(in.cardBalance, rest());
        if (!s.locked[kCredit]) s.values[kCredit] = std::min(std::max<Fen>(0, creditAllowance), rest());
    }
    s.values[kCash] = s.due - s.values[kPoints] - s.values[kCard] - s.values[kCredit] - s.values[kGift];
    s.nothingToPay = sales && s.total == 0;
    return s;
}

int balancingFieldOf(int active) { return active == kCash ? kCredit : kCash; }

void beginTypedEntry(CheckoutSplit& s, int active) {
    s.typingField = active;
    s.typingStart = s.values;
}

TypedAmount applyTypedAmount(CheckoutSplit& s, int active, Fen typed) {
    TypedAmount result;
    if (active < kPoints || active > kCash || active == kDeposit) return result;
    if (s.typingField != active) beginTypedEntry(s, active);
    Fen v = typed;
    if (v > s.caps[active]) {
        v = s.caps[active];
        result.cut = true;
    } else if (v < 0) {
        return result;
    }

    const int partner = balancingFieldOf(active);
    const Fen held = s.values[active] + s.values[partner];
    Fen r = 0;
    if (v > held) {
        s.values[partner] = 0;
        s.values[active] = v;
        r = v - held;
    } else {
        s.values[partner] = held - v;
        s.values[active] = v;
        if (s.values[partner] > s.caps[partner]) {
            s.values[partner] = s.caps[partner];
            r = s.caps[partner] - (held - v);
        }
    }
    for (int i = kPoints; i <= kCash && r != 0; ++i) {
        if (i == active || i == partner || i == kDeposit) continue;
        r = takeFromField(s, r, i);
    }
    // More than is due after the deposit: the excess would come out of money already received.
    if (r > 0 && s.values[kDeposit] > 0) {
        s.values = s.typingStart;
        result.refused = true;
        return result;
    }
    result.applied = true;
    result.amount = v;
    // What no field could hold stays in cash, so the parts keep their sum.
    if (r != 0) s.values[kCash] -= r;
    return result;
}

std::optional<Fen> cashChange(Fen tendered, Fen cashPart) {
    const Fen change = tendered - cashPart;
    if (change < 0) return std::nullopt;
    return change;
}

std::optional<CurrencyRatio> parseCurrencyRatio(const std::string& text) {
    const std::string t = rt::plainNumberText(text);
    CurrencyRatio ratio{0, 1};
    bool digits = false, point = false;
    for (char c : t) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        // Nine decimals and fifteen digits are more than any ratio needs and keep the products
        // of checkTendered far inside 128 bits.
        if (ratio.numerator > 99999999999999LL || (point && ratio.denominator >= 1000000000LL)) return std::nullopt;
        ratio.numerator = ratio.numerator * 10 + (c - '0');
        if (point) ratio.denominator *= 10;
        digits = true;
    }
    if (!digits || ratio.numerator == 0) return std::nullopt;
    return ratio;
}

TenderCheck checkTendered(Fen received, const CurrencyRatio& ratio, Fen cashPart) {
    TenderCheck check;
    const Fen inReference = scaledRound(received, ratio.numerator, ratio.denominator);
    if (inReference > cashPart) {
        check.outcome = TenderCheck::Outcome::change;
        check.change = inReference - cashPart;
    } else if (inReference == cashPart) {
        check.outcome = TenderCheck::Outcome::exact;
    } else {
        check.outcome = TenderCheck::Outcome::shortfall;
        const Fen dueInCurrency = scaledRound(cashPart, ratio.denominator, ratio.numerator);
        check.shortfall = dueInCurrency - received;
    }
    return check;
}

std::string shortfallMessage(Fen shortfall, const std::string& currencyName) {
    return "支付量不够，尚差" + common::fenText(shortfall) + currencyName;
}

}  // namespace checkout
