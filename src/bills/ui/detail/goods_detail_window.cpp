/*
 * Edits the goods lines of the bill shown in a BillWindow, in a grid of its own laid over that
 * window's line area. Goods arrive from the category tree and its navigator grid or from the quick
 * search box; both ways copy the grid's lines, let the detail rules build a line and append it
 * through takeBuiltLine. Cell edits run from onLineEditStarting to onLineEditEnded, with
 * busyTimer_ as the flag that keeps other work out meanwhile. Saving stores the lines in the held
 * bill and in the module state; closing hands control back to the bill window through
 * finishDetail.
 */
#include "bills/ui/detail/goods_detail_window.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include "bills/core/detail/detail_goods.h"
#include "bills/core/entry/bill_settings.h"
#include "bills/core/entry/header_pickers.h"
#include "bills/ui/entry/bill_window.h"
#include "common/core/manual.h"
#include "common/core/text_items.h"
#include "common/ui/busy_window.h"
#include "common/ui/show_result.h"
#include "common/ui/tree_view_load.h"
#include "goods/goods_windows.h"
#include "printing/printing.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/hotkeys.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/timer.h"
#include "runtime/ui/tree.h"

namespace bills {

namespace {

// The window's own help topic, and the manual page of its tool bar's 帮助.
constexpr const char* kHelpFile = "软件说明\\物流说明.chm";
constexpr int kHelpTopic = 11;
constexpr const char* kManualPage = "523";
// Remembers whether the side panel is open: "0" means folded, and any other value or a missing
// entry means shown.
constexpr const char* kPanelStateFile = "cspz.ini";
// The amount total keeps off the window's left edge, in line with the boxes below it.
constexpr int kTotalBoxLeft = 8;
// The names stand in hotkey slot order, so the first name belongs to slot 1 and 保存 to slot 8.
// onDetailHotkey acts by the same numbers; reordering one without the other would make the caption
// line announce the wrong keys.
constexpr const char* kSlotNames = "分类筛选商品/商品明细导航/商品编辑表/货号框/快捷框/名称框/系列编号框/保存";
// Mode 1 to 4 picks the caption at mode - 1. The caption shown is also the stored mode:
// onQuickSearchEnter and the text-change handler compare the label's text with these words, so a
// renamed caption must be renamed there too.
constexpr const char* kModeCaptions[] = {"货号", "快捷", "名称", "编号"};

QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string ss(const QString& s) { return s.toStdString(); }

}  // namespace

// The controls must exist before startUp, which fills and places them. The bill window is held by
// reference and has to outlive this one.
GoodsDetailWindow::GoodsDetailWindow(BillWindow& bill, QWidget* parent)
    : rt::Window(parent), bill_(bill), module_(bill.module()) {
    // A window of its own even when the bill window is its parent, so its place is on the screen.
    if (parent) setWindowFlag(Qt::Window, true);
    setObjectName("GoodsDetailWindow");
    setCaption("商品明细");
    buildControls();
    startUp();
}

// A second chance to hand the lines back, for a window destroyed without passing through
// queryClose; finishDetail ignores the repeat after a normal close.
GoodsDetailWindow::~GoodsDetailWindow() { finishDetail(); }

// ---- controls ---------------------------------------------------------------------------------

void GoodsDetailWindow::buildControls() {
    // The sizes given in this method are starting values; onResized and the layout methods replace
    // most of them at the end of startUp and with each later resize.
    resize(900, 520);
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName("操作菜单");
    QMenu* menu = menuBar_->addMenu("操作");
    menu->setObjectName("操作");
    menu->addAction("现定价格");
    menu->addAction("自动价格");
    menu->addSeparator();
    QAction* del = menu->addAction("删除");
    menu->addSeparator();
    menu->addAction("保存");
    menu->addSeparator();
    QAction* exit = menu->addAction("退出");
    connect(del, &QAction::triggered, this, [this] { deleteDetailLine(); });
    connect(exit, &QAction::triggered, this, [this] { close(); });

    // Separators take a position of their own, so the buttons report 0 删除行, 2 保存, 4 帮助, 5 详情 and 6
    // 退出. onDetailToolbar switches on those numbers; adding or removing an item here shifts them.
    toolbar_ = rt::makeControl<rt::ToolBar>(this, "工具条1", QRect(0, 22, 900, 28));
    toolbar_->addButton("删除行");
    toolbar_->addSeparatorItem();
    toolbar_->addButton("保存");
    toolbar_->addSeparatorItem();
    toolbar_->addButton("帮助");
    toolbar_->addButton("详情");
    toolbar_->addButton("退出");
    connect(toolbar_, &rt::ToolBar::buttonClicked, this, [this](int b) { onDetailToolbar(b); });

    totalBox_ = rt::makeControl<QWidget>(this, "合计图片框", QRect(kTotalBoxLeft, 2, 300, 20));
    currencyLabel_ = rt::makeControl<QLabel>(totalBox_, "计量标签", QRect(0, 0, 40, 20));
    totalTitle_ = rt::makeControl<QLabel>(totalBox_, "合计标题标签", QRect(44, 0, 80, 20), "金额合计：");
    totalLabel_ = rt::makeControl<QLabel>(totalBox_, "合计标签", QRect(128, 0, 160, 20));
    // A label takes no focus by default. This one has to, because saveDetailLines moves the focus
    // here to end a cell edit.
    totalLabel_->setFocusPolicy(Qt::StrongFocus);

    lineBox_ = rt::makeControl<QGroupBox>(this, "单据编辑框", QRect(0, 52, 640, 380));
    lineGrid_ = new rt::Grid(lineBox_, "单据编辑表");
    lineGrid_->setDeleteKeyClearsCell(false);   // Delete removes the line (keyDown below)
    lineGrid_->setGeometry(8, 8, 624, 364);

    navPanel_ = rt::makeControl<QWidget>(this, "处理图片框", QRect(660, 52, 240, 420));
    navTitle_ = rt::makeControl<QLabel>(navPanel_, "标签14", QRect(4, 2, 200, 18), "分类筛选商品");
    tree_ = rt::makeControl<rt::Tree>(navPanel_, "明细分类框", QRect(4, 22, 232, 120));
    navGrid_ = new rt::Grid(navPanel_, "明细导航表");
    navGrid_->setGeometry(4, 146, 232, 270);
    panelToggle_ = rt::makeControl<QPushButton>(this, "明细收啦", QRect(640, 52, 20, 20), "》");

    quickBox_ = rt::makeControl<QGroupBox>(this, "快捷分组框", QRect(120, 300, 360, 44));
    quickQuery_ = rt::makeControl<QPushButton>(quickBox_, "按钮1", QRect(300, 12, 52, 24), "查询");
    quickMode_ = rt::makeControl<QLabel>(quickBox_, "综合标", QRect(6, 14, 40, 20), "<");
    quickEdit_ = rt::makeControl<QLineEdit>(quickBox_, "综合框", QRect(48, 12, 220, 24));
    quickEdit_->setToolTip("输入内容，回车确认，可以定位指定商品。");
    quickClose_ = rt::makeControl<QPushButton>(quickBox_, "超级按钮1", QRect(272, 12, 24, 24), "×");

    barcodeBox_ = rt::makeControl<QGroupBox>(this, "快捷条码框", QRect(0, 300, 640, 130), "货号查询");
    barcodeGrid_ = new rt::Grid(barcodeBox_, "条码表");
    barcodeGrid_->setGeometry(8, 18, 624, 70);
    barcodeBar_ = rt::makeControl<QWidget>(barcodeBox_, "图片框2", QRect(0, 96, 640, 30));
    barcodeField_ = rt::makeControl<rt::ComboBox>(barcodeBar_, "组合框1", QRect(4, 2, 100, 24));
    for (const char* f : {goods::kGoodsCode, goods::kGoodsName, goods::kGoodsShortcut}) barcodeField_->add(f);
    barcodeEdit_ = rt::makeControl<QLineEdit>(barcodeBar_, "编辑框1", QRect(108, 2, 380, 24));
    barcodeQuery_ = rt::makeControl<QPushButton>(barcodeBar_, "条码钮", QRect(520, 2, 52, 24), "查询");
    barcodeExit_ = rt::makeControl<QPushButton>(barcodeBar_, "条码钮1", QRect(576, 2, 52, 24), "退出");
    // It opens over the details panel: its face hides the panel rather than letting its edges through.
    barcodeBox_->setAutoFillBackground(true);
    barcodeBox_->hide();

    detailsBox_ = rt::makeControl<QFrame>(this, "详情框", QRect(8, 300, 560, 120));
    detailsBox_->setFrameShape(QFrame::Box);
    picture_ = rt::makeControl<rt::PictureBox>(detailsBox_, "图片框3", QRect(2, 4, 112, 112));
    detailsSwitch_ = rt::makeControl<QPushButton>(detailsBox_, "按钮4", QRect(116, 92, 20, 24), "=>");
    detailsClose_ = rt::makeControl<QPushButton>(detailsBox_, "按钮3", QRect(536, 4, 20, 20), "×");
    detailsEdit2_ = rt::makeControl<QLineEdit>(detailsBox_, "编辑框2", QRect(140, 4, 120, 20));
    detailsEdit2_->hide();
    // The order of this list matters: the box beside the picture comes first and the tab pages
    // follow, and showLineDetails hands out the texts of a line in that order.
    detailTexts_.push_back(rt::makeControl<rt::RichEdit>(detailsBox_, "超级编辑框1", QRect(140, 4, 120, 110)));
    detailTabs_ = rt::makeControl<rt::TabControl>(detailsBox_, "高级选择夹1", QRect(264, 4, 270, 112));
    // The numbering of names and captions is one apart: 超级编辑框2 is the page 描述1, 3 is 描述2 and 4 is
    // 描述3. The first box, 超级编辑框1, stands outside the tabs.
    for (int i = 2; i <= 4; ++i) {
        const std::string name = "超级编辑框" + std::to_string(i);
        auto* edit = rt::makeControl<rt::RichEdit>(nullptr, name.c_str());
        detailTabs_->addPage(i == 2 ? "描述1" : "描述" + std::to_string(i - 1), edit);
        detailTexts_.push_back(edit);
    }

    hotkeyCaption_ = rt::makeControl<QLabel>(this, "明细快捷框", QRect(0, 496, 640, 20));
    commandBox_ = rt::makeControl<QWidget>(this, "图片框1", QRect(660, 476, 240, 40));
    hotkeyLabel_ = rt::makeControl<rt::HotkeyLabel>(commandBox_, "明细标签", QRect(0, 0, 10, 10));
    deleteButton_ = rt::makeControl<QPushButton>(commandBox_, "按钮2", QRect(60, 6, 80, 28), "删除");
    saveButton_ = rt::makeControl<QPushButton>(commandBox_, "保存明细按钮", QRect(150, 6, 80, 28), "保存");
    busyTimer_ = rt::makeControl<rt::Timer>(this, "时钟1");

    connect(tree_, &rt::Tree::selectionChangedBy, this, [this](int item, int cause) { onCategoryTreeChanged(item, cause); });
    // Code 13 is Enter. Row 0 of the navigator is its heading, so a row count above 1 means there
    // is at least one goods to step to.
    connect(tree_, &rt::Tree::charTyped, this, [this](int code) {
        if (code == 13 && navGrid_->rowCount() > 1) {
            navGrid_->setFocus();
            navGrid_->setCursor(1, 0);
        }
    });
    connect(navGrid_, &rt::Grid::charTyped, this, [this](int code) {
        if (code == 13) addLineFromNavigator();
    });
    connect(navGrid_, &rt::Grid::cellDoubleClicked, this, [this](int, int, int, int) { addLineFromNavigator(); });
    connect(quickEdit_, &QLineEdit::returnPressed, this, [this] { onQuickSearchEnter(); });
    // Searching while typing happens in 快捷 mode alone; the other modes wait for Enter. An emptied
    // box starts no search, so the last matches stay listed, and text changed while the busy flag
    // is set is not searched either.
    connect(quickEdit_, &QLineEdit::textChanged, this, [this](const QString&) {
        if (ss(quickMode_->text()) == "快捷" && !quickEdit_->text().isEmpty() && !busyTimer_->busy())
            fillShortcutMatches();
    });
    connect(quickQuery_, &QPushButton::clicked, this, [this] {
        showBarcodeBox();
        barcodeEdit_->setFocus();
    });
    connect(quickClose_, &QPushButton::clicked, this, [this] {
        quickBox_->hide();
        barcodeBox_->hide();
    });
    connect(barcodeQuery_, &QPushButton::clicked, this, [this] { onBarcodeQuery(); });
    connect(barcodeEdit_, &QLineEdit::returnPressed, this, [this] { onBarcodeQuery(); });
    connect(barcodeExit_, &QPushButton::clicked, this, [this] {
        barcodeBox_->hide();
        quickEdit_->setFocus();
    });
    connect(detailsClose_, &QPushButton::clicked, this, [this] { detailsBox_->hide(); });
    connect(detailsSwitch_, &QPushButton::clicked, this, [this] { onDetailsSwitchClicked(); });
    connect(panelToggle_, &QPushButton::clicked, this, [this] { onNavPanelToggleClicked(); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] { deleteDetailLine(); });
    connect(saveButton_, &QPushButton::clicked, this, [this] { saveDetailLines(); });
    connect(hotkeyLabel_, &rt::HotkeyLabel::feedback, this, [this](int id) { onDetailHotkey(id); });

    // The grid's signals follow an edit through its life: the cursor's arrival sets the cell's
    // lock, the start of an edit prepares the choices, a changing colour is applied at once, and
    // the end of the edit recomputes the line.
    connect(lineGrid_, &rt::Grid::cursorMoved, this, [this](int r, int c) { onLineCursorMoved(r, c); });
    connect(lineGrid_, &rt::Grid::editStarting, this, [this](int r, int c, bool* cancel) { onLineEditStarting(r, c, cancel); });
    connect(lineGrid_, &rt::Grid::editEnded, this, [this](int r, int c) { onLineEditEnded(r, c); });
    connect(lineGrid_, &rt::Grid::contentChanging, this,
            [this](int r, int c, const std::string& t) { onColourChanging(r, c, t); });
    connect(lineGrid_, &rt::Grid::keyDown, this, [this](int vk) {
        // 46 is the virtual key code of Delete. It removes the whole line, which is why the grid's
        // own clearing of a cell on that key is switched off above.
        if (vk == 46) deleteDetailLine();
    });
    connect(lineGrid_, &rt::Grid::wheelTurned, this, [this](int delta) { onLineWheel(delta); });

    // eventFilter recognises its widgets by pointer, so a control that gets a branch there must
    // also be listed here.
    for (QObject* o : std::initializer_list<QObject*>{quickEdit_, quickQuery_, barcodeEdit_, barcodeField_, barcodeExit_,
                                                       saveButton_})
        o->installEventFilter(this);
}

// The query box opens over the lower part of the lines, where the details panel also stands: it
// comes up in front, or the panel would lie over its field chooser and swallow the clicks on it.
void GoodsDetailWindow::showBarcodeBox() {
    barcodeBox_->show();
    barcodeBox_->raise();
}

void GoodsDetailWindow::keyPressEvent(QKeyEvent* event) {
    // F1 is one of the window's function keys, so its help topic answers the Help key and Shift+F1.
    if (event->key() == Qt::Key_Help || (event->key() == Qt::Key_F1 && event->modifiers() == Qt::ShiftModifier)) {
        rt::help(kHelpFile, kHelpTopic);
        return;
    }
    rt::Window::keyPressEvent(event);
}

// Gives the search controls their keyboard path. A handled key press returns true, which keeps the
// key from the control itself; everything else goes on to the base class. Events other than
// focus-in, key press and key release leave early, before the cast to a key event.
bool GoodsDetailWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Entering the quick box selects its text, so the next typing replaces the previous
        // search; the query field is emptied instead each time it gets the focus.
        if (watched == quickEdit_ && !quickEdit_->text().isEmpty()) quickEdit_->selectAll();
        if (watched == barcodeEdit_) barcodeEdit_->clear();
    }
    const bool down = event->type() == QEvent::KeyPress, up = event->type() == QEvent::KeyRelease;
    if (!down && !up) return rt::Window::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == quickEdit_ && down) {
        // The apostrophe acts as a shortcut to the query button and is swallowed, so it cannot be
        // typed into the search text.
        if (key->text() == "'") {
            quickQuery_->setFocus();
            return true;
        }
        // Right leaves the box only from behind the last character; anywhere else it still moves
        // the text cursor.
        if (key->key() == Qt::Key_Right && quickEdit_->cursorPosition() == quickEdit_->text().size()) {
            quickQuery_->setFocus();
            return true;
        }
        // Up goes back to the quantity cell of the line the grid's cursor is on. Without such a
        // line the key is left to the box.
        if (key->key() == Qt::Key_Up && lineGrid_->cursorRow() >= 1) {
            lineGrid_->setCursor(lineGrid_->cursorRow(), kColQuantity);
            return true;
        }
    } else if (watched == quickQuery_ && down) {
        if (key->text() == "%" || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->text() == "%") barcodeEdit_->clear();
            else showBarcodeBox();
            barcodeEdit_->setFocus();
            return true;
        }
    } else if (watched == barcodeField_ && down && key->key() == Qt::Key_Right) {
        barcodeEdit_->setFocus();
        return true;
    } else if (watched == barcodeEdit_ && up) {
        // Acts on the release of the key and does not return, so the field has already dealt with
        // the press and the event still travels on.
        if (key->key() == Qt::Key_Right) barcodeExit_->setFocus();
        if (key->key() == Qt::Key_Left) barcodeField_->setFocus();
    } else if (watched == barcodeExit_) {
        if (down && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            barcodeBox_->hide();
            quickEdit_->setFocus();
            return true;
        }
        if (up && key->key() == Qt::Key_Left) barcodeEdit_->setFocus();
    } else if (watched == saveButton_ && down && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        saveDetailLines();
        return true;
    }
    return rt::Window::eventFilter(watched, event);
}

