/*
 * Edits commission ratios in a grid with one row per goods and one column per sales region.
 * Opening a category copies its goods into a work table, while the table for all goods is prepared
 * once in the constructor; showRows() reads either into the grid. Edits, batch fills and ratios
 * from the parameter panel stay in the grid until saveGrid() checks and stores them. shown_ ties
 * grid rows to goods codes, rowsAtRest_ is the snapshot that reveals unsaved input, and target_
 * names the cell the parameter panel was opened for.
 */
#include "commission/ui/goods_region_commission_window.h"

#include <algorithm>

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "commission/core/parameter_ratio_rules.h"
#include "commission/core/scheme_choice.h"
#include "common/ui/grid_print_settings.h"
#include "common/ui/entry_refusal.h"
#include "common/ui/show_result.h"
#include "common/ui/tree_view_load.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/tree.h"

namespace commission {

namespace {

// Row 0 holds the headings and row 1 the region names, so goods number i stands in row i + 2.
constexpr int kFirstGoodsRow = 2;
constexpr int kToolbarTop = 4, kToolbarHeight = 32, kHintHeight = 24, kTreeWidth = 200, kMargin = 8;
constexpr int kParamPanelWidth = 320, kBatchPanelHeight = 64, kPanelButtonHeight = 26;
constexpr const char* kHelpFile = "软件说明\\提成说明.hlp";
constexpr int kHelpTopic = 1;
constexpr const char* kHintText = "  数据填列方法：在表格中直接编辑，2个点填0.02,5%填0.05，依此类推。";

}  // namespace

GoodsRegionCommissionWindow::GoodsRegionCommissionWindow(CommissionModule& module, QWidget* parent)
    : rt::Window(parent), module_(module), tables_(goodsRegionTablesOf(module.context)) {
    setObjectName("GoodsRegionCommissionWindow");
    setCaption(kGoodsRegionCommissionCaption);
    resize(1024, 700);
    // Has to come before the build calls, which size both wide grids by the number of regions. A
    // read error is kept in regionsUnread_, and showRows() then refuses to show goods.
    regions_ = salesRegionNames(module_.session, module_.context, &regionsUnread_);
    buildControls();
    buildGoodsGrid();
    buildBatchPanel();
    buildParameterPanel();

    rt::TableSession& s = module_.session;
    const std::string& categories = module_.context.commCategoryTablePath;
    if (s.open(categories, module_.context.commDbPassword)) {
        common::loadTreeFromTable(s, *tree_, categories);
        s.close(categories);
    }
    // Done before the tree's signals are connected, so clearing the selection cannot open a
    // category.
    tree_->setCurrent(-1);
    // Fills the work table for all goods once; openAllGoods() later only reads it.
    common::showResult(copyAllGoodsCommission(s, tables_));

    connect(tree_, &rt::Tree::selectionChangedBy, this, [this](int, int cause) { onCategorySelected(cause); });
    // Enter opens the item the keyboard moved to; the moves themselves open nothing.
    connect(tree_, &rt::Tree::charTyped, this, [this](int code) {
        if (code == 13) openCategory(tree_->current());
    });
    connect(toolbar_, &rt::ToolBar::buttonClicked, this, [this](int index) { onToolbar(index); });
    connect(grid_, &rt::Grid::valueChanged, this, [this](int r, int c) { onModeChanged(r, c); });
    connect(grid_, &rt::Grid::cursorMoved, this, [this](int r, int c) { followCursor(r, c); });
    // A ticked row is read-only for direct typing, so a double click on a region cell is the way
    // to its ratios.
    connect(grid_, &rt::Grid::cellDoubleClicked, this, [this](int r, int c, int, int) {
        if (isGoodsRow(r) && isRegionColumn(c) && grid_->checked(r, modeColumn())) openParameterRatioPanel(r, c);
    });
    // Keeps each batch cell in line with the goods column it fills.
    connect(grid_, &rt::Grid::columnResized, this, [this](int c) {
        batchGrid_->setColumnWidth(c, grid_->columnWidth(c));
    });
    connect(batchFill_, &QPushButton::clicked, this, [this] { fillBatch(); });
    connect(batchClose_, &QPushButton::clicked, batchPanel_, &QWidget::hide);
    connect(paramSave_, &QPushButton::clicked, this, [this] { saveParameterRatios(); });
    connect(paramPrint_, &QPushButton::clicked, this, [this] { printParameterRatios(); });
    connect(paramClose_, &QPushButton::clicked, this, [this] { closeParameterPanel(); });
    maximise();
    layoutControls();
}

// The session belongs to the module, which must outlive the window; this closes whatever is open
// in it, not just tables opened here.
GoodsRegionCommissionWindow::~GoodsRegionCommissionWindow() { module_.session.closeAll(); }

void GoodsRegionCommissionWindow::buildControls() {
    toolbar_ = rt::makeControl<rt::ToolBar>(this, "提成工具条", {kMargin, kToolbarTop, 600, kToolbarHeight});
    // The order in which buttons are added decides the index onToolbar() receives, so a change
    // here has to be matched by the kRegion constants.
    for (const char* caption : {"保存(&B)", "打印(&D)"}) toolbar_->addButton(caption);
    toolbar_->addSeparatorItem();
    for (const char* caption : {"全部打开(&A)", "批量输入(&R)", "导出"}) toolbar_->addButton(caption);
    grid_ = rt::makeControl<rt::Grid>(this, "商品表", {kMargin, 40, 780, 600});
    treeLabel_ = rt::makeControl<QLabel>(this, "分类标签", {800, 40, kTreeWidth, 20}, "商品分类");
    tree_ = rt::makeControl<rt::Tree>(this, "分类框", {800, 62, kTreeWidth, 578});
    hint_ = rt::makeControl<QLabel>(this, "提示标签", {0, 676, 1024, kHintHeight}, kHintText);
}

// Columns 0 to 5 are category, code, name, flags, header and content; then come n regions, the
// mode tick and the stored list. With n = 3 the regions are 6 to 8, the mode is 9, the stored list
// is 10 and the count is 11. showRows() writes its texts in this same order.
void GoodsRegionCommissionWindow::buildGoodsGrid() {
    rt::Grid& g = *grid_;
    const int n = regionCount();
    g.setColCount(n + 8);
    g.setRowCount(kFirstGoodsRow);
    g.setFixedRows(kFirstGoodsRow);
    g.setFixedCols(0);
    const std::pair<int, const char*> spanning[] = {{0, "分类"}, {1, "商品编号"}, {2, "商品名称"}, {n + 6, "方式"}};
    for (const auto& [col, title] : spanning) {
        g.setText(0, col, title);
        g.merge({0, col, 2, 1});
    }
    // With no regions there is no block to head, and a single region needs no merge.
    if (n > 0) {
        g.setText(0, firstRegionColumn(), "提成比例");
        if (n > 1) g.merge({0, firstRegionColumn(), 1, n});
        for (int k = 0; k < n; ++k) g.setText(1, firstRegionColumn() + k, regions_[static_cast<size_t>(k)]);
    }
    g.setBold({0, 0, 1, g.colCount()}, true);
    g.setColumnKind(modeColumn(), rt::CellKind::Check);
    // Zero width hides these columns but keeps their texts: the mode check reads column 3, and the
    // parameter panel reads 3, 4 and 5.
    for (int c : {0, 3, 4, 5, storedListColumn()}) g.setColumnWidth(c, 0);
}

// The batch grid is one row with the same column numbers as the goods grid, so fillBatch() and the
// width copying can use one index for both.
void GoodsRegionCommissionWindow::buildBatchPanel() {
    batchPanel_ = rt::makeControl<QFrame>(this, "批量框", {0, 600, 800, kBatchPanelHeight});
    batchPanel_->setFrameShape(QFrame::StyledPanel);
    batchPanel_->setAutoFillBackground(true);
    batchGrid_ = rt::makeControl<rt::Grid>(batchPanel_, "批量表", {4, 4, 700, kBatchPanelHeight - 8});
    batchFill_ = rt::makeControl<QPushButton>(batchPanel_, "批量填列按钮", {708, 4, 80, kPanelButtonHeight}, "批量填列");
    batchClose_ = rt::makeControl<QPushButton>(batchPanel_, "批量关闭按钮", {708, 34, 26, kPanelButtonHeight}, "×");
    rt::Grid& b = *batchGrid_;
    const int n = regionCount();
    b.setColCount(n + 8);
    b.setRowCount(1);
    b.setFixedRows(0);
    b.setFixedCols(0);
    b.setText(0, 1, "提成比例批量填列");
    b.setText(0, 2, "在对应分区位置填列数据");
    for (int c : {0, 3, 4, 5, n + 6, n + 7}) b.setColumnWidth(c, 0);
    // Together with the hidden columns this leaves just the region cells for typing.
    for (int c : {0, 1, 2, n + 6}) b.setColumnEditable(c, false);
    batchPanel_->hide();
}

void GoodsRegionCommissionWindow::buildParameterPanel() {
    paramPanel_ = rt::makeControl<QFrame>(this, "参数比例框", {480, 40, kParamPanelWidth, 600});
    paramPanel_->setFrameShape(QFrame::StyledPanel);
    paramPanel_->setAutoFillBackground(true);
    paramLabel_ = rt::makeControl<QLabel>(paramPanel_, "参数标签", {4, 4, kParamPanelWidth - 40, 36},
                                          kParameterPanelNoGoods);
    paramClose_ = rt::makeControl<QPushButton>(paramPanel_, "参数关闭按钮", {kParamPanelWidth - 30, 4, 26, 24}, "×");
    paramGrid_ = rt::makeControl<rt::Grid>(paramPanel_, "数量编辑表", {4, 44, kParamPanelWidth - 8, 500});
    paramSave_ = rt::makeControl<QPushButton>(paramPanel_, "参数保存按钮", {4, 560, 80, kPanelButtonHeight}, "保存");
    paramPrint_ = rt::makeControl<QPushButton>(paramPanel_, "参数打印按钮", {88, 560, 80, kPanelButtonHeight}, "打印");
    rt::Grid& p = *paramGrid_;
    // Two read-only parameter columns and the ratio, which is the one column to type in. Row 0 is
    // the heading, so ratios start at row 1.
    p.setColCount(3);
    p.setRowCount(1);
    p.setFixedRows(1);
    p.setFixedCols(2);
    p.setText(0, 0, "一级参数");
    p.setText(0, 1, "二级参数");
    p.setText(0, 2, "提成比例");
    p.setBold({0, 0, 1, 3}, true);
    p.setColumnKind(2, rt::CellKind::Numeric, 2);
    p.setColumnEditable(0, false);
    p.setColumnEditable(1, false);
    paramPanel_->hide();
}

void GoodsRegionCommissionWindow::layoutControls() {
    // A resize may arrive before the controls are built.
    if (!grid_) return;
    const int W = width(), H = height();
    hint_->setGeometry(0, H - kHintHeight, W, kHintHeight);
    toolbar_->setGeometry(kMargin, kToolbarTop, std::max(W - 400, 100), kToolbarHeight);
    // At 1024 by 700 top is 40 and treeLeft 816, so the grid is 800 wide and 632 high. It ends at
    // 672, level with the tree, which starts 22 lower and is 22 shorter. The lower limits keep
    // sizes positive in a very small window.
    const int top = kToolbarTop + kToolbarHeight + 4;
    const int treeLeft = W - kMargin - kTreeWidth;
    treeLabel_->setGeometry(treeLeft, top, kTreeWidth, 20);
    tree_->setGeometry(treeLeft, top + 22, kTreeWidth, std::max(H - kHintHeight - top - 26, 40));
    grid_->setGeometry(kMargin, top, std::max(treeLeft - 2 * kMargin, 100), std::max(H - kHintHeight - top - 4, 40));
    const int gw = grid_->width();
    grid_->setColumnWidth(1, gw / 10);
    grid_->setColumnWidth(2, gw * 16 / 100);
    // The panel lies over the right end of the grid: with a grid 800 wide at x = 8 it starts at
    // 488. On a grid narrower than 320 it shrinks to the grid's width.
    paramPanel_->setGeometry(grid_->x() + std::max(gw - kParamPanelWidth, 0), grid_->y(), std::min(kParamPanelWidth, gw),
                             grid_->height());
    const int ph = paramPanel_->height();
    paramGrid_->setGeometry(4, 44, paramPanel_->width() - 8, std::max(ph - 44 - kPanelButtonHeight - 12, 20));
    paramSave_->move(4, ph - kPanelButtonHeight - 6);
    paramPrint_->move(88, ph - kPanelButtonHeight - 6);
    paramClose_->move(paramPanel_->width() - 30, 4);
    paramLabel_->setFixedWidth(paramPanel_->width() - 40);
    // The panel starts 4 left of the goods grid and its own grid 4 inside it, so both grids share
    // the same left edge and their columns line up.
    const int bw = gw + 8;
    batchPanel_->setGeometry(std::max(grid_->x() - 4, 0), hint_->y() - kBatchPanelHeight, bw, kBatchPanelHeight);
    batchGrid_->setGeometry(4, 4, std::max(bw - 100, 40), kBatchPanelHeight - 8);
    batchFill_->move(bw - 92, 4);
    batchClose_->move(bw - 92, 34);
    // Comes last because the code and name columns were given new widths above.
    for (int c = 0; c < grid_->colCount(); ++c) batchGrid_->setColumnWidth(c, grid_->columnWidth(c));
}

void GoodsRegionCommissionWindow::onResized(int, int) { layoutControls(); }

void GoodsRegionCommissionWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        rt::help(kHelpFile, kHelpTopic);
        return;
    }
    rt::Window::keyPressEvent(event);
}

