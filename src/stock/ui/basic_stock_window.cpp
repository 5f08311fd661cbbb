/*
 * Runs the level-1 stock window: a category or all goods fill the work table, appear one row per
 * goods with the chosen warehouse's figures, and are edited in the grid and saved from it. Each
 * listing goes through listBasicStock, which fills the grid, opens the editable cells and takes a
 * snapshot of the typed columns. Comparing the grid with that snapshot shows whether typed input
 * would be lost, and mayDropTypedStock asks before a step that replaces the rows. The detail panel
 * edits the picture text of the cursor row. Column widths are stored once, when the window ends.
 */
#include "stock/ui/basic_stock_window.h"
#include "stock/stock_windows.h"

#include <algorithm>

#include <QKeyEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

#include "common/ui/busy_window.h"
#include "common/ui/column_widths.h"
#include "common/ui/grid_print_settings.h"
#include "common/ui/show_result.h"
#include "common/ui/tree_view_load.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/timer.h"
#include "runtime/ui/tree.h"
#include "stock/core/basic_stock_rules.h"
#include "stock/core/sheet_totals.h"
#include "stock/core/stock_detail_text.h"
#include "stock/ui/sheet_title_window.h"
#include "stock/ui/stock_grid_format.h"
#include "stock/ui/stock_help.h"
#include "stock/ui/warehouse_choice.h"
#include "runtime/ui/app_runtime.h"