// ---- start-up -----------------------------------------------------------------------------------

void GoodsDetailWindow::startUp() {
    // The bill window's tool bar is switched off first, so its commands cannot be used from there
    // while the lines are being edited here.
    BillModuleState& state = module_.state;
    bill_.setToolbarEnabled(false);

    // Over the bill window's line area.
    const BillWindow::LineArea area = bill_.lineArea();
    const int top = bill_.y() + area.top + 22;
    const int tall = area.height + 20;
    // Follows the bill window but keeps at least 640 by 420. A bill window 1000 wide with a line
    // area 300 high gives 992 by 420, since 300 + 20 falls short of the minimum.
    setGeometry(bill_.x() + 4, top, std::max(bill_.width() - 8, 640), std::max(tall, 420));
    setStartPosition(0);

    loadDetailHotkeyNames();
    bill_.setHotkeyOwner(this, hotkeyLabel_);
    bill_.registerBillHotkeys(2);

    // The category tree, every item expanded so a category is one click away.
    const std::string categoryPath = goods::categoryTable().pathIn(module_.context.billGoodsFolder);
    // A category table that cannot be opened leaves the tree empty and the window still starts;
    // the selection further down allows for a tree without items.
    if (module_.session.open(categoryPath, module_.context.billDbPassword)) {
        common::loadTreeFromTable(module_.session, *tree_, categoryPath);
        module_.session.close(categoryPath);
    }
    for (int i = 0; i < tree_->itemCount(); ++i) tree_->expandItem(i);

    setupNavigationColumns();
    // The columns are set up before the rows are filled, and the drop-down kinds are given last. A
    // bill without content text starts with the grid as the column setup leaves it.
    BillWindow::setupBillLineColumns(*lineGrid_);
    if (!state.billContentText.empty()) bill_.fillGridFromRowText(*lineGrid_);
    for (int c : {kColColour, kColSize, kColQuantity, kColUnit, kColDiscount})
        lineGrid_->setColumnKind(c, rt::CellKind::DropDown);
    bill_.applyNumberDisplayMode(*lineGrid_);

    tree_->setFocus();
    currencyLabel_->setText(qs(bill_.currencyName()));
    totalLabel_->setText(qs(bill_.subtotalText()));
    // The second item is preferred; a tree with one item takes that one, and an empty tree selects
    // nothing.
    if (tree_->itemCount() > 1) tree_->setCurrent(1);
    else if (tree_->itemCount() == 1) tree_->setCurrent(0);

    // The bill's cursor row was read at the top of this method. It is taken over when this grid
    // has a line there: row 0 is the heading and a larger number than the last row is dropped.
    const int billRow = area.cursorRow;
    if (billRow >= 1 && billRow < lineGrid_->rowCount()) lineGrid_->setCursor(billRow, kColGoodsName);

    // Takes the focus from the tree, so the user can type a search as soon as the window is up.
    quickEdit_->setFocus();
    barcodeField_->setCurrent(2);
    const printing::DisplaySections display = printing::PrintSettingsFile(printSettingsPath(state)).display();
    // Setting "1" opens the box in 货号 mode. Otherwise the box stays hidden and its mode label
    // keeps the initial "<", which matches no search mode until a hotkey opens the box through
    // showQuickSearchBox.
    if (display.barcodeDisplay().text() == "1") showQuickSearchBox(1);
    else quickBox_->hide();

    // "1" means the narrow panel with the picture alone, whose shape setting picks layout 2 or 3;
    // any other value means the wide layout 1 with the texts. The arrow on the switch records
    // which is in use, and onDetailsSwitchClicked reads it back.
    const std::string layout = display.pictureDetail().text();
    if (layout == "1") {
        const std::string shape = display.pictureShape().text();
        if (shape == "1") layoutDetailsBox(2);
        else if (shape == "2") layoutDetailsBox(3);
        detailsSwitch_->setText("=>");
    } else {
        layoutDetailsBox(1);
        detailsSwitch_->setText("<=");
    }
    // Visibility is settled last among the panel's settings; while the panel is hidden,
    // showLineDetails returns at once and loads nothing.
    detailsBox_->setVisible(display.detailDisplay().text() == "1");
    // The layout above measured from the caption line's starting position. This call places
    // everything for the real window size and sets the details panel above the caption line again.
    onResized(width(), height());
}

