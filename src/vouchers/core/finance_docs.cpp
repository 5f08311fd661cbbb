/*
 * Turns a filled-in finance form first into the document's text and then into bookings.
 * issueFinanceDoc checks the form, refreshes the partner's balance, composes the text and keeps a
 * copy of the form in m.issued; saveFinanceDocument accepts a form only while it still matches
 * that copy. The save finishes its checks before it creates or copies a table, then writes voucher
 * lines, partner balance, reconciliation row and document record in one transaction. The accounts,
 * sides and balance change of each type come from postingFor. The list functions fill the party
 * choices and hand a damaged table's message back beside them. A successful save clears m.issued,
 * so the next one needs a fresh issue.
 */
#include "vouchers/core/finance_docs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>

#include "accounting/accounting.h"
#include "common/core/money.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"
#include "vouchers/core/tables.h"

namespace vouchers {

namespace {

using common::NoticeIcon;
using common::RuleResult;
using T = FinanceDocType;

// The second column must equal the type text of the form exactly, since financeDocTypeNamed
// compares whole strings. The third starts the document number. The sixth is a fixed party code
// that issueFinanceDoc writes over the form's; it is filled for the four types without a partner
// table and empty for the four that have one.
const FinanceDocTypeInfo kTypes[] = {
    {T::CustomerReceipt, "收货款", "SH", "付款单位", "收款收据", "", "销售收款单", "客户名称", "销售"},
    {T::OtherIncome, "其他收入", "ST", "付款人", "其他收款收据", "610", "其他收款单", "付款人", "其他收入"},
    {T::BankWithdrawal, "存款转现金", "ZX", "银行账号", "银行提款单", "620", "银行提款单", "银行名称", "存款转现金"},
    {T::SupplierPayment, "付货款", "FH", "收款单位", "付款单据", "", "采购付款单", "收款单位", "入库"},
    {T::EmployeeLoan, "职工借款", "FJ", "借款人", "借款凭据", "", "借款单", "借款人", "职工借款"},
    {T::DailyExpense, "日常报销", "TX", "费用科目", "付款凭据", "640", "费用报销单", "报销人", "日常报销"},
    {T::BankDeposit, "现金转存款", "ZY", "银行账号", "存款凭据", "630", "银行存款单", "银行名称", "现金转存款"},
    {T::LoanClaim, "借款报销", "TJ", "付款人", "借款报销单", "", "借款报销单", "原借款人", "职工借款"},
};

// These names are written into the voucher lines, and kBank and kExpenseAccount are also compared
// with the first-level names in the charts. A changed spelling would therefore empty the bank or
// expense list as well as book to another account.
constexpr const char* kCash = "现金";
constexpr const char* kBank = "银行存款";
constexpr const char* kReceivable = "应收账款";
constexpr const char* kPayable = "应付账款";
constexpr const char* kOtherReceivable = "其他应收款";
constexpr const char* kOtherIncomeAccount = "营业外收入";
constexpr const char* kExpenseAccount = "管理费用";
// Amounts are compared as doubles in yuan. One fen is 0.01, so this margin absorbs rounding
// residue without ever swallowing a real amount.
constexpr double kTolerance = 1e-7;
// The amount boxes as refusals name them.
constexpr const char* kAmountBox = "实际发生金额";
constexpr const char* kExpenseBox = "费用金额";

// The amount typed in a box; nullopt for an empty text or one that is no amount.
std::optional<double> numberIn(const std::string& text) {
    // Parsing goes through whole fen, so the result is an amount rounded to a fen and a text that
    // cannot be parsed stays distinguishable from 0.
    const auto fen = common::parseMoney(text);
    if (!fen) return std::nullopt;
    return common::fenToYuan(*fen);
}

// Gives a bare number with no sign that the text was unreadable, unlike numberIn. Issue and save
// therefore check the amount boxes they calculate with before they come to this.
double num(const std::string& text) { return rt::textToNumber(text); }

// "3" becomes "03"; "12" and an empty text pass unchanged.
std::string twoDigits(const std::string& t) { return t.size() == 1 ? "0" + t : t; }

// "2024" becomes "24"; a text of two characters or fewer stays whole.
std::string lastTwo(const std::string& t) { return t.size() <= 2 ? t : t.substr(t.size() - 2); }

// Two empty rows stand for a table without records.
PartyList orEmptyRows(PartyList list) {
    // A list emptied by a failed read gets the same two rows, so damage can be told from an empty
    // table only by the error text that travels with the lists.
    if (list.empty()) list.assign(2, PartyRow{});
    return list;
}

// A table that is there but cannot be read gives nothing, with *error set unless an earlier list
// set it already, so that the first damaged table is the one named.
PartyList readPartners(FinanceDocModule& m, const std::string& path, std::string* error) {
    PartyList out;
    std::string why;
    // When the walk fails, the rows gathered so far are dropped too: a partial list would look
    // complete to the user.
    if (!common::walkTableIfAny(m.session, path, m.password, {kPartnerName, kPartnerShortcut, kPartnerCode},
                                [&](const rt::Row& r) {
                                    // The shortcut takes the place of the search key and the code
                                    // comes last; loadChosenParty later finds the full record by
                                    // that code.
                                    out.push_back({r.text(kPartnerName), r.text(kPartnerShortcut), r.text(kPartnerCode)});
                                },
                                &why))
        out.clear();
    if (error && error->empty()) *error = why;
    return out;
}

// Serves both the detail chart and the column chart, because the two are read by the same pair of
// fields. Rows of other first-level accounts are passed over, and a failed walk gives an empty
// list, as in readPartners.
std::vector<std::string> chartDetails(FinanceDocModule& m, const std::string& path, const char* firstLevel,
                                      std::string* error) {
    std::vector<std::string> out;
    std::string why;
    if (!common::walkTableIfAny(m.session, path, m.password, {accounting::kFirstLevel, accounting::kDetail},
                                [&](const rt::Row& r) {
                                    if (r.text(accounting::kFirstLevel) == firstLevel)
                                        out.push_back(r.text(accounting::kDetail));
                                },
                                &why))
        out.clear();
    if (error && error->empty()) *error = why;
    return out;
}

// An empty path means the type has no partner, and saveFinanceDocument leaves out its partner
// steps on that sign. Loans and loan claims share one table, so that a claim lowers the very
// balance the loan raised. The types named here must stay the same as in hasPartnerTable.
std::string partnerTableOf(const FinanceDocModule& m, T type) {
    switch (type) {
    case T::CustomerReceipt: return m.customerTablePath();
    case T::SupplierPayment: return m.supplierTablePath();
    case T::EmployeeLoan:
    case T::LoanClaim: return m.otherReceivableTablePath();
    default: return {};
    }
}

// The partner record carrying the code, as (name, last document, balance).
std::optional<ChosenParty> partnerByCode(FinanceDocModule& m, const std::string& path, const std::string& code,
                                         std::string* name = nullptr) {
    // An empty code is turned away before the search, because it would match the first record that
    // has no code. An absent table, one that does not open and an unknown code all give the same
    // nullopt.
    if (code.empty() || !rt::exists(path)) return std::nullopt;
    rt::TableSession& s = m.session;
    if (!s.open(path, m.password)) return std::nullopt;
    std::optional<ChosenParty> found;
    // The count is used as a plain walk: the callback returns false for each row and leaves its
    // findings in the captured variables. The first record with the code wins, later duplicates
    // are ignored, and *name stays untouched when nothing matches.
    s.countWhere([&](const rt::Row& r) {
        if (!found && r.text(kPartnerCode) == code) {
            found = ChosenParty{code, r.text(kPartnerLastBill), r.text(kPartnerCredit)};
            if (name) *name = r.text(kPartnerName);
        }
        return false;
    });
    s.close(path);
    return found;
}

}  // namespace

// ---- Module paths ----------------------------------------------------------------------------------

std::string FinanceDocModule::storePath() const { return accounting::voucherLineTable().pathIn(acctFolder); }
std::string FinanceDocModule::detailChartPath() const { return accounting::detailAccountTable().pathIn(acctFolder); }
std::string FinanceDocModule::columnChartPath() const { return accounting::columnAccountTable().pathIn(acctFolder); }
std::string FinanceDocModule::customerTablePath() const { return partners::customerTable().pathIn(customerFolder); }
std::string FinanceDocModule::supplierTablePath() const { return partners::supplierTable().pathIn(supplierFolder); }
// This table lies in the supplier folder beside the suppliers, so moving that folder moves both.
std::string FinanceDocModule::otherReceivableTablePath() const {
    return partners::otherReceivableTable().pathIn(supplierFolder);
}
std::string FinanceDocModule::employeeTablePath() const { return hr::rosterTable().pathIn(hrFolder); }
std::string FinanceDocModule::handlerTablePath() const { return hr::handlerTable().pathIn(hrFolder); }
// Documents are kept in one table per year, chosen by the year text of the form.
std::string FinanceDocModule::docTablePath(const std::string& yearText) const {
    return financeDocTablePath(docFolder, yearText);
}

// ---- Types -------------------------------------------------------------------------------------------

const std::vector<std::string>& financeDocTypeItems() {
    // The separators are items of the list and take up positions of their own: counted from 0,
    // "付货款" stands at 4 and "借款报销" at 9.
    static const std::vector<std::string> items{"收货款", "其他收入", "存款转现金", kTypeSeparator, "付货款",
                                                "职工借款", "日常报销", "现金转存款", kTypeSeparator, "借款报销"};
    return items;
}

// Compares the position with the enum's own value, so the enum and the order of the list have to
// be changed together, separators counted. A position that equals no type's value gives nullopt.
std::optional<FinanceDocType> financeDocTypeAt(int position) {
    for (const FinanceDocTypeInfo& t : kTypes)
        if (static_cast<int>(t.type) == position) return t.type;
    return std::nullopt;
}

// Needs the whole name. A separator or any other text gives nullopt, which issue and save answer
// with kChooseTypeMessage.
std::optional<FinanceDocType> financeDocTypeNamed(const std::string& text) {
    for (const FinanceDocTypeInfo& t : kTypes)
        if (text == t.name) return t.type;
    return std::nullopt;
}

// The reference points into the static table and stays valid for the whole run. The first row is
// returned only for a value that has no row, so that callers need no null check.
const FinanceDocTypeInfo& financeDocTypeInfo(FinanceDocType type) {
    for (const FinanceDocTypeInfo& t : kTypes)
        if (t.type == type) return t;
    return kTypes[0];
}

// Must name the same types as partnerTableOf: issueFinanceDoc asks this one, while
// saveFinanceDocument goes by the path.
bool hasPartnerTable(FinanceDocType type) {
    return type == T::CustomerReceipt || type == T::SupplierPayment || type == T::EmployeeLoan || type == T::LoanClaim;
}

// ---- Party lists ---------------------------------------------------------------------------------------

FinancePartyLists loadFinancePartyLists(FinanceDocModule& m) {
    FinancePartyLists lists;
    // The order of these reads decides which damaged table is reported: suppliers, customers,
    // roster, then other receivables.
    lists.suppliers = orEmptyRows(readPartners(m, m.supplierTablePath(), &lists.error));
    lists.customers = orEmptyRows(readPartners(m, m.customerTablePath(), &lists.error));
    // The employees in name order, through a sorted work copy of the roster.
    PartyList employees;
    // The roster read reports into a text of its own, and line by line the rule of readPartners is
    // then applied by hand: it is taken over only if no earlier table has failed.
    std::string why;
    // Employees have no shortcut here, so the file number fills both the key and the code.
    for (const hr::RosterEntry& e :
         hr::rosterByName(m.session, m.employeeTablePath(), m.password, kSortedEmployeesTable, &why))
        employees.push_back({e.name, e.fileNumber, e.fileNumber});
    if (lists.error.empty()) lists.error = why;
    lists.employees = orEmptyRows(std::move(employees));
    lists.otherReceivables = orEmptyRows(readPartners(m, m.otherReceivableTablePath(), &lists.error));
    return lists;
}

std::vector<std::string> loadHandlerNames(FinanceDocModule& m, std::string* error) {
    std::string why;
    std::vector<std::string> names = hr::staffNames(m.session, m.handlerTablePath(), m.password, &why);
    // Only a handler table without names falls back to the roster.
    if (names.empty() && why.empty()) names = hr::staffNames(m.session, m.employeeTablePath(), m.password, &why);
    // Assigned even when empty, so a message left from an earlier call disappears. After the
    // fallback it speaks of the roster read, not of the handler table.
    if (error) *error = why;
    return names;
}

std::vector<std::string> bankAccounts(FinanceDocModule& m, std::string* error) {
    // chartDetails sets the error only when it is empty, so a message left over from an earlier
    // call would otherwise survive and hide the outcome of this one.
    if (error) error->clear();
    return chartDetails(m, m.detailChartPath(), kBank, error);
}
// Expense accounts come from the column chart, whereas bank accounts come from the detail chart.
std::vector<std::string> expenseAccounts(FinanceDocModule& m, std::string* error) {
    if (error) error->clear();
    return chartDetails(m, m.columnChartPath(), kExpenseAccount, error);
}

// For types with a record list, c.list points into the caller's lists, which must outlive the
// result and not be reloaded while it is used. Bank and expense types have names alone and leave
// the pointer unset.
PartyChoices partyChoicesFor(FinanceDocModule& m, const FinancePartyLists& lists, FinanceDocType type) {
    PartyChoices c;
    switch (type) {
    case T::CustomerReceipt: c.list = &lists.customers; break;
    case T::SupplierPayment: c.list = &lists.suppliers; break;
    case T::OtherIncome: c.list = &lists.employees; break;
    case T::EmployeeLoan:
    case T::LoanClaim: c.list = &lists.otherReceivables; break;
    case T::BankWithdrawal:
    case T::BankDeposit: c.names = bankAccounts(m, &c.error); break;
    case T::DailyExpense: c.names = expenseAccounts(m, &c.error); break;
    }
    // Names are added in list order, empty rows included, so an index into the names is also an
    // index into the list.
    if (c.list)
        for (const PartyRow& r : *c.list) c.names.push_back(r.name);
    return c;
}

// Returns positions in the list rather than copies of the rows. Typing "ab" finds the keys "ab"
// and "abc" but not "a", and case counts because bytes are compared. Empty text finds nothing
// instead of everything, and types other than the customer and supplier ones have no search.
std::vector<int> searchParties(const PartyList& list, FinanceDocType type, const std::string& typed) {
    std::vector<int> out;
    if (typed.empty() || (type != T::CustomerReceipt && type != T::SupplierPayment)) return out;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].key.compare(0, typed.size(), typed) == 0 && list[i].key.size() >= typed.size())
            out.push_back(static_cast<int>(i));
    return out;
}

