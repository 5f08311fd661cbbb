/*
 * Books the stored-value cards of customers: opening a card, topping it up, changing its password,
 * and listing cards and receipt lines. Opening and top-up share one path: check the input, prepare
 * and open four tables, begin a transaction, read the customer again, write the document,
 * reconciliation and voucher rows through bookDeposit, move the balance, commit. A return before
 * the commit reports a refusal. The module's session and its selected table are shared by these
 * steps, so helpers select their table before they write.
 */
#include "partners/core/card_rules.h"

#include <algorithm>
#include <cmath>

#include "common/core/reconciliation.h"
#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "partners/core/card_password.h"
#include "partners/core/close_all_on_exit.h"
#include "partners/core/partner_accounts.h"
#include "partners/core/partner_movement.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace partners {

using common::NoticeIcon;
using common::RuleResult;

namespace {

using CustomerCodec = common::RecordCodec<CustomerRecord>;

// Wraps a failure for the functions that return a booking; the other members keep their defaults.
CardBooking refused(RuleResult result) {
    CardBooking b;
    b.result = std::move(result);
    return b;
}

// A year's card document table and the reconciliation table are made from their definitions the
// first time they are written; a transaction cannot create its members, so this runs before it.
bool ensureTable(rt::TableSession& s, const std::string& path, const std::vector<rt::FieldDef>& fields,
                 const std::string& password) {
    // A file already there is left as it is.
    if (rt::exists(path)) return true;
    s.close(path);
    if (!s.createTable(path, fields)) return false;
    // The new table is opened once just to receive its password and then closed, so that
    // openBookingTables can open it with the password like the others.
    if (!s.open(path, "")) return false;
    const bool ok = s.setPassword(password);
    s.close(path);
    return ok;
}

// What one booking writes beyond the customer's own fields.
struct Deposit {
    // An opening and a top-up differ here only in their values, such as the summary text.
    rt::DateTime date;
    std::string code, holder, summary;
    double amount = 0;
};

// The document row, the reconciliation row and both voucher lines, inside the caller's
// transaction; the tables are open in the session. The CZ number comes back in *number.
bool bookDeposit(PartnersModule& m, const Deposit& d, const std::string& docPath,
                 const VoucherLineAppender& appendLine, std::string* number) {
    // Returns false at the first step that fails, and the caller must then leave without
    // committing, as earlier rows may already be appended. *number is set before the first write,
    // so it means nothing after a false.
    const PartnersModuleState& st = m.state;
    rt::TableSession& s = m.session;
    const CardDocNumber doc = makeCardDocNumber(s, docPath, st.partnersDbPassword, kCardDocPrefix, d.code,
                                                d.date.year, d.date.month, d.date.day);
    *number = doc.number;
    // Drops the time of day, so the document and reconciliation rows carry the plain day.
    const rt::DateTime day{d.date.year, d.date.month, d.date.day};

    // The positions follow the column order of cardDocumentFields; columns not set here keep an
    // empty Value. A change to that list has to be carried over to these numbers.
    std::vector<rt::Value> row(kCardDocFieldCount);
    row[0] = rt::Value(day);
    row[1] = rt::Value(kCardDocKindText);
    row[2] = rt::Value(doc.number);
    row[3] = rt::Value(d.holder);
    // This column holds the code as a number; the document number keeps it as text.
    row[4] = rt::Value(rt::textToNumber(d.code));
    // makeCardDocNumber reads this serial back to find the day's next one.
    row[7] = rt::Value(doc.serial);
    row[12] = rt::Value(st.partnersOperatorName);
    row[23] = rt::Value(d.amount);
    row[24] = rt::Value(d.amount);
    // An append goes to the selected table, and making the number may have selected another, hence
    // the select before each one.
    if (!s.select(docPath) || !s.append(row)) return false;

    common::ReconciliationRecord rec;
    rec.date = day;
    rec.docNo = doc.number;
    rec.partner = d.holder;
    rec.payee = st.partnersOperatorName;
    rec.receivable = d.amount;
    rec.cash = d.amount;
    rec.operatorName = st.partnersOperatorName;
    if (!s.select(st.moneyInReconcilePath()) ||
        !s.append(common::RecordCodec<common::ReconciliationRecord>::values(rec)))
        return false;

    // Both lines share this number. Without one the booking stops before a voucher line is
    // written.
    const std::optional<int> voucherNumber =
        accounting::nextVoucherNumber(s, st.voucherStorePath(), st.partnersDbPassword, d.date.year, d.date.month);
    if (!voucherNumber) return false;
    accounting::VoucherLine line;
    line.year = d.date.year;
    line.month = d.date.month;
    line.day = d.date.day;
    line.number = *voucherNumber;
    line.columnKind = "假";  // a plain line: neither account has columns
    line.summary = d.summary;
    line.maker = st.partnersOperatorName;
    line.sourceDocNo = doc.number;
    line.systemMade = false;

    // Each line starts as a copy of the common part, so date, number, summary and source document
    // agree. For a deposit of 200 the cash line debits 200 and the deposit line credits 200, which
    // keeps the voucher balanced.
    accounting::VoucherLine cash = line;
    cash.lineNo = 1;
    cash.firstLevel = kCashAccount;
    cash.posted = kCashAccount;
    cash.debit = d.amount;
    cash.direction = accounting::kDebitSide;
    accounting::VoucherLine deposit = line;
    deposit.lineNo = 2;
    // The holder is the detail account, as on the bills that draw on the card, so the holder's
    // 储值金 ledger holds both what was paid in and what was spent.
    deposit.firstLevel = kCardDepositAccount;
    deposit.posted = kCardDepositAccount;
    deposit.detail = d.holder;
    deposit.credit = d.amount;
    deposit.direction = accounting::kCreditSide;
    // The appender is handed in by the caller. The second line is tried only after the first
    // succeeded, and one line alone makes the booking fail.
    return appendLine(s, st.voucherStorePath(), st.partnersDbPassword, cash, nullptr) &&
           appendLine(s, st.voucherStorePath(), st.partnersDbPassword, deposit, nullptr);
}

// Prepares the four tables of a booking and opens them; false when one cannot be had.
bool openBookingTables(PartnersModule& m, const std::string& docPath) {
    const PartnersModuleState& st = m.state;
    rt::TableSession& s = m.session;
    // Starts from a session with nothing open. Missing tables are made first, then the four are
    // opened and the voucher numbers prepared, all before the caller begins its transaction.
    s.closeAll();
    if (!ensureTable(s, docPath, cardDocumentFields(), st.partnersDbPassword)) return false;
    rt::createFolder(common::kReconcileFolder);
    if (!ensureTable(s, st.moneyInReconcilePath(), common::moneyInReconcileTable().fields, st.partnersDbPassword))
        return false;
    return s.open(st.customerTablePath(), st.partnersDbPassword, customerIndexPaths(st.partnersCustomerFolder)) &&
           s.open(docPath, st.partnersDbPassword) && s.open(st.moneyInReconcilePath(), st.partnersDbPassword) &&
           s.open(st.voucherStorePath(), st.partnersDbPassword) &&
           accounting::prepareVoucherNumbers(s, st.voucherStorePath(), st.partnersDbPassword);
}

rt::TableTransaction bookingTransaction(PartnersModule& m, const std::string& docPath) {
    const PartnersModuleState& st = m.state;
    // The same four tables openBookingTables opens; a table written by a booking but not named
    // here would not be covered by the commit.
    return m.session.transaction(
        {st.customerTablePath(), docPath, st.moneyInReconcilePath(), st.voucherStorePath()});
}

std::optional<std::pair<int, CustomerRecord>> customerCoded(rt::TableSession& s, const std::string& path,
                                                            const std::string& code) {
    std::optional<std::pair<int, CustomerRecord>> found;
    if (!s.select(path)) return found;
    // The scan is used to visit rows, not to count: the lambda returns false for each. The first
    // row with the code wins, and its record number is returned with the record. An empty result
    // means either no such customer or a table that could not be selected.
    s.countWhere([&](const rt::Row& row) {
        if (!found && row.text(kCustomerCode) == code) found.emplace(row.recordNumber(), CustomerCodec::read(row));
        return false;
    });
    return found;
}

bool customerExists(PartnersModule& m, const std::string& code) {
    // An early test before the booking tables are opened; customerCoded repeats it inside the
    // transaction.
    common::TableStore<CustomerRecord> store(m.session, m.state.customerTablePath(), m.state.partnersDbPassword);
    return store.count([&](const rt::Row& row) { return row.text(kCustomerCode) == code; }) > 0;
}

}  // namespace