// True only for a row that has an entry in shown_->codes, so callers may index codes with row -
// kFirstGoodsRow afterwards. It is false while showRows() fills the grid, as shown_ is empty then,
// and change signals fired by the filling are ignored.
bool GoodsRegionCommissionWindow::isGoodsRow(int row) const {
    return row >= kFirstGoodsRow && row < grid_->rowCount() && shown_ &&
           row - kFirstGoodsRow < static_cast<int>(shown_->codes.size());
}

void GoodsRegionCommissionWindow::onCategorySelected(int cause) {
    // Moving through the tree by keyboard would otherwise load every category passed on the way.
    if (cause == rt::Tree::ByKeyboard) return;
    openCategory(tree_->current());
}

void GoodsRegionCommissionWindow::openCategory(int item) {
    // A cleared selection arrives as -1 and must return before the question about unsaved input is
    // put.
    if (item < 0 || !common::unsavedInputMayGo(*this, "打开其他分类")) return;
    rt::WaitCursor wait;
    const std::string path = common::treeItemPath(*tree_, item);
    // A negative count means failure and leaves the present view in place; a category without
    // goods gives 0 and is shown as an empty grid.
    if (copyCategoryGoodsCommission(module_.session, tables_, path) < 0) {
        common::showResult(common::RuleResult::failure(kGoodsRegionReadFailed, common::NoticeIcon::Error));
        return;
    }
    showRows(GoodsRegionView::Category, path, tables_.categoryWork);
}

