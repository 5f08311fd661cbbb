/*
 * Shows a category tree beside a grid of the goods in the chosen category, and runs the goods
 * commands from a row of buttons. Selecting a lowest-level category copies its goods into the
 * module's work table, and the grid is then filled from that table row by row. Tree items and
 * category records are matched by position alone, so both are reloaded together. Recategorising
 * and category editing are followed by a refresh of the list or the tree, and finishNavigator
 * closes any open editor and deals with the column widths once.
 */
#include "goods/ui/goods_navigator_window.h"

#include <algorithm>

#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "common/ui/column_widths.h"
#include "common/ui/grid_print_settings.h"
#include "common/ui/show_result.h"
#include "common/core/text_items.h"
#include "common/core/tree_table.h"
#include "common/ui/tree_view_load.h"
#include "goods/goods_windows.h"
#include "goods/ui/category_editor_window.h"
#include "goods/ui/goods_edit_window.h"
#include "goods/ui/recategorise_window.h"
#include "goods/ui/goods_module.h"
#include "goods/core/goods_navigator_rules.h"
#include "goods/core/goods_records.h"
#include "goods/core/tables.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/tree.h"
#include "common/core/kit_layout.h"
#include "common/ui/kit_facade.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace goods {

namespace {

// Rows 0 and 1 are headers, so a cursor row below 2 means that no goods is chosen.
constexpr int kNavigatorFirstDataRow = 2;
const char* const kButtonCaptions[] = {"新建", "修改", "删除", "调整分类", "打印表格", "打印设置", "商品分类"};

// Bold header rows and first column, centred header text.
void formatGridHeaderRows(rt::Grid& grid, int n) {
    // Ranges are given as first row, first column, number of rows, number of columns.
    grid.setBold({0, 0, n, grid.colCount()}, true);
    grid.setBold({0, 0, grid.rowCount(), 1}, true);
    grid.setAlignment({0, 0, n, grid.colCount()}, 5);
}

}  // namespace

// The static is returned by reference, so assigning to the result changes how later openEditor
// calls run the editor, in whichever navigator.
std::function<void(GoodsNavigatorWindow*, GoodsEditWindow*)>& GoodsNavigatorWindow::editorRunner() {
    static std::function<void(GoodsNavigatorWindow*, GoodsEditWindow*)> runner =
        [](GoodsNavigatorWindow* nav, GoodsEditWindow* editor) { editor->loadWindow(nav, true); };
    return runner;
}

