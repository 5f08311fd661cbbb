#pragma once
// Financial documents: receipts from customers, payments to suppliers, other income, bank
// withdrawals and deposits, employee loans, daily expenses and loan reimbursements. The types and
// what each offers, the party lists, the document text and number that 开单 builds, and the save,
// which posts the voucher lines, moves the partner's balance, adds the reconciliation row and stores
// the document, all in one transaction.

#include <optional>
#include <string>
#include <vector>

#include "common/core/reconciliation.h"
#include "common/core/rule_result.h"
#include "hr/hr.h"
#include "partners/partners.h"
#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"
#include "vouchers/core/tables.h"

namespace vouchers {

// ---- The form ------------------------------------------------------------------------------------
// The document as the window holds it: every value is the text of its box.
struct FinanceDocForm {
    int typeIndex = -1;        // position in the type list
    std::string typeText;      // the type list's text
    std::string number;        // 单据编号框
    std::string year, month, day;
    rt::DateTime date;         // 日期框
    std::string amount;        // 实际发生金额 (A)
    std::string expense;       // 费用金额框 (F)
    std::string lastDoc;       // 上次单据框 (D)
    std::string lastBalance;   // 上次金额框 (P)
    std::string partyName;     // 单位名称框 (N)
    std::string partyCode;     // 单位编号框
    int fundIndex = -1;        // 组合框6: 0 现金, 1 银行存款
    std::string fundText;      // 资金科目框
    std::string bankAccount;   // 银行账号框
    std::string expenseAccount;  // 费用明细科目框
    int balanceIndex = -1;     // 资金平衡框: 0 有应退回款, 1 还应付给
    std::string handler, preparer, remark;
    std::string text;            // 对账信息框
    std::string runningBalance;  // 累计对账框
};

// ---- Module --------------------------------------------------------------------------------------
// One opening of the document window: where its tables are, who works, and the session.
struct FinanceDocModule {
    std::string password;          // opens every table
    std::string settingsPassword;  // opens <run>\<iniName>.ini
    std::string acctFolder;        // slkm.edb, dlkm.edb, pz.edb
    std::string docFolder;         // the yearly document tables
    std::string supplierFolder;    // gysz.edb, yssz.edb
    std::string customerFolder;    // khsz.edb
    std::string hrFolder;          // hmc.edb, jsyg.edb
    std::string operatorName;
    std::string unitName;
    std::string iniName = "lykt";

    rt::TableSession session;
    // The form as the last 开单 left it: 保存 books only that very form, so the stored text and the
    // books cannot name different parties or amounts. Empty before any 开单, after a refused one
    // and after a save.
    std::optional<FinanceDocForm> issued;

