#pragma once
// Table files of the books of an accounting unit: one definition each (folder, file, fields in
// order with kinds and widths) and the typed records the accounting code reads whole. The
// template folder, every createTable call, the stores and the test fixtures build these tables
// from the definitions here.
//
// The tables lie in the unit's folder: hsk for the default unit, hsk\<unit code> for the others.
// A definition's folder is the default unit's; code that works on another unit places the file
// with TableDef::pathIn(unitFolder).

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "runtime/data/table_database.h"

namespace accounting {

// The folder of the default accounting unit, under the data root.
inline constexpr const char* kAccountingFolder = "hsk";

// Directions of an account: "真" debit side (资产类), "假" credit side (负债权益类).
inline constexpr const char* kDebitSide = "真";
inline constexpr const char* kCreditSide = "假";

// Field names shared by several tables.
inline constexpr const char* kYear = "年";
inline constexpr const char* kMonth = "月";
inline constexpr const char* kDay = "日";
inline constexpr const char* kFirstLevel = "总账科目";
inline constexpr const char* kDetail = "明细科目";
inline constexpr const char* kDirection = "方向";
inline constexpr const char* kDebit = "借方金额";
inline constexpr const char* kCredit = "贷方金额";
inline constexpr const char* kBalance = "余额";

// Widths in GBK bytes. An account name becomes part of a file name (<name>fzpz.edb), so it is
// kept to a width every file system takes with the suffix.
inline constexpr int kAccountNameWidth = 40;
inline constexpr int kDirectionWidth = 4;
inline constexpr int kShortcutWidth = 20;
inline constexpr int kSummaryWidth = 80;

// ---- First-level accounts zzkm.edb --------------------------------------------------------------
inline constexpr const char* kShortcut = "快捷方式";
const common::TableDef& firstLevelAccountTable();

struct FirstLevelAccount {
    std::string name;       // 总账科目
    std::string direction;  // 方向
    std::string shortcut;   // 快捷方式
};

// ---- Detail accounts slkm.edb -------------------------------------------------------------------
// Fields 1, 2 and 5 belong to other writers: the partner editors put an opening amount into 金额.
inline constexpr const char* kDetailCode = "编码";
inline constexpr const char* kDetailNote = "备注";
inline constexpr const char* kDetailAmount = "金额";
const common::TableDef& detailAccountTable();
// Why a name given elsewhere may not become a detail account's name (a partner's name is its
// account's under 应收账款 or 应付账款): the chart's separators, told under the caller's label.
std::optional<std::string> detailAccountNameRefusal(const std::string& label, const std::string& name);

struct DetailAccount {
    std::string code, note;  // fields 1 and 2: kept as found
    std::string firstLevel;  // 总账科目
    std::string name;        // 明细科目
    double amount = 0;       // field 5: kept as found
    std::string direction;   // 方向
};

// ---- Multi-column accounts dlkm.edb: one record per column --------------------------------------
const common::TableDef& columnAccountTable();

struct ColumnAccount {
    std::string code, note;  // fields 1 and 2: kept as found
    std::string firstLevel;  // 总账科目: the multi-column account
    std::string name;        // 明细科目: the column
    std::string direction;   // 方向
};

// ---- The ledger tables of a multi-column account --------------------------------------------------
// <account>fzpz.edb holds the rows the voucher entry allocates; <account>fzpzmb.edb has the same
// fields, stays empty and marks the account's tables as built.
inline constexpr const char* kLedgerRowsSuffix = "fzpz.edb";
inline constexpr const char* kLedgerTemplateSuffix = "fzpzmb.edb";
inline constexpr const char* kLedgerNumber = "号";
inline constexpr const char* kLedgerSummary = "摘要";
inline constexpr const char* kLedgerLine = "行次";
inline constexpr int kLedgerSummaryWidth = 20;
// The ten fields every multi-column ledger table starts with; the columns follow as doubles.
const std::vector<rt::FieldDef>& multiColumnFixedFields();
inline constexpr int kMultiColumnFixedFieldCount = 10;
// The fixed fields followed by one double field per non-empty column name, in order.
std::vector<rt::FieldDef> multiColumnLedgerFields(const std::vector<std::string>& columns);
// "<unitFolder>\<account>fzpz.edb" and "<unitFolder>\<account>fzpzmb.edb" (accountFilePath: "" for a
// name that cannot be a file of the folder).
std::string ledgerRowsPath(const std::string& unitFolder, const std::string& account);
std::string ledgerTemplatePath(const std::string& unitFolder, const std::string& account);

// ---- The allocation work tables ftk\<account>lspz.edb --------------------------------------------------
// While a voucher is edited, each of its multi-column accounts has a work table of the ledger's
// fields in the program's folder ftk: the voucher window makes it and stores its rows on save, the
// cost allocation writes one line's row into it.
inline constexpr const char* kAllocationFolder = "ftk";
std::string allocationWorkTablePath(const std::string& account);

// ---- Partner-unit information dwxx.edb --------------------------------------------------------------
inline constexpr const char* kUnitCodeField = "单位编码";
inline constexpr const char* kUnitNameField = "单位名称";
inline constexpr const char* kUnitAddress = "单位地址";
inline constexpr const char* kUnitPhone = "单位电话";
inline constexpr const char* kContact = "联系人";
inline constexpr const char* kContactPhone = "联系人电话";
inline constexpr const char* kContactMobile = "联系人手机号码";
inline constexpr const char* kBank1 = "开户银行1";
inline constexpr const char* kAccount1 = "开户账号1";
inline constexpr const char* kBank2 = "开户银行2";
inline constexpr const char* kAccount2 = "开户账号2";
const common::TableDef& partnerUnitTable();

struct PartnerUnitInfo {
    std::string firstLevel;  // 总账科目
    std::string unitCode, unitName, address, phone, contact, contactPhone, contactMobile;
    std::string bank1, account1, bank2, account2;
};

// ---- Voucher store pz.edb ------------------------------------------------------------------------------
inline constexpr const char* kVoucherNumber = "号";
inline constexpr const char* kVoucherLineNo = "行次";
inline constexpr const char* kColumnKind = "颜色";  // detail structure of the line's account
inline constexpr const char* kVoucherSummary = "摘要";
inline constexpr const char* kPostedAccount = "核算科目";
inline constexpr const char* kExtraAmount1 = "数量";
inline constexpr const char* kExtraAmount2 = "单价";
inline constexpr const char* kAttachments = "附件";
inline constexpr const char* kChiefAccountant = "会计主管";
inline constexpr const char* kCashier = "出纳";
inline constexpr const char* kReviewer = "审核";
inline constexpr const char* kMaker = "制单";
inline constexpr const char* kReconcileNote = "对账说明";
inline constexpr const char* kSourceDocNo = "单据编号";
inline constexpr const char* kSourceTag = "工资结构";  // payroll: the account-set name
inline constexpr const char* kSystemMade = "系统生成";
inline constexpr const char* kVoucherStoreFile = "pz.edb";
// The copy of the whole store that a cleanup or a payroll save takes into the work folder first.
inline constexpr const char* kVoucherStoreCopy = "lsk\\pzbf.edb";
// 摘要 of the lines that carry opening amounts (voucher number 0).
inline constexpr const char* kOpeningSummary = "\\并入手工帐数据";
const common::TableDef& voucherLineTable();

struct VoucherLine {
    int year = 0, month = 0, day = 0, number = 0, lineNo = 0;
    std::string columnKind;  // "假" plain, "真" three-column details, "真假" multi-column
    std::string summary;
    std::string firstLevel;  // 总账科目, empty on a continuation line
    std::string posted;      // 核算科目
    std::string detail;      // 明细科目
    double debit = 0, credit = 0;
    std::string direction;
    double extraAmount1 = 0, extraAmount2 = 0;
    int attachments = 0;
    std::string chiefAccountant, cashier, reviewer, maker;
    double balance = 0;
    std::string reconcileNote, sourceDocNo, sourceTag;
    bool systemMade = false;
};

// Reads voucher lines by the field positions of the row it is made from. Every row of one walk
// has the same positions, so a walk over a year of lines finds them once instead of looking each
// field up by name on every line. A field the store lacks reads empty, as a read by name gives it.
class VoucherLineReader {
public:
    explicit VoucherLineReader(const rt::Row& row);
    VoucherLine read(const rt::Row& row) const;

private:
    int year_, month_, day_, number_, lineNo_, columnKind_, summary_, firstLevel_, posted_, detail_, debit_,
        credit_, direction_, extra1_, extra2_, attachments_, chief_, cashier_, reviewer_, maker_, balance_, note_,
        sourceDoc_, sourceTag_, systemMade_;
};

// Appends one line to the voucher store held open (or opened) in the session; every writer of
// pz.edb goes through here. A store whose note field is still a text field gets a memo field
// first. False, with the session's error in *error, when the append fails.
bool appendVoucherLine(rt::TableSession& session, const std::string& storePath, const std::string& password,
                       const VoucherLine& line, std::string* error = nullptr);
// Appends the detail account to the detail chart held open (or opened) in the session unless the
// chart already lists that detail under that first-level account: what a posting that books on a
// detail of its own (a supplier's deposit under 其他应收款) calls, so the account shows wherever
// the chart's details are offered. Runs inside the caller's transaction. False, with the session's
// error in *error, when the chart cannot be read or written.
bool ensureDetailAccount(rt::TableSession& session, const std::string& chartPath, const std::string& password,
                         const DetailAccount& account, std::string* error = nullptr);
// The tests that narrow a change of the voucher store open and current in the session to the lines
// of one 年 (and 月, and 号, when given) and, when given, one 工资结构: what
// TableSession::removePassing searches through the store's key indexes, beside the routine that
// decides each line. A field the store keeps as another kind (an older store) is left to the
// routine.
std::vector<rt::StoredTest> voucherLineNarrowing(rt::TableSession& session, int year, std::optional<int> month = {},
                                                 std::optional<int> number = {},
                                                 const std::optional<std::string>& sourceTag = {});
// Those of the listed fields that the store open and current in the session has, in list order:
// what a routine that reads them alone is given (one the store lacks reads as "" or 0 either way).
std::vector<std::string> storedFields(rt::TableSession& session, std::initializer_list<const char*> names);
// Adds to `tests` the test that a text field of the voucher store holds `text` byte for byte, where
// the store keeps the field as a text (an older store may not; the routine then decides alone).
void narrowByText(rt::TableSession& session, std::vector<rt::StoredTest>& tests, const char* field,
                  const std::string& text);
// Removes the system-made lines of that 年 and 月 that carry that 工资结构 from the store held
// open (or opened) in the session, and packs it; a hand-made line with the same tag stays.
// Runs inside the caller's transaction. False, with the session's error in *error, on failure.
bool removeSourceVoucher(rt::TableSession& session, const std::string& storePath, const std::string& password,
                         int year, int month, const std::string& sourceTag, std::string* error = nullptr);

// The lines of one year on one first-level account that one document wrote (单据编号 its number),
// in store order, from the store as it was last committed. SQLite picks them out through the
// store's index on (年, 总账科目, 月), so the other years and accounts are not read. A store that
// is not there has none. nullopt, with *error, when the store cannot be read.
std::optional<std::vector<VoucherLine>> documentVoucherLines(const std::string& storePath, const std::string& password,
                                                             int year, const std::string& firstLevel,
                                                             const std::string& sourceDocNo,
                                                             std::string* error = nullptr);

// ---- Balance tables bb.edb and mxbb.edb -------------------------------------------------------------------
// Both end in a 日 field that only the preparation of sample data fills.
const common::TableDef& accountBalanceTable();
const common::TableDef& detailBalanceTable();

struct AccountBalanceRow {
    int year = 0, month = 0;
    std::string firstLevel;
    double debit = 0, credit = 0, balance = 0;
    std::string direction;
    int day = 0;
};

struct DetailBalanceRow {
    int year = 0, month = 0;
    std::string firstLevel, detail;
    double debit = 0, credit = 0, balance = 0;
    std::string direction;
    int day = 0;
};

// ---- Allocation schemes fpfa.edb --------------------------------------------------------------------------
inline constexpr const char* kSchemeName = "方案名称";
inline constexpr const char* kSchemeShare = "分配比例";
const common::TableDef& allocationSchemeTable();

struct AllocationSchemeRow {
    std::string firstLevel, scheme, detail;
    double share = 0;  // percent
};

// ---- The list of accounting units lykt\hsdw.edb (read by the import) -----------------------------------
// The user-data folder of a default installation; the import takes the folder from its context.
inline constexpr const char* kUnitListFolder = "lykt";
inline constexpr const char* kUnitListName = "单位名称";
inline constexpr const char* kUnitListCode = "单位代码";
const common::TableDef& unitListTable();

// Adds the accounting tables of the default unit and the preset chart cspz.ini to the template
// registry, so first-run setup writes them.
void addTemplateTables();

}  // namespace accounting