GoodsNavigatorWindow::GoodsNavigatorWindow(GoodsModule& module, QWidget* parent)
    : rt::Window(parent), module_(module) {
    setCaption(kNavigatorCaption);
    resize(800, 652);
    // Skinned by the kit, with the picture after the main window's; its controls stay its own.
    (new common::KitSurface(this))
        ->attach(rt::readAll(common::secondBackgroundPicturePath(rt::dataRoot())).value_or(""),
                 {.colour = 0xFFFFFF,
                  .captionMask = common::kCaptionClose | common::kCaptionMaximise | common::kCaptionMinimise});
    header_ = rt::makeControl<QLabel>(this, "goodsNavigatorTitle", {0, 36, 800, 50}, kNavigatorCaption);
    header_->setAlignment(Qt::AlignCenter);
    QFont titleFont = header_->font();
    titleFont.setPixelSize(24);
    header_->setFont(titleFont);
    rt::makeControl<QLabel>(this, "goodsNavigatorHint", {16, 136, 180, 44}, "↓↓按指定分类打开");

    tree_ = rt::makeControl<rt::Tree>(this, "属性分类框", {8, 64, 180, 464});
    grid_ = rt::makeControl<rt::Grid>(this, "导航表", {200, 48, 344, 512});
    grid_->setEditable(false);
    // Placed by layoutControls, which follows the window's size.
    for (int i = 0; i < 7; ++i) {
        const std::string name = "goodsNavigatorButtons" + std::to_string(i + 1);
        auto* b = rt::makeControl<QPushButton>(this, name.c_str(), {}, kButtonCaptions[i]);
        // Captions are indexed from 0 and the Button values from 1, so i = 0 runs kNewGoods and i
        // = 6 runs kCategories. The caption array and the enum must keep the same order.
        connect(b, &QPushButton::clicked, this, [this, i] { runButton(i + 1); });
        buttons_.push_back(b);
    }

    reloadCategoryTrees();

    grid_->setColCount(kNavigatorColumns);
    grid_->setRowCount(2);
    grid_->setFixedRows(2);
    grid_->setFixedCols(0);
    const char* singles[][2] = {{"0", "商品编号"}, {"1", "商品名称"}, {"2", "助记码"}, {"10", "停售"}, {"11", "套件"}};
    for (const auto& s : singles) {
        const int c = std::stoi(s[0]);
        grid_->setText(0, c, s[1]);
        // Joins the cell with the one below it, so a single caption spans both header rows.
        grid_->merge({0, c, 2, 1});
    }
    grid_->setText(0, 3, "管理范围");
    // A group heading in row 0 over columns 3 to 7; the five captions for those columns go into
    // row 1.
    grid_->merge({0, 3, 1, 5});
    const char* managed[] = {"数量", "金额", "价格", "货号", "描述"};
    for (int i = 0; i < 5; ++i) grid_->setText(1, 3 + i, managed[i]);
    grid_->setText(0, 8, "计量单位");
    grid_->merge({0, 8, 1, 2});
    grid_->setText(1, 8, "基本");
    grid_->setText(1, 9, "全部");
    const GoodsModuleState& st = module_.state;
    grid_->setText(0, 13, st.goodsLevel1TitleLayout);
    grid_->merge({0, 13, 2, 1});
    grid_->setText(0, 14, st.goodsLevel2TitleLayout);
    grid_->merge({0, 14, 2, 1});
    // The five managed-range columns, 停售 and 套件 are yes/no values, drawn as check boxes rather
    // than text.
    for (int c : {3, 4, 5, 6, 7, 10, 11}) grid_->setColumnKind(c, rt::CellKind::Check);
    formatGridHeaderRows(*grid_, 2);

    // The pair holds the saved widths first and the defaults second. finishNavigator saves with
    // the same path and caption, so the two calls must stay in step.
    auto widths = common::restoreColumnWidths(goodsPrintSettingsPath(st.goodsDataFolder), caption(),
                                              common::kColumnWidthKey, kNavigatorDefaultWidths, kNavigatorColumns);
    savedWidths_ = std::move(widths.first);
    defaultWidths_ = std::move(widths.second);
    common::applyColumnWidths(*grid_, savedWidths_, defaultWidths_, false);

    // Connected only after the tree is loaded and the grid has its columns, so nothing that
    // happens to the selection during the first load can start a listing.
    connect(tree_, &rt::Tree::selectionChangedBy, this, [this](int, int cause) { showCategoryGoods(cause); });
    connect(grid_, &rt::Grid::cellDoubleClicked, this, [this](int, int, int, int) {
        if (grid_->cursorRow() > 0) editCurrentGoods();
    });
    connect(grid_, &rt::Grid::columnResized, this,
            [this](int c) { common::recordColumnWidth(*grid_, c, savedWidths_, widthsChanged_); });
    tree_->setCurrent(-1);
    layoutControls();
    // Maximised once it is on screen: a maximised state set before the first show is dropped when
    // the skin gives the hidden window the screen's area, and the window would open centred.
    QTimer::singleShot(0, this, [this] { maximise(); });
}

// A user's close does not go through onDestroying, so the window finishes when it is deleted too.
GoodsNavigatorWindow::~GoodsNavigatorWindow() { finishNavigator(); }

void GoodsNavigatorWindow::reloadCategoryTrees() {
    // Item k of the tree is record k of the table, so the records give each item its code.
    categories_ = readCategoryRecords(module_.session, module_.state.categoryTablePath);
    // A tree load leaves the tree as it was when the table is empty; after the catalogue was
    // emptied the navigator must not offer the categories that are gone.
    if (categories_.empty()) tree_->clearItems();
    else common::loadTreeFromTable(module_.session, *tree_, module_.state.categoryTablePath);
}

// In an 800 by 652 window with a tree 180 wide, the tree is 652 - 184 - 48 = 420 high, and the
// grid starts at x = 16 + 180 + 4 = 200 and measures 584 by 496. The lower limit of 40 keeps the
// sizes positive when the window is very small.
void GoodsNavigatorWindow::layoutControls() {
    const int W = width(), H = height();
    header_->setGeometry(0, 36, W, 50);
    tree_->setGeometry(16, 184, tree_->width(), std::max(H - 184 - 48, 40));
    grid_->setGeometry(tree_->x() + tree_->width() + 4, 140, std::max(W - 36 - tree_->width(), 40),
                       std::max(H - 140 - 16, 40));
    // The first six buttons are placed from the right: at width 800 they start at x = 256 and the
    // last ends at 784, level with the grid's right edge.
    for (int i = 0; i < 6; ++i) buttons_[i]->setGeometry(W - 544 + i * 88, 112, 88, 26);
    buttons_[6]->setGeometry(16, H - 48, 180, 32);
    // In a very low window the tree keeps its minimum height and reaches over this button, which
    // must stay on top to be clickable.
    buttons_[6]->raise();
}