// An employee chosen for other income has no last document or balance, so only the key is handed
// on. For partner types the record is read afresh by its code, and bank and expense types give
// nullopt.
std::optional<ChosenParty> loadChosenParty(FinanceDocModule& m, FinanceDocType type, const PartyRow& row) {
    if (type == T::OtherIncome) return ChosenParty{row.key, "", ""};
    if (!hasPartnerTable(type)) return std::nullopt;
    return partnerByCode(m, partnerTableOf(m, type), row.code);
}

// ---- 开单 ---------------------------------------------------------------------------------------------

std::string financeDocTypeCode(int typePosition) {
    const auto type = financeDocTypeAt(typePosition);
    return type ? financeDocTypeInfo(*type).code : "";
}

// Counts the documents of that day whatever their type, so the types share one sequence: after
// three documents the next is "4". Without a year table it is "1", and a negative count is treated
// as none. The result is only a proposal; saveFinanceDocument still looks the number up.
std::string nextFinanceDocSequence(FinanceDocModule& m, const std::string& yearText, const rt::DateTime& day) {
    const std::string path = m.docTablePath(yearText);
    if (!rt::exists(path)) return "1";
    const int n = common::TableStore<FinanceDocRecord>(m.session, path, m.password)
                      .countPassing({rt::StoredTest::dayBetween(kFinanceDocDate, day, day)});
    return std::to_string(std::max(n, 0) + 1);
}