namespace stock {

namespace {

constexpr const char* kSheetTitle = "基本参数库存表";
constexpr const char* kPrintSection = "库存总表";
constexpr const char* kPrintSettingsTitle = "商品分类库存表";
constexpr int kPanelWidth = 260, kPanelHeight = 330;

std::string iniPathOf(const goods::GoodsModule& m) { return goods::goodsPrintSettingsPath(m.state.goodsDataFolder); }

QLabel* legendSwatch(QWidget* parent, const char* name, int x, int bgr) {
    auto* swatch = rt::makeControl<QLabel>(parent, name, {x, 36, 24, 16});
    // The colour is packed with red in the lowest byte: 0x0000FF gives rgb(255, 0, 0) and 0xFF0000
    // gives rgb(0, 0, 255).
    const int r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
    swatch->setStyleSheet(QString("background-color: rgb(%1, %2, %3);").arg(r).arg(g).arg(b));
    return swatch;
}

}  // namespace

// The first warehouse and the empty tree selection are set before the signals are connected, so
// building the window lists no goods. The caption has to be set before the widths are restored,
// since they are looked up under it.
BasicStockWindow::BasicStockWindow(goods::GoodsModule& module, QWidget* parent)
    : rt::Window(parent), module_(module) {
    setCaption(kBasicCaption);
    resize(1024, 700);
    maximise();
    buildControls();
    buildGrid();

    auto widths = common::restoreColumnWidths(iniPathOf(module_), caption(), common::kColumnWidthKey,
                                              kBasicDefaultWidths, kBasicColumns);
    widths_ = std::move(widths.first);
    defaultWidths_ = std::move(widths.second);
    common::applyColumnWidths(*grid_, widths_, defaultWidths_, false);

    buildDetailPanel();
    // Added in the order of warehouseCodes, so a list index can serve as the warehouse position
    // that chosenPair hands on.
    for (const auto& [code, name] : module_.state.warehouseCodes) warehouses_->add(name);
    warehouses_->setCurrent(0);
    common::loadTreeFromTable(module_.session, *tree_, module_.state.categoryTablePath);
    tree_->setCurrent(-1);

    connect(tree_, &rt::Tree::selectionChangedBy, this, [this](int, int cause) { onBasicCategorySelected(cause); });
    connect(allButton_, &QPushButton::clicked, this, [this] { openAllBasicCategories(); });
    connect(categoryButton_, &QPushButton::clicked, this, [this] { openBasicCategoryEditor(); });
    connect(warehouses_, &rt::ListBox::chosen, this, [this](int) { onBasicWarehouseSelected(); });
    connect(toolbar_, &rt::ToolBar::buttonClicked, this, [this](int index) { onBasicStockToolbar(index); });
    connect(grid_, &rt::Grid::cursorMoved, this, [this](int, int) { showBasicStockDetail(); });
    connect(grid_, &rt::Grid::cellEdited, this, [this](int r, int c) { followWarehouseEdit(r, c); });
    connect(grid_, &rt::Grid::cellActivated, this, [this](int r, int c) {
        // The heading rows and the totals row at the bottom have no goods, so their picture cells
        // open nothing.
        if (c == kBasicPictureButton && r >= kFirstGoodsRow && r < grid_->rowCount() - 1) {
            showBasicStockDetail();
        }
    });
    connect(grid_, &rt::Grid::columnResized, this, [this](int c) {
        common::recordColumnWidth(*grid_, c, widths_, widthsChanged_);
        alignPanelToGrid();
    });
    layoutBasicStockWindow();
    alignPanelToGrid();
}

// A user's close does not go through onDestroying, so the window finishes when it is deleted too.
BasicStockWindow::~BasicStockWindow() { finish(); }

void BasicStockWindow::buildControls() {
    title_ = rt::makeControl<QLabel>(this, "标签4", {0, 4, 1024, 28}, kSheetTitle);
    title_->setAlignment(Qt::AlignCenter);
    QFont f = title_->font();
    f.setPointSize(16);
    f.setBold(true);
    title_->setFont(f);

    frame2_ = rt::makeControl<QFrame>(this, "外形框2", {8, 40, 200, 60});
    frame2_->setFrameShape(QFrame::StyledPanel);
    allButton_ = rt::makeControl<QPushButton>(frame2_, "按钮4", {8, 6, 184, 24}, "按全部分类打开");
    // The colours, names and labels are parallel arrays: entry i of each describes the same mark,
    // and a new mark needs an entry in all three.
    const int colours[] = {stockMarkColour(StockMark::Normal), stockMarkColour(StockMark::Short),
                           stockMarkColour(StockMark::Over)};
    const char* names[] = {"图片框1", "图片框2", "图片框3"};
    const char* labels[] = {"正常", "不够", "超额"};
    for (int i = 0; i < 3; ++i) {
        legendSwatch(frame2_, names[i], 8 + 60 * i, colours[i]);
        const std::string labelName = std::string("basicStockLegend") + std::to_string(i + 1);
        rt::makeControl<QLabel>(frame2_, labelName.c_str(), {34 + 60 * i, 36, 30, 16}, labels[i]);
    }

    frame1_ = rt::makeControl<QFrame>(this, "外形框1", {212, 40, 800, 60});
    frame1_->setFrameShape(QFrame::StyledPanel);
    toolbar_ = rt::makeControl<rt::ToolBar>(frame1_, "一级编辑条", {400, 14, 392, 32});
    // Clicks arrive as a button index, so this order must agree with kSave, kPrint and
    // kPrintSettings in onBasicStockToolbar.
    for (const char* caption : {"保存", "打印", "打印设置", "打印标签"}) toolbar_->addButton(caption);

    frame3_ = rt::makeControl<QFrame>(this, "外形框3", {8, 104, 200, 28});
    frame3_->setFrameShape(QFrame::StyledPanel);
    rt::makeControl<QLabel>(frame3_, "basicStockTreeLabel", {8, 4, 184, 20}, "↓↓指定分类打开");

    tree_ = rt::makeControl<rt::Tree>(this, "一级分类框", {8, 136, 200, 550});
    categoryButton_ = rt::makeControl<QPushButton>(this, "按钮3", {12, 650, 192, 30}, "商品分类");
    grid_ = rt::makeControl<rt::Grid>(this, "一级库存总表", {212, 104, 640, 580});
    listLabel_ = rt::makeControl<QLabel>(this, "仓库列表标签", {860, 104, 150, 22}, "选择仓库：");
    warehouses_ = rt::makeControl<rt::ListBox>(this, "对应仓库", {860, 126, 150, 558});
    timer_ = rt::makeControl<rt::Timer>(this, "时钟1");
}

void BasicStockWindow::buildGrid() {
    rt::Grid& g = *grid_;
    g.setColCount(kBasicColumns);
    g.setRowCount(2);
    g.setFixedRows(2);
    g.setFixedCols(0);
    const char* merged[][2] = {{"0", "商品编号"}, {"1", "商品名称"}, {"2", "扩展"}, {"3", "上限"},
                               {"4", "下限"},     {"5", "总条码"},   {"12", "标价"}, {"13", "图片"}};
    // These columns have one heading over both heading rows. Columns 6 to 11 are left out because
    // their upper row is a group heading, over 6 and 7 for the listing's title and over 8 to 11
    // for the totals of all warehouses.
    for (const auto& m : merged) {
        const int c = std::stoi(m[0]);
        g.setText(0, c, m[1]);
        g.merge({0, c, 2, 1});
    }
    g.merge({0, 6, 1, 2});
    g.merge({0, 8, 1, 4});
    g.setText(0, 8, "各仓库合计");
    const char* second[] = {"库存数量", "库存金额", "库存数量", "计量单位", "库存金额", "平均进价"};
    for (int c = 6; c <= 11; ++c) g.setText(1, c, second[c - 6]);
    g.setText(0, kBasicPicture, "图片路径");
    g.setText(0, kBasicOtherQuantity, "小计数量");
    g.setText(0, kBasicOtherAmount, "小计金额");
    formatGridHeaderRows(g, 2);
    g.setColumnKind(kBasicPictureButton, rt::CellKind::Activate);
    for (int c : {6, 7, 8, 10, 11, 15, 16}) g.setColumnKind(c, rt::CellKind::Numeric, 2);
    // Average price is total amount divided by total quantity: 120 over 40 shows 3. The code calls
    // recalc after it has filled cells, so that the column follows them.
    g.setFormula(kBasicAverage, kBasicTotalAmount, '/', kBasicTotalQuantity);
}

void BasicStockWindow::buildDetailPanel() {
    panel_ = rt::makeControl<QFrame>(this, "详情框", {0, 104, kPanelWidth, kPanelHeight});
    panel_->setFrameShape(QFrame::StyledPanel);
    panel_->setAutoFillBackground(true);
    picture_ = rt::makeControl<rt::PictureBox>(panel_, "一级图片框", {8, 8, 100, 100});
    sizeButton_ = rt::makeControl<QPushButton>(picture_, "按钮14", {80, 0, 20, 20}, "|");
    picturePath_ = rt::makeControl<QLineEdit>(panel_, "编辑框1", {116, 8, 136, 22});
    rt::makeControl<QPushButton>(panel_, "按钮1", {116, 34, 66, 24}, "打开图片");
    rt::makeControl<QPushButton>(panel_, "按钮13", {186, 34, 66, 24}, "添加");
    rt::makeControl<QPushButton>(panel_, "按钮12", {116, 62, 66, 24}, "导入");
    rt::makeControl<QPushButton>(panel_, "按钮11", {186, 62, 66, 24}, "设置");
    rt::makeControl<QPushButton>(panel_, "按钮2", {230, 88, 22, 20}, "×");
    // texts_[0] stands above the tabs and tab page i uses texts_[i + 1], so text indexes run one
    // ahead of title indexes.
    texts_[0] = rt::makeControl<rt::RichEdit>(panel_, "超级编辑框1", {8, 114, 244, 60});
    pages_ = rt::makeControl<rt::TabControl>(panel_, "高级选择夹1", {8, 180, 244, 142});
    const StockDetailText defaults;
    for (int i = 0; i < kDetailPageCount; ++i) {
        const std::string name = "超级编辑框" + std::to_string(i + 2);
        texts_[i + 1] = rt::makeControl<rt::RichEdit>(nullptr, name.c_str());
        pages_->addPage(defaults.titles[i], texts_[i + 1]);
    }
    panel_->hide();

    // Finds the buttons by the object names given above; renaming one there without changing it
    // here would leave connect with a null sender.
    auto button = [this](const char* name) { return panel_->findChild<QPushButton*>(QString::fromUtf8(name)); };
    connect(button("按钮1"), &QPushButton::clicked, this, [this] { openDetailPicture(); });
    connect(button("按钮13"), &QPushButton::clicked, this, [this] { onBasicStockDetailDone(); });
    connect(button("按钮12"), &QPushButton::clicked, this, [this] { importBasicStockDetail(); });
    connect(button("按钮11"), &QPushButton::clicked, this, [this] { editBasicStockDetailTitles(); });
    connect(button("按钮2"), &QPushButton::clicked, panel_, &QWidget::hide);
    connect(sizeButton_, &QPushButton::clicked, this, [this] { toggleDetailPictureSize(); });
}

void BasicStockWindow::layoutBasicStockWindow() {
    // The constructor asks for a size before any control exists, so a resize that comes early has
    // nothing to place yet.
    if (!grid_) return;
    const int W = width(), H = height();
    title_->setGeometry(0, 4, W, title_->height());
    // Each control is placed from the ones already placed, so the order of these steps matters:
    // the title sets frame2_, that sets frame1_ and frame3_, those set the tree and the grid, and
    // the grid sets the warehouse list. With a title 28 high, frame2_ starts at 40, and its height
    // of 60 puts frame3_ at 104.
    frame2_->move(8, title_->height() + 12);
    frame1_->setGeometry(frame2_->x() + frame2_->width() + 4, frame2_->y(),
                         std::max(W - (frame2_->x() + frame2_->width() + 4) - 8, 40), frame1_->height());
    frame3_->move(frame2_->x(), frame2_->y() + frame2_->height() + 4);
    const int treeTop = frame3_->y() + frame3_->height() + 4;
    // The category button stands under the tree, not over its last rows.
    tree_->setGeometry(8, treeTop, tree_->width(), std::max(H - treeTop - 8 - categoryButton_->height() - 4, 40));
    const int gridLeft = frame1_->x(), gridTop = frame3_->y();
    grid_->setGeometry(gridLeft, gridTop, std::max(W - gridLeft - 12 - listLabel_->width(), 40),
                       std::max(H - gridTop - 8, 40));
    listLabel_->move(W - listLabel_->width() - 8, grid_->y());
    warehouses_->setGeometry(listLabel_->x(), grid_->y() + listLabel_->height(), listLabel_->width(),
                             std::max(grid_->height() - listLabel_->height(), 20));
    toolbar_->move(std::max(frame1_->width() - toolbar_->width() - 8, 0), toolbar_->y());
    categoryButton_->setGeometry(tree_->x() + 4, tree_->y() + tree_->height() + 4,
                                 std::max(tree_->width() - 8, 20), categoryButton_->height());
    categoryButton_->raise();
    alignPanelToGrid();
}

void BasicStockWindow::onResized(int, int) { layoutBasicStockWindow(); }

// Puts the detail panel just right of the last column, but never past the window's right edge: at
// a width of 1024 the panel, 260 wide, stops at x = 764. It runs on layout and on column changes,
// and does nothing until the panel is built.
void BasicStockWindow::alignPanelToGrid() {
    if (!panel_) return;
    int right = grid_->x() + 2;
    for (int c = 0; c < grid_->colCount(); ++c) right += grid_->columnWidth(c);
    panel_->move(std::min(right, std::max(width() - panel_->width(), 0)), panel_->y());
}

WarehousePair BasicStockWindow::chosenPair() const { return warehousePairOf(module_.state, warehouses_->current()); }

void BasicStockWindow::onBasicCategorySelected(int cause) {
    // Moving through the tree with the keyboard lists nothing, so passing over categories neither
    // refills the work table nor asks about typed stock.
    if (cause == rt::Tree::ByKeyboard) return;
    const int item = tree_->current();
    // No selection, as after setCurrent(-1), names no category to list.
    if (item < 0) return;
    if (!requireWarehouseChosen(*warehouses_)) return;
    if (!mayDropTypedStock("打开其他分类")) {
        // Putting the highlight back is itself a selection change; unblocked, it could run this
        // handler again and list the old category over the typed cells.
        const QSignalBlocker quiet(tree_);
        tree_->setCurrent(listedTreeItem_);
        return;
    }
    rt::WaitCursor wait;
    panel_->hide();
    module_.state.selectedCategoryPath = common::treeItemPath(*tree_, item);
    // listedTreeItem_ moves on only when the listing succeeded, because a later refusal returns
    // the highlight to it.
    if (listBasicStock({NavigatorMode::Basic, false, module_.state.selectedCategoryPath}, tree_->title(item)))
        listedTreeItem_ = item;
}

void BasicStockWindow::openAllBasicCategories() {
    if (!requireWarehouseChosen(*warehouses_)) return;
    if (!mayDropTypedStock("打开全部分类")) return;
    rt::WaitCursor wait;
    tree_->setCurrent(-1);
    if (listBasicStock({NavigatorMode::Basic, true, {}}, "全部商品")) listedTreeItem_ = -1;
}

// Fills the work table first, so a failure returns with the grid, listed_ and the snapshot
// untouched. After that the scope and title are remembered, which lets the same listing be
// repeated and tells the save what it covers. The snapshot comes last, once the grid holds the
// stored values.
bool BasicStockWindow::listBasicStock(const ListingScope& scope, const std::string& title) {
    const goods::GoodsModuleState& st = module_.state;
    if (!fillStockWorkTable(module_.session, st.goodsWorkTablePath, st.goodsTablePath, scope)) return false;
    listed_ = scope;
    listedTitle_ = title;
    hasListing_ = true;
    adjustStockGridColumns(*grid_);
    shownWarehouse_ = warehouses_->current();
    fillBasicStockGrid(title, chosenPair());
    setEditableRanges();
    noteStockAtRest();
    return true;
}

void BasicStockWindow::fillBasicStockGrid(const std::string& title, const WarehousePair& pair) {
    rt::Grid& g = *grid_;
    // The cursor is taken off and the old rows dropped before new ones are written, so no cell of
    // the previous listing remains.
    g.setCursor(-1, -1);
    g.setRowCount(2);
    g.setText(0, 6, title);
    g.setText(0, 8, "各仓库合计");
    const std::vector<BasicStockRow> rows = basicStockRows(module_.session, module_.state.goodsWorkTablePath, pair);
    // One row more than there are goods, for the totals: three goods give kFirstGoodsRow + 4 rows,
    // and the last one takes 合计.
    g.setRowCount(kFirstGoodsRow + static_cast<int>(rows.size()) + 1);
    int r = kFirstGoodsRow;
    for (const BasicStockRow& row : rows) {
        if (row.hasStock) g.setRowTexts(r, std::vector<std::string>(row.texts.begin(), row.texts.end()));
        else g.setRowTexts(r, std::vector<std::string>(row.texts.begin(), row.texts.begin() + 5));
        ++r;
    }
    g.setText(r, 0, "合计");
    g.setBold({0, 0, g.rowCount(), 1}, true);
    setStockGridTotals(g);
    g.recalc();
}

void BasicStockWindow::setEditableRanges() {
    rt::Grid& g = *grid_;
    const int n = goodsRowCount(g);
    // Everything is locked first and single cells are opened below, so a range left open by an
    // earlier listing does not carry over to other goods.
    g.setReadOnly({kFirstGoodsRow, 0, g.rowCount() - kFirstGoodsRow, g.colCount()}, true);
    if (n == 0) return;
    for (int c : {6, 7, 12, 13}) g.setBackColor({kFirstGoodsRow, c, n, 1}, kWarehouseCellBack);
    // Rows without stock cells stay read-only: the save keeps their stored values whatever is typed.
    for (int r = kFirstGoodsRow; r < kFirstGoodsRow + n; ++r) {
        if (!goods::ExtensionFlags::of(g.text(r, kBasicFlags)).hasAllItems()) continue;
        // The picture text is not opened for typing; it changes through the detail panel, which
        // writes the cell itself.
        for (int c : {kBasicQuantity, kBasicAmount, kBasicPrice}) g.setReadOnly({r, c, 1, 1}, false);
    }
}

// Keeps the totals in step while the user types: new total = this warehouse's figure + the others'
// share. With 30 in the other warehouses, typing 12 makes the total 42. Rows without stock cells
// and the totals row are left alone.
void BasicStockWindow::followWarehouseEdit(int row, int col) {
    if (row < kFirstGoodsRow || row >= grid_->rowCount() - 1 || !goods::ExtensionFlags::of(grid_->text(row, kBasicFlags)).hasAllItems()) return;
    // The other warehouses' share was taken from the stored values when the row was listed.
    if (col == kBasicQuantity)
        grid_->setText(row, kBasicTotalQuantity,
                       totalText(grid_->text(row, kBasicQuantity), grid_->text(row, kBasicOtherQuantity)));
    else if (col == kBasicAmount)
        grid_->setText(row, kBasicTotalAmount,
                       totalText(grid_->text(row, kBasicAmount), grid_->text(row, kBasicOtherAmount)));
}

void BasicStockWindow::onBasicWarehouseSelected() {
    const int picked = warehouses_->current();
    // With no goods rows there is nothing to read again; the choice is just remembered for the
    // next listing.
    if (grid_->rowCount() <= kFirstGoodsRow) {
        shownWarehouse_ = picked;
        return;
    }
    // The warehouse shown, clicked again, changes nothing: reading it again would only put the
    // stored values back over what was typed.
    if (picked == shownWarehouse_) return;
    if (!mayDropTypedStock("换仓库")) {
        // Goes back to the warehouse whose figures are in the grid. Should this count as a choice
        // again, the comparison above ends it.
        warehouses_->setCurrent(shownWarehouse_);
        return;
    }
    shownWarehouse_ = picked;
    // The rows below are filled by position, so the grid must still match the work table. The
    // callback repeats the current listing, which already reads the newly chosen warehouse, so
    // nothing is left to do here when the check returns false.
    if (!listedGoodsStillInWorkTable(module_, *grid_, hasListing_, [this] { listBasicStock(listed_, listedTitle_); }))
        return;
    rt::TableSession& s = module_.session;
    const std::string& work = module_.state.goodsWorkTablePath;
    // The totals are read again with the warehouse cells: a total kept from unsaved edits of the
    // previous warehouse would no longer be the sum of the stored values it is saved with.
    const std::vector<WarehouseCells> cells = warehouseCellsOf(s, work, chosenPair());
    // Cells and grid rows are paired by order alone, so r moves on for goods without stock too.
    int r = kFirstGoodsRow;
    for (const WarehouseCells& c : cells) {
        if (c.hasStock) {
            grid_->setText(r, kBasicQuantity, c.quantity);
            grid_->setText(r, kBasicAmount, c.amount);
            grid_->setText(r, kBasicTotalQuantity, c.totalQuantity);
            grid_->setText(r, kBasicTotalAmount, c.totalAmount);
            // The others' share is the stored total less this warehouse's figure: 42 - 12 = 30.
            // followWarehouseEdit adds it back when a cell is typed.
            grid_->setText(r, kBasicOtherQuantity, differenceText(c.totalQuantity, c.quantity));
            grid_->setText(r, kBasicOtherAmount, differenceText(c.totalAmount, c.amount));
        }
        ++r;
    }
    grid_->recalc();
    // The cells now hold another warehouse's stored values; without a new snapshot they would
    // count as typed input.
    noteStockAtRest();
}

void BasicStockWindow::onBasicStockToolbar(int index) {
    switch (index) {
    case kSave: saveBasicStock(); break;
    case kPrint: printBasicStockGrid(); break;
    case kPrintSettings:
        common::openGridPrintSettings(iniPathOf(module_), caption(), kPrintSettingsTitle, defaultWidths_, widths_,
                                      *grid_, this);
        break;
    default: break;  // 打印标签 has no action here
    }
}

void BasicStockWindow::saveBasicStock() {
    // A busy timer turns the call away, so a second click cannot start a save on top of the first.
    // The period is 500 during the save and goes back to 0 after it.
    if (timer_->busy()) return;
    timer_->setPeriod(500);
    common::showBusyWindow(common::BusyModule::Goods, timer_, this);
    std::vector<BasicStockEdit> rows;
    // Without a listing the rows stay empty; the rule is still called and its result is what the
    // user sees.
    if (hasListing_) {
        const int n = goodsRowCount(*grid_);
        rows.reserve(static_cast<size_t>(n));
        for (int r = kFirstGoodsRow; r < kFirstGoodsRow + n; ++r) {
            const rt::Grid& g = *grid_;
            // Each edit carries the goods' code along with the typed texts. The totals are not
            // passed on, so what the grid shows there is not what the save is given.
            rows.push_back({g.text(r, kBasicCode), g.text(r, kBasicQuantity), g.text(r, kBasicAmount),
                            g.text(r, kBasicPrice), g.text(r, kBasicPicture)});
        }
    }
    // The stock:: is needed because the member function of the same name hides the free one.
    const common::RuleResult result = stock::saveBasicStock(module_, listed_, chosenPair(), rows);
    timer_->setPeriod(0);
    // Only a successful save moves the snapshot; after a failure the typed cells still count as
    // unsaved and the window keeps asking about them.
    if (result.ok) noteStockAtRest();
    common::showResult(result);
}

void BasicStockWindow::printBasicStockGrid() {
    const int pictureWidth = grid_->columnWidth(kBasicPictureButton);
    // The picture button column is narrowed to nothing for the printed page and gets its width
    // back afterwards.
    grid_->setColumnWidth(kBasicPictureButton, 0);
    const int item = warehouses_->current();
    // The printed title is the window's title, a dash and the warehouse name; with no warehouse
    // chosen it ends at the dash.
    const std::string title = title_->text().toStdString() + "-" + (item >= 0 ? warehouses_->itemText(item) : std::string());
    common::setupGridPrintPage(*grid_, title, iniPathOf(module_), kPrintSection);
    grid_->setColumnWidth(kBasicPictureButton, pictureWidth);
}

void BasicStockWindow::openBasicCategoryEditor() {
    if (!mayDropTypedStock("编辑商品分类")) return;
    grid_->setCursor(-1, -1);
    grid_->setRowCount(2);
    // With the rows gone there is no listing: holdsUnsavedInput answers false and a save finds no
    // rows until goods are listed again.
    hasListing_ = false;
    if (goods::openCategoryEditor(module_, this))
        common::loadTreeFromTable(module_.session, *tree_, module_.state.categoryTablePath);
}

// The cursor's row when it stands on a goods, otherwise -1: for a heading row, the totals row or
// no cursor. Callers test for a negative value before touching the grid.
int BasicStockWindow::cursorGoodsRow() const {
    const int row = grid_->cursorRow();
    return row >= kFirstGoodsRow && row < grid_->rowCount() - 1 ? row : -1;
}

void BasicStockWindow::showBasicStockDetail() {
    const int row = cursorGoodsRow();
    if (row < 0) return;
    int top = grid_->y() + row * grid_->rowHeight(0);
    // Keeps the whole panel in view: in a window 700 high the panel, 330 high, starts no lower
    // than 370. In a window shorter than the panel it starts at 0.
    if (top > height() - panel_->height()) top = height() - panel_->height();
    panel_->move(panel_->x(), std::max(top, 0));
    showStockDetailText(grid_->text(row, kBasicPicture));
    panel_->show();
    panel_->raise();
}

void BasicStockWindow::showStockDetailText(const std::string& text) {
    // Cleared before parsing, so a row whose text cannot be parsed does not show the picture or
    // texts of the row before.
    picture_->clearPicture();
    for (rt::RichEdit* box : texts_) box->setText("");
    const std::optional<ShownDetail> shown = parseStockDetailText(text);
    if (!shown) return;
    picturePath_->setText(QString::fromStdString(shown->picturePath));
    // A picture that cannot be read leaves the box empty; the texts are still shown.
    if (auto bytes = readDetailPicture(shown->picturePath)) picture_->loadBytes(*bytes);
    for (int i = 0; i < 4; ++i) texts_[i]->setText(shown->texts[i]);
    if (shown->titles)
        for (int i = 0; i < kDetailPageCount; ++i) pages_->setPageTitle(i, (*shown->titles)[i]);
}

// Collects the panel's path, texts and page titles, has them checked, and writes them as one text
// into the picture cell of the cursor row. The result is false, after a message, when the check
// refuses or no goods row is under the cursor.
bool BasicStockWindow::onBasicStockDetailDone() {
    StockDetailText d;
    d.picturePath = picturePath_->text().toStdString();
    for (int i = 0; i < 4; ++i) d.texts[i] = texts_[i]->text();
    for (int i = 0; i < kDetailPageCount; ++i) d.titles[i] = pages_->pageTitle(i);
    if (auto refusal = detailTextRefusal(d, false)) {
        rt::messageBox(*refusal, "", rt::kIconInformation);
        return false;
    }
    const int row = cursorGoodsRow();
    if (row < 0) {
        rt::messageBox("添加失败", "", rt::kIconInformation);
        return false;
    }
    // This changes the grid alone. The cell is one of the snapshot's columns, so the detail counts
    // as unsaved until the toolbar's save stores it.
    grid_->setText(row, kBasicPicture, detailTextOf(d));
    rt::messageBox("完成");
    return true;
}

void BasicStockWindow::importBasicStockDetail() { goods::openGoodsDetailImport(module_, this, 1); }

void BasicStockWindow::takeImportedDetail(const std::string& text) {
    // The text goes through the panel and then takes the same path as the 添加 button, so it gets
    // the same checks and messages and lands on the row the cursor is on now.
    showStockDetailText(text);
    onBasicStockDetailDone();
}

// The titles are changed on the pages themselves; onBasicStockDetailDone reads them from there, so
// new titles reach the row with the next 添加.
void BasicStockWindow::editBasicStockDetailTitles() { openSheetTitleWindow(*pages_, nullptr, this); }

// Fills the path box and the preview; the goods row takes the path when 添加 is pressed.
void BasicStockWindow::openDetailPicture() {
    const std::string path = rt::openFileDialog("图片文件 (*.jpg *.jpeg *.bmp *.gif *.png)");
    picturePath_->setText(QString::fromStdString(path));
    picture_->clearPicture();
    if (auto bytes = readDetailPicture(path)) picture_->loadBytes(*bytes);
}

void BasicStockWindow::toggleDetailPictureSize() {
    // The button's own text is the state: "|" while the picture is small, "-" while it is
    // enlarged. Enlarged, it fills the panel less its margin of 8 on each side, 244 by 314 in a
    // panel of 260 by 330, and the button moves to x = 224 to stay in the corner.
    if (sizeButton_->text() != "|") {
        sizeButton_->setText("|");
        picture_->resize(100, 100);
        sizeButton_->move(80, sizeButton_->y());
    } else {
        picture_->resize(panel_->width() - 2 * picture_->x(), panel_->height() - 2 * picture_->y());
        sizeButton_->move(picture_->width() - sizeButton_->width(), sizeButton_->y());
        sizeButton_->setText("-");
    }
    // Brings the picture above the other controls of the panel, which the enlarged one overlaps.
    picture_->raise();
}

void BasicStockWindow::keyPressEvent(QKeyEvent* event) {
    // A key that the help does not take goes on to the base window, so its own key handling keeps
    // working.
    if (!openStockHelpOnF1(event)) rt::Window::keyPressEvent(event);
}

void BasicStockWindow::onDestroying() { finish(); }

// Answering false keeps the window open, which is how the user gets back to typed stock.
bool BasicStockWindow::queryClose() { return mayDropTypedStock("关闭"); }

// The four texts per goods that the user can change, in row order. Totals are left out because
// they follow from these, and the totals row is not a goods. Without a listing the result is
// empty.
std::vector<std::vector<std::string>> BasicStockWindow::savedCellTexts() const {
    std::vector<std::vector<std::string>> rows;
    if (!hasListing_) return rows;
    const int n = goodsRowCount(*grid_);
    for (int r = kFirstGoodsRow; r < kFirstGoodsRow + n; ++r)
        rows.push_back({grid_->text(r, kBasicQuantity), grid_->text(r, kBasicAmount), grid_->text(r, kBasicPrice),
                        grid_->text(r, kBasicPicture)});
    return rows;
}

void BasicStockWindow::noteStockAtRest() { cellsAtRest_ = savedCellTexts(); }

// Compares texts, not a changed mark: a cell typed over and then put back to its old text no
// longer counts as unsaved.
bool BasicStockWindow::holdsUnsavedInput() const { return hasListing_ && savedCellTexts() != cellsAtRest_; }

bool BasicStockWindow::mayDropTypedStock(const std::string& step) { return common::unsavedInputMayGo(*this, step); }

void BasicStockWindow::finish() {
    // Both onDestroying and the destructor come here, in either case perhaps second; the flag
    // keeps the widths from being stored twice.
    if (finished_) return;
    finished_ = true;
    common::closeAndSaveColumnWidths(module_.session, iniPathOf(module_), caption(), widths_, widthsChanged_);
}

void openBasicStockWindow(goods::GoodsModule& module, QWidget* owner) {
    // The window may already be deleted when loadWindow returns. The QPointer is then null and the
    // delete does nothing; a plain pointer would be deleted twice.
    QPointer<BasicStockWindow> w = new BasicStockWindow(module);
    w->loadWindow(owner, true);
    delete w.data();
}

}  // namespace stock
