#pragma once
// The voucher window's work tables. Each has the layout of the voucher store (VoucherLine, whose
// one definition belongs to the books), so every copy between them matches field for field.

#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "common/core/table_store.h"
#include "runtime/data/date_time.h"
#include "common/core/table_def.h"

namespace vouchers {

// What both the voucher and the document saves say when there is nothing to save.
inline constexpr const char* kNothingToSaveMessage = "没有保存的内容";

// The working year's lines, in the unit's folder.
inline constexpr const char* kYearTableFile = "dnpzxsk.edb";
// The selected month's lines, sorted by voucher number.
inline constexpr const char* kMonthTableFile = "dypzxsk.edb";

// The year and month tables of a unit folder: the store's fields under their own file names.
common::TableDef yearTable(const std::string& unitFolder);
common::TableDef monthTable(const std::string& unitFolder);

// An account name is used as part of a file name (<name>fzpz.edb, ftk\<name>lspz.edb) only when
// it is one plain file-name component.
using accounting::isPlainFileComponent;

// ftk\<account>lspz.edb: the account's allocations for the voucher being edited.
using accounting::allocationWorkTablePath;
// lsk\<account>fzpz.edb: the copy of the account's ledger taken before a save changes it.
std::string ledgerBackupPath(const std::string& account);

// Empties <run>\ftk, which must lie inside the data folder: a folder that resolves anywhere else
// (a link) is unlinked rather than followed. False when it could not be made empty.
bool emptyAllocationFolder();

// ---- Financial documents cwk\<YearLetters>cwltt.edb: one table per year ----------------------------
inline constexpr const char* kFinanceDocFolder = "cwk";
inline constexpr const char* kFinanceDocFileSuffix = "cwltt.edb";
inline constexpr const char* kFinanceDocDate = "日期";
inline constexpr const char* kFinanceDocNumber = "单据号";
inline constexpr const char* kFinanceDocParty = "单位名";
inline constexpr const char* kFinanceDocAmount = "金额";
inline constexpr const char* kFinanceDocText = "内容";
inline constexpr const char* kFinanceDocSummary = "综合";
inline constexpr int kFinanceDocSummaryWidth = 254;
inline constexpr int kFinanceDocNumberWidth = 30;

// The fields of every year's table; the file name is the year's (financeDocTablePath).
const common::TableDef& financeDocTable();
// <docFolder>\<yearToLetters(year)>cwltt.edb.
std::string financeDocTablePath(const std::string& docFolder, const std::string& yearText);

// One saved document. 综合 joins handler, preparer, remark and the type's position with "$".
struct FinanceDocRecord {
    rt::DateTime date;
    std::string number, party;
    double amount = 0;
    std::string text, summary;
};

}  // namespace vouchers

template <>
struct common::RecordCodec<vouchers::FinanceDocRecord> {
    static const TableDef& table() { return vouchers::financeDocTable(); }
    static vouchers::FinanceDocRecord read(const rt::Row& row);
    static std::vector<rt::Value> values(const vouchers::FinanceDocRecord& r);
};