void GoodsRegionCommissionWindow::openAllGoods() {
    if (!common::unsavedInputMayGo(*this, "全部打开")) return;
    showRows(GoodsRegionView::AllGoods, {}, tables_.allGoodsWork);
    // No category is on show now. Should the change be signalled, openCategory() ignores the -1.
    tree_->setCurrent(-1);
}

// The parameter panel closes first because its target is a row of the old view. shown_ is emptied
// before anything can fail, so after an error the grid has no goods rows and saving or batch
// filling does nothing.
void GoodsRegionCommissionWindow::showRows(GoodsRegionView view, const std::string& categoryPath,
                                           const std::string& workTable) {
    closeParameterPanel();
    rt::Grid& g = *grid_;
    g.setCursor(-1, -1);
    g.setRowCount(kFirstGoodsRow);
    shown_.reset();
    if (!regionsUnread_.empty()) {
        common::showResult(common::RuleResult::failure(regionsUnread_, common::NoticeIcon::Error));
        return;
    }
    // An absent result is a read failure; an empty list is a valid view without goods.
    const auto rows = goodsCommissionRows(module_.session, workTable, tables_.password, regionCount());
    if (!rows) {
        common::showResult(common::RuleResult::failure(kGoodsRegionReadFailed, common::NoticeIcon::Error));
        return;
    }
    ShownView shown{view, categoryPath, {}};
    g.setRowCount(kFirstGoodsRow + static_cast<int>(rows->size()));
    int r = kFirstGoodsRow;
    for (const GoodsCommissionRow& row : *rows) {
        // The order must match the columns set up in buildGoodsGrid(). With two regions their
        // cells land in 6 and 7, the empty text in the mode column 8 and the stored list in 9; a
        // row with fewer region cells would shift the last two.
        std::vector<std::string> texts{row.category, row.code, row.name, row.flags, row.header, row.content};
        texts.insert(texts.end(), row.regionCells.begin(), row.regionCells.end());
        texts.push_back("");
        texts.push_back(row.storedList);
        g.setRowTexts(r, std::move(texts));
        g.setChecked(r, modeColumn(), row.perParameter);
        // Set directly, since onModeChanged() does nothing until shown_ is filled below.
        setRowEditable(r, !row.perParameter);
        shown.codes.push_back(row.code);
        ++r;
    }
    shown_ = std::move(shown);
    // The snapshot is read back from the grid rather than taken from the rows, so a text the grid
    // holds differently does not count as an edit.
    rowsAtRest_ = goodsRowTexts();
}