void GoodsNavigatorWindow::onResized(int, int) {
    // The constructor resizes the window before it makes the grid, so a resize can arrive while
    // grid_ is still null.
    if (grid_) layoutControls();
}

// A category with children is only expanded and the list emptied; a lowest-level one has its goods
// copied and listed. Callers in this class pass 1, which is not the keyboard cause, to force a
// fresh listing.
void GoodsNavigatorWindow::showCategoryGoods(int cause) {
    if (cause == rt::Tree::ByKeyboard) return;
    const int item = tree_->current();
    if (item < 0) return;
    rt::WaitCursor wait;
    if (tree_->hasChildren(item)) {
        tree_->expandItem(item);
        grid_->setCursor(-1, -1);
        grid_->setRowCount(2);
        return;
    }
    GoodsModuleState& st = module_.state;
    st.selectedCategoryPath = common::treeItemPath(*tree_, item);
    categoryCode_ = categoryFullCode(categories_, item);
    // Stays -1 unless the copy reports a number, in which case listWorkTable counts the table
    // itself.
    int copied = -1;
    if (!fillGoodsWorkTable(module_.session, st.goodsWorkTablePath, st.goodsTablePath, st.selectedCategoryPath,
                            nullptr, &copied))
        return;
    listWorkTable(copied);
    goodsPrintTitle_ = "仓库商品设置表-" + tree_->title(item);
}

void GoodsNavigatorWindow::listWorkTable(int count) {
    rt::TableSession& s = module_.session;
    const std::string& work = module_.state.goodsWorkTablePath;
    // A work table that cannot be selected counts as empty.
    if (count < 0) count = s.select(work) ? s.recordCount() : 0;
    grid_->setCursor(-1, -1);
    // Shrinking to the headers first drops the old goods rows, so their cells are not carried into
    // the new listing.
    grid_->setRowCount(2);
    grid_->setRowCount(2 + count);
    // Each row goes into the grid as it is read, so the listing is never held a second time.
    int r = kNavigatorFirstDataRow;
    forEachNavigatorRow(s, work, [&](NavigatorRow&& row) {
        if (r < grid_->rowCount()) grid_->setRowTexts(r++, std::move(row.texts), row.checked);
    });
    // Trims rows that were counted but not delivered: with a count of 5 and 3 rows read, r ends at
    // 5 and the grid shrinks from 7 rows to 5.
    if (r < grid_->rowCount()) grid_->setRowCount(r);
    // The constructor made the first column bold when only the header rows existed, so the rows
    // added here need it again.
    grid_->setBold({0, 0, grid_->rowCount(), 1}, true);
}

// Goods may be created without a category once the user agrees, but not under a category that
// still has children.
void GoodsNavigatorWindow::newGoods() {
    const int item = tree_->current();
    if (item < 0) {
        if (rt::messageBox("没有选择分类，如果不选择分类，商品将不按分类管理，还继续吗？", "", rt::kButtonsYesNo) !=
            rt::kYes)
            return;
    } else if (tree_->hasChildren(item)) {
        rt::messageBox("请选择最底层分类，不选择最底层分类，将不利于分类管理", "", rt::kIconInformation);
        return;
    }
    // New and edit share openEditor, and the grid cursor is what differs: off the grid here, on a
    // goods row for editing.
    grid_->setCursor(-1, -1);
    openEditor();
}

void GoodsNavigatorWindow::editCurrentGoods() {
    const int item = tree_->current();
    if (item < 0) {
        rt::messageBox("必须选择一个最小层级分类", "", rt::kIconQuestion);
        return;
    }
    if (tree_->hasChildren(item)) {
        rt::messageBox("要选择商品分类的最小层级", "", rt::kIconQuestion);
        return;
    }
    // With goods listed but none chosen, the first one is taken, so the editor starts on a real
    // row.
    if (grid_->rowCount() > kNavigatorFirstDataRow && grid_->cursorRow() < kNavigatorFirstDataRow) grid_->setCursor(kNavigatorFirstDataRow, 0);
    openEditor();
}

