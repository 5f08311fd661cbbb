/*
 * Keeps the books in step with the deposit of an order by booking differences, not totals. It
 * reads what system-made voucher lines already hold for the order's present and former numbers,
 * subtracts that from the target, and appends one voucher for what is left. Cash takes the net
 * change, and the deposit account takes one line per number and detail that moves. The held
 * amounts are found again through the source number and the system mark on each line, so both must
 * be written for the next booking to come out right.
 */
#include "bills/core/posting/deposit_voucher.h"

#include <algorithm>

#include "bills/core/posting/posting_bill.h"
#include "runtime/data/file_ops.h"

namespace bills::posting {

namespace {

constexpr const char* kCash = "现金";
// The summaries of an order's own deposit vouchers begin with these: money received, money paid,
// money given back, and a deposit moved to another number or supplier with no cash changing hands.
constexpr const char* kReceived = "收到订金，";
constexpr const char* kPaid = "支付订金，";
constexpr const char* kGivenBack = "冲回订金，";
constexpr const char* kMoved = "转记订金，";

std::string detailChartOf(const std::string& acctFolder) { return accounting::detailAccountTable().pathIn(acctFolder); }

// Appends the voucher of the lines under the next number of its month; nothing for no lines.
common::RuleResult bookDepositVoucher(rt::TableSession& session, const std::string& acctFolder,
                                      const std::string& password, const DepositTarget& target,
                                      const std::vector<DepositHolding>& held) {
    if (depositVoucherLines(target, held, 1).empty()) return common::RuleResult::success();
    const std::string store = depositVoucherStore(acctFolder);
    const std::optional<int> number =
        accounting::nextVoucherNumber(session, store, password, target.date.year, target.date.month);
    if (!number) return common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error);
    // Lines are appended one at a time, so a failure midway leaves the earlier ones written;
    // taking them back is up to the caller's transaction.
    for (const accounting::VoucherLine& l : depositVoucherLines(target, held, *number)) {
        std::string why;
        if (!accounting::appendVoucherLine(session, store, password, l, &why))
            return common::RuleResult::failure(why, common::NoticeIcon::Error);
    }
    return common::RuleResult::success();
}

}  // namespace

bool takesDeposit(int billType) { return billType == kCustomerOrder || billType == kPurchaseOrder; }

// A purchase deposit is a claim on the supplier, held on the debit side under the supplier's own
// detail. A customer's deposit is owed back, held on the credit side under one detail shared by
// all customers.
DepositAccount depositAccountOf(int orderType, const std::string& party) {
    if (orderType == kPurchaseOrder) return {"其他应收款", party, accounting::kDebitSide};
    return {"其他应付款", "定金", accounting::kCreditSide};
}

std::string depositVoucherStore(const std::string& acctFolder) {
    return accounting::voucherLineTable().pathIn(acctFolder);
}

// Lists the tables a booking may write, so they can join the transaction. The detail chart is
// listed under the same test of type and existence that bookDepositTo uses before writing it; the
// two must stay alike.
std::vector<std::string> depositBookingFiles(const std::string& acctFolder, int orderType) {
    std::vector<std::string> files{depositVoucherStore(acctFolder)};
    if (orderType == kPurchaseOrder && rt::exists(detailChartOf(acctFolder))) files.push_back(detailChartOf(acctFolder));
    return files;
}

std::optional<std::string> depositChartRefusal(rt::TableSession& session, const std::string& acctFolder,
                                               const std::string& password, int orderType) {
    common::TableStore<accounting::FirstLevelAccount> chart(
        session, accounting::firstLevelAccountTable().pathIn(acctFolder), password);
    const std::vector<accounting::FirstLevelAccount> accounts = chart.list();
    // The party is left empty because just the first-level name is needed. Cash is checked first,
    // and the first name missing from the chart is the one reported.
    for (const std::string& name : {std::string(kCash), depositAccountOf(orderType, "").firstLevel}) {
        bool known = false;
        for (const auto& a : accounts) known = known || a.name == name;
        if (!known) return kDepositAccountMissingPrefix + name + kDepositAccountMissingSuffix;
    }
    return std::nullopt;
}