// Shows the code and the name and gives the other columns width 0. Those hidden columns still
// carry the goods' data, which addLineFromNavigator reads back from the row, so they must not be
// dropped as unused. At a width of 232 the visible columns get 69 and 139 pixels.
void GoodsDetailWindow::setupNavigationColumns() {
    navGrid_->setRowCount(1);
    navGrid_->setColCount(kNavigatorColumnCount);
    navGrid_->setFixedRows(1);
    navGrid_->setFixedCols(0);
    navGrid_->setEditable(false);
    navGrid_->setText(0, kNavCode, "编号");
    navGrid_->setText(0, kNavName, "名称");
    navGrid_->setAlignment({0, kNavCode, 1, 2}, 5);
    const int w = navGrid_->width();
    for (int c = 0; c < kNavigatorColumnCount; ++c)
        navGrid_->setColumnWidth(c, c == kNavCode ? w * 3 / 10 : c == kNavName ? w * 6 / 10 : 0);
}

// Joins the fixed slot names with the key names from the print settings, item by item from 1 to 8.
// If the first key name is F1, the line begins with two spaces and 分类筛选商品/F1.
void GoodsDetailWindow::loadDetailHotkeyNames() {
    const std::string names =
        printing::PrintSettingsFile(printSettingsPath(module_.state)).hotkeys().detailKeyNames().text();
    std::string caption;
    for (int i = 1; i <= 8; ++i)
        caption += "  " + common::splitItem(kSlotNames, i, "/") + "/" + common::splitItem(names, i, "/");
    hotkeyCaption_->setText(qs(caption));
}