CardRow cardRowOf(const CustomerRecord& c) {
    // The stored password never reaches the list: a mask stands for one that is set, and an empty
    // text shows there is none.
    return {c.code, c.cardNumber, c.name, c.cardPassword.empty() ? std::string() : kMaskedPassword,
            rt::numberText(c.cardBalance)};
}

std::vector<CustomerRecord> customersWhere(PartnersModule& module,
                                           const std::function<bool(const CustomerRecord&)>& keep,
                                           std::string* error) {
    std::vector<CustomerRecord> all = common::recordsIfAny<CustomerRecord>(
        module.session, module.state.customerTablePath(), module.state.partnersDbPassword, error);
    // An empty keep function leaves the whole list in place; otherwise the customers it returns
    // true for stay.
    if (keep) std::erase_if(all, [&](const CustomerRecord& c) { return !keep(c); });
    return all;
}

std::vector<CardRow> cardRows(PartnersModule& module, const std::function<bool(const CustomerRecord&)>& keep,
                              std::string* error) {
    std::vector<CardRow> rows;
    // Customers without a card number are dropped here, after keep has had its say, so keep does
    // not need to test for a card.
    for (const CustomerRecord& c : customersWhere(module, keep, error))
        if (!c.cardNumber.empty()) rows.push_back(cardRowOf(c));
    return rows;
}