    std::string storePath() const;
    std::string detailChartPath() const;
    std::string columnChartPath() const;
    std::string customerTablePath() const;
    std::string supplierTablePath() const;
    std::string otherReceivableTablePath() const;
    std::string employeeTablePath() const;
    std::string handlerTablePath() const;
    std::string docTablePath(const std::string& yearText) const;
};

// Copies taken before a save, in the program folder.
inline constexpr const char* kDocTableBackup = "lsk\\cwtbf.edb";
inline constexpr const char* kStoreBackup = "lsk\\cwhsbf.edb";
inline constexpr const char* kPartnerTableBackup = "lsk\\cwjybf.edb";
// The employees sorted by name, rebuilt at every opening.
inline constexpr const char* kSortedEmployeesTable = "lsk\\cwlsk.edb";

// The reconciliation tables as program paths: money received and money paid.
inline std::string moneyInTablePath() { return common::moneyInReconcileTable().programPath(); }
inline std::string moneyOutTablePath() { return common::moneyOutReconcileTable().programPath(); }

// Partner fields the documents read and write: customers, suppliers and other receivables share
// these names.
using partners::kPartnerCode;
using partners::kPartnerCredit;
using partners::kPartnerLastBill;
using partners::kPartnerName;
using partners::kPartnerShortcut;

// ---- Types ---------------------------------------------------------------------------------------
// The items of the type list, by position; 3 and 8 are separators.
enum class FinanceDocType : int {
    CustomerReceipt = 0,  // 收货款
    OtherIncome = 1,      // 其他收入
    BankWithdrawal = 2,   // 存款转现金
    SupplierPayment = 4,  // 付货款
    EmployeeLoan = 5,     // 职工借款
    DailyExpense = 6,     // 日常报销
    BankDeposit = 7,      // 现金转存款
    LoanClaim = 9,        // 借款报销
};

inline constexpr const char* kTypeSeparator = "————";

struct FinanceDocTypeInfo {
    FinanceDocType type;
    const char* name;          // the list item
    const char* code;          // DocumentTypeCode of the number
    const char* partyCaption;  // 标签2
    const char* heading;       // 标签40
    const char* partyCode;     // written into 单位编号框 by 开单, "" to keep the chosen party's
    const char* printTitle;
    const char* printPartyLabel;
    const char* categoryWord;  // 单据类型编辑框
};

// The ten items of the type list, separators included.
const std::vector<std::string>& financeDocTypeItems();
// The type at a list position; nullopt for a separator or a position outside the list.
std::optional<FinanceDocType> financeDocTypeAt(int position);
// The type named by a list item's text; nullopt for any other text.
std::optional<FinanceDocType> financeDocTypeNamed(const std::string& text);
const FinanceDocTypeInfo& financeDocTypeInfo(FinanceDocType type);
// Types whose documents move a partner's balance.
bool hasPartnerTable(FinanceDocType type);

// ---- Party lists ---------------------------------------------------------------------------------
// One party as the lists keep it: shown name, search key (快捷方式, or an employee's file number)
// and the code the partner record is found by.
struct PartyRow {
    std::string name, key, code;
    friend bool operator==(const PartyRow&, const PartyRow&) = default;
};
using PartyList = std::vector<PartyRow>;

struct FinancePartyLists {
    PartyList suppliers, customers, employees, otherReceivables;
    // Why the first list whose table is there but cannot be read is empty (common::damagedTableMessage
    // for a damaged table); empty when every list was read.
    std::string error;
};

// Loaded once when the window opens. A table that is missing or holds no record gives two empty
// rows, so the list never looks like a failure to the user; one that cannot be read sets error.
FinancePartyLists loadFinancePartyLists(FinanceDocModule& m);
// The handler list: jsyg.edb when it holds records, else every name of hmc.edb. None, with *error
// set, when the table read is there but cannot be read.
std::vector<std::string> loadHandlerNames(FinanceDocModule& m, std::string* error = nullptr);

// The parties offered for a type: a partner list (by pointer into `lists`), or for the bank and
// expense types the account names read from the chart.
struct PartyChoices {
    const PartyList* list = nullptr;  // partner types and 其他收入
    std::vector<std::string> names;   // every type: what the party box lists
    std::string error;                // why the chart table, there but unreadable, gave no names
};
PartyChoices partyChoicesFor(FinanceDocModule& m, const FinancePartyLists& lists, FinanceDocType type);

// 明细科目 of the detail accounts under 银行存款, and of the columns of 管理费用.
// None, with *error set, when the chart table is there but cannot be read.
std::vector<std::string> bankAccounts(FinanceDocModule& m, std::string* error = nullptr);
std::vector<std::string> expenseAccounts(FinanceDocModule& m, std::string* error = nullptr);

// The rows of the list (indices) whose key begins with the typed text, byte for byte; for
// 收货款 and 付货款 only, empty for the other types and for an empty text.
std::vector<int> searchParties(const PartyList& list, FinanceDocType type, const std::string& typed);

// What choosing a party loads into the hidden boxes.
struct ChosenParty {
    std::string code, lastDoc, balance;
};
// 其他收入 takes the employee's file number; the partner types read the partner record found by
// the row's code (nothing for an empty row or a code no record carries); the account types load
// nothing.
std::optional<ChosenParty> loadChosenParty(FinanceDocModule& m, FinanceDocType type, const PartyRow& row);

inline constexpr const char* kFundCash = "现金";
inline constexpr const char* kFundBank = "银行存款";
inline constexpr const char* kBalanceRefund = "有应退回款";
inline constexpr const char* kBalancePayOut = "还应付给";

// ---- 开单 ----------------------------------------------------------------------------------------
inline constexpr const char* kFillInDateMessage = "请填写时间";
inline constexpr const char* kIncompleteMessage = "项目填列不完整";
inline constexpr const char* kChooseBalanceMessage = "请确定一种资金平衡情况";
inline constexpr const char* kChooseTypeMessage = "请选择类型名称";

// The DocumentTypeCode of the type at a list position, "" for any other position.
std::string financeDocTypeCode(int typePosition);
// One more than the documents of the year's table dated on that day, as text ("1" without a table).
std::string nextFinanceDocSequence(FinanceDocModule& m, const std::string& yearText, const rt::DateTime& day);
// code + YY + MM + DD + "t" + sequence.
std::string financeDocNumber(const std::string& code, const std::string& year, const std::string& month,
                             const std::string& day, const std::string& sequence);

// Builds the document text, the running balance and the party code into the form and, with
// automatic numbering, the number. A partner type takes the last document and balance from the
// record the party code names (as it holds them now) when its name is the form's party. A failed type check leaves the text unwritten (its notice is
// in the result) but the number is still given. An amount that is no amount, or not above 0 (a
// loan reimbursement's cash and receipts: below 0), is refused naming its box, with nothing
// written. A form issued with success is kept as m.issued.
common::RuleResult issueFinanceDoc(FinanceDocModule& m, FinanceDocForm& form, bool autoNumber);

// ---- 保存 ----------------------------------------------------------------------------------------
inline constexpr const char* kFillInNumberMessage = "请填写单据编号";
inline constexpr const char* kNumberTakenMessage = "编号重复，不能保存";
inline constexpr const char* kBackupFailedMessage = "数据备份失败";
inline constexpr const char* kBalanceChoiceMessage = "资金平衡选择错误";
inline constexpr const char* kFinanceSavedMessage = "保存成功";
inline constexpr const char* kFinanceSaveFailedMessage = "保存失败";
inline constexpr const char* kReissueMessage = "单据内容已修改，请重新开单";

struct FinanceSaveOutcome {
    common::RuleResult result;
    bool saved = false;  // every write is in: the window clears the form
};

// The save. Refusals come before any write, the last of them kReissueMessage for a form that is
// not the one the last 开单 made (m.issued): a party, amount, date, fund or text changed since.
// The voucher lines, the partner's balance, the reconciliation row and the document record then
// go into one transaction, so a failure leaves every table as it was. A save clears m.issued.
FinanceSaveOutcome saveFinanceDocument(FinanceDocModule& m, const FinanceDocForm& form);

// ---- Print settings: section 财务单据设置 of <run>\dycc.ini ----------------------------------------
inline constexpr const char* kFinancePrintSection = "财务单据设置";
struct FinanceDocPrintSettings {
    std::string rowHeight = "80";
    std::string titleFont = "黑体,14";
    std::string bodyFont = "宋体,11";
    std::string paper = "2", orientation = "0", copies = "1";
    std::string left = "120", right = "120", top = "100", bottom = "120";
};
FinanceDocPrintSettings readFinanceDocPrintSettings(const std::string& iniPath);
// True when 立即打印 reads "是" (missing key: "否").
bool printsAtOnce(const std::string& iniPath);
// <run>\dycc.ini.
std::string financePrintSettingsPath();

}  // namespace vouchers