std::vector<accounting::VoucherLine> depositVoucherLines(const DepositTarget& t, const std::vector<DepositHolding>& held,
                                                         int number) {
    std::vector<accounting::VoucherLine> out;
    if (!takesDeposit(t.orderType)) return out;
    const bool purchase = t.orderType == kPurchaseOrder;
    const DepositAccount waiting = depositAccountOf(t.orderType, t.party);
    // What each number and detail is to move by: the target less what it holds.
    std::vector<DepositHolding> moves;
    // Adds to the move of the same number and detail if there is one, so that target and holding
    // meet in a single entry and cancel.
    auto move = [&](const std::string& n, const std::string& detail, common::Fen fen) {
        for (DepositHolding& m : moves)
            if (m.number == n && m.detail == detail) {
                m.amount += fen;
                return;
            }
        moves.push_back({n, detail, fen});
    };
    if (t.amount != 0) move(t.number, waiting.detail, t.amount);
    // A target of 50000 fen against 30000 held under the same number and detail leaves a move of
    // 20000. If the supplier changes at 30000, the new detail gets +30000 and the old one -30000,
    // which makes two lines and no cash.
    for (const DepositHolding& h : held) move(h.number, h.detail, -h.amount);
    std::erase_if(moves, [](const DepositHolding& m) { return m.amount == 0; });
    if (moves.empty()) return out;
    common::Fen cash = 0;
    for (const DepositHolding& m : moves) cash += m.amount;

    const std::string summary =
        std::string(cash > 0 ? (purchase ? kPaid : kReceived) : cash < 0 ? kGivenBack : kMoved) + t.party + "，" + t.number;
    // The deposit's account keeps its side for money put on it; money taken off goes on the other.
    const bool waitsOnDebit = waiting.direction == accounting::kDebitSide;
    // The debit flag picks the column the amount goes in, while direction stays the account's own
    // side even when money is taken off it.
    auto line = [&](const std::string& account, const std::string& detail, const std::string& direction,
                    const std::string& docNo, bool debit, common::Fen fen) {
        accounting::VoucherLine l;
        l.year = t.date.year;
        l.month = t.date.month;
        l.day = t.date.day;
        l.number = number;
        l.lineNo = static_cast<int>(out.size()) + 1;
        l.columnKind = "假";
        l.summary = summary;
        l.firstLevel = l.posted = account;
        l.detail = detail;
        (debit ? l.debit : l.credit) = yuan(fen);
        l.direction = direction;
        l.maker = t.maker;
        l.sourceDocNo = docNo;
        // depositHoldings counts just lines with this mark. Without it the next booking would find
        // nothing held and book the whole deposit again.
        l.systemMade = true;
        out.push_back(std::move(l));
    };
    // Money received stands on the debit side of 现金; a purchase deposit leaves it.
    if (cash != 0) line(kCash, "", accounting::kDebitSide, t.number, purchase == (cash < 0), cash > 0 ? cash : -cash);
    // Each line keeps the number it moves, so a renumbered order is cleared under its old number
    // and set up under the new one. Together these lines balance the cash line, or each other when
    // there is none.
    for (const DepositHolding& m : moves)
        line(waiting.firstLevel, m.detail, waiting.direction, m.number, waitsOnDebit == (m.amount > 0),
             m.amount > 0 ? m.amount : -m.amount);
    return out;
}

// Fills the gaps between the earliest and latest year: 2023, 0 and 2025 give 2023, 2024, 2025.
// Years below 1 are skipped, and with none left the result is empty.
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

