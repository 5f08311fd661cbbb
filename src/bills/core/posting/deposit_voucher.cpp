#include "bills/core/posting/deposit_voucher.h"

#include <algorithm>

#include "bills/core/posting/posting_bill.h"

namespace bills::posting {

namespace {

constexpr const char* kCash = "现金";
// The summaries of an order's own deposit vouchers begin with these.
constexpr const char* kReceived = "收到订金，";
constexpr const char* kPaid = "支付订金，";
constexpr const char* kGivenBack = "冲回订金，";

bool isDepositBooking(const accounting::VoucherLine& l) {
    if (!l.systemMade) return false;
    for (const char* prefix : {kReceived, kPaid, kGivenBack})
        if (l.summary.starts_with(prefix)) return true;
    return false;
}

// Appends the voucher of a change under the next number of its month; nothing for a change of 0.
common::RuleResult bookDepositChange(rt::TableSession& session, const std::string& acctFolder,
                                     const std::string& password, const DepositTarget& target, common::Fen change) {
    if (change == 0) return common::RuleResult::success();
    const std::string store = depositVoucherStore(acctFolder);
    const std::optional<int> number =
        accounting::nextVoucherNumber(session, store, password, target.date.year, target.date.month);
    if (!number) return common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error);
    for (const accounting::VoucherLine& l : depositVoucherLines(target, change, *number)) {
        std::string why;
        if (!accounting::appendVoucherLine(session, store, password, l, &why))
            return common::RuleResult::failure(why, common::NoticeIcon::Error);
    }
    return common::RuleResult::success();
}

}  // namespace

DepositAccount depositAccountOf(int orderType, const std::string& party) {
    if (orderType == kPurchaseOrder) return {"其他应收款", party, accounting::kDebitSide};
    return {"其他应付款", "定金", accounting::kCreditSide};
}

std::string depositVoucherStore(const std::string& acctFolder) {
    return accounting::voucherLineTable().pathIn(acctFolder);
}

std::optional<std::string> depositChartRefusal(rt::TableSession& session, const std::string& acctFolder,
                                               const std::string& password, int orderType) {
    common::TableStore<accounting::FirstLevelAccount> chart(
        session, accounting::firstLevelAccountTable().pathIn(acctFolder), password);
    const std::vector<accounting::FirstLevelAccount> accounts = chart.list();
    for (const std::string& name : {std::string(kCash), depositAccountOf(orderType, "").firstLevel}) {
        bool known = false;
        for (const auto& a : accounts) known = known || a.name == name;
        if (!known) return kDepositAccountMissingPrefix + name + kDepositAccountMissingSuffix;
    }
    return std::nullopt;
}

std::vector<accounting::VoucherLine> depositVoucherLines(const DepositTarget& b, common::Fen change, int number) {
    std::vector<accounting::VoucherLine> out;
    if (change == 0) return out;
    const bool purchase = b.orderType == kPurchaseOrder;
    const bool giveBack = change < 0;
    const double amount = yuan(giveBack ? -change : change);
    const DepositAccount waiting = depositAccountOf(b.orderType, b.party);
    const std::string summary =
        std::string(giveBack ? kGivenBack : purchase ? kPaid : kReceived) + b.party + "，" + b.number;
    auto line = [&](const std::string& account, const std::string& detail, const std::string& direction, bool debit) {
        accounting::VoucherLine l;
        l.year = b.date.year;
        l.month = b.date.month;
        l.day = b.date.day;
        l.number = number;
        l.lineNo = static_cast<int>(out.size()) + 1;
        l.columnKind = "假";
        l.summary = summary;
        l.firstLevel = l.posted = account;
        l.detail = detail;
        (debit ? l.debit : l.credit) = amount;
        l.direction = direction;
        l.maker = b.maker;
        l.sourceDocNo = b.number;
        l.systemMade = true;
        out.push_back(std::move(l));
    };
    // Money received stands on the debit side of 现金; a purchase deposit leaves it. Giving a
    // deposit back swaps the two sides.
    const bool cashDebit = purchase == giveBack;
    line(kCash, "", accounting::kDebitSide, cashDebit);
    line(waiting.firstLevel, waiting.detail, waiting.direction, !cashDebit);
    return out;
}

std::vector<int> depositYears(const std::vector<int>& years) {
    int from = 0, to = 0;
    for (int y : years) {
        if (y < 1) continue;
        from = from == 0 ? y : std::min(from, y);
        to = std::max(to, y);
    }
    std::vector<int> out;
    for (int y = from; from > 0 && y <= to; ++y) out.push_back(y);
    return out;
}

std::optional<common::Fen> depositOnBooks(const std::string& acctFolder, const std::string& password, int orderType,
                                          const std::string& number, const std::vector<int>& years,
                                          std::string* error) {
    const DepositAccount waiting = depositAccountOf(orderType, "");
    const bool debitSide = waiting.direction == accounting::kDebitSide;
    common::Fen kept = 0;
    for (int year : years) {
        // Every detail counts: a purchase order's supplier may have changed since a booking, and
        // its cash is in the books whatever detail it waits under.
        const auto lines = accounting::documentVoucherLines(depositVoucherStore(acctFolder), password, year,
                                                            waiting.firstLevel, number, error);
        if (!lines) return std::nullopt;
        for (const accounting::VoucherLine& l : *lines)
            if (isDepositBooking(l)) {
                const common::Fen in = common::toFen(l.debit) - common::toFen(l.credit);
                kept += debitSide ? in : -in;
            }
    }
    return kept;
}

common::RuleResult prepareDepositBooking(rt::TableSession& session, const std::string& acctFolder,
                                         const std::string& password, int orderType) {
    if (auto refusal = depositChartRefusal(session, acctFolder, password, orderType))
        return common::RuleResult::failure(*refusal, common::NoticeIcon::Warning);
    if (!accounting::prepareVoucherNumbers(session, depositVoucherStore(acctFolder), password))
        return common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error);
    return common::RuleResult::success();
}

common::RuleResult bookDepositTo(rt::TableSession& session, const std::string& acctFolder, const std::string& password,
                                 const DepositTarget& t) {
    std::string why;
    const std::optional<common::Fen> kept = depositOnBooks(acctFolder, password, t.orderType, t.number, t.years, &why);
    if (!kept) return common::RuleResult::failure(why, common::NoticeIcon::Error);
    return bookDepositChange(session, acctFolder, password, t, t.amount - *kept);
}

}  // namespace bills::posting
