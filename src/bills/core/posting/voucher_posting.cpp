/*
 * Turns a bill into its accounting voucher lines and appends them to the voucher store.
 * billVoucherLines picks the scheme by bill type, converts the payment split and the footer texts
 * to two-decimal amounts, and lets one VoucherBuilder per voucher stamp date, number, maker and
 * line number on what it adds. postVouchers then writes a finished list line by line.
 */
#include "bills/core/posting/voucher_posting.h"

#include <cmath>

#include "bills/core/posting/deposit_voucher.h"
#include "runtime/data/text_helpers.h"

namespace bills::posting {

namespace {

// The direction flag does not tell the side a line stands on: 现金 carries 真 both when a sale debits
// it and when a customer return credits it. The side is told by which of debit and credit is
// filled.
constexpr const char* kTrue = "真";
constexpr const char* kFalse = "假";

double voucherMoney(const std::string& text) { return rt::roundTo(rt::textToNumber(text), 2); }
// Tells zero from the smallest amount, 0.01; a negative amount counts as present too.
bool present(double x) { return std::fabs(x) > 1e-7; }

// Builds the lines of one voucher, numbering the written lines 1, 2, 3 … without gaps.
class VoucherBuilder {
public:
    // Keeps references to the bill, the maker and the output list, so a builder must not outlive
    // them. Two builders may fill the same list, each with its own number and its own count from
    // 1.
    VoucherBuilder(const PostingBill& bill, int number, const std::string& maker,
                   std::vector<accounting::VoucherLine>& out)
        : bill_(bill), number_(number), maker_(maker), out_(out) {}