// ---- categories, shortcut and lookups ---------------------------------------------------------

DetailTables GoodsDetailWindow::goodsTables() const {
    // Put together anew for each lookup, so a search uses the folder, password and warehouse code
    // the module holds at that moment.
    return {goods::goodsTable().pathIn(module_.context.billGoodsFolder), module_.context.billDbPassword,
            module_.state.billWarehouseCode};
}

// Sets the flag that searches and edits test through busyTimer_->busy(). A period other than 0
// also puts up the busy window over the owner; 0 ends the state. Whoever sets it must clear it on
// every way out, or later searches would return without doing anything.
void GoodsDetailWindow::setBusy(int period, QWidget* owner) {
    busyTimer_->setPeriod(period);
    if (period != 0) common::showBusyWindow(common::BusyModule::Bill, busyTimer_, owner);
}

// Moving through the tree with the arrow keys does not load goods for each item passed; other
// kinds of selection go on to pickCategory.
void GoodsDetailWindow::onCategoryTreeChanged(int, int cause) {
    if (cause == rt::Tree::ByKeyboard) return;
    pickCategory();
}

// An item with children is merely expanded. The goods are listed for an item without children, and
// no selection does nothing.
void GoodsDetailWindow::pickCategory() {
    const int item = tree_->current();
    if (item < 0) return;
    if (tree_->hasChildren(item)) {
        tree_->expandItem(item);
        return;
    }
    fillNavigationGrid();
}

// Lists the goods of the selected category, found by the item's full path in the tree. On failure
// the navigator keeps the rows it had.
void GoodsDetailWindow::fillNavigationGrid() {
    if (busyTimer_->busy()) return;
    setBusy(500, &bill_);
    const std::string path = common::treeItemPath(*tree_, tree_->current());
    GoodsListing listed =
        listCategoryGoods(module_.session, goodsTables(), path, module_.context.group(), kDetailWorkTablePath);
    if (!listed.result.ok) {
        // The busy state ends before the message is shown, so the busy window does not stand over
        // it.
        busyTimer_->setPeriod(0);
        common::showResult(listed.result);
        return;
    }
    fillNavigatorRows(std::move(listed.goods), false);
    tree_->setFocus();
    busyTimer_->setPeriod(0);
}

void GoodsDetailWindow::fillShortcutMatches() {
    // The fill reads the box once and runs to its end; nothing inside it handles user input,
    // so the grid always lists the matches of the text as it stands.
    GoodsListing listed = listShortcutMatches(module_.session, goodsTables(), ss(quickEdit_->text()));
    // In contrast to the category fill, the grid is refilled before the result is looked at, so
    // after a failed search the previous matches are gone.
    fillNavigatorRows(std::move(listed.goods), true);
    if (!listed.result.ok) common::showResult(listed.result);
}

// Uses up the list it is given: each goods is moved into its row. Three goods make four rows, with
// the heading in row 0 and the goods in rows 1 to 3.
void GoodsDetailWindow::fillNavigatorRows(std::vector<DetailGoods> goods, bool withoutPicture) {
    // The grid takes its final size once, then each row its texts.
    navGrid_->setRowCount(1);
    navGrid_->setRowCount(static_cast<int>(goods.size()) + 1);
    int row = 1;
    for (DetailGoods& g : goods) {
        // A shortcut search lists its goods without the picture entry, so a line built from such a
        // row gets none from the navigator.
        if (withoutPicture) g.picture.clear();
        navGrid_->setRowTexts(row++, navigatorRowOf(std::move(g)));
    }
}

// Opens the quick box in mode 1 to 4 and ignores other numbers. The box goes below the last line,
// counting 22 pixels for a row: a line box at 52 with 5 rows puts it at 52 + 110 + 8 = 170. A box
// already at or beyond the limit above the caption line is set to that limit, 496 - 44 - 10 = 442
// for a caption at 496.
void GoodsDetailWindow::showQuickSearchBox(int mode) {
    if (mode < 1 || mode > 4) return;
    quickMode_->setText(kModeCaptions[mode - 1]);
    quickEdit_->setFocus();
    const int limit = hotkeyCaption_->y() - quickBox_->height() - 10;
    if (quickBox_->y() >= limit) quickBox_->move(quickBox_->x(), limit);
    else quickBox_->move(quickBox_->x(), lineBox_->y() + 22 * lineGrid_->rowCount() + 8);
    quickBox_->show();
}