std::vector<std::vector<std::string>> GoodsRegionCommissionWindow::goodsRowTexts() const {
    std::vector<std::vector<std::string>> rows = common::gridCellTexts(*grid_, kFirstGoodsRow);
    // The tick is added as a text of its own, so switching the mode alone already counts as
    // unsaved input.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].push_back(grid_->checked(kFirstGoodsRow + static_cast<int>(i), modeColumn()) ? "1" : "0");
    return rows;
}

// Compares contents instead of keeping a changed flag: a value typed back to what it was leaves
// nothing unsaved.
bool GoodsRegionCommissionWindow::holdsUnsavedInput() const { return shown_ && goodsRowTexts() != rowsAtRest_; }

bool GoodsRegionCommissionWindow::queryClose() { return common::unsavedInputMayClose(*this); }

// The area covers modeColumn() columns from 0, which stops just before the tick. With three
// regions that is 0 to 8, and column 9 stays usable so a locked row can be switched back.
void GoodsRegionCommissionWindow::setRowEditable(int row, bool editable) {
    grid_->setReadOnly({row, 0, 1, modeColumn()}, !editable);
}

// Ticked rows take their ratios through the parameter panel, so they are locked. A tick is taken
// back when the flags in column 3 do not allow it; the second call then finds the box clear, so
// the recursion ends there.
void GoodsRegionCommissionWindow::onModeChanged(int row, int col) {
    if (col != modeColumn() || !isGoodsRow(row)) return;
    if (grid_->checked(row, col) && !perParameterAllowed(grid_->text(row, 3))) {
        grid_->setChecked(row, col, false);  // fires again, which makes the row editable
        return;
    }
    setRowEditable(row, !grid_->checked(row, col));
}