CardDocNumber makeCardDocNumber(rt::TableSession& session, const std::string& tablePath,
                                const std::string& password, const std::string& prefix,
                                const std::string& holderCode, int year, int month, int day) {
    // The stem is prefix, code, two-digit year, then month and day without padding, then "t": CZ,
    // code 12 and 5 March 2024 give "CZ122435t". Unpadded, 11 January and 1 November of one year
    // both end in "24111t", so the stem alone does not identify a day.
    const std::string yearText = std::to_string(year);
    const std::string stem = prefix + holderCode + yearText.substr(yearText.size() >= 2 ? yearText.size() - 2 : 0) +
                             std::to_string(month) + std::to_string(day) + "t";
    // The next serial must exceed both the serials of the day, over every customer, and the tails
    // of numbers with the same stem, which may come from another day. With 4 the highest of the
    // day and a "CZ122435t6" present, the result is "CZ122435t7" with serial 7. A year whose table
    // does not exist yet starts at 1.
    int highest = 0;
    std::string error;
    cardDocumentFields();  // declares the files' keys before the first open
    if (rt::exists(tablePath) || session.isOpen(tablePath)) {
        common::TableUse use(session, tablePath, password, error);
        if (use) {
            // The table is the year's: its documents of the day are those of that month and day.
            using T = rt::StoredTest;
            const rt::DateTime on{year, month, day};
            session.countPassing({T::dayBetween(kCardDocDate, on, on)}, {kCardDocSerial}, [&](const rt::Row& row) {
                highest = std::max(highest, row.integer(kCardDocSerial));
                return false;
            });
            session.countPassing({T::textBeginsWith(kCardDocNumber, stem)}, {kCardDocNumber}, [&](const rt::Row& row) {
                const std::string number = row.text(kCardDocNumber);
                // A number that ends at the stem has no serial to read.
                if (number.size() > stem.size())
                    highest = std::max(highest, static_cast<int>(rt::textToNumber(number.substr(stem.size()))));
                return false;
            });
        }
    }
    return {stem + std::to_string(highest + 1), highest + 1};
}

