/*
 * Shows and edits the stock of one goods in a chosen warehouse, with one row per parameter
 * combination or a single row. The source grid's cursor names the goods; buildStockSheet loads its
 * document, fills the grid from it and keeps a copy of the columns to tell typed input from
 * stored. An accepted edit goes through setDataText into grid and document together, because
 * saving writes the document and not the grid. The detail panel stores its texts the same way. One
 * class serves both the full modal window and the narrow docked sheet, and beginBusy and endBusy
 * bracket the longer actions.
 */
#include "stock/ui/stock_sheet_window.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/core/rule_result.h"
#include "common/core/text_items.h"
#include "common/ui/busy_window.h"
#include "common/ui/column_widths.h"
#include "common/ui/grid_print_settings.h"
#include "common/ui/show_result.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/timer.h"
#include "stock/core/sheet_totals.h"
#include "stock/core/stock_listing.h"
#include "stock/core/stock_matrix_text.h"
#include "stock/core/stock_sheet_rules.h"
#include "stock/ui/sheet_title_window.h"

namespace stock {

namespace {

// One width per grid column, in order; 0 hides the column. Here the seventh, tenth, eleventh and
// twelfth are hidden, yet they are filled like the others.
constexpr const char* kDefaultWidthsFull = "98,180,72,72,72,72,0,72,72,0,0,0,72";
// Docked, the seventh to the thirteenth column are all hidden, which leaves the row names and the
// first four editing columns.
constexpr const char* kDefaultWidthsDocked = "98,180,72,72,72,72,0,0,0,0,0,0,0";
// The sort choice applies to every later sheet, so it lives in the program's own stock options.
constexpr const char* kStockOptionsIni = "spk\\dycc.ini";
constexpr const char* kStockOptionsSection = "仓库";
constexpr const char* kSortOrderKey = "颜色尺码排序";
constexpr int kDataBackColor = 14612478;  // RGB(254, 247, 222)
constexpr int kBusyPeriod = 500;
// The docked sheet stands below the owner's own controls.
constexpr int kDockedTop = 288, kDockedWidth = 800, kDockedHeight = 280;

}  // namespace

// source_ is read from the member request_, because the parameter has been moved from by then;
// request_ must therefore stay declared before source_. The body's order matters too: the build
// needs the warehouse list, the widths and the sort order in place.
StockSheetWindow::StockSheetWindow(goods::GoodsModule& module, StockSheetRequest request, QWidget* parent)
    : rt::Window(parent), module_(module), request_(std::move(request)), source_(request_.sourceGrid) {
    setCaption(kStockSheetCaption);
    resize(1000, 640);
    buildControls();
    buildDetailPanel();
    setUpGrid();
    fillWarehouseList();

    const std::string defaults = docked() ? kDefaultWidthsDocked : kDefaultWidthsFull;
    // The pair holds the widths to use and the defaults. sheetColumnWidths_ is what gets saved on
    // closing, while shownWidths_ is what every build applies to the grid.
    auto widths = common::restoreColumnWidths(settingsPath(), caption(), common::kColumnWidthKey, defaults,
                                              kSheetColumnCount);
    sheetColumnWidths_ = std::move(widths.first);
    sheetDefaultWidths_ = std::move(widths.second);
    // The docked sheet always starts narrow; the widths the user keeps are for the full window.
    shownWidths_ = docked() ? sheetDefaultWidths_ : sheetColumnWidths_;
    if (docked()) {
        setGeometry(0, kDockedTop, kDockedWidth, kDockedHeight);
        // Docked, the sheet stands over its owner's lower controls: its face hides them rather
        // than letting their texts show through its own.
        setAutoFillBackground(true);
    }
    readSortOrder();
    // With no goods row under the source cursor goods_ keeps its initial value.
    if (const auto goods = sourceGoods()) goods_ = *goods;
    buildStockSheet();
    // This comes after the build because the panel is placed by the column widths the build has
    // just set.
    layoutSheet();
}

// Covers a window deleted without a close; finished_ keeps the widths from being saved a second
// time.
StockSheetWindow::~StockSheetWindow() { onDestroying(); }

// ---- controls ------------------------------------------------------------------------------

void StockSheetWindow::buildControls() {
    welcome_ = rt::makeControl<QLabel>(this, "欢迎图片框", {0, 0, 1000, 36});
    toolbar_ = rt::makeControl<rt::ToolBar>(welcome_, "工具条2", {0, 2, 460, 32});
    const char* tools[] = {"保存(&S)", "打印", "设置(&F)", "上一条(&U)", "下一条(&D)"};
    for (int i = 0; i < 5; ++i) {
        if (i) toolbar_->addSeparatorItem();
        toolbar_->addButton(tools[i]);
    }
    // The handler tells the buttons apart by caption, so the separators do not matter for the
    // index, but each text here must match its entry in tools exactly or the button does nothing.
    connect(toolbar_, &rt::ToolBar::buttonClicked, this, [this](int index) {
        const std::string c = toolbar_->caption(index);
        if (c == "保存(&S)") saveStockSheet();
        else if (c == "打印") printStockSheet();
        else if (c == "设置(&F)") openPrintSettings();
        else if (c == "上一条(&U)") showPreviousStockGoods();
        else if (c == "下一条(&D)") showNextStockGoods();
    });
    // The menu entries, reached by their shortcuts.
    auto menuItem = [this](const char* name, QKeySequence keys, void (StockSheetWindow::*run)()) {
        auto* a = rt::makeControl<QAction>(this, name, {}, name);
        a->setShortcut(keys);
        // The shortcut works only while the focus is in this sheet or one of its children, so a
        // docked sheet does not take the page keys from the rest of its owner's window.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, run);
    };
    menuItem("上翻", QKeySequence(Qt::Key_PageUp), &StockSheetWindow::showPreviousStockGoods);
    menuItem("下翻", QKeySequence(Qt::Key_PageDown), &StockSheetWindow::showNextStockGoods);
    menuItem("保存", QKeySequence(Qt::CTRL | Qt::Key_S), &StockSheetWindow::saveStockSheet);

    buttonBar_ = rt::makeControl<QFrame>(this, "图片框1", {0, 38, 1000, 36});
    goodsBoxes_ = rt::makeControl<QFrame>(buttonBar_, "图片框3", {8, 4, 460, 28});
    rt::makeControl<QLabel>(goodsBoxes_, "商品编号标签", {0, 4, 60, 20}, "商品编号");
    codeBox_ = rt::makeControl<QLineEdit>(goodsBoxes_, "商品编号框", {62, 2, 140, 22});
    rt::makeControl<QLabel>(goodsBoxes_, "商品名称标签", {212, 4, 60, 20}, "商品名称");
    nameBox_ = rt::makeControl<QLineEdit>(goodsBoxes_, "商品名称框", {274, 2, 180, 22});
    codeBox_->setReadOnly(true);
    nameBox_->setReadOnly(true);
    auto* clear = rt::makeControl<QPushButton>(buttonBar_, "按钮9", {480, 4, 80, 26}, "清空库存");
    auto* codes = rt::makeControl<QPushButton>(buttonBar_, "按钮8", {566, 4, 80, 26}, "生成货号");
    connect(clear, &QPushButton::clicked, this, &StockSheetWindow::clearStockSheet);
    connect(codes, &QPushButton::clicked, this, &StockSheetWindow::generateItemCodes);

    // The docked sheet has this bar in place of the toolbar and the button bar; layoutSheet shows
    // one set and hides the other. Its buttons run the same methods as their counterparts there.
    dockedBar_ = rt::makeControl<QFrame>(this, "图片框4", {4, 0, 782, 28});
    auto dockedButton = [this](const char* name, int x, int w, const char* text) {
        return rt::makeControl<QPushButton>(dockedBar_, name, {x, 2, w, 24}, text);
    };
    rt::makeControl<QLabel>(dockedBar_, "商品库存录入表标签", {8, 4, 120, 20}, "商品库存录入表");
    connect(dockedButton("按钮10", 300, 76, "清空库存"), &QPushButton::clicked, this, &StockSheetWindow::clearStockSheet);
    connect(dockedButton("按钮7", 380, 76, "生成货号"), &QPushButton::clicked, this, &StockSheetWindow::generateItemCodes);
    connect(dockedButton("按钮6", 460, 60, "打印"), &QPushButton::clicked, this, &StockSheetWindow::printStockSheet);
    connect(dockedButton("按钮5", 524, 60, "保存"), &QPushButton::clicked, this, &StockSheetWindow::saveStockSheet);
    sizeButton_ = dockedButton("按钮4", 700, 30, "▼");
    sizeButton_->setToolTip(QStringLiteral("缩放窗口"));
    connect(sizeButton_, &QPushButton::clicked, this, &StockSheetWindow::toggleDockedSize);
    closeButton_ = dockedButton("按钮3", 740, 30, "×");
    connect(closeButton_, &QPushButton::clicked, this, [this] {
        if (common::unsavedInputMayGo(*this, "关闭")) destroyWindow();
    });

    grid_ = rt::makeControl<rt::Grid>(this, "单表", {8, 84, 800, 480});
    warehouseLabel_ = rt::makeControl<QLabel>(this, "仓库列表标签", {820, 84, 150, 20}, "选择仓库：");
    warehouses_ = rt::makeControl<rt::ListBox>(this, "仓库选择", {820, 106, 150, 300});
    sortFrame_ = rt::makeControl<QFrame>(this, "外形框2", {820, 410, 150, 90});
    rt::makeControl<QLabel>(sortFrame_, "显示排序标签", {4, 4, 140, 20}, "显示排序：");
    sortOne_ = rt::makeControl<QRadioButton>(sortFrame_, "单选框1", {4, 28, 144, 22});
    sortTwo_ = rt::makeControl<QRadioButton>(sortFrame_, "单选框2", {4, 54, 144, 22});
    const goods::GoodsModuleState& st = module_.state;
    rt::setTextOf(sortOne_, "按" + st.goodsLevel1TitleLayout + "—>" + st.goodsLevel2TitleLayout + "排列");
    rt::setTextOf(sortTwo_, "按" + st.goodsLevel2TitleLayout + "—>" + st.goodsLevel1TitleLayout + "排列");
    // The side column is as wide as the longer sort caption needs, so both read whole.
    const int radioWidth = std::max(sortOne_->sizeHint().width(), sortTwo_->sizeHint().width());
    // The 8 leaves a margin of 4 on either side of the radio buttons: a caption needing 180 makes
    // the column 188 wide, while short captions leave it at the list's own width.
    const int side = std::max(warehouses_->width(), radioWidth + 8);
    // The list type is spelled out because the three pointers have different types, from which no
    // common element type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{warehouseLabel_, warehouses_, sortFrame_}) w->resize(side, w->height());
    for (QRadioButton* r : {sortOne_, sortTwo_}) r->resize(radioWidth, r->height());
    // The handlers listen to clicked, which setChecked does not emit, so readSortOrder can preset
    // a button without writing the option again or building the sheet.
    connect(sortOne_, &QRadioButton::clicked, this, [this] {
        if (sortOne_->isChecked()) chooseSortOrder(false);
    });
    connect(sortTwo_, &QRadioButton::clicked, this, [this] {
        if (sortTwo_->isChecked()) chooseSortOrder(true);
    });
    connect(warehouses_, &rt::ListBox::chosen, this, [this](int index) { chooseWarehouse(index); });

    timer_ = rt::makeControl<rt::Timer>(this, "时钟1");

    // The text from before the edit is kept because afterCellEdited puts it back when the new text
    // is refused.
    connect(grid_, &rt::Grid::editStarting, this,
            [this](int row, int column, bool*) { editStartText_ = grid_->text(row, column); });
    connect(grid_, &rt::Grid::cellEdited, this, [this](int row, int column) { afterCellEdited(row, column); });
    // A dragged width is recorded twice: in the widths saved on closing, and in shownWidths_,
    // without which the next build would set the column back. The panel then moves to the grid's
    // new right edge.
    connect(grid_, &rt::Grid::columnResized, this, [this](int column) {
        common::recordColumnWidth(*grid_, column, sheetColumnWidths_, sheetWidthsChanged_);
        if (column >= 0 && column < static_cast<int>(shownWidths_.size()))
            shownWidths_[column] = std::to_string(grid_->columnWidth(column));
        alignPanelToGrid();
    });
    // The panel follows the cursor's row only; clearSheetGrid sets the cursor to -1, which
    // showRowDetailPanel ignores.
    connect(grid_, &rt::Grid::cursorMoved, this, [this](int row, int) { showRowDetailPanel(row); });
}

void StockSheetWindow::buildDetailPanel() {
    panel_ = rt::makeControl<QFrame>(this, "详情框", {500, 84, 300, 420});
    panel_->setFrameShape(QFrame::Box);
    panel_->setAutoFillBackground(true);
    picture_ = rt::makeControl<rt::PictureBox>(panel_, "图片框2", {8, 8, 100, 100});
    picture_->setStretch(true);
    pictureSizeButton_ = rt::makeControl<QPushButton>(panel_, "按钮14", {88, 8, 20, 20}, "|");
    picturePathBox_ = rt::makeControl<QLineEdit>(panel_, "编辑框1", {116, 8, 120, 22});
    auto* add = rt::makeControl<QPushButton>(panel_, "添加详情", {240, 8, 52, 22}, "添加");
    // Text 0 stands beside the picture, and texts 1 to 3 fill the tab pages below. Everything that
    // loads or stores a detail relies on this order.
    texts_[0] = rt::makeControl<rt::RichEdit>(panel_, "超级编辑框1", {116, 34, 176, 74});
    auto* import = rt::makeControl<QPushButton>(panel_, "按钮12", {8, 114, 60, 24}, "导入");
    auto* titles = rt::makeControl<QPushButton>(panel_, "按钮11", {72, 114, 60, 24}, "设置");
    pages_ = rt::makeControl<rt::TabControl>(panel_, "高级选择夹1", {8, 144, 284, 220});
    for (int i = 1; i <= 3; ++i) {
        const std::string name = "超级编辑框" + std::to_string(i + 1);
        auto* page = new QWidget;
        pages_->addPage("描述" + std::to_string(i), page);
        texts_[i] = rt::makeControl<rt::RichEdit>(page, name.c_str(), {2, 2, 276, 186});
    }
    auto* hide = rt::makeControl<QPushButton>(panel_, "按钮2", {268, 370, 24, 24}, "×");
    auto* open = rt::makeControl<QPushButton>(panel_, "按钮1", {8, 370, 80, 24}, "打开图片");
    unitLabel_ = rt::makeControl<QLabel>(panel_, "透明标签3", {96, 372, 168, 20}, "计量单位：");
    panel_->hide();

    connect(pictureSizeButton_, &QPushButton::clicked, this, &StockSheetWindow::togglePictureSize);
    connect(add, &QPushButton::clicked, this, &StockSheetWindow::addDetail);
    connect(import, &QPushButton::clicked, this, &StockSheetWindow::importDetail);
    connect(titles, &QPushButton::clicked, this, &StockSheetWindow::openTitleSettings);
    connect(hide, &QPushButton::clicked, panel_, &QWidget::hide);
    connect(open, &QPushButton::clicked, this, &StockSheetWindow::openDetailPicture);
    // Leaving any of the four boxes stores the whole panel in the row under the grid cursor, so
    // typed text needs no press of the add button.
    for (rt::RichEdit* box : texts_) connect(box, &rt::RichEdit::focusLost, this, [this] { storeSheetDetailText(); });
}

// Sets what stays the same for every goods: two header rows, their merges and captions, and the
// column kinds. The captions of the first two columns and the warehouse name are written again
// later.
void StockSheetWindow::setUpGrid() {
    rt::Grid& g = *grid_;
    g.setColCount(kSheetColumnCount);
    g.setRowCount(2);
    g.setFixedRows(2);
    g.setFixedCols(2);
    // A merge is given as row, column, row count and column count: these columns have one caption
    // over both header rows, while columns 2 to 6 share a caption in row 0 and have their own in
    // row 1. clearSheetGrid repeats both lines and must change with them.
    for (int c : {0, 1, 7, 8, 12}) g.merge({0, c, 2, 1});
    g.merge({0, 2, 1, 5});
    const goods::GoodsModuleState& st = module_.state;
    g.setText(0, 0, st.goodsLevel2TitleLayout);
    g.setText(0, 1, st.goodsLevel1TitleLayout);
    g.setText(0, 2, "数据编辑区");
    // The separator is the full-width comma; the five captions fill header row 1 from the quantity
    // column on.
    const std::vector<std::string> editTitles = common::splitItems("库存数量，库存金额，标价，货号，描述", "，");
    for (size_t i = 0; i < editTitles.size(); ++i) g.setText(1, kQuantityColumn + static_cast<int>(i), editTitles[i]);
    g.setText(0, kTotalQuantityColumn, "合计数量");
    g.setText(0, kTotalAmountColumn, "合计金额");
    g.setText(0, kOtherQuantityColumn, "其他数量");
    g.setText(0, kOtherAmountColumn, "其他金额");
    g.setText(0, kDetailColumn, "图片文本");
    g.setText(0, kAveragePriceColumn, "平均进价");
    for (int c : {2, 3, 4, 7, 8, 9, 10, 12}) g.setColumnKind(c, rt::CellKind::Numeric, 2);
    g.setColumnKind(kItemCodeColumn, rt::CellKind::Text);
    g.setColumnKind(kDetailButtonColumn, rt::CellKind::Button);
    g.setBold({0, 0, 2, kSheetColumnCount}, true);
    g.setAlignment({0, 0, 2, kSheetColumnCount}, 5);
}

void StockSheetWindow::fillWarehouseList() {
    const auto& codes = module_.state.warehouseCodes;
    // The names go in with the order of warehouseCodes, so a list position is also an index into
    // it; chooseWarehouse depends on that.
    for (const auto& [code, name] : codes) warehouses_->add(name);
    int chosen = docked() ? 0 : request_.warehouseIndex;
    // A position outside the list falls back to the first warehouse: with 3 warehouses, position 5
    // becomes 0. With an empty list the checks below leave selection and caption alone.
    if (chosen < 0 || chosen >= warehouses_->count()) chosen = 0;
    if (warehouses_->count() > 0) warehouses_->setCurrent(chosen);
    grid_->setRowCount(2);
    // The warehouse name takes the place of the caption over the editing columns, so the header
    // tells whose figures are being typed.
    if (chosen < static_cast<int>(codes.size())) grid_->setText(0, kQuantityColumn, codes[chosen].second);
}

void StockSheetWindow::readSortOrder() {
    // In totals mode layoutSheet hides the sort buttons, so the stored choice is passed over and
    // the rows stay in the unswapped order.
    if (request_.totalsMode == 1) {
        sheetSwapped_ = false;
        return;
    }
    // "1" puts level 1 first and "2" swaps the levels; a missing key counts as "1". Any other text
    // selects neither button and leaves the order as it was.
    const std::string order = rt::IniFile::read(kStockOptionsIni, kStockOptionsSection, kSortOrderKey, "1");
    if (order == "2") {
        sortTwo_->setChecked(true);
        sheetSwapped_ = true;
    } else if (order == "1") {
        sortOne_->setChecked(true);
        sheetSwapped_ = false;
    }
}

// ---- building the sheet ----------------------------------------------------------------

int StockSheetWindow::lastRow() const { return grid_->rowCount() - 1; }
// Counts the layout's rows, hidden ones included. In a matrix the grid has three more, two header
// rows and the 合计 row: 6 data rows make 9 grid rows, with lastRow() at 8.
int StockSheetWindow::dataRowCount() const { return static_cast<int>(layout_.rows.size()); }

// Takes the previous goods off the grid and forgets its document, flags, record and code. If the
// build then stops early, saving and refreshSourceRow find nothing left of that goods to write.
void StockSheetWindow::clearSheetGrid() {
    rt::Grid& g = *grid_;
    // Totals and formula go first, while the rows they refer to still exist.
    for (int c : {2, 3, 7, 8}) g.removeColumnTotal(c);
    g.clearFormula(kAveragePriceColumn);
    // The lock on the 合计 row must be lifted before the rows go; afterwards lastRow() would point
    // at a header row.
    if (g.rowCount() > 2) g.setReadOnly({lastRow(), 0, 1, kSheetColumnCount}, false);
    g.setCursor(-1, -1);
    g.setRowCount(2);
    // The merges of the previous goods' data rows go; the header's come back.
    g.unmergeAll();
    for (int c : {0, 1, 7, 8, 12}) g.merge({0, c, 2, 1});
    g.merge({0, 2, 1, 5});
    layout_ = {};
    document_.reset();
    sheetFlags_.clear();
    shownRecord_ = 0;
    shownCode_.clear();
}

// Source row 2 shows record 1, so the record is the row less one. The code from column 0 travels
// along with it to identify the goods. A header row or no cursor gives nothing.
std::optional<SheetGoods> StockSheetWindow::sourceGoods() const {
    const int row = source_ ? source_->cursorRow() : -1;
    if (row < kFirstSheetDataRow) return std::nullopt;
    return SheetGoods{row - 1, source_->text(row, 0)};
}

// Every change of goods, warehouse or order ends here. The grid is cleared, the document loaded
// for goods_ and the list's current warehouse, the rows built as a matrix or a single row, and the
// result taken as the state at rest. Callers must set goods_ and sheetSwapped_ beforehand.
void StockSheetWindow::buildStockSheet() {
    clearSheetGrid();
    // A goods of one figure hides columns that the next goods may need again.
    common::applyColumnWidths(*grid_, shownWidths_, shownWidths_, false);
    // Without a goods the sheet stays empty, and no message is shown.
    if (goods_.workRecord < 1) return;
    document_ = loadStockSheetDocument(module_, request_.workTablePath, goods_, warehouses_->current(), sheetSwapped_);
    if (!document_) {
        // The listing went stale (another window refilled the work table): show nothing rather
        // than another goods.
        rt::setTextOf(codeBox_, "");
        rt::setTextOf(nameBox_, "");
        rt::messageBox(kRecordMissing);
        return;
    }
    const goods::GoodsRecord& g = document_->record;
    shownRecord_ = goods_.workRecord;
    shownCode_ = g.code;
    sheetFlags_ = g.flags;
    rt::setTextOf(codeBox_, g.code);
    rt::setTextOf(nameBox_, g.name);
    layout_ = document_->layout;
    if (layout_.matrix) buildMatrix(g);
    else buildSingleRow(g);
    // Locks, colours and the average price need the finished rows and totals.
    finishBuild();
    alignPanelToGrid();
    // Only now do the document's columns equal what is stored, so this is the state later input is
    // compared with.
    noteSheetAtRest();
    // The reverse of sourceGoods: record 5 is source row 6. The row comes from the goods shown and
    // not from the cursor. Only the stock navigator's grid is read for the unit, in its column 9.
    const int row = goods_.workRecord + 1;
    if (!docked() && source_ && row < source_->rowCount()) rt::setTextOf(unitLabel_, "计量单位：" + source_->text(row, 9));
}

// Sums the four quantity and amount columns over the rows from the first data row to the one above
// this row. clearSheetGrid removes the totals from the same four columns, so the two lists must
// agree.
void StockSheetWindow::buildTotalsRow(int row) {
    rt::Grid& g = *grid_;
    g.merge({row, 0, 1, 2});
    g.setText(row, 0, "合计");
    for (int c : {2, 3, 7, 8}) g.setColumnTotal(c, kFirstSheetDataRow, row - 1, row);
}

// A goods without a matrix has one data row in row 2 and its 合计 row in row 3. Each document column
// must hold at least one text, since element 0 is read unchecked.
void StockSheetWindow::buildSingleRow(const goods::GoodsRecord& goods) {
    rt::Grid& g = *grid_;
    g.setRowCount(4);
    // The 合计 row would only repeat the data row, so it gets height 0. It must still exist, because
    // updateAveragePrice and refreshSourceRow read the totals from it.
    g.setRowHeight(3, 0);
    // These are the two name columns and the item code; openPrintSettings names the same three so
    // as not to take their zero width over.
    for (int c : {0, 1, 5}) g.setColumnWidth(c, 0);
    buildTotalsRow(3);
    const SheetColumns& c = document_->columns;
    const int r = kFirstSheetDataRow;
    g.setText(r, 0, "综合");
    g.setText(r, 1, "综合");
    g.setText(r, kQuantityColumn, c.quantity[0]);
    g.setText(r, kAmountColumn, c.amount[0]);
    g.setText(r, kTotalQuantityColumn, c.totalQuantity[0]);
    g.setText(r, kTotalAmountColumn, c.totalAmount[0]);
    g.setText(r, kPriceColumn, c.price[0]);
    g.setText(r, kItemCodeColumn, c.itemCode[0]);
    g.setText(r, kDetailColumn, c.detail[0]);
    g.setText(r, kOtherQuantityColumn, document_->otherQuantity[0]);
    g.setText(r, kOtherAmountColumn, document_->otherAmount[0]);
    (void)goods;
}

// For example, a caption 56 wide needs 56 + 12 = 68, so a column asked to be 40 wide becomes 68,
// while one asked to be 90 stays 90. The font is bold because the header is drawn bold.
int StockSheetWindow::captionedWidth(int column, int width) const {
    // A parameter column is never narrower than its caption, so the level names read whole.
    QFont header = grid_->font();
    header.setBold(true);
    constexpr int kCellPadding = 12;
    const QString caption = QString::fromStdString(grid_->text(0, column));
    return std::max(width, QFontMetrics(header).horizontalAdvance(caption) + kCellPadding);
}

// Text k goes to grid row kFirstSheetDataRow + k, so the texts must be in the layout's row order
// and no more than its rows.
void StockSheetWindow::fillColumn(int column, const std::vector<std::string>& cells) {
    for (size_t k = 0; k < cells.size(); ++k) grid_->setText(kFirstSheetDataRow + static_cast<int>(k), column, cells[k]);
}

// The text belongs to the first data row, where afterCellEdited and storeSheetDetailText look for
// it again. A single row needs no merge, and without data rows nothing is written.
void StockSheetWindow::mergeDataRows(int column, const std::string& text) {
    if (dataRowCount() == 0) return;
    if (dataRowCount() > 1) grid_->merge({kFirstSheetDataRow, column, dataRowCount(), 1});
    grid_->setText(kFirstSheetDataRow, column, text);
}

void StockSheetWindow::buildMatrix(const goods::GoodsRecord& goods) {
    rt::Grid& g = *grid_;
    const goods::GoodsModuleState& st = module_.state;
    // The names follow the row order: unswapped, level 1 stands in the first column and level 2 in
    // the second.
    g.setText(0, 0, sheetSwapped_ ? st.goodsLevel2TitleLayout : st.goodsLevel1TitleLayout);
    g.setText(0, 1, sheetSwapped_ ? st.goodsLevel1TitleLayout : st.goodsLevel2TitleLayout);
    const int a = layout_.a, b = layout_.b;
    g.setRowCount(dataRowCount() + 3);
    // With amounts per combination, the formula divides total amount by total quantity in each
    // row. Otherwise the goods has one average, which updateAveragePrice writes into the merged
    // cell.
    if (goods::ExtensionFlags::of(sheetFlags_).amountPerCell) g.setFormula(kAveragePriceColumn, kTotalAmountColumn, '/', kTotalQuantityColumn);
    buildTotalsRow(lastRow());

    for (int k = 0; k < dataRowCount(); ++k) {
        const SheetDataRow& row = layout_.rows[k];
        const int r = kFirstSheetDataRow + k;
        g.setText(r, 0, row.first);
        g.setText(r, 1, row.second);
        // A hidden combination keeps its row at height 0, so that grid row and document index stay
        // in step.
        if (row.hidden) g.setRowHeight(r, 0);
    }
    // The captions must be in row 0 by now, since captionedWidth measures them there.
    g.setColumnWidth(0, captionedWidth(0, layout_.firstWidth));
    g.setColumnWidth(1, captionedWidth(1, layout_.secondWidth));

    // The document holds every cell; a field kept once for the goods shows as one merged cell.
    const StockSheetDocument& d = *document_;
    const SheetColumns& c = d.columns;
    // An empty column yields an empty text, because front() may not be called on an empty vector.
    auto first = [](const std::vector<std::string>& column) { return column.empty() ? std::string() : column.front(); };
    auto show = [&](int column, SheetField field, const std::vector<std::string>& texts) {
        if (d.keptPerRow(field)) fillColumn(column, texts);
        else mergeDataRows(column, first(texts));
    };
    // Quantities exist per combination only when both levels have values; if either count is 0 the
    // quantity cells stay blank.
    const bool cells = a > 0 && b > 0;
    if (cells) {
        fillColumn(kQuantityColumn, c.quantity);
        fillColumn(kTotalQuantityColumn, c.totalQuantity);
        fillColumn(kOtherQuantityColumn, d.otherQuantity);
    }
    if (d.amountsPerCell) {
        if (cells) {
            fillColumn(kAmountColumn, c.amount);
            fillColumn(kTotalAmountColumn, c.totalAmount);
            fillColumn(kOtherAmountColumn, d.otherAmount);
        }
    } else {
        mergeDataRows(kAmountColumn, first(c.amount));
        mergeDataRows(kTotalAmountColumn, first(c.totalAmount));
        mergeDataRows(kOtherAmountColumn, first(d.otherAmount));
        // The merged cell is left blank here and gets its figure from updateAveragePrice in
        // finishBuild.
        mergeDataRows(kAveragePriceColumn, "");
    }
    show(kPriceColumn, SheetField::Price, c.price);
    show(kItemCodeColumn, SheetField::ItemCode, c.itemCode);
    show(kDetailColumn, SheetField::Detail, c.detail);
    // The button cells merge along with a detail kept once, so that one button stands beside the
    // one merged text.
    if (!d.keptPerRow(SheetField::Detail) && dataRowCount() > 1)
        g.merge({kFirstSheetDataRow, kDetailButtonColumn, dataRowCount(), 1});
    (void)goods;
}

// Sets the locks from wide to narrow: whole columns first, then the calculated ones, and last the
// 合计 row, which the first step had opened.
void StockSheetWindow::finishBuild() {
    rt::Grid& g = *grid_;
    const int last = lastRow();
    const int data = dataRowCount();
    // The third number is a row count: with the 合计 row at 8, last - 1 = 7 rows from row 2 reach
    // rows 2 to 8, the 合计 row included. That is why the last statement of this method has to lock
    // it again.
    g.setReadOnly({kFirstSheetDataRow, kQuantityColumn, last - 1, 2}, false);
    g.setReadOnly({kFirstSheetDataRow, kDetailButtonColumn, last - 1, 1}, true);
    updateAveragePrice();
    if (data > 0) {
        // The six columns from the total quantity on are calculated or loaded and not typed into,
        // while the five editing columns get the background colour.
        g.setReadOnly({kFirstSheetDataRow, kTotalQuantityColumn, data, 6}, true);
        g.setBackColor({kFirstSheetDataRow, kQuantityColumn, data, 5}, kDataBackColor);
    }
    if (g.rowCount() > 2) g.setReadOnly({last, 0, 1, kSheetColumnCount}, true);
}

// Works for goods with one amount only, from the totals in the 合计 row, so those must be up to date
// before the call. When there is no average to give, the cell keeps its text.
void StockSheetWindow::updateAveragePrice() {
    if (goods::ExtensionFlags::of(sheetFlags_).amountPerCell || grid_->rowCount() <= kFirstSheetDataRow + 1) return;
    const auto average =
        averagePriceText(grid_->text(lastRow(), kTotalAmountColumn), grid_->text(lastRow(), kTotalQuantityColumn));
    if (average) grid_->setText(kFirstSheetDataRow, kAveragePriceColumn, *average);
}

void StockSheetWindow::afterCellEdited(int row, int column) {
    rt::Grid& g = *grid_;
    // Header rows and the 合计 row hold nothing that belongs in the document.
    if (row < kFirstSheetDataRow || row >= lastRow()) return;
    if (auto refusal = cellTextRefusal(g.text(row, column))) {
        // A separator would split the stored matrix at the wrong place: the cell keeps its text.
        g.setText(row, column, editStartText_);
        rt::messageBox(*refusal, "", rt::kIconWarning);
        return;
    }
    // A merged cell is the goods' one figure, kept on the first data row.
    const auto merged = g.mergeAt(row, column);
    // For a combination in row 5 under a merged price the text goes to row 2, the merge's first
    // row.
    const int r = merged ? merged->row : row;
    setDataText(r, column, g.text(r, column));
    // The column totals must be worked out again first, because the average price is read from
    // them.
    g.recalc();
    updateAveragePrice();
}

// Writes a text to the grid and, for the five editable fields, to the document as well. Code that
// changes such a cell with the grid's own setText alone would show a figure that is never saved.
void StockSheetWindow::setDataText(int row, int column, const std::string& text) {
    grid_->setText(row, column, text);
    if (!document_) return;
    std::optional<SheetField> field;
    switch (column) {
    case kQuantityColumn: field = SheetField::Quantity; break;
    case kAmountColumn: field = SheetField::Amount; break;
    case kPriceColumn: field = SheetField::Price; break;
    case kItemCodeColumn: field = SheetField::ItemCode; break;
    case kDetailColumn: field = SheetField::Detail; break;
    default: return;
    }
    const int k = row - kFirstSheetDataRow;
    setSheetText(*document_, *field, k, text);
    // 合计 follows the typed figure: this warehouse's new one plus what the others hold.
    if (k >= 0 && k < document_->rowCount()) {
        // With 12 in the other warehouses, changing this one from 5 to 8 moves the total from 17
        // to 20. Setting the field has already updated the document's total, so the grid only
        // copies it.
        if (*field == SheetField::Quantity) grid_->setText(row, kTotalQuantityColumn, document_->columns.totalQuantity[k]);
        if (*field == SheetField::Amount) grid_->setText(row, kTotalAmountColumn, document_->columns.totalAmount[k]);
    }
}

// ---- warehouses, order, previous and next ----------------------------------------------

bool StockSheetWindow::beginBusy() {
    // Refuses a second action while one is running; a caller that gets false must return without
    // calling endBusy, which would end the other action's busy state.
    if (timer_->busy()) return false;
    timer_->setPeriod(kBusyPeriod);
    // The strip belongs to the window the sheet stands in: made a child of a docked sheet, it was
    // a window inside the sheet, and once it went while a save's message was up the sheet was
    // never drawn again, showing the goods it had left.
    common::showBusyWindow(common::BusyModule::Goods, timer_, window());
    return true;
}

void StockSheetWindow::endBusy() { timer_->setPeriod(0); }

// Loads the same goods again from what is stored, with the warehouse and order now chosen.
void StockSheetWindow::reloadStockSheet() {
    if (!beginBusy()) return;
    buildStockSheet();
    endBusy();
}

void StockSheetWindow::chooseSortOrder(bool swapped) {
    if (!beginBusy()) return;
    // Written before the build, with the same two values readSortOrder understands, so that the
    // next sheet opens in this order.
    rt::IniFile::write(kStockOptionsIni, kStockOptionsSection, kSortOrderKey, swapped ? "2" : "1");
    sheetSwapped_ = swapped;
    buildStockSheet();
    endBusy();
}

void StockSheetWindow::chooseWarehouse(int position) {
    const auto& codes = module_.state.warehouseCodes;
    if (position < 0 || position >= static_cast<int>(codes.size())) return;
    // The warehouse shown, clicked again, changes nothing: building it again would only put the
    // stored figures back over what was typed.
    if (document_ && position == document_->warehousePosition && holdsUnsavedInput()) return;
    // Only the caption comes from the argument; buildStockSheet asks the list for its current
    // position, so the list must already have moved when this runs.
    grid_->setText(0, kQuantityColumn, codes[position].second);
    buildStockSheet();
}

// The full window moves the source grid's cursor up one row and shows the goods found there. A
// docked sheet leaves that cursor alone and reads again whatever row it is on.
void StockSheetWindow::showPreviousStockGoods() {
    if (!source_) return;
    if (!docked()) {
        if (source_->cursorRow() <= kFirstSheetDataRow) {
            rt::messageBox("到顶了", "", rt::kIconQuestion);
            return;
        }
        if (timer_->busy()) return;
    }
    if (!beginBusy()) return;
    // The cursor moves before sourceGoods is asked, since that reads the goods from it. A cursor
    // without a column, given as -1, goes to column 0.
    if (!docked()) source_->setCursor(source_->cursorRow() - 1, std::max(source_->cursorCol(), 0));
    if (const auto goods = sourceGoods()) goods_ = *goods;
    buildStockSheet();
    endBusy();
    // Picture and panel belong to a row of the goods just left.
    picture_->clearPicture();
    panel_->hide();
}

void StockSheetWindow::showNextStockGoods() {
    if (!source_) return;
    // With 10 source rows the goods stand in rows 2 to 8 and 合计 in row 9, so moving on stops at
    // row 10 - 2 = 8.
    if (!docked()) {
        // The row after the last goods row is the source's 合计 row.
        if (source_->cursorRow() >= source_->rowCount() - 2) {
            rt::messageBox("到底了", "", rt::kIconQuestion);
            return;
        }
        if (timer_->busy()) return;
    }
    if (!beginBusy()) return;
    if (!docked()) source_->setCursor(source_->cursorRow() + 1, std::max(source_->cursorCol(), 0));
    if (const auto goods = sourceGoods()) goods_ = *goods;
    buildStockSheet();
    endBusy();
    picture_->clearPicture();
    panel_->hide();
}

// Shows a goods named by the caller without looking at the source cursor. The call is dropped
// while another action is busy.
void StockSheetWindow::showStockGoods(const SheetGoods& goods) {
    if (!beginBusy()) return;
    goods_ = goods;
    buildStockSheet();
    endBusy();
    picture_->clearPicture();
    panel_->hide();
}

void StockSheetWindow::followOwnerGoods(QWidget* owner, const SheetGoods& goods) {
    if (!owner) return;
    // The sheet is docked into the editor or, when the editor was not up as it opened, into the
    // navigator; either may hold it inside a frame of its own.
    for (StockSheetWindow* sheet : owner->findChildren<StockSheetWindow*>())
        if (sheet->docked()) sheet->showStockGoods(goods);
}

// ---- saving, clearing, codes, printing --------------------------------------------------

void StockSheetWindow::saveStockSheet() {
    if (!beginBusy()) return;
    // There is no document when no goods is chosen or its record was not found; the busy state has
    // to end on this path too.
    if (!document_) {
        endBusy();
        rt::messageBox(kRecordMissing);
        return;
    }
    const common::RuleResult result = saveStockSheetDocument(module_, *document_);
    // Only the full window has the stock navigator's grid as its source, whose columns
    // refreshSourceRow writes.
    if (result.ok && !docked()) refreshSourceRow();
    // What is on the sheet is now stored, so closing has no input to ask about.
    if (result.ok) noteSheetAtRest();
    // A goods editor showing this goods would otherwise write its older stock back at its next 修改.
    if (result.ok) goods::takeSavedStock(this, document_->goods.workRecord, document_->goods.code);
    // The busy state ends before the message appears, so it does not last until the user answers.
    endBusy();
    common::showResult(result);
}

// Copies the sheet's totals into the navigator row, so its listing shows the saved figures without
// being filled again.
void StockSheetWindow::refreshSourceRow() {
    if (!source_) return;
    const int row = source_->cursorRow();
    // The navigator row of the goods saved; a cursor moved meanwhile names another one.
    if (row - 1 != shownRecord_ || source_->text(row, 0) != shownCode_) return;
    const int last = lastRow();
    // Columns 6 and 7 take this warehouse's quantity and amount, 8 and 10 those of all warehouses.
    // Column 9 is passed over because it holds the unit.
    source_->setCellWithKind(row, 6, grid_->cellWithKind(last, kQuantityColumn));
    source_->setCellWithKind(row, 7, grid_->cellWithKind(last, kAmountColumn));
    source_->setCellWithKind(row, 8, grid_->cellWithKind(last, kTotalQuantityColumn));
    source_->setCellWithKind(row, 10, grid_->cellWithKind(last, kTotalAmountColumn));
    const auto average = averagePriceText(grid_->text(last, kTotalAmountColumn), grid_->text(last, kTotalQuantityColumn));
    // Without an average the navigator keeps the one it shows.
    if (average) source_->setText(row, 11, *average);
}

// Empties the figures on the sheet and in its document; nothing is stored until the user saves.
void StockSheetWindow::clearStockSheet() {
    for (int r = kFirstSheetDataRow; r < grid_->rowCount(); ++r)
        for (int c = kQuantityColumn; c < kSheetColumnCount; ++c) grid_->setText(r, c, "");
    // Saving reads the document, so emptying the grid alone would store the old figures again.
    if (document_) clearSheetTexts(*document_);
}

void StockSheetWindow::generateItemCodes() {
    // One code for the whole goods (a merged cell) or a goods without parameters has no
    // combinations to number.
    if (!document_ || !layout_.matrix || !goods::ExtensionFlags::of(sheetFlags_).itemNumberPerCell) return;
    // The stock:: is needed, since the method's own name hides the free function. The sort order
    // goes along so that the codes come back in the order of the rows on the sheet.
    const std::vector<std::string> codes = stock::generateItemCodes(document_->columns.itemCode, rt::textOf(codeBox_),
                                                                    layout_.a, layout_.b, sheetSwapped_);
    for (size_t k = 0; k < codes.size(); ++k) setDataText(kFirstSheetDataRow + static_cast<int>(k), kItemCodeColumn, codes[k]);
}

// Column widths and print settings share this file; both are looked up there under the window's
// caption.
std::string StockSheetWindow::settingsPath() const { return goods::goodsPrintSettingsPath(module_.state.goodsDataFolder); }

std::string StockSheetWindow::printTitle() const { return rt::textOf(nameBox_) + "库存表"; }

void StockSheetWindow::printStockSheet() { common::setupGridPrintPage(*grid_, printTitle(), settingsPath(), caption()); }

void StockSheetWindow::openPrintSettings() {
    common::openGridPrintSettings(settingsPath(), caption(), printTitle(), sheetDefaultWidths_, sheetColumnWidths_,
                                  *grid_, this);
    // Scaled or restored widths stay for the next goods; the columns a one-figure goods hides
    // keep what they had.
    for (int c = 0; c < kSheetColumnCount && c < static_cast<int>(shownWidths_.size()); ++c) {
        // These columns have width 0 only because this goods has no parameters; taking that over
        // would hide them for the next goods that does.
        const bool hiddenByLayout = !layout_.matrix && (c == 0 || c == 1 || c == kItemCodeColumn);
        if (!hiddenByLayout) shownWidths_[c] = std::to_string(grid_->columnWidth(c));
    }
}

// The button's text is the state: ▼ means the sheet is open and a click lowers it, ▲ means it is
// lowered and a click brings it back up and loads it again.
void StockSheetWindow::toggleDockedSize() {
    QWidget* owner = parentWidget();
    int top = 272;
    if (sizeButton_->text() != QStringLiteral("▼")) {
        reloadStockSheet();
        rt::setTextOf(sizeButton_, "▼");
    } else {
        rt::setTextOf(sizeButton_, "▲");
        // In an owner 600 high with a bar of 28 the top becomes 600 - 56 - 4 = 540. The height
        // stays 300, so the owner's lower edge cuts off all but the bar and a strip below it.
        top = (owner ? owner->height() : height()) - 2 * dockedBar_->height() - 4;
    }
    setGeometry(0, top, kDockedWidth, 300);
}

// ---- layout and closing ---------------------------------------------------------------

void alignPanelToGrid(const rt::Grid& grid, QWidget& panel) {
    // The panel's left edge is put at the grid's left plus all column widths: the full default
    // widths add up to 782, so a grid at 8 puts it at 790. Hidden columns add nothing.
    int width = 0;
    for (int c = 0; c < grid.colCount(); ++c) width += grid.columnWidth(c);
    panel.move(grid.x() + width, panel.y());
}

void StockSheetWindow::alignPanelToGrid() { stock::alignPanelToGrid(*grid_, *panel_); }

// Places everything from the current size and shows the bars of one form while hiding those of the
// other. It can run any number of times, as each position is worked out from sizes and not from
// the last position.
void StockSheetWindow::layoutSheet() {
    const int W = width(), H = height();
    if (!docked()) {
        welcome_->setGeometry(0, 0, W, welcome_->height());
        toolbar_->move(std::max(0, W - toolbar_->width()), toolbar_->y());
        buttonBar_->setGeometry(0, welcome_->height() + 2, W, buttonBar_->height());
        const int top = buttonBar_->y() + buttonBar_->height() + 8;
        // At 1000 by 640 with a side column of 150, the top is 82 and the grid 830 by 550. The
        // lower bound of 40 keeps sizes positive in a very small window.
        grid_->setGeometry(8, top, std::max(W - 20 - warehouseLabel_->width(), 40), std::max(H - top - 8, 40));
        warehouseLabel_->move(W - warehouseLabel_->width() - 8, grid_->y());
        const int listTop = warehouseLabel_->y() + warehouseLabel_->height();
        if (request_.totalsMode == 1) {
            warehouses_->setGeometry(warehouseLabel_->x(), listTop, warehouses_->width(),
                                     std::max(grid_->height() - warehouseLabel_->height(), 20));
            sortFrame_->hide();
        } else {
            // The list gives up the height of the sort frame, which then sits directly below it:
            // 550 - 90 - 20 leaves 440.
            warehouses_->setGeometry(warehouseLabel_->x(), listTop, warehouses_->width(),
                                     std::max(grid_->height() - sortFrame_->height() - warehouseLabel_->height(), 20));
            sortFrame_->move(warehouses_->x(), warehouses_->y() + warehouses_->height());
            sortFrame_->show();
        }
        goodsBoxes_->move(8, goodsBoxes_->y());
        dockedBar_->hide();
        buttonBar_->show();
    } else {
        dockedBar_->setGeometry(4, 0, std::max(W - 18, 40), dockedBar_->height());
        dockedBar_->show();
        welcome_->setGeometry(0, 0, 0, 0);
        buttonBar_->hide();
        // The bar's ▼ and × keep to its right end, and the warehouse label stands just left of
        // them, as wide as its text, so it never lies over either button.
        const int barW = dockedBar_->width();
        // In a bar 782 wide with buttons of 30, × goes to 748 and ▼ to 712.
        closeButton_->move(std::max(barW - closeButton_->width() - 4, 0), closeButton_->y());
        sizeButton_->move(std::max(closeButton_->x() - sizeButton_->width() - 6, 0), sizeButton_->y());
        const int labelW = warehouseLabel_->fontMetrics().horizontalAdvance(warehouseLabel_->text()) + 8;
        const int top = dockedBar_->height() + 8;
        grid_->setGeometry(8, top, std::max(W - 24 - warehouses_->width(), 40), std::max(H - top - 8, 40));
        // The button's position counts from the bar but the label is a child of the sheet, so the
        // bar's own x is added.
        warehouseLabel_->setGeometry(dockedBar_->x() + sizeButton_->x() - labelW - 6, 4, labelW, warehouseLabel_->height());
        warehouses_->setGeometry(W - warehouses_->width() - 16, grid_->y(), warehouses_->width(),
                                 std::max(grid_->height() - 4, 20));
        sortFrame_->hide();
    }
    alignPanelToGrid();
    // Wide columns could push the panel out past the window; its left edge stops 4 short of the
    // warehouse list.
    if (panel_->x() > warehouses_->x() - 4) panel_->move(warehouses_->x() - 4, panel_->y());
}

void StockSheetWindow::onResized(int, int) {
    // A resize can come before the controls exist, and layoutSheet uses their pointers unchecked.
    if (grid_) layoutSheet();
}

void StockSheetWindow::noteSheetAtRest() { columnsAtRest_ = document_ ? document_->columns : SheetColumns{}; }

// Compares the five editable columns with the copy taken at the last build or save. Text typed and
// then changed back does not count as input, and the totals are left out because they only follow
// the others.
bool StockSheetWindow::holdsUnsavedInput() const {
    if (!document_) return false;
    const SheetColumns& now = document_->columns;
    const SheetColumns& rest = columnsAtRest_;
    return now.quantity != rest.quantity || now.amount != rest.amount || now.price != rest.price ||
           now.itemCode != rest.itemCode || now.detail != rest.detail;
}

// Asks the same question as the docked bar's × button, so both ways of closing treat typed input
// alike.
bool StockSheetWindow::queryClose() { return common::unsavedInputMayGo(*this, "关闭"); }

// Reached from the window's own closing and again from the destructor; the first call saves the
// widths and later ones do nothing.
void StockSheetWindow::onDestroying() {
    if (finished_) return;
    finished_ = true;
    common::saveColumnWidthsOnClose(settingsPath(), caption(), sheetColumnWidths_, sheetWidthsChanged_);
}

// ---- the detail panel -----------------------------------------------------------------

void StockSheetWindow::showStockDetailText(const std::string& text) {
    // Picture and texts are emptied first, so a row without a detail does not show those of the
    // row before.
    picture_->clearPicture();
    for (rt::RichEdit* box : texts_) box->setText("");
    const std::optional<ShownDetail> shown = parseStockDetailText(text);
    if (!shown) return;
    rt::setTextOf(picturePathBox_, shown->picturePath);
    // A picture that cannot be read leaves the picture box empty, while path and texts are still
    // shown.
    if (const auto bytes = readDetailPicture(shown->picturePath)) picture_->loadBytes(*bytes);
    for (int i = 0; i < 4; ++i) texts_[i]->setText(shown->texts[i]);
    // A detail without titles of its own leaves the page titles as they are.
    if (shown->titles)
        for (int i = 0; i < kDetailPageCount; ++i) pages_->setPageTitle(i, (*shown->titles)[i]);
}

StockDetailText StockSheetWindow::panelDetail() const {
    StockDetailText d;
    d.picturePath = rt::textOf(picturePathBox_);
    for (int i = 0; i < 4; ++i) d.texts[i] = texts_[i]->text();
    for (int i = 0; i < kDetailPageCount; ++i) d.titles[i] = pages_->pageTitle(i);
    return d;
}

bool StockSheetWindow::storeSheetDetailText() {
    const int row = grid_->cursorRow();
    // Without a data row under the cursor there is nowhere to store the text; addDetail turns the
    // false into its message.
    if (row < kFirstSheetDataRow || row >= lastRow()) return false;
    const StockDetailText d = panelDetail();
    // Kept per combination, the text sits inside a matrix cell and may not hold its separators.
    if (auto refusal = detailTextRefusal(d, layout_.matrix && goods::ExtensionFlags::of(sheetFlags_).detailPerCell)) {
        rt::messageBox(*refusal, "", rt::kIconWarning);
        return false;
    }
    // A detail kept once for the goods is the merged cell's, on the first data row.
    const auto merged = grid_->mergeAt(row, kDetailColumn);
    // setDataText puts the text into the document as well, so the next save includes it.
    setDataText(merged ? merged->row : row, kDetailColumn, detailTextOf(d));
    return true;
}

// Loads the row's detail into the panel and shows it level with that row. Sheets opened as
// combined, header rows and the 合计 row do not open it.
void StockSheetWindow::showRowDetailPanel(int row) {
    if (request_.combinedSheet == 1 || row < kFirstSheetDataRow || row >= lastRow()) return;
    int hidden = 0;
    for (int r = 1; r < row; ++r)
        if (grid_->rowHeight(r) == 0) ++hidden;
    // Every visible row is taken to be as high as row 0. With the grid at 82, rows of 24 and one
    // hidden row above, row 5 gives 82 + 4 * 24 = 178.
    int top = grid_->y() + (row - hidden) * grid_->rowHeight(0);
    // The panel is moved up when it would pass the window's bottom, and then held at 0 when the
    // window is lower than the panel.
    top = std::min(top, height() - panel_->height());
    panel_->move(panel_->x(), std::max(top, 0));
    showStockDetailText(grid_->text(row, kDetailColumn));
    panel_->show();
    panel_->raise();
}

void StockSheetWindow::addDetail() {
    if (storeSheetDetailText()) rt::messageBox("完成");
    else rt::messageBox("添加失败", "", rt::kIconInformation);
}

void StockSheetWindow::openDetailPicture() {
    const std::string path = rt::openFileDialog("图片文件 (*.bmp *.jpg *.jpeg *.png *.gif);;所有文件 (*.*)");
    // A cancelled dialog keeps the picture the row already names.
    if (path.empty()) return;
    rt::setTextOf(picturePathBox_, path);
    picture_->clearPicture();
    if (const auto bytes = readDetailPicture(path)) picture_->loadBytes(*bytes);
    // Stored at once, because setting the path box from code moves no focus and so would not
    // trigger the store.
    storeSheetDetailText();
}

void StockSheetWindow::togglePictureSize() {
    // The button's text is the state: "|" stands for the small picture and "-" for the large one.
    if (pictureSizeButton_->text() != QStringLiteral("|")) {
        rt::setTextOf(pictureSizeButton_, "|");
        picture_->resize(100, 100);
        pictureSizeButton_->move(80, pictureSizeButton_->y());
    } else {
        // In a panel of 300 by 420 with the picture at 8, 8 it grows to 284 by 404, keeping the
        // same margin on every side.
        picture_->resize(panel_->width() - 2 * picture_->x(), panel_->height() - 2 * picture_->y());
        pictureSizeButton_->move(picture_->width() - pictureSizeButton_->width(), pictureSizeButton_->y());
        rt::setTextOf(pictureSizeButton_, "-");
    }
    // The enlarged picture covers the button's place, so the button must be raised to stay within
    // reach.
    pictureSizeButton_->raise();
}

void StockSheetWindow::importDetail() { goods::openGoodsDetailImport(module_, this, 2); }

// The text is shown first and then stored from the panel, so an imported detail passes the same
// check as a typed one.
void StockSheetWindow::takeImportedDetail(const std::string& text) {
    showStockDetailText(text);
    storeSheetDetailText();
}

void StockSheetWindow::openTitleSettings() {
    // The page titles are part of each stored detail, so the callback stores the panel again once
    // they change.
    openSheetTitleWindow(*pages_, [this] { storeSheetDetailText(); }, this);
}

// ---- opening ----------------------------------------------------------------------------

void openStockSheet(goods::GoodsModule& module, const StockSheetRequest& request, QWidget* owner) {
    if (request.opener == SheetOpener::GoodsNavigator) {
        // A docked sheet lives as its owner's child and cannot be opened without one.
        if (!owner) return;
        // An owner holds one docked sheet directly, so an earlier one is deleted first. The search
        // returns a list of its own, which deleting the children does not disturb.
        for (auto* old : owner->findChildren<StockSheetWindow*>(QString(), Qt::FindDirectChildrenOnly)) delete old;
        auto* sheet = new StockSheetWindow(module, request, owner);
        sheet->show();
        sheet->raise();
        return;
    }
    // The pointer turns null by itself if the window is deleted while it runs, and the delete
    // below then does nothing. The source grid must outlive the window, which keeps only a pointer
    // to it.
    QPointer<StockSheetWindow> sheet = new StockSheetWindow(module, request);
    sheet->setWindowState(Qt::WindowMaximized);
    sheet->loadWindow(owner, true);
    delete sheet.data();
}

}  // namespace stock
