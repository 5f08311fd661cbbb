/*
 * Shows the stock of a goods category, or of all goods, next to a category tree and a warehouse
 * list, and opens the stock sheet of a chosen row. A listing first fills the module's shared work
 * table and then builds the grid from it; choosing another warehouse rewrites just that
 * warehouse's two columns. Grid rows and work-table records correspond by position, so later steps
 * first check that the table still holds the listed goods. The scope and title of the last listing
 * are kept so that it can be repeated when another window has refilled the table.
 */
#include "stock/ui/stock_navigator_window.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

#include "common/core/kit_layout.h"
#include "common/ui/column_widths.h"
#include "common/ui/grid_print_settings.h"
#include "common/ui/kit_facade.h"
#include "common/ui/tree_view_load.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/tree.h"
#include "stock/ui/stock_sheet_request.h"
#include "stock/ui/stock_grid_format.h"
#include "stock/ui/stock_help.h"
#include "stock/ui/warehouse_choice.h"
#include "runtime/ui/app_runtime.h"
#include "stock/ui/stock_sheet_window.h"

namespace stock {

namespace {

// In the order of the button numbers: button i takes entry i - 1.
const char* const kButtonCaptions[] = {"修改", "打印表格", "打印设置", "商品分类", "打开全部分类"};
// Where Enter in the grid is switched on; opening a sheet switches it on for good.
constexpr const char* kEnterSettingsFile = "spk\\dycc.ini";
constexpr const char* kNavigatorPrintSection = "库存总表";
constexpr const char* kNavigatorPrintSettingsTitle = "商品分类库存表";

std::string navigatorIniPathOf(const goods::GoodsModule& m) { return goods::goodsPrintSettingsPath(m.state.goodsDataFolder); }

// The colour value has red in its lowest byte, the reverse of the usual RGB notation: 0xDEF7FE
// gives r = 254, g = 247, b = 222.
QLabel* navigatorLegendSwatch(QWidget* parent, const char* name, int x, int bgr) {
    auto* swatch = rt::makeControl<QLabel>(parent, name, {x, 48, 24, 16});
    const int r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
    swatch->setStyleSheet(QString("background-color: rgb(%1, %2, %3);").arg(r).arg(g).arg(b));
    return swatch;
}

}  // namespace

StockNavigatorWindow::StockNavigatorWindow(goods::GoodsModule& module, int navigatorMode, QWidget* parent)
    : rt::Window(parent), module_(module), mode_(static_cast<NavigatorMode>(navigatorMode)) {
    // Column widths are restored and saved under caption(), so the caption is set before the first
    // use and has to stay the same until finish().
    setCaption(kNavigatorCaption);
    resize(1024, 700);
    buildSkin();
    maximise();

    tree_ = rt::makeControl<rt::Tree>(this, "总分类框", {16, 148, 180, 500});
    grid_ = rt::makeControl<rt::Grid>(this, "库存总表", {200, 104, 600, 580});
    warehouses_ = rt::makeControl<rt::ListBox>(this, "仓库名称框", {832, 148, 176, 500});
    buildGrid();

    // The legend of the stock-level marks.
    const int colours[] = {stockMarkColour(StockMark::Normal), stockMarkColour(StockMark::Short),
                           stockMarkColour(StockMark::Over)};
    const char* names[] = {"图片框1", "图片框2", "图片框3"};
    const char* labels[] = {"正常", "不够", "超额"};
    for (int i = 0; i < 3; ++i) {
        legend_.push_back(navigatorLegendSwatch(this, names[i], 16 + 56 * i, colours[i]));
        const std::string labelName = std::string("stockNavigatorLegend") + std::to_string(i + 1);
        auto* label = rt::makeControl<QLabel>(this, labelName.c_str(), {42 + 56 * i, 48, 30, 16}, labels[i]);
        label->setStyleSheet(QStringLiteral("color: white;"));   // over the dark header band
    }

    // The columnResized connection is made further down, so any resizing done while these widths
    // are applied is not recorded as a change by the user.
    auto widths = common::restoreColumnWidths(navigatorIniPathOf(module_), caption(), common::kColumnWidthKey,
                                              kNavigatorDefaultWidths, kNavigatorColumns);
    widths_ = std::move(widths.first);
    defaultWidths_ = std::move(widths.second);
    common::applyColumnWidths(*grid_, widths_, defaultWidths_, false);

    for (const auto& [code, name] : module_.state.warehouseCodes) warehouses_->add(name);
    warehouses_->setCurrent(0);

    const std::string categories = module_.state.categoryTablePath;
    common::loadTreeFromTable(module_.session, *tree_, categories);
    tree_->setCurrent(-1);

    // A missing entry reads as "1", so Enter opens a sheet unless the setting turns it off.
    enterOpensSheet_ = static_cast<int>(rt::textToNumber(rt::IniFile::read(kEnterSettingsFile, "仓库", "数量", "1")));

    kit_->setCaption(titleId_, navigatorModeTitle(static_cast<int>(mode_)));

    menu_ = rt::makeControl<rt::PopupMenu>(this, "a");
    menu_->addItem("多表方式");
    menu_->addItem("单表方式");
    if (mode_ == NavigatorMode::Advanced) menu_->setItemEnabled(0, false);
    connect(menu_, &rt::PopupMenu::chosenItem, this, [this](int index) {
        if (index == 1) openStockSheetForRow();
    });
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->showAt(grid_->viewport()->mapToGlobal(at)); });

    // Connected after the lists are filled and their first selections made, so opening the window
    // does not start a listing or a warehouse refresh.
    connect(tree_, &rt::Tree::selectionChangedBy, this, [this](int, int cause) { onStockCategorySelected(cause); });
    connect(warehouses_, &rt::ListBox::chosen, this, [this](int) { onStockWarehouseSelected(); });
    connect(grid_, &rt::Grid::columnResized, this,
            [this](int c) { common::recordColumnWidth(*grid_, c, widths_, widthsChanged_); });
    connect(grid_, &rt::Grid::charTyped, this, [this](int code) { onGridKey(code); });
    connect(grid_, &rt::Grid::cellDoubleClicked, this, [this](int, int, int, int) { onGridDoubleClick(); });
    layoutStockNavigator();
}