void GoodsRegionCommissionWindow::onToolbar(int index) {
    switch (index) {
    case kRegionSave: saveGrid(); break;
    case kRegionPrint: printGrid(); break;
    case kRegionOpenAll: openAllGoods(); break;
    case kRegionBatch: toggleBatchPanel(); break;
    case kRegionExport: rt::openFileDialog("*.XLS"); break;  // no export format is kept
    default: break;
    }
}

void GoodsRegionCommissionWindow::saveGrid() {
    if (!shown_) return;
    std::vector<GoodsCommissionEdit> rows;
    const int n = static_cast<int>(shown_->codes.size());
    for (int i = 0; i < n; ++i) {
        const int r = kFirstGoodsRow + i;
        // The code comes from shown_, not from the grid text, so each edit is tied to the goods
        // that were loaded into that row.
        GoodsCommissionEdit e{shown_->codes[static_cast<size_t>(i)], {}, grid_->checked(r, modeColumn())};
        for (int c = firstRegionColumn(); c < modeColumn(); ++c) e.regionCells.push_back(grid_->text(r, c));
        rows.push_back(std::move(e));
    }
    // All rows are checked before anything is written. The refusal counts from the first goods row
    // and first region: row 3, column 1 is grid row 5, column 7.
    if (auto refused = goodsRatioRefusal(rows)) {
        common::refuseEntry(refused->message, *grid_, kFirstGoodsRow + refused->row, firstRegionColumn() + refused->column);
        return;
    }
    rt::WaitCursor wait;
    const GoodsCommissionSaveResult saved =
        saveGoodsCommissionRows(module_.session, tables_, shown_->view, shown_->categoryPath, rows);
    // lists runs parallel to rows, and the size test covers a shorter one. Ticked rows alone take
    // over their new stored list.
    if (saved.result.ok)
        for (int i = 0; i < n && i < static_cast<int>(saved.lists.size()); ++i)
            if (rows[static_cast<size_t>(i)].perParameter)
                grid_->setText(kFirstGoodsRow + i, storedListColumn(), saved.lists[static_cast<size_t>(i)]);
    // Taken after the stored lists went in, or they would look like unsaved input. After a failed
    // save the old snapshot stays, so the edits still count as unsaved.
    if (saved.result.ok) rowsAtRest_ = goodsRowTexts();
    common::showResult(saved.result);
}