// The order of the checks matters: those on the typed fields come first, then the customer, then
// the slow password hash, and only then are the tables opened for the booking, so most refusals
// leave nothing written.
CardBooking openCard(PartnersModule& module, const CardOpening& o, const VoucherLineAppender& appendLine) {
    CardBooking out;
    if (o.code.empty() || o.cardNumber.empty() || o.holder.empty() || o.password.empty())
        return refused(RuleResult::failure(kCardFieldsRequired));
    double deposit = 0;
    // A blank deposit opens the card with 0, and the document, reconciliation and voucher rows are
    // still written for it. A negative or unreadable amount is refused.
    if (!common::trimSpaces(o.deposit).empty()) {
        const auto amount = readAmount(o.deposit);
        if (!amount || *amount < 0) return refused(RuleResult::failure(kDepositRefused));
        deposit = *amount;
    }
    // A card number too wide for its column is refused before anything is written.
    if (auto refusal = common::widthRefusal(customerTable(), {{kCustomerCardNumber, o.cardNumber}}))
        return refused(RuleResult::failure(*refusal));
    if (!customerExists(module, o.code)) return refused(RuleResult::failure(kCardUnknownCode));
    const std::string hash = hashCardPassword(o.password);
    // An empty hash is a failure of the hashing itself; storing it would leave the card looking as
    // if it had no password.
    if (hash.empty()) return refused(RuleResult::failure(kTopUpFailed, NoticeIcon::Error));

    PartnersModuleState& st = module.state;
    const std::string docPath = cardDocumentTablePath(st.partnersGoodsFolder, o.date.year);
    // Kept in the shared module state and set even if the booking is refused later.
    st.partnersYearDocPath = docPath;
    rt::TableSession& s = module.session;
    // Declared before the transaction so that it is destroyed after it; the tables must stay open
    // until the transaction has ended.
    CloseAllOnExit closeAll{s};
    const RuleResult failed = RuleResult::failure(kTopUpFailed, NoticeIcon::Error);
    if (!openBookingTables(module, docPath)) return refused(failed);
    rt::TableTransaction tx = bookingTransaction(module, docPath);
    if (!tx.active()) return refused(failed);

    // The checks are made again inside the transaction, over every customer, so no two cards
    // share a number and no customer gets a second card.
    if (!s.select(st.customerTablePath())) return refused(failed);
    bool taken = false;
    s.countWhere([&](const rt::Row& row) {
        const std::string card = row.text(kCustomerCardNumber);
        // Refuses when this customer already has a card, or when another row holds the number. The
        // typed number is known not to be empty here, so rows without a card do not match it.
        if ((!card.empty() && row.text(kCustomerCode) == o.code) || card == o.cardNumber) taken = true;
        return false;
    });
    if (taken) return refused(RuleResult::failure(kCardExists));
    const auto customer = customerCoded(s, st.customerTablePath(), o.code);
    if (!customer) return refused(RuleResult::failure(kCardUnknownCode));

    std::string number;
    // The holder typed for the opening goes on the document and the voucher; the customer's own
    // name is not changed.
    if (!bookDeposit(module, {o.date, o.code, o.holder, kOpeningSummary, deposit}, docPath, appendLine, &number))
        return refused(failed);
    PartnerMovement move;
    move.code = o.code;
    move.moves = kMovesCardBalance;
    // The callback receives the stored balances and hands them back with only the card balance
    // changed, so the customer's other balances pass through untouched.
    move.change = [deposit](PartnerBalances stored) {
        stored.cardBalance = deposit;  // a new card holds its opening deposit
        return stored;
    };
    // No gotoRecord stands between the two: the replace relies on the movement having left this
    // customer's record current in the customer table. Keep them together and in this order.
    if (!applyPartnerMovement(tx, s, st.customerTablePath(), st.partnersDbPassword, move) ||
        !s.replace({{kCustomerCardNumber, rt::Value(o.cardNumber)}, {kCustomerCardPassword, rt::Value(hash)}}))
        return refused(failed);
    // The result is filled in only once the commit has succeeded, so a caller never sees a
    // document number that was not kept.
    if (!tx.commit()) return refused(failed);
    out.result = RuleResult::success();
    out.docNumber = number;
    out.amount = deposit;
    out.balance = deposit;
    return out;
}