std::optional<std::vector<DepositHolding>> depositHoldings(const std::string& acctFolder, const std::string& password,
                                                           int orderType, const std::vector<std::string>& numbers,
                                                           const std::vector<int>& years, std::string* error) {
    const DepositAccount waiting = depositAccountOf(orderType, "");
    const bool debitSide = waiting.direction == accounting::kDebitSide;
    // A purchase order counts every detail, since money may still stand under a supplier the order
    // had before; a customer order counts just the shared detail.
    const bool oneDetail = orderType != kPurchaseOrder;
    std::vector<DepositHolding> held;
    for (const std::string& number : numbers) {
        // A number given twice would have its holding taken off twice. One that held nothing is
        // not in the list and is read again, which adds nothing.
        if (std::any_of(held.begin(), held.end(), [&](const DepositHolding& h) { return h.number == number; }))
            continue;
        std::vector<DepositHolding> ofNumber;
        for (int year : years) {
            const auto lines = accounting::documentVoucherLines(depositVoucherStore(acctFolder), password, year,
                                                                waiting.firstLevel, number, error);
            if (!lines) return std::nullopt;
            for (const accounting::VoucherLine& l : *lines) {
                if (!l.systemMade || (oneDetail && l.detail != waiting.detail)) continue;
                // Summed in whole fen, then turned for a credit account, so that a positive amount
                // means deposit held for either order type.
                const common::Fen in = common::toFen(l.debit) - common::toFen(l.credit);
                auto at = std::find_if(ofNumber.begin(), ofNumber.end(),
                                       [&](const DepositHolding& h) { return h.detail == l.detail; });
                if (at == ofNumber.end()) at = ofNumber.insert(ofNumber.end(), DepositHolding{number, l.detail, 0});
                at->amount += debitSide ? in : -in;
            }
        }
        // Zero is tested after all the years are added up, so a deposit booked in one year and
        // given back in the next drops out.
        for (DepositHolding& h : ofNumber)
            if (h.amount != 0) held.push_back(std::move(h));
    }
    return held;
}

std::optional<common::Fen> depositOnBooks(const std::string& acctFolder, const std::string& password, int orderType,
                                          const std::string& number, const std::vector<int>& years,
                                          std::string* error) {
    const auto held = depositHoldings(acctFolder, password, orderType, {number}, years, error);
    if (!held) return std::nullopt;
    common::Fen sum = 0;
    for (const DepositHolding& h : *held) sum += h.amount;
    return sum;
}

common::RuleResult prepareDepositBooking(rt::TableSession& session, const std::string& acctFolder,
                                         const std::string& password, int orderType) {
    if (!takesDeposit(orderType)) return common::RuleResult::failure(kDepositOrderTypeMessage, common::NoticeIcon::Warning);
    if (!accounting::prepareVoucherNumbers(session, depositVoucherStore(acctFolder), password))
        return common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error);
    return common::RuleResult::success();
}

// Brings the books to the target from whatever they hold, so repeating a call whose years cover
// the earlier vouchers books nothing more. An amount of 0 gives back all that is held.
common::RuleResult bookDepositTo(rt::TableSession& session, const std::string& acctFolder, const std::string& password,
                                 const DepositTarget& t) {
    if (!takesDeposit(t.orderType)) return common::RuleResult::failure(kDepositOrderTypeMessage, common::NoticeIcon::Warning);
    // Former numbers are read too, so that a deposit booked before a renumbering is moved and not
    // booked a second time.
    std::vector<std::string> numbers{t.number};
    numbers.insert(numbers.end(), t.formerNumbers.begin(), t.formerNumbers.end());
    std::string why;
    const auto held = depositHoldings(acctFolder, password, t.orderType, numbers, t.years, &why);
    if (!held) return common::RuleResult::failure(why, common::NoticeIcon::Error);
    // A supplier's deposit waits on a detail of its own, which the partner reports list from the chart.
    if (t.orderType == kPurchaseOrder && t.amount != 0 && !t.party.empty() && rt::exists(detailChartOf(acctFolder))) {
        accounting::DetailAccount account;
        account.firstLevel = depositAccountOf(t.orderType, t.party).firstLevel;
        account.name = t.party;
        account.direction = accounting::kDebitSide;
        if (!accounting::ensureDetailAccount(session, detailChartOf(acctFolder), password, account, &why))
            return common::RuleResult::failure(why, common::NoticeIcon::Error);
    }
    return bookDepositVoucher(session, acctFolder, password, t, *held);
}

}  // namespace bills::posting