// ---- Codecs -----------------------------------------------------------------------------------------------
template <>
struct common::RecordCodec<accounting::FirstLevelAccount> {
    static const TableDef& table() { return accounting::firstLevelAccountTable(); }
    static accounting::FirstLevelAccount read(const rt::Row& row);
    static std::vector<rt::Value> values(const accounting::FirstLevelAccount& r);
};
template <>
struct common::RecordCodec<accounting::DetailAccount> {
    static const TableDef& table() { return accounting::detailAccountTable(); }
    static accounting::DetailAccount read(const rt::Row& row);
    static std::vector<rt::Value> values(const accounting::DetailAccount& r);
};
template <>
struct common::RecordCodec<accounting::ColumnAccount> {
    static const TableDef& table() { return accounting::columnAccountTable(); }
    static accounting::ColumnAccount read(const rt::Row& row);
    static std::vector<rt::Value> values(const accounting::ColumnAccount& r);
};
template <>
struct common::RecordCodec<accounting::PartnerUnitInfo> {
    static const TableDef& table() { return accounting::partnerUnitTable(); }
    static accounting::PartnerUnitInfo read(const rt::Row& row);
    static std::vector<rt::Value> values(const accounting::PartnerUnitInfo& r);
};
template <>
struct common::RecordCodec<accounting::VoucherLine> {
    static const TableDef& table() { return accounting::voucherLineTable(); }
    static accounting::VoucherLine read(const rt::Row& row);
    static std::vector<rt::Value> values(const accounting::VoucherLine& r);
};
template <>
struct common::RecordCodec<accounting::AccountBalanceRow> {
    static const TableDef& table() { return accounting::accountBalanceTable(); }
    static accounting::AccountBalanceRow read(const rt::Row& row);
    static std::vector<rt::Value> values(const accounting::AccountBalanceRow& r);
};
template <>
struct common::RecordCodec<accounting::DetailBalanceRow> {
    static const TableDef& table() { return accounting::detailBalanceTable(); }
    static accounting::DetailBalanceRow read(const rt::Row& row);
    static std::vector<rt::Value> values(const accounting::DetailBalanceRow& r);
};
template <>
struct common::RecordCodec<accounting::AllocationSchemeRow> {
    static const TableDef& table() { return accounting::allocationSchemeTable(); }
    static accounting::AllocationSchemeRow read(const rt::Row& row);
    static std::vector<rt::Value> values(const accounting::AllocationSchemeRow& r);
};