CardBooking topUpCard(PartnersModule& module, const CardTopUp& t, const VoucherLineAppender& appendLine) {
    const auto amount = readAmount(t.amount);
    // The small limit refuses zero, negative amounts and rounding dust; 0.01 passes.
    if (!amount || *amount <= 1e-7) return refused(RuleResult::failure(kTopUpAmountRefused));
    if (t.code.empty() || !customerExists(module, t.code)) return refused(RuleResult::failure(kCardUnknownCode));

    PartnersModuleState& st = module.state;
    const std::string docPath = cardDocumentTablePath(st.partnersGoodsFolder, t.date.year);
    st.partnersYearDocPath = docPath;
    rt::TableSession& s = module.session;
    CloseAllOnExit closeAll{s};
    const RuleResult failed = RuleResult::failure(kTopUpFailed, NoticeIcon::Error);
    if (!openBookingTables(module, docPath)) return refused(failed);
    rt::TableTransaction tx = bookingTransaction(module, docPath);
    if (!tx.active()) return refused(failed);
    // Read inside the transaction, after the tables were opened afresh, because the new balance is
    // worked out from it: 80 stored and 50 paid in give 130.
    const auto customer = customerCoded(s, st.customerTablePath(), t.code);
    if (!customer) return refused(RuleResult::failure(kCardUnknownCode));
    // The balance is the one stored now: a list shown earlier may be out of date.
    const double balance = customer->second.cardBalance + *amount;

    std::string number;
    // A blank holder falls back to the customer's stored name, which then also becomes the detail
    // account of the voucher's deposit line.
    const std::string holder = t.holder.empty() ? customer->second.name : t.holder;
    if (!bookDeposit(module, {t.date, t.code, holder, kTopUpSummary, *amount}, docPath, appendLine, &number))
        return refused(failed);
    PartnerMovement move;
    move.code = t.code;
    move.moves = kMovesCardBalance;
    // Writes the sum worked out above instead of adding here, so the stored balance and the one
    // returned for the receipt are the same figure.
    move.change = [balance](PartnerBalances stored) {
        stored.cardBalance = balance;
        return stored;
    };
    if (!applyPartnerMovement(tx, s, st.customerTablePath(), st.partnersDbPassword, move)) return refused(failed);
    if (!tx.commit()) return refused(failed);
    CardBooking out;
    // The notice travels in the result for the caller to show; an opening returns a plain success.
    out.result = RuleResult::success().notify(kTopUpDone, NoticeIcon::Information);
    out.docNumber = number;
    out.amount = *amount;
    out.balance = balance;
    return out;
}

RuleResult changeCardPassword(PartnersModule& module, const std::string& code, const std::string& password) {
    if (password.empty()) return RuleResult::failure(kEmptyCardPassword);
    // Hashed before the table is opened, so a failure here touches no data.
    const std::string hash = hashCardPassword(password);
    if (hash.empty()) return RuleResult::failure(kPasswordChangeFailed, NoticeIcon::Error);
    const PartnersModuleState& st = module.state;
    rt::TableSession& s = module.session;
    CloseAllOnExit closeAll{s};
    s.closeAll();
    if (!s.open(st.customerTablePath(), st.partnersDbPassword, customerIndexPaths(st.partnersCustomerFolder)))
        return RuleResult::failure(kPasswordChangeFailed, NoticeIcon::Error);
    const auto customer = customerCoded(s, st.customerTablePath(), code);
    // A customer without a card is answered like an unknown code, so no password is stored where
    // there is no card.
    if (!customer || customer->second.cardNumber.empty()) return RuleResult::failure(kCardUnknownCode);
    // The search has run over the whole table, so the record it found must be made current before
    // the replace. This is one write to one table, and no transaction is used.
    if (!s.gotoRecord(customer->first) || !s.replace({{kCustomerCardPassword, rt::Value(hash)}}))
        return RuleResult::failure(kPasswordChangeFailed, NoticeIcon::Error);
    return RuleResult::success();
}

std::vector<ReceiptLine> openingReceiptLines(const PartnersModuleState& state, const rt::DateTime& when,
                                             const std::string& holder, const std::string& cardNumber,
                                             const std::string& balance) {
    // The balance is printed as handed in, with no unit added, and the opening shows the time as
    // well as the day.
    return {{"储值卡开户收据", true},
            {"开户日期：" + rt::dateTimeText(when)},
            {"开户人：" + holder},
            {"卡号：" + cardNumber},
            {"当前余额：" + balance},
            {"收款人：" + state.partnersOperatorName},
            {"收款单位：" + state.partnersUnitName}};
}

std::vector<ReceiptLine> topUpReceiptLines(const PartnersModuleState& state, const rt::DateTime& date,
                                           const std::string& holder, const std::string& cardNumber,
                                           const std::string& amount, const std::string& balance) {
    // Here 元 is added to both amounts, so callers pass bare numbers; the date is printed without a
    // time.
    return {{"储值卡充值收据", true},
            {"充值日期：" + rt::dateText(date)},
            {"持卡人：" + holder},
            {"卡号：" + cardNumber},
            {"充值金额：" + amount + "元"},
            {"当前余额：" + balance + "元"},
            {"收款人：" + state.partnersOperatorName},
            {"收款单位：" + state.partnersUnitName}};
}

}  // namespace partners