// A user's close does not go through onDestroying, so the window finishes when it is deleted too.
StockNavigatorWindow::~StockNavigatorWindow() { finish(); }

// Buttons are created in the order of their numbers, and the click callback turns an id back into
// its number by its position in buttonIds_: the id at position 0 is button 1. Creating them in
// another order would run the wrong action.
void StockNavigatorWindow::buildSkin() {
    kit_ = new common::KitSurface(this);
    kit_->setClickCallback([this](int id, int, common::KitKind kind) {
        if (kind != common::KitKind::StyledButton) return;
        const auto it = std::find(buttonIds_.begin(), buttonIds_.end(), id);
        if (it == buttonIds_.end()) return;
        rt::WaitCursor wait;
        runStockNavigatorButton(static_cast<int>(it - buttonIds_.begin()) + 1);
    });
    kit_->setResizeCallback([this](int, int) { layoutStockNavigator(); });
    // An unreadable picture becomes an empty string, so the window is still built.
    const std::string picture = rt::readAll(common::secondBackgroundPicturePath(rt::dataRoot())).value_or("");
    kit_->attach(picture, {.colour = 0xFFFFFF,
                           .captionMask = common::kCaptionClose | common::kCaptionMaximise | common::kCaptionMinimise,
                           .cornerValue = 0});

    const int W = width();
    headerId_ = kit_->createPicture("stockNavigatorHeader", {0, 32, W, 64}, picture);
    common::KitText title;
    title.fontSize = 22;
    title.alignment = 4;
    title.colour = {0xFFFFFF, 254};   // on the dark header picture
    // Centred between the legend on the left and the buttons on the right.
    titleId_ = kit_->createTextButton("stockNavigatorTitle", "分类标题", {200, 32, std::max(100, W - 400), 32}, title);
    common::KitText label;
    treeLabelId_ = kit_->createTextButton("stockNavigatorLabels1", "↓↓指定分类打开", {16, 126, 180, 22}, label);
    listLabelId_ = kit_->createTextButton("stockNavigatorLabels2", "\r\n选择仓库", {W - 192, 104, 176, 44}, label);
    common::KitText button;
    for (int i = 1; i <= 5; ++i) {
        // For a width of 1024 buttons 1 to 3 start at x = 752, 840 and 928, the last one ending at
        // 1014. The two category buttons replace this rectangle with a place in the left column.
        common::ItemRect r{W - 272 + (i - 1) * 88, 68, 86, 28};   // 2 px apart
        if (i == kCategories) r = {16, 112, 180, 32};
        if (i == kAllCategories) r = {16, 104, 180, 22};
        const std::string name = "stockNavigatorButtons" + std::to_string(i);
        buttonIds_.push_back(kit_->createStyledButton(name, kButtonCaptions[i - 1], r, button));
    }
}