// For example "SH", "2024", "3", "5" and "2" give "SH240305t2".
std::string financeDocNumber(const std::string& code, const std::string& year, const std::string& month,
                             const std::string& day, const std::string& sequence) {
    return code + lastTwo(year) + twoDigits(month) + twoDigits(day) + "t" + sequence;
}

namespace {

// A text telling an amount that is not one, or one the type cannot take, naming its box; nullopt
// when the amounts can be written into the document. A receipt of −50 would read "负伍拾元整"
// and raise the balance it is meant to lower.
std::optional<std::string> issuedAmountRefusal(const FinanceDocForm& f, T type) {
    // A loan claim may be settled without cash, so 0 passes there, while the other types need an
    // amount above 0. The expense box is read for loan claims alone, because no other text uses
    // it.
    const common::MoneyRule rule = type == T::LoanClaim ? common::MoneyRule::NotNegative : common::MoneyRule::AboveZero;
    if (const auto a = common::readMoneyBox(f.amount, kAmountBox, rule); !a) return a.refusal;
    if (type != T::LoanClaim) return std::nullopt;
    if (const auto e = common::readMoneyBox(f.expense, kExpenseBox, rule); !e) return e.refusal;
    return std::nullopt;
}

// Whether two forms make the same document: every box its text and its books are made from.
// The handler, the preparer and the remark are neither in the text nor in the amounts.
bool sameIssuedDocument(const FinanceDocForm& a, const FinanceDocForm& b) {
    // The boxes are compared as they stand, so an amount retyped from "1" to "1.0" already counts
    // as a change. The document number is left out, which allows it to be edited after issuing. A
    // new form field that enters the text or the postings has to be added here, or save would
    // accept a form whose stored text no longer fits it.
    auto basis = [](const FinanceDocForm& f) {
        return std::tie(f.typeText, f.year, f.month, f.day, f.date.year, f.date.month, f.date.day, f.amount, f.expense,
                        f.lastDoc, f.lastBalance, f.partyName, f.partyCode, f.fundIndex, f.fundText, f.bankAccount,
                        f.expenseAccount, f.balanceIndex, f.text, f.runningBalance);
    };
    return basis(a) == basis(b);
}

}  // namespace