// Runs the search that the mode label names. 货号, 名称 and 编号 look the goods up and add a line
// directly; 快捷 has listed its matches during typing, so Enter just moves into the navigator. The
// row count taken first tells placeQuickBoxAfterAdd whether a line was added.
void GoodsDetailWindow::onQuickSearchEnter() {
    const int rowsBefore = lineGrid_->rowCount();
    const std::string mode = ss(quickMode_->text());
    const std::string text = ss(quickEdit_->text());
    if (mode == "货号") {
        if (text.empty()) {
            // Enter in an empty 货号 box returns to the grid if its cursor rests in the quantity
            // column.
            if (lineGrid_->cursorCol() == kColQuantity) lineGrid_->setFocus();
            return;
        }
        if (busyTimer_->busy()) return;
        setBusy(500, this);
        const GoodsLookup hit = lookupByItemNumber(module_.session, goodsTables(), text, module_.context.group());
        if (!hit.result.ok) {
            busyTimer_->setPeriod(0);
            common::showResult(hit.result);
            quickEdit_->setFocus();
            return;
        }
        // The rule works on a copy of the lines. takeBuiltLine then brings the line at built.row
        // into the grid and no other, so a change the rule made to another line of the copy would
        // not show.
        std::vector<BillLine> lines = gridLines();
        const LineBuild built = addLineByItemNumber(lines, hit, lineContext());
        takeBuiltLine(lines, built, true);
        busyTimer_->setPeriod(0);
        if (built.row < 0) quickEdit_->setFocus();
    } else if (text.empty()) {
        return;
    } else if (mode == "名称" || mode == "编号") {
        if (busyTimer_->busy()) return;
        setBusy(500, this);
        const GoodsLookup hit = lookupByField(module_.session, goodsTables(),
                                              mode == "名称" ? goods::kGoodsName : goods::kGoodsCode, text,
                                              module_.context.group());
        if (!hit.result.ok) {
            busyTimer_->setPeriod(0);
            common::showResult(hit.result);
            return;
        }
        std::vector<BillLine> lines = gridLines();
        // Reading hit.goods depends on the check above: it is used after a result that is ok.
        const LineBuild built = addLineByField(lines, *hit.goods, lineContext());
        takeBuiltLine(lines, built, true);
        busyTimer_->setPeriod(0);
        if (built.row < 0) quickEdit_->setFocus();
    } else if (mode == "快捷") {
        // The matches are already in the navigator from the text-change handler. With at least one
        // of them, the cursor goes to the first and the box gets out of the way.
        if (navGrid_->rowCount() > 1) {
            navGrid_->setFocus();
            navGrid_->setCursor(1, 0);
            quickBox_->hide();
        }
    }
    placeQuickBoxAfterAdd(rowsBefore);
}

// Keeps the box below a growing list: each added line pushes it down by one row of 22 pixels, so
// 300 becomes 322. A box at or past the target, 442 for a caption at 496 and a box 44 high, is put
// on the target instead. Without a new line it stays.
void GoodsDetailWindow::placeQuickBoxAfterAdd(int rowsBefore) {
    if (lineGrid_->rowCount() <= rowsBefore) return;
    const int target = hotkeyCaption_->y() - quickBox_->height() - 10;
    if (quickBox_->y() - target >= 0) quickBox_->move(quickBox_->x(), target);
    else quickBox_->move(quickBox_->x(), quickBox_->y() + 22);
}

// Turns the navigator's cursor row back into goods and adds a line for it. The heading and a
// missing cursor do nothing.
void GoodsDetailWindow::addLineFromNavigator() {
    const int n = navGrid_->cursorRow();
    if (n < 1 || n >= navGrid_->rowCount()) return;
    quickBox_->hide();
    std::vector<std::string> row;
    // The texts of all columns are read, those of width 0 too, since goodsOfNavigatorRow needs the
    // row as navigatorRowOf wrote it.
    for (int c = 0; c < kNavigatorColumnCount; ++c) row.push_back(navGrid_->text(n, c));
    std::vector<BillLine> lines = gridLines();
    // The qualifier is needed: inside this method the plain name would find the member function
    // and not the rule of the same name.
    const LineBuild built = bills::addLineFromNavigator(lines, goodsOfNavigatorRow(row), lineContext());
    takeBuiltLine(lines, built, built.complete);
    // A line that still lacks something leaves the focus in the navigator; a complete one has
    // moved it to the grid through takeBuiltLine.
    if (built.row >= 0 && !built.complete) navGrid_->setFocus();
}

// ---- lines ----------------------------------------------------------------------------------------

BillLine GoodsDetailWindow::gridLine(int row) const {
    BillLine line(kBillLineColumnCount);
    for (int c = 0; c < kBillLineColumnCount; ++c) line[static_cast<size_t>(c)] = lineGrid_->text(row, c);
    return line;
}

// Leaves out the heading row, so grid row r is index r - 1 here: the line in grid row 3 is
// lines[2]. The edit handlers and the save depend on this shift.
std::vector<BillLine> GoodsDetailWindow::gridLines() const {
    std::vector<BillLine> lines;
    for (int r = 1; r < lineGrid_->rowCount(); ++r) lines.push_back(gridLine(r));
    return lines;
}

// Writes just the cells whose text differs, and stops at the end of a line that has fewer entries
// than the grid has columns. Cells that stay the same are thus not touched while one of them may
// be in an editor.
void GoodsDetailWindow::setGridLine(int row, const BillLine& line) {
    for (int c = 0; c < kBillLineColumnCount && c < static_cast<int>(line.size()); ++c)
        if (lineGrid_->text(row, c) != line[static_cast<size_t>(c)]) lineGrid_->setText(row, c, line[static_cast<size_t>(c)]);
}

// Collects afresh, for each rule call, what the rules need from the module, the bill's header and
// the settings. It also carries the lookups into the tables and the way to ask the user, so the
// rules themselves need no window.
DetailLineContext GoodsDetailWindow::lineContext() {
    DetailLineContext c;
    const BillModuleState& state = module_.state;
    c.group = module_.context.group();
    c.type = state.currentBillType;
    c.priceStrategy = state.priceStrategy;
    c.warehouseCode = state.billWarehouseCode;
    const BillDocument& bill = bill_.document();
    c.billDiscount = bill.discount;
    c.billNumber = bill.heldNumber;
    const std::string& handler = bill.handler;
    // Commission by goods applies to group 1 with a handler named and a scheme that uses region
    // ratios. The scheme is asked for last, so the other cases do not look it up.
    c.kit.commissionByGoods =
        c.group == 1 && !handler.empty() && bills::commissionScheme(module_).usesRegionRatios();
    c.kit.commission.regionNames = state.salesRegionNames;
    c.kit.commission.customerRegion = bill.party.region;
    c.kit.commission.hasAssociate = !bill.associate.empty();
    c.kit.commission.addOnReduction = state.addOnReduction;
    setKitLookups(c.kit, module_.session, goodsTables(), goods::commissionTable().pathIn(module_.context.billCommissionFolder));
    // The rules ask their questions through this; closing the box with anything but Yes counts as
    // a refusal.
    c.confirm = [](const common::Notice& q) {
        return rt::messageBox(q.text, q.title, rt::kButtonsYesNo + static_cast<int>(q.icon)) == rt::kYes;
    };
    return c;
}

// Brings the outcome of a build into the grid. The message is shown first; a negative row means no
// line was made, and the focus returns to the quick box if that is open. Otherwise the built line
// is appended as a new grid row, and focusGrid decides whether the grid takes the focus.
void GoodsDetailWindow::takeBuiltLine(std::vector<BillLine>& lines, const LineBuild& built, bool focusGrid) {
    common::showResult(built.result);
    if (built.row < 0) {
        if (quickBox_->isVisible()) quickEdit_->setFocus();
        return;
    }
    const int row = lineGrid_->appendRow();
    lineGrid_->setRowTexts(row, lines[static_cast<size_t>(built.row)]);
    if (built.blueName) lineGrid_->setForeColor({row, kColGoodsName, 1, 1}, 0xFF0000);
    // A line still waiting for a cell leaves the details panel and the total as they are;
    // onLineEditEnded computes the total again once the cell has been filled.
    if (built.complete) {
        showLineDetails(lines[static_cast<size_t>(built.row)][kColCellDetails]);
        showDetailTotal();
    }
    if (focusGrid) lineGrid_->setFocus();
    if (built.cursorColumn >= 0) lineGrid_->setCursor(row, built.cursorColumn);
    // A colour-and-size goods waits for its cell: its colour list opens at once.
    if (focusGrid && !built.complete && built.cursorColumn == kColColour) askForCell(row, kColColour);
}

