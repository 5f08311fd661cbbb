/*
 * Prepares the data and texts of the cash document list, without any window code. An opener's
 * context fixes three table paths; a query value then selects the table, the two amount captions
 * and the window caption, and payeeDocuments turns the payee's records into text cells with
 * totals. Header, cells and column widths rest on the same ten-column order, so a change to one
 * needs the others.
 */
#include "cashier/core/cash_doc_stats.h"

#include "cashier/core/cashier_tables.h"
#include "cashier/core/cashier_work.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace cashier {

CashDocStatsContext cashDocStatsContext(const common::ModuleContext& ctx, int origin, const std::string& payee,
                                        const std::string& title) {
    CashDocStatsContext c;
    c.cashDocStatsOrigin = origin;
    c.cashDocStatsPayee = payee;
    c.cashDocStatsTitle = title;
    // Any origin other than kFromCollectionHistory falls to the shift hand-over's tables, where
    // income and payment come from the live tables.
    if (origin == kFromCollectionHistory) {
        const HistoryPaths h = historyPaths();
        c.incomeTable = h.historyIncomeTable;
        c.paymentTable = h.historyPaymentTable;
        c.allTable = h.historyAllTable;
    } else {
        const CashierPaths p = cashierPaths();
        c.incomeTable = p.cashInTable;
        c.paymentTable = p.cashOutTable;
        c.allTable = p.shiftWorkTable;
    }
    c.password = ctx.tablePassword();
    c.goodsFolder = ctx.goodsFolder;
    return c;
}

std::string historyDocsTitle(const std::string& startText, const std::string& endText) {
    return "收款统计表（" + startText + "-" + endText + "）";
}

const std::string& cashDocTable(const CashDocStatsContext& ctx, CashDocQuery query) {
    switch (query) {
    case CashDocQuery::Income: return ctx.incomeTable;
    case CashDocQuery::Payment: return ctx.paymentTable;
    case CashDocQuery::All: break;
    }
    return ctx.allTable;
}

std::array<std::string, 2> cashDocAmountCaptions(CashDocQuery query) {
    switch (query) {
    case CashDocQuery::Income: return {"应收金额", "现收金额"};
    case CashDocQuery::Payment: return {"应付金额", "现付金额"};
    case CashDocQuery::All: break;
    }
    return {"应(收)付", "现(收)付"};
}

std::string cashDocCaption(const CashDocStatsContext& ctx, CashDocQuery query) {
    if (query == CashDocQuery::Income) return ctx.cashDocStatsPayee + "现金收入统计表";
    // A payment query from the collection history fails this test and ends up with the opener's
    // title, the same caption as All.
    if (query == CashDocQuery::Payment && ctx.cashDocStatsOrigin == kFromShiftHandover)
        return ctx.cashDocStatsPayee + "现金付出统计表";
    return ctx.cashDocStatsPayee + ctx.cashDocStatsTitle;
}

std::vector<std::string> cashDocHeader() {
    std::vector<std::string> names;
    for (const rt::FieldDef& f : cashInArchiveTable().fields)
        if (static_cast<int>(names.size()) < kCashDocColumns) names.push_back(f.name);
    return names;
}

CashDocList payeeDocuments(rt::TableSession& session, const std::string& path, const std::string& password,
                           const std::string& payee) {
    CashDocList list;
    const std::vector<CashierRecord> records = common::recordsPassingIfAny<CashierRecord>(
        session, path, password, {rt::StoredTest::textIs(common::kReconcilePayee, payee)}, &list.error);
    for (const CashierRecord& r : records) {
        // The order must stay that of header columns 4 to 9, because one index serves both the
        // cell and its total. Totals add the raw doubles, so the text form of a cell cannot shift
        // them.
        const std::array<double, 6> amounts{r.receivable, r.cash, r.credit, r.card, r.points, r.gift};
        std::vector<std::string> cells{rt::dateTimeText(r.date), r.docNo, r.partner, r.payee};
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            cells.push_back(rt::numberText(amounts[i]));
            list.totals[i] += amounts[i];
        }
        list.rows.push_back(std::move(cells));
    }
    return list;
}

// Multiplying before dividing leaves the truncation to the last step: a width of 150 gives 24, 27,
// 31, 0 and six times 10, together 142.
std::array<int, kCashDocColumns> cashDocColumnWidths(int w) {
    std::array<int, kCashDocColumns> widths{};
    widths[0] = w * 16 / 100;
    widths[1] = w * 18 / 100;
    widths[2] = w * 21 / 100;
    widths[3] = 0;
    for (int c = 4; c < kCashDocColumns; ++c) widths[c] = w * 7 / 100;
    return widths;
}

}  // namespace cashier