RuleResult issueFinanceDoc(FinanceDocModule& m, FinanceDocForm& f, bool autoNumber) {
    // Cleared before the first check, so that an issue that fails leaves nothing for
    // saveFinanceDocument to match, not even an earlier success.
    m.issued.reset();
    if (f.year.empty() || f.month.empty() || f.day.empty())
        return RuleResult::failure(kFillInDateMessage, NoticeIcon::Question);
    const auto type = financeDocTypeNamed(f.typeText);
    if (!type) return RuleResult::failure(kChooseTypeMessage);
    // A loan claim may leave the amount empty, because receipts that exactly cover the loan move
    // no cash.
    if (f.partyName.empty() || (*type != T::LoanClaim && f.amount.empty()))
        return RuleResult::failure(kIncompleteMessage, NoticeIcon::Question);
    if (auto refusal = issuedAmountRefusal(f, *type)) return RuleResult::failure(*refusal);
    // The partner's last document and balance as its record holds them now: a save or a bill since
    // the party was chosen has moved them, and the text must not carry the old ones.
    if (hasPartnerTable(*type)) {
        std::string name;
        const auto now = partnerByCode(m, partnerTableOf(m, *type), f.partyCode, &name);
        // The fresh values are taken only if the code still belongs to the partner named on the
        // form. Otherwise the form keeps its own, and the same comparison in saveFinanceDocument
        // refuses it.
        if (now && name == f.partyName) {
            f.lastDoc = now->lastDoc;
            f.lastBalance = now->balance;
        }
    }

    const std::string& N = f.partyName;
    const std::string& A = f.amount;
    const std::string& F = f.expense;
    const std::string& D = f.lastDoc;
    const std::string& P = f.lastBalance;
    // The capitals are made from the parsed number, while the figure after ￥ is repeated as typed.
    const std::string capitalsA = rt::moneyToCapitals(num(A));
    const std::string hint = "\r\n\r\n\r\n往来对账提示：上次单据编号：";
    const std::string closing = "元。\r\n\r\n如有不对，请来人来电与我们联系核对。";
    const FinanceDocTypeInfo& info = financeDocTypeInfo(*type);

    RuleResult result;
    std::optional<std::string> text;
    // Stores the new balance in the form and returns the same text, so the sentence and the
    // runningBalance box cannot differ.
    auto balance = [&f](double b) { f.runningBalance = rt::numberText(b); return f.runningBalance; };
    switch (*type) {
    case T::CustomerReceipt:
    case T::SupplierPayment:
        if (f.fundText.empty()) {
            result = RuleResult::failure(kIncompleteMessage);
            break;
        }
        {
            // A payment lowers what is open between the parties: a balance of 500 and an amount of
            // 200 leave 300.
            const std::string B = balance(num(P) - num(A));
            const std::string opening = *type == T::CustomerReceipt ? "\r\n    今收到" + N + "交来货款人民币（大写）："
                                                                     : "\r\n    向" + N + "付出货款人民币（大写）：";
            text = opening + capitalsA + "。(小写)：￥" + A + "元。" + hint + D + "。上次往来余额：" + P +
                   "元。累计对账余额：" + B + closing;
        }
        break;
    case T::OtherIncome:
        text = "\r\n    今收到" + N + "交来其他款项人民币（大写）：" + capitalsA + "。(小写)：￥" + A + "元。";
        break;
    case T::BankWithdrawal:
        text = "\r\n   从" + N + "取出人民币（大写）：" + capitalsA + "。(小写)：￥" + A + "元。";
        break;
    case T::BankDeposit:
        text = "\r\n    向" + N + "存入人民币（大写）：" + capitalsA + "。(小写)：￥" + A + "元。";
        break;
    case T::EmployeeLoan: {
        // A loan adds to what the employee owes: 500 open and 200 lent make 700.
        const std::string B = balance(num(P) + num(A));
        text = "\r\n    向" + N + "借出人民币（大写）：" + capitalsA + "。(小写)：￥" + A +
               "元。\r\n\r\n往来对账提示：上次单据编号：" + D + "。上次往来余额：" + P + "。累计对账余额：" + B + "。";
        break;
    }
    // This type has neither partner nor balance, so its text is fixed and carries no amounts.
    case T::DailyExpense: text = "\r\n费用报销无对账信息,但要记住保存，否则不会入账"; break;
    case T::LoanClaim: {
        // 0 stands for cash handed back and 1 for cash paid out. Any other index means nothing was
        // chosen, and the balance could not be worked out.
        if (f.balanceIndex != 0 && f.balanceIndex != 1) {
            result = RuleResult::failure(kChooseBalanceMessage);
            break;
        }
        const bool refund = f.balanceIndex == 0;
        // Both ways settle a loan of 1000: receipts of 800 with 200 handed back give 1000 - 800 -
        // 200 = 0, and receipts of 1200 with 200 paid out give 1000 + 200 - 1200 = 0.
        const std::string B = balance(refund ? num(P) - num(F) - num(A) : num(P) + num(A) - num(F));
        text = "\r\n    员工" + N + "共借款￥：" + P + "元，本次报销人民币（大写）：" + rt::moneyToCapitals(num(F)) +
               "。(小写)：￥" + F + (refund ? "元。归还现金" : "元。退给现金") + A + "元。上次单据编号为：" + D +
               "。尚有往来余额：" + B + "。";
        break;
    }
    }
    // Reached after a refusal inside the switch as well: party code and number are still filled
    // in, the text keeps its former content, and m.issued stays empty.
    if (*info.partyCode) f.partyCode = info.partyCode;
    if (text) f.text = *text;
    if (autoNumber)
        f.number = financeDocNumber(info.code, f.year, f.month, f.day, nextFinanceDocSequence(m, f.year, f.date));
    // Copied last, so the copy already holds the refreshed balance, the fixed party code and the
    // new text. Copying earlier would make sameIssuedDocument fail on an untouched form.
    if (result) m.issued = f;
    return result;
}