// Puts the cursor on the colour or size cell of a line and opens its list of choices.
void GoodsDetailWindow::askForCell(int row, int column) {
    if (row < 1 || row >= lineGrid_->rowCount()) return;
    lineGrid_->setFocus();
    lineGrid_->setCursor(row, column);
    // The editor is opened from the event loop, after the present handler has finished. If the
    // cursor has moved elsewhere by then, no list opens, and with the grid as context the call is
    // dropped should the grid be destroyed first.
    QTimer::singleShot(0, lineGrid_, [grid = lineGrid_, row, column] {
        if (grid->cursor() == rt::GridCell{row, column})
            static_cast<QAbstractItemView*>(grid)->edit(grid->gridModel().index(row, column));   // as F2 would
    });
}

// Adds up all lines again instead of adjusting the figure shown, which also undoes the deduction
// onLineEditStarting makes for the line being edited.
void GoodsDetailWindow::showDetailTotal() { totalLabel_->setText(qs(rt::numberText(detailTotal(gridLines())))); }

void GoodsDetailWindow::deleteDetailLine() {
    const int row = lineGrid_->cursorRow();
    if (row < 1 || row >= lineGrid_->rowCount()) return;
    lineGrid_->deleteRow(row);
    // The cursor is taken away because the next line has moved up into this row; a second press of
    // Delete would otherwise remove that one as well.
    lineGrid_->setCursor(-1, -1);
    showDetailTotal();
}

// Locks or unlocks the cell by the user's rights and the bill's type before an edit can begin.
// Keep leaves the grid's present setting alone.
void GoodsDetailWindow::onLineCursorMoved(int row, int col) {
    if (row < 1 || row >= lineGrid_->rowCount()) return;
    const LineEditRights rights{module_.context.group(), module_.state.currentBillType, module_.state.priceEditable,
                                module_.state.discountEditable, module_.context.canChangeDiscount};
    const CellLock lock = cellLockFor(col, rights);
    if (lock != CellLock::Keep) lineGrid_->allowEditCursorCell(lock == CellLock::Unlocked);
    // For type 4 of group 1, arriving at the unit price leaves the details panel showing what it
    // had.
    if (col == kColUnitPrice && rights.group == 1 && rights.type == 4) return;
    showLineDetails(lineGrid_->text(row, kColCellDetails));
}

void GoodsDetailWindow::onLineEditStarting(int row, int col, bool* cancel) {
    if (busyTimer_->busy()) return;
    // The flag stays set while the cell's editor is open, until the edit ends. That time is the
    // user's, picking a colour or a size, not work: no busy strip stands over the window for it.
    busyTimer_->setPeriod(1000);
    if (row < 1 || row >= lineGrid_->rowCount()) {
        busyTimer_->setPeriod(0);
        return;
    }
    // Works on a copy of the row. What the rules change in it goes back through setGridLine,
    // before the editor is given its choices.
    BillLine line = gridLine(row);
    const LineCheck check = checkLineGoods(line);
    common::showResult(check.result);
    // The check can rule that the line has to go. The row is then deleted and the edit cancelled,
    // as its cell no longer exists; the busy flag is cleared because no end of edit will follow.
    if (check.removeLine) {
        lineGrid_->deleteRow(row);
        if (cancel) *cancel = true;
        showDetailTotal();
        busyTimer_->setPeriod(0);
        return;
    }
    // The previous cell's choices are removed first, so they cannot be offered for this one.
    lineGrid_->setDropDownItems({});
    const CellChoices choices = cellChoicesFor(line, col, module_.state.discountTable, module_.context.group() == 1);
    setGridLine(row, line);
    lineGrid_->setDropDownItems(choices.items);
    if (!choices.skip) lineGrid_->setColumnInputKind(col, choices.dropDown ? rt::kDropDownListOnly : rt::kDropDownFree);
    // Stands after the general rule so that it wins: a quantity can be typed freely even where the
    // choices ask for a closed list.
    if (col == kColQuantity) lineGrid_->setColumnInputKind(col, rt::kDropDownFree);
    editStartAmount_ = line[kColAmount];
    // During the edit the total is shown without this line. With a total of 150 and a line amount
    // of 30 the label reads 120 until onLineEditEnded adds up all lines again.
    const double shown = rt::textToNumber(ss(totalLabel_->text()));
    totalLabel_->setText(qs(rt::numberText(shown - rt::textToNumber(editStartAmount_))));
}

// Lets the rule react while the colour is being chosen, before the edit ends, and writes the cells
// it altered back to the row.
void GoodsDetailWindow::onColourChanging(int row, int col, const std::string& text) {
    if (col != kColColour || row < 1 || row >= lineGrid_->rowCount()) return;
    BillLine line = gridLine(row);
    colourChanging(line, text);
    setGridLine(row, line);
}

// Finishes what onLineEditStarting began: the rule recomputes the line, the grid takes the
// outcome, the total is counted again and the busy flag is cleared. The flag must be cleared on
// the early return too, or no later edit or search could start.
void GoodsDetailWindow::onLineEditEnded(int row, int col) {
    rt::WaitCursor wait;
    if (row < 1 || row >= lineGrid_->rowCount()) {
        busyTimer_->setPeriod(0);
        return;
    }
    std::vector<BillLine> lines = gridLines();
    // The rule counts lines from 0 and the grid counts its heading as row 0, hence row - 1. A
    // negative row in the answer means the line is to be removed.
    const CellEditResult done = finishCellEdit(lines, row - 1, col, lineContext());
    if (done.build.row < 0) lineGrid_->deleteRow(row);
    else setGridLine(row, lines[static_cast<size_t>(done.build.row)]);
    common::showResult(done.build.result);
    if (done.details) showLineDetails(*done.details);
    showDetailTotal();
    // With the quick box open, a finished quantity sends the user back to it for the next goods;
    // the grid's cursor is cleared on the way.
    if (col == kColQuantity && quickBox_->isVisible()) {
        lineGrid_->setCursor(-1, -1);
        quickEdit_->setFocus();
    }
    busyTimer_->setPeriod(0);
    // A colour chosen, the size is asked next.
    if (col == kColColour && done.build.row >= 0 && row < lineGrid_->rowCount() &&
        !lineGrid_->text(row, kColColour).empty() && lineGrid_->text(row, kColSize).empty() &&
        isMatrixLine(gridLine(row)))
        askForCell(row, kColSize);
}

// The wheel changes a quantity when the cursor stands in that column of a line; elsewhere it has
// no effect on the lines.
void GoodsDetailWindow::onLineWheel(int delta) {
    const int row = lineGrid_->cursorRow();
    if (lineGrid_->cursorCol() != kColQuantity || row < 1 || row >= lineGrid_->rowCount()) return;
    BillLine line = gridLine(row);
    common::showResult(wheelQuantity(line, delta, lineContext()));
    setGridLine(row, line);
    showDetailTotal();
}

