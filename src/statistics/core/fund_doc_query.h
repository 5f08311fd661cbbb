#pragma once
// The fund document query: the cash receipt and payment documents of one year
// (cwk\<year letters>cwltt.edb, written by the financial documents window) by month, narrowed by
// a day or a document type, the documents of one partner in a month, and one document by its
// number. Each query copies what it takes into its own work table under lsk\, made anew every
// time; the type refilter and the day query read those tables again. Nothing else is written.

#include <optional>
#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "common/core/table_def.h"
#include "runtime/data/table_database.h"
#include "vouchers/vouchers.h"

namespace statistics {

inline constexpr const char* kFundDocCaption = "资金单据查询";
inline constexpr const char* kFundDocPrintTitle = "商品单据查询明细表";
inline constexpr const char* kChooseMonthFirst = "请先选择月";
inline constexpr const char* kChooseMonth = "请选择月";
inline constexpr const char* kChoosePartnerKind = "请选择是供应商还是客户";
// The code of "银行单", which takes the documents moving money between cash and the bank.
inline constexpr const char* kBankDocCode = "2";
inline constexpr int kFundDocColumns = 6;
// Columns of the list grid; 内容 and 综合 are hidden and shown in the boxes under it.
inline constexpr int kFundDocNumberColumn = 1;
inline constexpr int kFundDocTextColumn = 4;
inline constexpr int kFundDocSummaryColumn = 5;

struct FundDocType {
    const char* entry;  // the text of the type box entry
    const char* code;   // "" for every document
};
// The entries of the type box in order, "全部单据" first. "其他收入" (ST) has none of its own: it
// shows only under "全部单据".
const std::vector<FundDocType>& fundDocTypes();
// The code of a type box entry; "" for entry 0 and for an entry outside the list.
std::string fundDocTypeCode(int entry);
// Whether a document number belongs to the type: every number with the empty code, a number
// beginning with "ZY" or "ZX" with the bank code, else one beginning with the code.
bool fundDocTypeMatches(const std::string& typeCode, const std::string& number);

// The work tables, each with the six fields of the documents table: the last month query's
// result (lsk\anyt.edb), the last day query's (lsk\anrt.edb), the last partner query's
// (lsk\lsdh.edb).
const common::TableDef& monthResultTable();
const common::TableDef& dayResultTable();
const common::TableDef& partnerResultTable();

// The six header texts of the list grid.
std::vector<std::string> fundDocHeader();
// A document's six cells: the date part of 日期 as date text, then the other fields as plain text.
std::vector<std::string> fundDocCells(const vouchers::FinanceDocRecord& doc);

struct FundDocList {
    common::RuleResult result;  // notices to show; the rows stand either way
    std::vector<std::vector<std::string>> rows;  // six cells per document, table order
};

// The month query: the year table's documents of the month that pass the type test, into
// lsk\anyt.edb. A year table that is missing or cannot be opened lists nothing and leaves an
// empty month result, so a later refilter or day query cannot show another year's documents.
// A copy that fails with every type chosen reports the table database's error text.
FundDocList queryFundDocMonth(rt::TableSession& session, const std::string& yearTablePath,
                              const std::string& password, int month, const std::string& typeCode);
// The day query: the last month result's documents of the day that pass the type test, into
// lsk\anrt.edb. No month result lists nothing.
FundDocList queryFundDocDay(rt::TableSession& session, const std::string& password, int day,
                            const std::string& typeCode);
// The partner query: the documents of the month whose 单位名 is exactly the given name, into
// lsk\lsdh.edb. A missing year table lists nothing.
FundDocList queryFundDocPartner(rt::TableSession& session, const std::string& yearTablePath,
                                const std::string& password, const std::string& partner, int month);
// The first document of the year table whose 单据号 is exactly the number; nullopt when none.
// A table that is there but cannot be read finds none, with *error set (common::damagedTableMessage
// for a damaged one), so that a kept document is not taken for a missing one.
std::optional<std::vector<std::string>> findFundDocByNumber(rt::TableSession& session,
                                                            const std::string& yearTablePath,
                                                            const std::string& password, const std::string& number,
                                                            std::string* error = nullptr);

// The rows of a work table as they stand, for the type refilter; a missing table gives none, one
// that cannot be read none with *error set.
std::vector<std::vector<std::string>> fundDocWorkRows(rt::TableSession& session, const common::TableDef& workTable,
                                                      const std::string& password, std::string* error = nullptr);

// 经手, 制单人 and 备注 of a document's 综合 ("$"-joined); a missing item is empty.
struct FundDocStaff {
    std::string handler, maker, remark;
};
FundDocStaff fundDocStaff(const std::string& summary);

// Column widths of the list grid for a grid width: 28 %, 28 %, 25 %, 15 %, then the two hidden.
std::vector<int> fundDocColumnWidths(int gridWidth);

}  // namespace statistics