// Columns 0 to 5 have one heading merged over both header rows. Columns 6 and 7 belong to the
// chosen warehouse under a heading that fillStockGrid() fills with the listing's title; columns 8
// to 11 hold the figures over all warehouses.
void StockNavigatorWindow::buildGrid() {
    rt::Grid& g = *grid_;
    g.setEditable(false);
    g.setColCount(kNavigatorColumns);
    g.setRowCount(2);
    g.setFixedRows(2);
    g.setFixedCols(0);
    const char* singles[] = {"编号", "名称", "扩展", "上限", "下限", "总条码"};
    for (int c = 0; c < 6; ++c) {
        g.setText(0, c, singles[c]);
        g.merge({0, c, 2, 1});
    }
    g.merge({0, 6, 1, 2});
    g.merge({0, 8, 1, 4});
    g.setText(0, 8, "各仓库合计");
    const char* second[] = {"库存数量", "库存金额", "库存数量", "计量单位", "库存金额", "平均进价"};
    for (int c = 6; c < kNavigatorColumns; ++c) g.setText(1, c, second[c - 6]);
    formatGridHeaderRows(g, 2);
    for (int c : {7, 8, 10, 11}) g.setColumnKind(c, rt::CellKind::Numeric, 2);
    // The average price in column 11 is the amount in column 10 divided by the quantity in column
    // 8: 50 for 20 pieces gives 2.5.
    g.setFormula(11, 10, '/', 8);
}

// Takes the button number counted from 1; a number outside the created buttons gives 0.
int StockNavigatorWindow::buttonId(int index) const {
    return index >= 1 && index <= static_cast<int>(buttonIds_.size()) ? buttonIds_[index - 1] : 0;
}

std::string StockNavigatorWindow::titleCaption() const { return kit_->caption(titleId_); }

void StockNavigatorWindow::layoutStockNavigator() {
    if (!grid_ || !warehouses_) return;  // a resize may arrive while the controls are being made
    const int W = width(), H = height();
    kit_->move(headerId_, {0, 32, W, 64});
    kit_->move(titleId_, {200, 32, std::max(100, W - 400), 32});
    const common::ItemRect label2 = kit_->rect(listLabelId_);
    kit_->move(listLabelId_, {W - 192, label2.y, label2.w, label2.h});
    tree_->setGeometry(16, 148, tree_->width(), std::max(H - 148 - 48, 40));
    const int gridLeft = tree_->x() + tree_->width() + 4;
    // At a width of 1024 with the tree 180 and the warehouse list 176 wide, the grid runs from 200
    // to 828, 4 px short of the list at 832. The lower bounds keep a very small window from
    // producing negative sizes.
    grid_->setGeometry(gridLeft, 104, std::max(W - gridLeft - warehouses_->width() - 20, 40), std::max(H - 104 - 16, 40));
    warehouses_->setGeometry(W - 192, 148, warehouses_->width(), std::max(H - 148 - 16, 40));
    for (int i = 1; i <= 3; ++i) {
        const common::ItemRect r = kit_->rect(buttonId(i));
        kit_->move(buttonId(i), {W - 272 + (i - 1) * 88, r.y, r.w, r.h});
    }
    const common::ItemRect r4 = kit_->rect(buttonId(kCategories));
    kit_->move(buttonId(kCategories), {r4.x, H - 48, r4.w, r4.h});
    kit_->raise(buttonId(kCategories));
}

void StockNavigatorWindow::onResized(int, int) { layoutStockNavigator(); }

WarehousePair StockNavigatorWindow::chosenPair() const {
    return warehousePairOf(module_.state, warehouses_->current());
}

// Selections made with the keyboard do not list, so moving through the tree does not refill the
// work table at each step. A cleared selection has no item and ends here too.
void StockNavigatorWindow::onStockCategorySelected(int cause) {
    if (cause == rt::Tree::ByKeyboard) return;
    const int item = tree_->current();
    if (item < 0) return;
    if (!requireWarehouseChosen(*warehouses_)) return;
    rt::WaitCursor wait;
    module_.state.selectedCategoryPath = common::treeItemPath(*tree_, item);
    listStock({mode_, false, module_.state.selectedCategoryPath}, tree_->title(item));
}

void StockNavigatorWindow::openAllStockCategories() {
    if (!requireWarehouseChosen(*warehouses_)) return;
    rt::WaitCursor wait;
    // Clears the category, since the listing covers all of them; onStockCategorySelected() returns
    // on an empty selection, so this does not list a second time.
    tree_->setCurrent(-1);
    listStock({mode_, true, {}}, "全部商品");
}