// Fills the details panel from the text kept in the line's details cell. A hidden panel is
// skipped, so whoever opens it has to show it first and call this afterwards, as the 详情 button
// does.
void GoodsDetailWindow::showLineDetails(const std::string& detailsText) {
    if (detailsBox_->isHidden()) return;
    picture_->clearPicture();
    // Everything is emptied before the text is parsed, so a line without details does not keep
    // showing those of the line before.
    for (rt::RichEdit* e : detailTexts_) e->setText("");
    const std::optional<LineDetails> d = parseLineDetails(detailsText);
    if (!d) return;
    // A picture that cannot be read or decoded leaves the box empty.
    if (const auto bytes = readDetailPicture(d->picturePath)) picture_->loadBytes(*bytes);
    // Stops at the shorter of the two lists: surplus texts are not shown and surplus boxes stay
    // empty.
    for (size_t i = 0; i < detailTexts_.size() && i < d->texts.size(); ++i) detailTexts_[i]->setText(d->texts[i]);
    for (int i = 0; i < static_cast<int>(d->tabCaptions.size()); ++i)
        detailTabs_->setPageTitle(i, d->tabCaptions[static_cast<size_t>(i)]);
}

// ---- barcode box --------------------------------------------------------------------------------

void GoodsDetailWindow::onBarcodeQuery() {
    // Looks the entered text up in the field chosen beside it. A failure shows its message and
    // returns to the input; a hit moves the focus to the exit button, where Enter closes the box
    // and goes back to the quick search.
    const BarcodeLookup hit =
        lookupBarcode(module_.session, goodsTables(), barcodeField_->text(), ss(barcodeEdit_->text()));
    if (!hit.result.ok) {
        common::showResult(hit.result);
        barcodeEdit_->setFocus();
        return;
    }
    // Goods with a number for each cell are shown as a matrix. The header holds the row titles
    // before the "&" and the column titles after it.
    if (hit.perCellNumbers) {
        const std::string rowTitles = common::splitItem(hit.goods->header, 1, "&");
        const std::string colTitles = common::splitItem(hit.goods->header, 2, "&");
        goods::buildMatrixGrid(*barcodeGrid_, hit.goods->barcode, "商品条码", goods::kMatrixPlainMode, "&", "!",
                               rowTitles, colTitles, "!");
        // The last row and the last column of the matrix are hidden by giving them no height and
        // no width; they remain part of the grid.
        barcodeGrid_->setRowHeight(barcodeGrid_->rowCount() - 1, 0);
        barcodeGrid_->setColumnWidth(barcodeGrid_->colCount() - 1, 0);
    } else {
        // Shrinks the grid to a single cell, so that the matrix of an earlier query does not
        // remain for goods without one.
        barcodeGrid_->setRowCount(1);
        barcodeGrid_->setColCount(1);
    }
    barcodeExit_->setFocus();
}

// ---- save, commands, hotkeys --------------------------------------------------------------------

void GoodsDetailWindow::saveDetailLines() {
    totalLabel_->setFocus();  // ends a cell edit in progress
    // A colour-and-size line without its cell would enter the bill with no stock cell and no
    // price: the user is told which line waits and taken to it.
    const WaitingCell waiting = firstLineWithoutCell(gridLines());
    // The index counts lines from 0 and is negative when no line is waiting; index 2 is grid row
    // 3, hence the + 1.
    if (waiting.index >= 0) {
        common::showResult(waiting.result);
        askForCell(waiting.index + 1, waiting.column);
        return;
    }
    const std::string text = linesToRowText(gridLines());
    const common::RuleResult saved = bills::saveDetailLines(module_.session, module_.state.heldBillTablePath,
                                                            module_.context.billDbPassword,
                                                            bill_.document().heldNumber, text);
    // A failed save shows its message and leaves the window open with the lines still in the grid,
    // so the user can try again.
    if (!common::showResult(saved)) return;
    // Set after the table has taken the text and before close(), because closing runs finishDetail
    // and with it the bill window's takeover of the lines.
    module_.state.billContentText = text;
    close();
}

void GoodsDetailWindow::onDetailToolbar(int button) {
    // Positions 1 and 3 are the separators and end in the default branch.
    switch (button) {
    case 0:
        deleteDetailLine();
        break;
    case 2:
        saveDetailLines();
        break;
    case 4:
        rt::help(common::kManualFile, kManualPage);
        break;
    case 5:
        // Shown before it is filled, since showLineDetails does nothing for a hidden panel.
        detailsBox_->show();
        if (lineGrid_->cursorRow() >= 1) showLineDetails(lineGrid_->text(lineGrid_->cursorRow(), kColCellDetails));
        break;
    case 6:
        close();
        break;
    default:
        break;
    }
}

void GoodsDetailWindow::onDetailHotkey(int id) {
    // Id 0 is rejected before the search, so a slot whose id is 0 cannot be taken for the key
    // pressed.
    if (id == 0) return;
    const auto& ids = module_.state.hotkeyIds;
    int slot = 0;
    // The position of the id in the module's list gives the slot, counted from 1; an id found at
    // index 3 is slot 4. An id that is not there leaves slot 0, which does nothing.
    for (int i = 0; i < 8; ++i)
        if (ids[static_cast<size_t>(i)] == id) slot = i + 1;
    switch (slot) {
    case 1:
        tree_->setFocus();
        break;
    case 2:
        navGrid_->setFocus();
        navGrid_->setCursor(1, 0);
        break;
    case 3: {
        lineGrid_->setFocus();
        // Without a cursor the last row is taken: a grid of 6 rows gives row 5.
        const int row = lineGrid_->cursorRow() >= 0 ? lineGrid_->cursorRow() : lineGrid_->rowCount() - 1;
        lineGrid_->setCursor(row, kColColour);
        break;
    }
    case 4:
    case 5:
    case 6:
    case 7:
        // Slots 4 to 7 are the search modes 1 to 4, in the order of kModeCaptions.
        showQuickSearchBox(slot - 3);
        break;
    case 8:
        saveDetailLines();
        break;
    default:
        break;
    }
}

// The button's text is the state: "》" while the panel is shown. The variable holds the state
// before the click, so shown writes "0" for the now folded panel. The entry has to be written,
// since onResized sets the button from it.
void GoodsDetailWindow::onNavPanelToggleClicked() {
    const bool shown = ss(panelToggle_->text()) == "》";
    panelToggle_->setText(shown ? "《" : "》");
    rt::IniFile::write(kPanelStateFile, "收拉", "明细", shown ? "0" : "1");
    layoutSideParts(width(), height());
}

void GoodsDetailWindow::onDetailsSwitchClicked() {
    const auto display = [this] { return printing::PrintSettingsFile(printSettingsPath(module_.state)).display(); };
    // "<=" stands on the switch while the wide layout is in use, so this branch goes to the narrow
    // one and stores "1"; the other goes back to wide and stores "2". startUp reads the same
    // setting at the next opening.
    if (ss(detailsSwitch_->text()) == "<=") {
        const std::string shape = display().pictureShape().text();
        if (shape == "1") layoutDetailsBox(2);
        else if (shape == "2") layoutDetailsBox(3);
        display().pictureDetail().write("1");
        detailsSwitch_->setText("=>");
    } else {
        layoutDetailsBox(1);
        display().pictureDetail().write("2");
        detailsSwitch_->setText("<=");
    }
}

// ---- layout ---------------------------------------------------------------------------------------

