/*
 * Shows one payee's documents in a read-only grid under a fixed header row, with a totals row at
 * the end. The constructor builds the controls and loads the combined query at once; later queries
 * come from the popup menu under the second toolbar button. Each goes through runQuery, which sets
 * the two varying headings, has queryPayeeDocuments refill the grid and then sets the caption.
 * That caption also serves as print title and settings section, so printing follows the last
 * query.
 */
#include "cashier/ui/cash_doc_stats_window.h"

#include "cashier/cashier_windows.h"
#include "common/ui/grid_print_settings.h"
#include "common/ui/show_result.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"

namespace cashier {

namespace {
constexpr int kToolbarHeight = 40;
// The six amounts fill columns 4 to 9; the columns before them hold the document's texts.
constexpr int kFirstAmountColumn = 4;
}  // namespace

CashDocStatsWindow::CashDocStatsWindow(CashDocStatsContext ctx, QWidget* parent)
    : rt::Window(parent), ctx_(std::move(ctx)) {
    // A window of its own from the start: a child made a window only when it opens keeps the
    // maximised state set below but never takes the screen's size.
    setWindowFlag(Qt::Window, true);
    setObjectName("CashDocStatsWindow");
    setCaption(ctx_.cashDocStatsPayee + ctx_.cashDocStatsTitle);
    resize(800, 500);
    toolbar_ = rt::makeControl<rt::ToolBar>(this, "工具条1", {0, 0, 800, 36});
    toolbar_->addButton("打印");
    toolbar_->addButton("查询");
    menu_ = rt::makeControl<rt::PopupMenu>(this, "查询明细", {}, "查询明细");
    menu_->addItem("查询收入单");
    menu_->addItem("查询付款单");
    menu_->addItem("查询所有单");
    grid_ = new rt::Grid(this, "收银明细统计表");
    grid_->setGeometry(8, kToolbarHeight, 784, 452);
    grid_->setEditable(false);
    grid_->setColCount(kCashDocColumns);
    grid_->setRowCount(1);
    grid_->setRowTexts(0, cashDocHeader());
    grid_->setBold({0, 0, 1, kCashDocColumns}, true);
    grid_->setAlignment({0, 0, 1, kCashDocColumns}, 5);
    for (int c = kFirstAmountColumn; c < kCashDocColumns; ++c) grid_->setColumnKind(c, rt::CellKind::Numeric, 2);

    connect(toolbar_, &rt::ToolBar::buttonClicked, this, [this](int index) {
        if (index == 0) printList();
        if (index == 1) {
            QWidget* button = toolbar_->widgetForAction(toolbar_->actionAt(1));
            // widgetForAction can return null, in which case the menu opens at the mouse pointer.
            menu_->showAt(button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos());
        }
    });
    connect(menu_, &rt::PopupMenu::chosenItem, this, [this](int item) {
        // Indexed by menu position, so the order must match the addItem calls above.
        static const CashDocQuery queries[] = {CashDocQuery::Income, CashDocQuery::Payment, CashDocQuery::All};
        if (item >= 0 && item < 3) runQuery(queries[item]);
    });
    runQuery(CashDocQuery::All);
    maximise();
}

// The caption is set last because queryPayeeDocuments sets a general one of its own; the other way
// round, the query's caption would be lost.
void CashDocStatsWindow::runQuery(CashDocQuery query) {
    const auto captions = cashDocAmountCaptions(query);
    grid_->setText(0, kFirstAmountColumn, captions[0]);
    grid_->setText(0, kFirstAmountColumn + 1, captions[1]);
    queryPayeeDocuments(cashDocTable(ctx_, query));
    setCaption(cashDocCaption(ctx_, query));
}

void CashDocStatsWindow::queryPayeeDocuments(const std::string& path) {
    const CashDocList list = payeeDocuments(session_, path, ctx_.password, ctx_.cashDocStatsPayee);
    const int n = static_cast<int>(list.rows.size());
    // Cutting back to the header first drops the rows of the previous query. Three records then
    // need five rows: header 0, records 1 to 3 and the totals in row 4.
    grid_->setRowCount(1);
    grid_->setRowCount(n + 2);
    for (int r = 0; r < n; ++r) grid_->setRowTexts(r + 1, list.rows[r]);
    setCaption(ctx_.cashDocStatsPayee + ctx_.cashDocStatsTitle);
    grid_->setText(n + 1, 0, "合计");
    for (int i = 0; i < 6; ++i) grid_->setText(n + 1, kFirstAmountColumn + i, rt::numberText(list.totals[i]));
    // Told last, when the grid already shows the new result, so rows of an earlier query do not
    // stand behind the message.
    if (!list.error.empty()) common::showResult(common::RuleResult::failure(list.error, common::NoticeIcon::Error));
}

void CashDocStatsWindow::fitCashDocColumns() {
    const auto widths = cashDocColumnWidths(grid_->width());
    for (int c = 0; c < kCashDocColumns; ++c) grid_->setColumnWidth(c, widths[c]);
}

bool CashDocStatsWindow::printList() {
    return common::setupGridPrintPage(*grid_, caption(), ctx_.goodsFolder + "\\dycc.ini", caption());
}

// The grid keeps 8 pixels free on each side and starts below the toolbar: a 1000 by 700 window
// gives it 984 by 660. The columns are fitted last, as their widths derive from the grid's new
// width.
void CashDocStatsWindow::onResized(int width, int height) {
    toolbar_->setGeometry(0, 0, width, toolbar_->height());
    grid_->setGeometry(8, kToolbarHeight, width - 16, height - kToolbarHeight);
    fitCashDocColumns();
}

// The window deletes itself on close, so a modal call returns null instead of a pointer that may
// already be dead. A caller keeping the non-modal pointer must not use it after the window closes.
CashDocStatsWindow* openCashDocStats(const CashDocStatsContext& ctx, QWidget* owner, bool modal) {
    auto* w = new CashDocStatsWindow(ctx, modal ? nullptr : owner);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(modal ? nullptr : owner, modal);
    return modal ? nullptr : w;
}

}  // namespace cashier