// ---- 保存 ---------------------------------------------------------------------------------------------

namespace {

// What one document does to the books. The money-in table is the default reconciliation table;
// types that pay money out replace it.
struct Posting {
    std::vector<accounting::VoucherLine> lines;
    double balanceChange = 0;  // added to the partner's 挂账金额
    std::string reconciliation = moneyInTablePath();
};

// Fills what the lines of a document have in common. The document's text and number go into every
// line, which ties the voucher back to its document, and systemMade marks it as not typed by hand.
accounting::VoucherLine lineOf(const FinanceDocModule& m, const FinanceDocForm& f, const std::string& summary,
                               const char* account, const std::string& detail, double debit, double credit,
                               const char* direction) {
    accounting::VoucherLine l;
    // A year that is not above 0 becomes 0, just as in the call of nextVoucherNumber, so the
    // voucher number is drawn for the same year the lines carry.
    l.year = rt::textToNumber(f.year) > 0 ? static_cast<int>(rt::textToNumber(f.year)) : 0;
    l.month = static_cast<int>(rt::textToNumber(f.month));
    l.day = static_cast<int>(rt::textToNumber(f.day));
    l.summary = summary;
    l.firstLevel = l.posted = account;
    l.detail = detail;
    l.debit = debit;
    l.credit = credit;
    l.direction = direction;
    l.maker = m.operatorName;
    l.reconcileNote = f.text;
    l.sourceDocNo = f.number;
    l.systemMade = true;
    return l;
}

// Works from the form alone and writes nothing, so save can call it once to check the summaries
// and again to book. Debits and credits come out equal for each type. The last argument of add is
// the account's own direction, not the side of the amount: cash paid out is a credit and still
// carries kDebitSide.
Posting postingFor(const FinanceDocModule& m, const FinanceDocForm& f, T type) {
    using accounting::kCreditSide;
    using accounting::kDebitSide;
    const double A = num(f.amount), F = num(f.expense);
    const std::string& R = f.remark;
    const std::string& N = f.partyName;
    // Only index 1 means the bank, with the chosen bank account as the line's detail; any other
    // index books to cash without a detail. The choice matters for customer receipts and supplier
    // payments, the other types having fixed accounts.
    const bool bank = f.fundIndex == 1;
    const char* fund = bank ? kBank : kCash;
    const std::string fundDetail = bank ? f.bankAccount : "";
    Posting p;
    auto add = [&](const std::string& summary, const char* account, const std::string& detail, double debit,
                   double credit, const char* direction) {
        p.lines.push_back(lineOf(m, f, summary, account, detail, debit, credit, direction));
    };
    switch (type) {
    case T::CustomerReceipt:
        add(R, fund, fundDetail, A, 0, kDebitSide);
        add(R, kReceivable, N, 0, A, kDebitSide);
        // Negative because the customer owes less after paying. Save adds this figure to the
        // stored balance, so the sign has to be right here.
        p.balanceChange = -A;
        break;
    case T::OtherIncome:
        add(R, kCash, "", A, 0, kDebitSide);
        add("收到其他款项。" + R, kOtherIncomeAccount, "", 0, A, kCreditSide);
        break;
    case T::BankWithdrawal:
        // For withdrawals and deposits the party name is the bank account, which is why it serves
        // as the detail of the bank line.
        add("提现。" + R, kBank, N, 0, A, kDebitSide);
        add(R, kCash, "", A, 0, kDebitSide);
        break;
    case T::BankDeposit:
        add("存款。" + R, kBank, N, A, 0, kDebitSide);
        add(R, kCash, "", 0, A, kDebitSide);
        p.reconciliation = moneyOutTablePath();
        break;
    case T::SupplierPayment:
        add(R, kPayable, N, A, 0, kCreditSide);
        add(R, fund, fundDetail, 0, A, kDebitSide);
        p.balanceChange = -A;
        p.reconciliation = moneyOutTablePath();
        break;
    case T::EmployeeLoan:
        add("借款报销，" + R, kOtherReceivable, N, A, 0, kDebitSide);
        add(R, kCash, "", 0, A, kDebitSide);
        // The one type that raises a partner's balance without exception.
        p.balanceChange = A;
        p.reconciliation = moneyOutTablePath();
        break;
    case T::DailyExpense:
        add("个人借款。" + R, kExpenseAccount, N, A, 0, kDebitSide);
        add(R, kCash, "", 0, A, kDebitSide);
        p.reconciliation = moneyOutTablePath();
        break;
    case T::LoanClaim: {
        const bool refund = f.balanceIndex == 0;
        // Without cash the cash line is left out, so that no line with two zero amounts reaches
        // the books.
        const bool cash = std::fabs(A) > kTolerance;
        add("个人借款。" + R, kExpenseAccount, f.expenseAccount, F, 0, kDebitSide);
        if (refund) {
            // The employee hands cash back: it comes in beside the receipts, and both clear the loan.
            if (cash) add(R, kCash, "", A, 0, kDebitSide);
            // With receipts of 800 and 200 handed back, expenses take 800 and cash 200 on the
            // debit side, the receivable is credited with 1000, and the balance falls by 1000.
            add("借款报销，" + R, kOtherReceivable, N, 0, F + A, kDebitSide);
            p.balanceChange = -(F + A);
        } else {
            // The receipts exceed the loan: the shop pays the difference out in cash.
            if (cash) {
                add(R, kCash, "", 0, A, kDebitSide);
                // With receipts of 1200 and 200 paid out, expenses are debited with 1200, cash is
                // credited with 200 and the receivable with the remaining 1000, which is also the
                // fall in the balance.
                add(R, kOtherReceivable, N, 0, F - A, kDebitSide);
            } else {
                add(R, kOtherReceivable, N, 0, F, kDebitSide);
            }
            p.balanceChange = -F + A;
            p.reconciliation = moneyOutTablePath();
        }
        break;
    }
    }
    // Numbered from 1 after the switch, because a loan claim without cash has one line fewer.
    for (size_t i = 0; i < p.lines.size(); ++i) p.lines[i].lineNo = static_cast<int>(i) + 1;
    return p;
}

// The amounts the type needs: A a number above 0, except that a loan reimbursement may return
// no cash (A empty or 0) as long as it carries receipts or cash; F never negative.
bool amountsComplete(const FinanceDocForm& f, T type) {
    if (type != T::LoanClaim) {
        const auto a = numberIn(f.amount);
        return a && *a > kTolerance;
    }
    // An empty box counts as 0 here, but a text that is no amount still makes the form incomplete.
    const auto a = f.amount.empty() ? std::optional<double>(0) : numberIn(f.amount);
    const auto e = f.expense.empty() ? std::optional<double>(0) : numberIn(f.expense);
    if (!a || !e || *a < -kTolerance || *e < -kTolerance) return false;
    return *a > kTolerance || *e > kTolerance;
}

// The document's 综合 field: handler, preparer, remark and type joined by "$".
std::string docSummaryOf(const FinanceDocForm& f, T type) {
    // The type is stored as its enum number, so renumbering the enum would change the meaning of
    // documents already saved.
    return f.handler + "$" + f.preparer + "$" + f.remark + "$" + std::to_string(static_cast<int>(type));
}

RuleResult saveFailed() { return RuleResult::failure(kFinanceSaveFailedMessage, NoticeIcon::Error); }

}  // namespace