void GoodsDetailWindow::layoutDetailsBox(int layout) {
    // Each shape's top is the caption line's top less its height, so the panel rests on that line:
    // with the caption at 496, layouts 1 and 2 start at 376 and layout 3 at 320. Layout 3 differs
    // from 2 by its taller picture.
    const int t = hotkeyCaption_->y();
    struct Shape {
        int top, width, height, picHeight;
    };
    const Shape s = layout == 1 ? Shape{t - 120, 560, 120, 112} : layout == 2 ? Shape{t - 120, 138, 120, 112}
                                                                              : Shape{t - 176, 138, 176, 168};
    detailsBox_->setGeometry(detailsBox_->x(), s.top, s.width, s.height);
    picture_->setGeometry(2, 4, 112, s.picHeight);
    // Aligned with the picture's lower edge, so the picture must be sized first: 4 + 112 - 24 puts
    // the switch at 92. The close button goes to the far right in the wide layout and above the
    // switch in the narrow ones.
    detailsSwitch_->move(detailsSwitch_->x(), picture_->y() + picture_->height() - detailsSwitch_->height());
    detailsClose_->move(layout == 1 ? s.width - detailsClose_->width() - 4 : detailsSwitch_->x(), picture_->y());
    for (rt::RichEdit* e : detailTexts_) e->setVisible(layout == 1);
    detailTabs_->setVisible(layout == 1);
}

// Divides the width between the lines and the side panel. At 900 wide, with a panel of 240 and a
// toggle of 20, a shown panel starts at 660, the toggle at 640, and the lines get 640. Folded, the
// panel sits at 900, just outside the window, and the lines get 880.
void GoodsDetailWindow::layoutSideParts(int w, int h) {
    const bool shown = ss(panelToggle_->text()) == "》";
    navPanel_->move(shown ? w - navPanel_->width() : w, navPanel_->y());
    panelToggle_->move(shown ? navPanel_->x() - panelToggle_->width() : w - panelToggle_->width(), navPanel_->y());
    const int panelLeft = shown ? navPanel_->x() - panelToggle_->width() : w - panelToggle_->width();
    // Top and height come from the side panel, so the panel has to be placed before this method
    // runs; the caption line's height is left free at the bottom.
    lineBox_->setGeometry(0, navPanel_->y(), std::max(panelLeft, 100),
                          std::max(navPanel_->height() - hotkeyCaption_->height(), 60));
    lineGrid_->setGeometry(8, 8, lineBox_->width() - 16, lineBox_->height() - 16);
    bill_.applyNumberDisplayMode(*lineGrid_);
    // Inset like the line grid, so the box's title does not touch the window's left edge.
    barcodeBox_->setGeometry(lineBox_->x() + 8, lineBox_->y() + 2 * (lineBox_->height() / 3),
                             std::max(lineBox_->width() - 16, 100), lineBox_->height() / 3);
    barcodeBar_->setGeometry(0, barcodeBox_->height() - barcodeBar_->height(), barcodeBox_->width(),
                             barcodeBar_->height());
    barcodeGrid_->setGeometry(8, 18, barcodeBox_->width() - 16,
                              std::max(barcodeBox_->height() - 18 - barcodeBar_->height(), 10));
    // Worked out from right to left, each step using the one before: the exit button ends with the
    // grid, the query button stands left of it, and the input field takes what remains, at least
    // 40 pixels.
    barcodeExit_->move(barcodeGrid_->x() + barcodeGrid_->width() - barcodeExit_->width(), barcodeExit_->y());
    barcodeQuery_->move(barcodeExit_->x() - barcodeQuery_->width() - 2, barcodeQuery_->y());
    barcodeEdit_->resize(std::max(barcodeQuery_->x() - barcodeEdit_->x() - 8, 40), barcodeEdit_->height());
    hotkeyCaption_->setGeometry(0, h - hotkeyCaption_->height(), lineBox_->width(), hotkeyCaption_->height());
}

// Places all parts for a window of the given size. The order counts: the side panel's top and
// height feed layoutSideParts, which sets the line box and the caption line, and the tree,
// navigator, quick box and details panel are then measured from those.
void GoodsDetailWindow::onResized(int w, int h) {
    // The first resize comes from buildControls, before the line grid has been made.
    if (!lineGrid_) return;
    hotkeyCaption_->setGeometry(0, h - 20, std::max(w - navPanel_->width() - 12, 100), 20);
    const int top = menuBar_->sizeHint().height() + toolbar_->height();
    navPanel_->setGeometry(navPanel_->x(), top, navPanel_->width(), std::max(h - top, 100));
    // Read from the file on each resize, so the fold state carries over to the next opening; a
    // missing entry counts as shown.
    const bool shown = rt::IniFile::read(kPanelStateFile, "收拉", "明细", "1") != "0";
    panelToggle_->setText(shown ? "》" : "《");
    layoutSideParts(w, h);
    // The tree takes three tenths of the line box's height and the navigator the rest of the
    // panel. With a line box of 380 the tree is 114 high and the navigator starts at 22 + 114 + 2
    // = 138.
    tree_->setGeometry(4, 22, navPanel_->width() - 8, static_cast<int>(0.3 * lineBox_->height()));
    navGrid_->setGeometry(4, tree_->y() + tree_->height() + 2, navPanel_->width() - 8,
                          std::max(navPanel_->height() - (tree_->y() + tree_->height() + 2) - 4, 40));
    quickBox_->move(lineBox_->x() + lineBox_->width() / 2 - quickBox_->width() / 2, quickBox_->y());
    // The tool bar keeps to the rightmost 380 pixels, beside the amount total on the left.
    toolbar_->setGeometry(std::max(w - 380, 0), menuBar_->sizeHint().height(), std::min(w, 380), toolbar_->height());
    totalBox_->move(kTotalBoxLeft, menuBar_->sizeHint().height() + 2);
    const int navWidth = navGrid_->width();
    // The same shares of three and six tenths as in setupNavigationColumns; the two places have to
    // agree, or the columns would jump at the first resize.
    navGrid_->setColumnWidth(kNavCode, navWidth * 3 / 10);
    navGrid_->setColumnWidth(kNavName, navWidth * 6 / 10);
    commandBox_->move(w - commandBox_->width(), h - commandBox_->height());
    // Comes after layoutSideParts has settled the caption line, on which the panel's lower edge
    // rests.
    detailsBox_->move(8, hotkeyCaption_->y() - detailsBox_->height());
}

// ---- closing -------------------------------------------------------------------------------------

bool GoodsDetailWindow::queryClose() {
    // Closing is not refused and asks nothing about unsaved lines; it hands back to the bill
    // window and agrees.
    finishDetail();
    return true;
}

// Runs its work once, whether it is reached from queryClose or from the destructor. The flag is
// set before the call into the bill window, so a close triggered from in there cannot start it a
// second time.
void GoodsDetailWindow::finishDetail() {
    if (finished_) return;
    finished_ = true;
    busyTimer_->setPeriod(0);
    bill_.takeLinesFromGoodsDetail();
}

void openGoodsDetailWindow(BillWindow& bill) {
    // Owned by the bill window only for the modal run: it deletes itself once closed, so it never
    // outlives the bill window it hands its lines to.
    auto* window = new GoodsDetailWindow(bill);
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    // Turns null when the window has deleted itself after closing, which is how the check after
    // the run tells a closed window from one that was just hidden.
    QPointer<GoodsDetailWindow> running = window;
    window->loadWindow(&bill, true);
    // A run that ended by hiding the window still hands the lines back and lets it go.
    if (running) running->close();
}

}  // namespace bills