void GoodsNavigatorWindow::openEditor() {
    // An editor left open by an earlier run goes first, so the navigator holds at most one.
    delete editor_;
    editor_ = new GoodsEditWindow(this, module_);
    // The editor may be deleted while it runs; the guard then turns null, where the raw pointer
    // would dangle.
    QPointer<GoodsEditWindow> guard = editor_;
    editorRunner()(this, editor_);
    // A runner that leaves the editor open (tests) keeps it; a closed editor goes.
    if (guard && !guard->isVisible()) {
        guard->onCloseGoodsEditor();
        delete guard.data();
    }
    // The guard is null both when the editor deleted itself and when it was deleted just above, so
    // editor_ stays set only for an editor that is still visible.
    if (!guard) editor_ = nullptr;
}

// Nothing is deleted until the user has confirmed, the code is found in the goods table, any
// remaining quantity is accepted and the held bills allow it. Each refusal leaves the tables and
// the grid as they were.
void GoodsNavigatorWindow::deleteNavigatorGoods() {
    const int row = grid_->cursorRow();
    const std::string code = grid_->text(row, 0);
    if (rt::messageBox("即将删除编号为" + code + "的商品，继续按确认", "提示", rt::kButtonsOkCancel + rt::kIconWarning) !=
        rt::kOk)
        return;
    rt::TableSession& s = module_.session;
    const GoodsModuleState& st = module_.state;
    if (code.empty() || !goodsCodeExists(s, st.goodsTablePath, code)) return;
    // The same checks as the editor's delete: stock asks again, the commission record goes too.
    if (goodsHasQuantity(module_, code) &&
        rt::messageBox("发现该条商品有数量，如果一定要删除，请按确认，否则按取消", "", rt::kButtonsOkCancel) != rt::kOk)
        return;
    if (!heldBillsLetGoodsGo(module_, code)) return;
    // Success takes out just the one row, without copying the category again. After a failure the
    // list is rebuilt from the tables, so that it shows what they hold.
    if (common::showResult(deleteGoodsEverywhere(module_, code))) {
        grid_->deleteRow(row);
    } else {
        showCategoryGoods(1);
    }
}

void GoodsNavigatorWindow::openStockSheetForGoods() {
    // The sheet belongs to the editor while that is visible, otherwise to the navigator, so it
    // opens over the window in use.
    QWidget* owner = editor_ && editor_->isVisible() ? static_cast<QWidget*>(editor_) : this;
    stockWindows().stockSheet(module_, owner, *grid_);
}

void GoodsNavigatorWindow::refreshAfterChildWindow() {
    const int item = tree_->current();
    if (item < 0 || tree_->hasChildren(item)) return;
    const int row = grid_->cursorRow();
    showCategoryGoods(1);
    // The cursor returns to the same row number, not to the same goods. If it stood on row 5 and
    // the grid now has only 5 rows, the last being row 4, it stays off the grid.
    if (row >= kNavigatorFirstDataRow && row < grid_->rowCount()) grid_->setCursor(row, 0);
}

void GoodsNavigatorWindow::runButton(int button) {
    rt::WaitCursor wait;
    switch (button) {
    case kNewGoods: newGoods(); break;
    case kEditGoods: editCurrentGoods(); break;
    case kDeleteGoods:
        if (grid_->cursorRow() < kNavigatorFirstDataRow) rt::messageBox("请选择删除对象");
        else deleteNavigatorGoods();
        break;
    case kRecategorise:
        openRecategoriseWindow(module_, this);
        refreshAfterChildWindow();
        break;
    case kPrintList:
        common::setupGridPrintPage(*grid_, goodsPrintTitle_, goodsPrintSettingsPath(module_.state.goodsDataFolder),
                                   caption());
        break;
    case kPrintSettings:
        common::openGridPrintSettings(goodsPrintSettingsPath(module_.state.goodsDataFolder), caption(),
                                      goodsPrintTitle_, defaultWidths_, savedWidths_, *grid_, this);
        break;
    case kCategories:
        // The list is emptied first because its category may be renamed or gone when the editor
        // returns.
        grid_->setCursor(-1, -1);
        grid_->setRowCount(2);
        openCategoryEditor(module_, this);
        reloadCategoryTrees();
        break;
    default: break;
    }
}

void GoodsNavigatorWindow::onDestroying() { finishNavigator(); }

// Reached from both onDestroying and the destructor; finished_ lets only the first call do the
// work.
void GoodsNavigatorWindow::finishNavigator() {
    if (finished_) return;
    finished_ = true;
    // The editor was built with a pointer to this window, so it is closed while the window's
    // members still exist.
    if (editor_) {
        editor_->onCloseGoodsEditor();
        delete editor_;
        editor_ = nullptr;
    }
    common::closeAndSaveColumnWidths(module_.session, goodsPrintSettingsPath(module_.state.goodsDataFolder), caption(),
                                     savedWidths_, widthsChanged_);
}

}  // namespace goods