void GoodsRegionCommissionWindow::printGrid() {
    common::setupGridPrintPage(*grid_, kGoodsRegionPrintTitle, goodsRegionPrintSettingsPath(module_.context),
                               kGoodsRegionPrintSection);
}

// Changes the grid alone; nothing is stored until saveGrid(). batchFilledCells() receives each
// row's present cells and its tick along with the batch values, and must return one text per
// region.
void GoodsRegionCommissionWindow::fillBatch() {
    if (!shown_) return;
    std::vector<std::string> batch;
    for (int c = firstRegionColumn(); c < modeColumn(); ++c) batch.push_back(batchGrid_->text(0, c));
    for (int r = kFirstGoodsRow; r < kFirstGoodsRow + static_cast<int>(shown_->codes.size()); ++r) {
        std::vector<std::string> cells;
        for (int c = firstRegionColumn(); c < modeColumn(); ++c) cells.push_back(grid_->text(r, c));
        const std::vector<std::string> filled = batchFilledCells(cells, grid_->checked(r, modeColumn()), batch);
        for (int k = 0; k < regionCount(); ++k) grid_->setText(r, firstRegionColumn() + k, filled[static_cast<size_t>(k)]);
    }
}

void GoodsRegionCommissionWindow::toggleBatchPanel() {
    batchPanel_->setVisible(batchPanel_->isHidden());
    // The panel overlaps the lower edge of the goods grid, so it has to be brought to the front.
    if (!batchPanel_->isHidden()) batchPanel_->raise();
}

// While the panel is hidden its label follows the cursor. A region column less the first one gives
// the region's index, so column 7 names regions_[1].
void GoodsRegionCommissionWindow::followCursor(int row, int col) {
    // While the panel is open its label names the goods and region it edits.
    if (!paramPanel_->isHidden() || !isGoodsRow(row) || !isRegionColumn(col)) return;
    paramLabel_->setText(QString::fromStdString(
        parameterPanelLabel(grid_->text(row, 2), regions_[static_cast<size_t>(col - firstRegionColumn())])));
}