// The order is binding: form checks first, then the year's table and the copies, then the voucher
// number and the four kinds of writing inside the transaction. Returns before the commit leave
// out.saved unset.
FinanceSaveOutcome saveFinanceDocument(FinanceDocModule& m, const FinanceDocForm& f) {
    FinanceSaveOutcome out;
    rt::TableSession& s = m.session;
    s.closeAll();
    // Declared before the other guards and so destroyed after them: tables are closed on every way
    // out, once the transaction and the guard for a new table have finished.
    struct CloseAll {
        rt::TableSession& session;
        ~CloseAll() { session.closeAll(); }
    } closeAll{s};

    if (f.typeText.empty()) {
        out.result = RuleResult::failure(kNothingToSaveMessage, NoticeIcon::Question);
        return out;
    }
    const auto type = financeDocTypeNamed(f.typeText);
    if (!type) {
        out.result = RuleResult::failure(kChooseTypeMessage);
        return out;
    }
    if (f.number.empty()) {
        out.result = RuleResult::failure(kFillInNumberMessage, NoticeIcon::Question);
        return out;
    }
    if (*type == T::LoanClaim && f.balanceIndex != 0 && f.balanceIndex != 1) {
        out.result = RuleResult::failure(kChooseBalanceMessage);
        return out;
    }
    // Both boxes are read for every type, even where the expense is not used, so postingFor later
    // calculates with no text that was refused here.
    for (const auto& [text, box] : {std::pair{&f.amount, kAmountBox}, std::pair{&f.expense, kExpenseBox}}) {
        if (const auto read = common::readMoneyBox(*text, box); !read) {
            out.result = RuleResult::failure(read.refusal);
            return out;
        }
    }
    if (!amountsComplete(f, *type) || f.partyName.empty()) {
        out.result = RuleResult::failure(kIncompleteMessage);
        return out;
    }
    const std::string partnerPath = partnerTableOf(m, *type);
    if (!partnerPath.empty()) {
        // The code in the hidden box must name this very partner: a stale code from an earlier
        // choice would move someone else's balance.
        std::string name;
        if (!partnerByCode(m, partnerPath, f.partyCode, &name) || name != f.partyName) {
            out.result = RuleResult::failure(kIncompleteMessage);
            return out;
        }
    }
    if (auto refusal = common::widthRefusal(kFinanceDocNumber, f.number, kFinanceDocNumberWidth)) {
        out.result = RuleResult::failure(*refusal);
        return out;
    }

    // The summaries are made from the remark; one wider than its field would be cut in the books.
    for (const accounting::VoucherLine& l : postingFor(m, f, *type).lines) {
        if (auto refusal = common::widthRefusal(accounting::kVoucherSummary, l.summary, accounting::kSummaryWidth)) {
            out.result = RuleResult::failure(*refusal);
            return out;
        }
    }
    if (auto refusal = common::widthRefusal(kFinanceDocSummary, docSummaryOf(f, *type), kFinanceDocSummaryWidth)) {
        out.result = RuleResult::failure(*refusal);
        return out;
    }
    const std::string docPath = m.docTablePath(f.year);
    if (rt::exists(docPath)) {
        common::TableStore<FinanceDocRecord> docs(s, docPath, m.password);
        // Anything but exactly 0 refuses the number, a negative count included, so a document is
        // not added on a doubtful answer.
        if (docs.countPassing({rt::StoredTest::textIs(kFinanceDocNumber, f.number)}) != 0) {
            out.result = RuleResult::failure(kNumberTakenMessage, NoticeIcon::Error);
            return out;
        }
    }

    if (*type == T::LoanClaim) {
        const double P = num(f.lastBalance), A = num(f.amount), F = num(f.expense);
        const double rest = P - (A + F);
        // When cash is handed back, receipts and cash together may not exceed the loan: with 1000
        // owed, 800 and 200 leave 0 and pass, while 900 and 200 leave -100 and are refused. An
        // exact 0 passes under either choice, and the tolerance keeps rounding residue from
        // deciding.
        if (f.balanceIndex == 0 ? rest < -kTolerance : rest > kTolerance) {
            out.result = RuleResult::failure(kBalanceChoiceMessage);
            return out;
        }
    }

    // Last, so that a form's own faults are told first: whatever else is right, a form that is
    // not the one the last 开单 made would store one text and book another.
    if (!m.issued || !sameIssuedDocument(*m.issued, f)) {
        out.result = RuleResult::failure(kReissueMessage, NoticeIcon::Warning);
        return out;
    }

    // The year's table is made from its definition before its first document; a save that fails
    // takes it away again.
    struct MadeTable {
        rt::TableSession& session;
        std::string path;
        bool keep = false;
        // The path is set only when this save creates the table, so a table that was there before
        // is not deleted. The tables are closed first because the new one may still be open when a
        // step fails.
        ~MadeTable() {
            if (path.empty() || keep) return;
            session.closeAll();
            rt::deleteFile(path);
        }
    } made{s};
    if (!rt::exists(docPath)) {
        made.path = docPath;
        if (!rt::isFolder(m.docFolder)) rt::createFolder(m.docFolder);
        // A new table has no password yet: it is opened with an empty one and given the module's
        // password before any document goes in.
        if (!s.createTable(docPath, financeDocTable().fields) || !s.open(docPath, "") || !s.setPassword(m.password)) {
            s.closeAll();
            out.result = RuleResult::failure(kBackupFailedMessage);
            out.result.notify(kFinanceSaveFailedMessage, NoticeIcon::Error);
            return out;
        }
        s.close(docPath);
    }
    if (!rt::isFolder(common::kWorkTableFolder)) rt::createFolder(common::kWorkTableFolder);
    // The copies are taken before prepareVoucherNumbers, which runs on the store ahead of the
    // transaction. If either copy fails, the save stops with nothing booked.
    if (!rt::copyFile(docPath, kDocTableBackup) || !rt::copyFile(m.storePath(), kStoreBackup)) {
        out.result = RuleResult::failure(kBackupFailedMessage);
        out.result.notify(kFinanceSaveFailedMessage, NoticeIcon::Error);
        return out;
    }
    if (!accounting::prepareVoucherNumbers(s, m.storePath(), m.password)) {
        out.result = saveFailed();
        return out;
    }

    if (!partnerPath.empty()) rt::copyFile(partnerPath, kPartnerTableBackup);

    Posting posting = postingFor(m, f, *type);
    // Each table written below has to be listed here, or its change would stand outside the common
    // commit. The partner table joins only for types that have one.
    std::vector<std::string> members{m.storePath(), posting.reconciliation, docPath};
    if (!partnerPath.empty()) members.push_back(partnerPath);
    {
        rt::TableTransaction tx = s.transaction(members, m.password);
        if (!tx.active()) {
            out.result = saveFailed();
            return out;
        }
        // Asked for inside the transaction and used for all lines, which makes them one voucher.
        const std::optional<int> voucherNumber = accounting::nextVoucherNumber(
            s, m.storePath(), m.password, num(f.year) > 0 ? static_cast<int>(num(f.year)) : 0,
            static_cast<int>(num(f.month)));
        if (!voucherNumber) {
            out.result = saveFailed();
            return out;
        }
        for (accounting::VoucherLine& l : posting.lines) {
            l.number = *voucherNumber;
            if (!accounting::appendVoucherLine(s, m.storePath(), m.password, l)) {
                out.result = saveFailed();
                return out;
            }
        }
        if (!partnerPath.empty()) {
            // 挂账金额 is a number for customers and a text for the other partners; the rule
            // writes it back in the kind the table holds.
            partners::PartnerMovement move;
            move.code = f.partyCode;
            move.moves = partners::kMovesCredit;
            // The change is added to the balance stored at this moment, not to the one shown on
            // the form: a stored 500 and a receipt of 200 give 300.
            move.change = [change = posting.balanceChange](partners::PartnerBalances stored) {
                stored.credit += change;
                return stored;
            };
            move.writesLastBill = true;
            // Becomes the "last document" that partnerByCode returns, and that the partner's next
            // text will quote.
            move.lastBill = f.number;
            if (!partners::applyPartnerMovement(tx, s, partnerPath, m.password, move)) {
                out.result = saveFailed();
                return out;
            }
        }
        rt::DateTime day = f.date;
        day.hour = day.minute = day.second = 0;
        common::ReconciliationRecord row;
        row.date = {f.date.year, f.date.month, f.date.day, 0, 0, 0};
        row.docNo = f.number;
        row.partner = f.partyName;
        row.payee = f.preparer;
        // The row carries the amount box only. For a loan claim that is the cash that moved, not
        // the receipts, and a claim with an amount of 0 still gets its row.
        row.receivable = row.cash = num(f.amount);
        common::TableStore<common::ReconciliationRecord> rows(s, posting.reconciliation, m.password);
        if (!rows.append(row)) {
            out.result = saveFailed();
            return out;
        }
        const FinanceDocRecord record{f.date, f.number, f.partyName, num(f.amount), f.text, docSummaryOf(f, *type)};
        common::TableStore<FinanceDocRecord> docs(s, docPath, m.password);
        if (!docs.append(record)) {
            // Here the table's own error is the main message and the general one follows as a
            // notice; the other failed writes give the general message alone.
            out.result = RuleResult::failure(docs.lastError());
            out.result.notify(kFinanceSaveFailedMessage, NoticeIcon::Error);
            return out;
        }
        // The last step that can fail. Until it succeeds, the new table stays marked for deletion
        // and m.issued is kept, so the form can be saved again without reissuing.
        if (!tx.commit()) {
            out.result = saveFailed();
            return out;
        }
    }
    made.keep = true;
    // The same form cannot be booked a second time, because without an issued copy the save asks
    // for a new issue.
    m.issued.reset();
    out.saved = true;
    out.result = RuleResult::success();
    out.result.notify(kFinanceSavedMessage);
    return out;
}

// ---- Print settings ------------------------------------------------------------------------------------

std::string financePrintSettingsPath() { return rt::dataRoot() + "\\dycc.ini"; }

FinanceDocPrintSettings readFinanceDocPrintSettings(const std::string& iniPath) {
    FinanceDocPrintSettings s;
    auto read = [&](const char* key, std::string& value) {
        // The field's present value is passed as the default, so a key absent from the file leaves
        // the default set in FinanceDocPrintSettings.
        value = rt::IniFile::read(iniPath, kFinancePrintSection, key, value);
    };
    read("行高", s.rowHeight);
    read("标题字体", s.titleFont);
    read("表格字体", s.bodyFont);
    read("纸张", s.paper);
    read("方向", s.orientation);
    read("份数", s.copies);
    read("左", s.left);
    read("右", s.right);
    read("上", s.top);
    read("下", s.bottom);
    return s;
}

bool printsAtOnce(const std::string& iniPath) {
    // Only the exact text "是" switches this on; a missing key reads as "否".
    return rt::IniFile::read(iniPath, kFinancePrintSection, "立即打印", "否") == "是";
}

}  // namespace vouchers
