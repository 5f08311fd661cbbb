#pragma once
// The documents behind one payee's collections, as the cash document list shows them: the income
// documents, the payment documents or all of them, with a 合计 row of the six amounts.

#include <array>
#include <string>
#include <vector>

#include "common/core/module_context.h"
#include "runtime/data/table_database.h"

namespace cashier {

// Who opened the list: the shift hand-over (its live tables and shift work table) or the
// collection history (its period work tables).
inline constexpr int kFromShiftHandover = 1;
inline constexpr int kFromCollectionHistory = 2;

inline constexpr const char* kShiftDocsTitle = "交班应交款明细表";
inline constexpr int kCashDocColumns = 10;

enum class CashDocQuery { Income, Payment, All };

// What the opener hands the list: its context values and the three tables it reads.
struct CashDocStatsContext {
    int cashDocStatsOrigin = kFromShiftHandover;
    std::string cashDocStatsPayee;  // exact text
    std::string cashDocStatsTitle;  // the caption after the payee
    std::string incomeTable, paymentTable, allTable;  // program paths
    std::string password;      // the table password
    std::string goodsFolder;   // its dycc.ini holds the list's print settings
};

// The context for an opener: the tables of its origin, the module's password and goods folder.
CashDocStatsContext cashDocStatsContext(const common::ModuleContext& ctx, int origin, const std::string& payee,
                                        const std::string& title);

// The collection history's title: "收款统计表（" start "-" end "）".
std::string historyDocsTitle(const std::string& startText, const std::string& endText);

const std::string& cashDocTable(const CashDocStatsContext& ctx, CashDocQuery query);
// Captions of header columns 4 and 5 for the query.
std::array<std::string, 2> cashDocAmountCaptions(CashDocQuery query);
// The window caption after the query.
std::string cashDocCaption(const CashDocStatsContext& ctx, CashDocQuery query);
// The ten header captions: the first ten field names of the archive layout.
std::vector<std::string> cashDocHeader();

struct CashDocList {
    std::vector<std::vector<std::string>> rows;  // ten cells per document, table order
    std::array<double, 6> totals{};              // 应收金额 … 赠送金额 over the rows
    std::string error;  // what the user is told of a table that cannot be read; then no rows
};
// The payee's records of the table (exact 收款人); a missing table gives no rows.
CashDocList payeeDocuments(rt::TableSession& session, const std::string& path, const std::string& password,
                           const std::string& payee);

// Column widths of the list for a grid width: 16 %, 18 %, 21 %, 0 (the payee, the same on every
// row) and 7 % for each amount, truncated.
std::array<int, kCashDocColumns> cashDocColumnWidths(int gridWidth);

}  // namespace cashier