// Expects a goods row and a region column, as the double click handler checks; both are used as
// indexes here without another test.
void GoodsRegionCommissionWindow::openParameterRatioPanel(int row, int col) {
    const ParameterRatioLayout layout =
        parameterRatioLayout(grid_->text(row, 3), grid_->text(row, 4), grid_->text(row, 5), grid_->text(row, col));
    if (layout.kind == ParameterPanelKind::Closed) {
        closeParameterPanel();
        return;
    }
    rt::Grid& p = *paramGrid_;
    p.setCursor(-1, -1);
    // Removes the ratios of the previous cell, which would otherwise remain when the layout has no
    // combinations to fill in.
    p.setRowCount(1);
    // The code is remembered beside the row so that saving can tell whether the row still holds
    // the same goods. The two counts tell how many ratios to read back.
    target_ = ParameterTarget{row, col, shown_->codes[static_cast<size_t>(row - kFirstGoodsRow)], layout.level1Count,
                              layout.level2Count};
    paramLabel_->setText(QString::fromStdString(
        parameterPanelLabel(grid_->text(row, 2), regions_[static_cast<size_t>(col - firstRegionColumn())])));
    if (layout.kind == ParameterPanelKind::Combinations) {
        // One row more for the heading and one for a closing row of zero height: six combinations
        // make eight rows, with ratios in 1 to 6 and row 7 hidden.
        p.setRowCount(static_cast<int>(layout.rows.size()) + 2);
        int d = 1;
        for (const ParameterRatioRow& r : layout.rows) {
            p.setRowTexts(d, {r.level1, r.level2, r.ratio});
            // A hidden combination keeps its row, because saveParameterRatios() reads the ratios
            // back by position.
            p.setRowHeight(d, r.hidden ? 0 : p.rowHeight(0));
            ++d;
        }
        p.setRowHeight(d, 0);
        p.setColumnWidth(0, layout.level1Width);
        p.setColumnWidth(1, layout.level2Width);
        common::showResult(layout.notice);
    }
    paramPanel_->show();
    paramPanel_->raise();
}

// Works on a copy of target_, since closeParameterPanel() clears the member before the cell is
// written.
void GoodsRegionCommissionWindow::saveParameterRatios() {
    // The panel writes back only into the cell it was opened for, and only while that row still
    // holds the same goods with per-parameter ratios.
    const std::optional<ParameterTarget> target = target_;
    if (target) {
        std::vector<std::string> typed;
        // Two by three levels give rows 1 to 6, which leaves out the closing row. The row count
        // limit covers a panel that holds nothing but its heading.
        for (int d = 1; d <= target->level1Count * target->level2Count && d < paramGrid_->rowCount(); ++d)
            typed.push_back(paramGrid_->text(d, 2));
        // The panel stays open on the refused ratio, so it can be mended before it goes into the cell.
        if (auto refused = parameterRatiosRefusal(typed)) {
            // The refusal counts ratios from 0, and the heading moves them down by one.
            common::refuseEntry(refused->message, *paramGrid_, 1 + refused->row, 2);
            return;
        }
    }
    closeParameterPanel();
    if (!target || !isGoodsRow(target->row) ||
        shown_->codes[static_cast<size_t>(target->row - kFirstGoodsRow)] != target->code ||
        !grid_->checked(target->row, modeColumn()))
        return;
    // Closing merely hid the panel, so its grid still holds the typed ratios.
    std::vector<std::string> ratios;
    for (int d = 1; d <= target->level1Count * target->level2Count && d < paramGrid_->rowCount(); ++d)
        ratios.push_back(paramGrid_->text(d, 2));
    // Without a collected text the cell keeps its old value. The new one sits in the goods grid
    // and is stored by the next saveGrid().
    if (auto text = collectParameterRatios(ratios, target->level1Count, target->level2Count))
        grid_->setText(target->row, target->col, *text);
}

void GoodsRegionCommissionWindow::printParameterRatios() {
    rt::Grid& p = *paramGrid_;
    // The label names goods and region, so the printed sheet shows what its ratios belong to.
    p.setPrintTitle(paramLabel_->text().toStdString(), "黑体", 24);
    p.setPrintMargin(1, 100);
    p.setPrintMargin(3, 100);
    p.print();
}

// Hiding and clearing go together: without a target, saveParameterRatios() writes nothing back.
void GoodsRegionCommissionWindow::closeParameterPanel() {
    paramPanel_->hide();
    target_.reset();
}

void openGoodsRegionCommissionWindow(CommissionModule& module, QWidget* owner) {
    // The window lives on the stack, so loadWindow() must not return before it is closed.
    GoodsRegionCommissionWindow w(module);
    w.loadWindow(owner, true);
}

}  // namespace commission