// The work table is filled first because fillStockGrid() reads its rows from there. If that fails,
// the grid and the remembered scope stay as they were. The scope is remembered only on success,
// for repeating the listing later.
bool StockNavigatorWindow::listStock(const ListingScope& scope, const std::string& title) {
    const goods::GoodsModuleState& st = module_.state;
    if (!fillStockWorkTable(module_.session, st.goodsWorkTablePath, st.goodsTablePath, scope)) return false;
    listed_ = scope;
    listedTitle_ = title;
    hasListing_ = true;
    adjustStockGridColumns(*grid_);
    fillStockGrid(title, chosenPair(), mode_ == NavigatorMode::AllGoods);
    const int n = goodsRowCount(*grid_);
    if (n > 0) grid_->setBackColor({kFirstGoodsRow, 6, n, 2}, kWarehouseCellBack);
    return true;
}

// Dropping to the header rows first discards the old texts, so cells not written below stay empty.
// Five goods give 2 + 5 + 1 = 8 rows, and r ends at 7, the totals row.
void StockNavigatorWindow::fillStockGrid(const std::string& title, const WarehousePair& pair, bool markLimits) {
    rt::Grid& g = *grid_;
    g.setCursor(-1, -1);
    g.setRowCount(2);
    g.setText(0, 6, title);
    g.setText(0, 8, "各仓库合计");
    const std::vector<NavigatorStockRow> rows = navigatorStockRows(module_.session, module_.state.goodsWorkTablePath, pair);
    g.setRowCount(kFirstGoodsRow + static_cast<int>(rows.size()) + 1);
    int r = kFirstGoodsRow;
    for (const NavigatorStockRow& row : rows) {
        if (row.hasStock) {
            g.setRowTexts(r, std::vector<std::string>(row.texts.begin(), row.texts.end()));
        } else {
            // Goods without stock get just their first five texts; the stock columns stay blank
            // instead of showing zeros.
            g.setRowTexts(r, std::vector<std::string>(row.texts.begin(), row.texts.begin() + 5));
        }
        ++r;
    }
    g.setText(r, 0, "合计");
    g.setBold({0, 0, g.rowCount(), 1}, true);
    if (markLimits) markStockLimits();
    // Needs the final row count, because the sums go into the last row; the recalculation follows
    // once sums and texts are in place.
    setStockGridTotals(g);
    g.recalc();
}

// Compares the quantity over all warehouses in column 8 with the limits in columns 3 and 4. The
// chosen warehouse has no part in it, so a warehouse change does not need new marks.
void StockNavigatorWindow::markStockLimits() {
    rt::Grid& g = *grid_;
    for (int r = kFirstGoodsRow; r < g.rowCount(); ++r) {
        const StockMark mark = stockMarkOf(rt::textToNumber(g.text(r, 8)), rt::textToNumber(g.text(r, 3)),
                                           rt::textToNumber(g.text(r, 4)));
        g.setForeColor({r, 0, 1, g.colCount()}, stockMarkColour(mark));
    }
}

// Replaces columns 6 and 7 without a new listing. The cells come in work-table order and are
// written to the rows by counting, so a table that holds other goods would put figures beside the
// wrong codes; the check before it prevents that and can repeat the listing.
void StockNavigatorWindow::onStockWarehouseSelected() {
    if (grid_->rowCount() <= kFirstGoodsRow) return;
    if (!listedGoodsStillInWorkTable(module_, *grid_, hasListing_, [this] { listStock(listed_, listedTitle_); }))
        return;
    rt::TableSession& s = module_.session;
    const std::string& work = module_.state.goodsWorkTablePath;
    const std::vector<WarehouseCells> cells = warehouseCellsOf(s, work, chosenPair());
    int r = kFirstGoodsRow;
    for (const WarehouseCells& c : cells) {
        if (c.hasStock) {
            const goods::ExtensionFlags kept = goods::ExtensionFlags::of(c.flags);
            grid_->setText(r, 6, stockCellValue(c.quantity, kept.quantityPerCell));
            grid_->setText(r, 7, stockCellValue(c.amount, kept.amountPerCell));
        }
        ++r;
    }
    // Brings the sum of column 7 in line with the new amounts.
    grid_->recalc();
}

// Code 13 is Enter. The totals row has a text in column 0 and so passes the test here;
// openStockSheetForRow() turns it away.
void StockNavigatorWindow::onGridKey(int code) {
    if (code != 13 || !enterOpensSheet_) return;
    const int row = grid_->cursorRow();
    if (row > 1 && !grid_->text(row, 0).empty()) openStockSheetForRow();
}

void StockNavigatorWindow::onGridDoubleClick() {
    const int row = grid_->cursorRow();
    if (row > 1 && !grid_->text(row, 0).empty()) openStockSheetForRow();
}