    void add(const std::string& summary, const std::string& account, const std::string& detail, double debit,
             double credit, const char* direction) {
        accounting::VoucherLine l;
        l.year = bill_.date.year;
        l.month = bill_.date.month;
        l.day = bill_.date.day;
        l.number = number_;
        // Counted only for a written line: a sale of 100.00 with 60.00 in cash and 40.00 on
        // account gets 1 for 现金, 2 for 应收账款 and 3 for 营业收入.
        l.lineNo = counter_++;
        l.columnKind = kFalse;
        l.summary = summary;
        l.firstLevel = account;
        l.posted = account;
        l.detail = detail;
        l.debit = debit;
        l.credit = credit;
        l.direction = direction;
        l.maker = maker_;
        // The note is the partner hint, not the bill's own reconcileNote.
        l.reconcileNote = bill_.hint;
        l.sourceDocNo = bill_.number;
        l.systemMade = true;
        out_.push_back(std::move(l));
    }
    // The amount is only the test; the caller passes the figure again as debit or credit, so one
    // method serves both sides.
    void addIf(double amount, const std::string& summary, const std::string& account, const std::string& detail,
               double debit, double credit, const char* direction) {
        if (present(amount)) add(summary, account, detail, debit, credit, direction);
    }

private:
    const PostingBill& bill_;
    int number_;
    const std::string& maker_;
    std::vector<accounting::VoucherLine>& out_;
    int counter_ = 1;
};

}  // namespace

std::vector<accounting::VoucherLine> billVoucherLines(const PostingBill& bill, int number, const std::string& maker) {
    std::vector<accounting::VoucherLine> out;
    const PostingAmounts& a = bill.amounts;
    const double cash = yuan(a.cash), credit = yuan(a.credit), card = yuan(a.card), points = yuan(a.points),
                 gift = yuan(a.gift), due = yuan(a.due), deposit = yuan(a.deposit);
    // The deposit was booked when the order was executed; here it leaves the account it waited on.
    const DepositAccount waiting = depositAccountOf(bill.group == kSalesGroup ? kCustomerOrder : kPurchaseOrder, bill.party);
    const double subtotal = voucherMoney(bill.subtotal), freight = voucherMoney(bill.freight), cost = voucherMoney(bill.stockCost);
    const std::string& r = bill.remark;
    switch (bill.type) {
    case kRetail:
    case kWholesale:
    case kCustomerOrder: {
        VoucherBuilder pay(bill, number, maker, out);
        pay.addIf(cash, r, "现金", "", cash, 0, kTrue);
        pay.addIf(credit, r, "应收账款", bill.party, credit, 0, kTrue);
        pay.addIf(card, r, "储值金", bill.party, card, 0, kFalse);
        pay.addIf(points, r, "营业成本", "积分", points, 0, kTrue);
        pay.addIf(gift, r, "营业成本", "免单", gift, 0, kTrue);
        // The deposit stands with the payments because due includes it: a deposit of 100.00 and
        // 400.00 in cash balance a due of 500.00.
        pay.addIf(deposit, r, waiting.firstLevel, waiting.detail, deposit, 0, waiting.direction.c_str());
        pay.add(r, "营业收入", "", 0, due, kFalse);
        // The cost voucher takes the next number, so the caller must keep number + 1 free as well.
        // Cost and freight are each debited and credited with the same figure, so it balances by
        // itself.
        VoucherBuilder costs(bill, number + 1, maker, out);
        costs.add(r, "营业成本", "原材料", cost, 0, kTrue);
        costs.add(r, "存货", bill.warehouse, 0, cost, kTrue);
        costs.addIf(freight, r, "营业成本", "运费", freight, 0, kTrue);
        costs.addIf(freight, r, "其他应付款", "代收运费", 0, freight, kTrue);
        break;
    }
    // The sale's payment and cost lines with the sides swapped, but revenue is taken back by the
    // subtotal instead of due.
    case kCustomerReturn: {
        VoucherBuilder pay(bill, number, maker, out);
        pay.addIf(cash, r, "现金", "", 0, cash, kTrue);
        pay.addIf(credit, r, "应收账款", bill.party, 0, credit, kTrue);
        pay.addIf(card, r, "储值金", bill.party, 0, card, kFalse);
        pay.addIf(points, r, "营业成本", "积分", 0, points, kTrue);
        pay.addIf(gift, r, "营业成本", "免单", 0, gift, kTrue);
        pay.add(r, "营业收入", "", subtotal, 0, kFalse);
        VoucherBuilder costs(bill, number + 1, maker, out);
        costs.add(r, "营业成本", "原材料", 0, cost, kTrue);
        costs.add(r, "存货", bill.warehouse, cost, 0, kTrue);
        break;
    }
    case kPurchase:
    case kPurchaseOrder:
    case kStockIn: {
        VoucherBuilder v(bill, number, maker, out);
        v.add(bill.warehouse + "-" + r, "存货", bill.warehouse, subtotal, 0, kTrue);
        v.addIf(freight, "支付运费", "营业成本", "运费", freight, 0, kTrue);
        v.addIf(cash, r, "现金", "", 0, cash, kTrue);
        v.addIf(credit, r, "应付账款", bill.party, 0, credit, kFalse);
        // The gift lowers what is owed for the goods: it stands on the credit side with the
        // payments, or the voucher would be out by twice the gift.
        v.addIf(gift, "采购免单抵扣，" + r, "营业成本", "免单", 0, gift, kTrue);
        v.addIf(deposit, r, waiting.firstLevel, waiting.detail, 0, deposit, waiting.direction.c_str());
        break;
    }
    case kStockInReturn: {
        VoucherBuilder v(bill, number, maker, out);
        v.add(bill.warehouse + "采购退货，" + bill.party + "," + r, "存货", bill.warehouse, 0, subtotal, kTrue);
        v.addIf(cash, "退货退款，" + r, "现金", "", cash, 0, kTrue);
        v.addIf(credit, r, "应付账款", bill.party, credit, 0, kFalse);
        v.addIf(gift, "退货损失，" + r, "营业成本", "免单", gift, 0, kTrue);
        break;
    }
    case kTransfer: {
        VoucherBuilder v(bill, number, maker, out);
        // For a transfer, party is the second warehouse: the value moves between two details of 存货
        // and the account's total stays the same.
        v.add("内部调拨" + r, "存货", bill.party, subtotal, 0, kTrue);
        v.add("内部调拨" + r, "存货", bill.warehouse, 0, subtotal, kTrue);
        break;
    }
    case kLoss: {
        VoucherBuilder v(bill, number, maker, out);
        v.add("商品报损" + r, "营业成本", "原材料", subtotal, 0, kTrue);
        v.add("商品报损，" + r, "存货", bill.warehouse, 0, subtotal, kTrue);
        break;
    }
    case kOverflow: {
        VoucherBuilder v(bill, number, maker, out);
        v.add("报溢商品，" + r, "存货", bill.party, subtotal, 0, kTrue);
        v.add("报溢商品冲抵，" + r, "营业成本", "原材料", 0, subtotal, kTrue);
        break;
    }
    default:  // 智能补货 books nothing
        break;
    }
    return out;
}

common::RuleResult postVouchers(rt::TableSession& session, const std::string& storePath, const std::string& password,
                                const std::vector<accounting::VoucherLine>& lines) {
    // Stops at the first line that fails, with the earlier ones already appended; the caller's
    // transaction has to take those back. An empty list, as 智能补货 gives, succeeds.
    for (const auto& line : lines) {
        std::string why;
        if (!accounting::appendVoucherLine(session, storePath, password, line, &why))
            return common::RuleResult::failure(why);
    }
    return common::RuleResult::success();
}

}  // namespace bills::posting
