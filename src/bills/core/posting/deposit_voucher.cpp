#include "bills/core/posting/deposit_voucher.h"

#include "bills/core/posting/posting_bill.h"

namespace bills::posting {

namespace {

constexpr const char* kCash = "现金";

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

std::vector<accounting::VoucherLine> depositVoucherLines(const DepositBooking& b, int number) {
    std::vector<accounting::VoucherLine> out;
    if (b.change == 0) return out;
    const bool purchase = b.orderType == kPurchaseOrder;
    const bool giveBack = b.change < 0;
    const double amount = yuan(giveBack ? -b.change : b.change);
    const DepositAccount waiting = depositAccountOf(b.orderType, b.party);
    const std::string summary =
        std::string(giveBack ? "冲回订金，" : purchase ? "支付订金，" : "收到订金，") + b.party + "，" + b.number;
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

common::Fen bookedDeposit(const std::vector<common::ReconciliationRecord>& rows) {
    common::Fen sum = 0;
    for (const auto& r : rows) sum += common::toFen(r.cash);
    return sum;
}

common::RuleResult prepareDepositBooking(rt::TableSession& session, const std::string& acctFolder,
                                         const std::string& password, int orderType) {
    if (auto refusal = depositChartRefusal(session, acctFolder, password, orderType))
        return common::RuleResult::failure(*refusal, common::NoticeIcon::Warning);
    if (!accounting::prepareVoucherNumbers(session, depositVoucherStore(acctFolder), password))
        return common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error);
    return common::RuleResult::success();
}

common::RuleResult bookDepositChange(rt::TableSession& session, const std::string& acctFolder,
                                     const std::string& password, const DepositBooking& booking) {
    if (booking.change == 0) return common::RuleResult::success();
    const std::string store = depositVoucherStore(acctFolder);
    const std::optional<int> number =
        accounting::nextVoucherNumber(session, store, password, booking.date.year, booking.date.month);
    if (!number) return common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error);
    for (const accounting::VoucherLine& l : depositVoucherLines(booking, *number)) {
        std::string why;
        if (!accounting::appendVoucherLine(session, store, password, l, &why))
            return common::RuleResult::failure(why, common::NoticeIcon::Error);
    }
    return common::RuleResult::success();
}

}  // namespace bills::posting