// Button, menu, Enter and double click all end up here, so the checks for warehouse, listing and
// row are made once for all of them. Without a cursor the first goods row is taken; in a listing
// without goods that row is the totals row, which opens nothing.
void StockNavigatorWindow::openStockSheetForRow() {
    if (grid_->cursorRow() < 0 && grid_->rowCount() > kFirstGoodsRow) grid_->setCursor(kFirstGoodsRow, 1);
    rt::IniFile::write(kEnterSettingsFile, "仓库", "数量", "1");
    enterOpensSheet_ = 1;
    if (!stock::hasWarehouseChosen(*warehouses_)) {
        rt::messageBox("没有仓库", "", rt::kIconQuestion);
        return;
    }
    if (grid_->rowCount() <= kFirstGoodsRow) {
        rt::messageBox("没有选择商品", "", rt::kIconQuestion);
        return;
    }
    const int row = grid_->cursorRow();
    if (row == grid_->rowCount() - 1) return;  // the totals row names no goods
    if (row < kFirstGoodsRow) return;
    if (grid_->text(row, 0).empty()) {
        rt::messageBox("商品编号不能空，请修改", "提示", rt::kIconQuestion);
        return;
    }
    // The sheet reads the goods from the row's work-table record: after another window refilled
    // the work table that would be some other goods.
    if (!workTableMatches(module_.session, module_.state.goodsWorkTablePath, listedGoodsCodes(*grid_))) {
        // After a new listing the same row number may name other goods, so no sheet is opened and
        // the user picks the row again.
        if (hasListing_) listStock(listed_, listedTitle_);
        return;
    }
    openLevel2Sheet(row);
}

void StockNavigatorWindow::openLevel2Sheet(int row) {
    // The request is built from the grid, so the cursor is put on the row beforehand; a missing
    // column becomes 0.
    grid_->setCursor(row, std::max(grid_->cursorCol(), 0));
    openStockSheet(module_,
                   stockNavigatorSheetRequest(*grid_, warehouses_->current(), module_.state, static_cast<int>(mode_)),
                   this);
}

void StockNavigatorWindow::runStockNavigatorButton(int index) {
    switch (index) {
    case kModify: openStockSheetForRow(); break;
    case kPrintGrid: printStockNavigatorGrid(); break;
    case kPrintSettings:
        common::openGridPrintSettings(navigatorIniPathOf(module_), caption(), kNavigatorPrintSettingsTitle, defaultWidths_, widths_,
                                      *grid_, this);
        break;
    case kCategories:
        // The listing is dropped before the editor opens, because its category may be changed
        // there. With only the header rows left, a warehouse change does nothing, and a cleared
        // hasListing_ keeps the old scope from being listed again. The tree is reloaded only when
        // the editor reports success.
        grid_->setCursor(-1, -1);
        grid_->setRowCount(2);
        hasListing_ = false;
        if (goods::openCategoryEditor(module_, this)) common::loadTreeFromTable(module_.session, *tree_, module_.state.categoryTablePath);
        break;
    case kAllCategories: openAllStockCategories(); break;
    default: break;
    }
}

void StockNavigatorWindow::printStockNavigatorGrid() {
    const int item = warehouses_->current();
    // Joins the window's title and the warehouse name with "="; without a selected warehouse
    // nothing follows the sign.
    const std::string title = kit_->caption(titleId_) + "=" + (item >= 0 ? warehouses_->itemText(item) : std::string());
    common::setupGridPrintPage(*grid_, title, navigatorIniPathOf(module_), kNavigatorPrintSection);
}

void StockNavigatorWindow::keyPressEvent(QKeyEvent* event) {
    if (!openStockHelpOnF1(event)) rt::Window::keyPressEvent(event);
}

void StockNavigatorWindow::onDestroying() { finish(); }

// Reached from onDestroying() and from the destructor; the flag makes the second call return, so
// the widths are saved once.
void StockNavigatorWindow::finish() {
    if (finished_) return;
    finished_ = true;
    common::closeAndSaveColumnWidths(module_.session, navigatorIniPathOf(module_), caption(), widths_, widthsChanged_);
}

void openStockNavigator(goods::GoodsModule& module, QWidget* owner, int navigatorMode) {
    // Created without a parent, so no owner deletes it and this function has to. The QPointer is
    // null if the window was already deleted while it ran, which makes the delete harmless.
    QPointer<StockNavigatorWindow> w = new StockNavigatorWindow(module, navigatorMode);
    w->loadWindow(owner, true);
    delete w.data();
}

}  // namespace stock
