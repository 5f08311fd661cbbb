/*
 * Builds the bill window and runs it from start-up to close: controls, choice of bill type, bill
 * date, hotkeys and the check for unsaved input. Controls are made before start-up, which fills
 * them. The module state carries type, warehouse code and hotkey ids between the methods, while
 * the grids hold the bill's own texts and are read back by cell position. Picking a type resets
 * the form and then applies that type's labels, locks and default values. Unsaved input is found
 * by comparing the grids with a snapshot, which must be renewed whenever the shown bill counts as
 * settled.
 */
#include "bills/ui/entry/bill_window.h"

#include <algorithm>

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include "bills/core/detail/detail_editing.h"
#include "bills/core/entry/bill_settings.h"
#include "bills/core/entry/document_types.h"
#include "bills/core/posting/held_bill_scan.h"
#include "bills/core/tables.h"
#include "common/ui/show_result.h"
#include "runtime/data/date_time.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/hotkeys.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/timer.h"

namespace bills {

namespace {

// The size the controls are first placed for. startUp maximises the window and ends with
// onBillWindowResized, so these numbers are a starting point and not the final layout.
constexpr int kDesignWidth = 1000;
constexpr int kDesignHeight = 700;
constexpr int kFooterRowHeight = 22;   // the grid's own row height
constexpr int kBannerHeight = 56;

// Toolbar buttons in order, each with the letter Alt takes to it from the keyboard (Tab never
// reaches the bar past the grids); "" marks a separator. The letters belong to the commands, so
// they stay when a bill type recaptions buttons 0, 1 and 8.
struct ToolbarCommand {
    const char* caption;
    char letter;
};
// The numbers 0, 1 and 8 above are positions in this table with the separators counted: 删除 is
// entry 8 because two "" entries stand before it. An entry put in or taken out moves the position
// of those behind it.
const ToolbarCommand kToolbarCommands[] = {
    {"执行预定", 'Y'}, {"执行结账", 'J'}, {"", 0}, {"商品明细", 'M'}, {"账单打印", 'B'}, {"小票打印", 'P'},
    {"", 0},           {"修改", 'X'},     {"删除", 'D'}, {"", 0},     {"单据设置", 'S'}, {"帮助", 'H'}};

QPushButton* pickerButton(QWidget* parent, const char* name) {
    return rt::makeControl<QPushButton>(parent, name, {0, 0, 22, 22}, "…");
}

// Makes a caption and its input side by side. With x = 200 the caption covers 200 to 270 and the
// box 272 to 382, so the columns at 8, 200 and 392 leave 10 pixels between one box and the next
// caption. The caption's object name is the box's name with 标题 behind it.
QLineEdit* amountBox(QWidget* parent, const char* name, const char* caption, int x, int y) {
    rt::makeControl<QLabel>(parent, (std::string(name) + "标题").c_str(), {x, y, 70, 22}, caption);
    return rt::makeControl<QLineEdit>(parent, name, {x + 72, y, 110, 22});
}

}  // namespace

// ---- SplitterBar ----------------------------------------------------------------------------------

SplitterBar::SplitterBar(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::HLine);
    setCursor(Qt::SplitVCursor);
}

// Keeps the point where the bar was grabbed, so that it does not jump to the pointer on the first
// move. A value of 0 or more also marks a running drag; the release sets it back to -1.
void SplitterBar::mousePressEvent(QMouseEvent* event) {
    grabOffset_ = static_cast<int>(event->position().y());
    QFrame::mousePressEvent(event);
}

// The event's position is relative to the bar, which is itself moving, so it is mapped to the
// parent before the grab offset is taken off. Grabbed at 4 with the pointer at 300 in the parent,
// the bar goes to 296. The x position stays as it is.
void SplitterBar::mouseMoveEvent(QMouseEvent* event) {
    if (grabOffset_ >= 0 && parentWidget()) move(x(), mapToParent(event->position().toPoint()).y() - grabOffset_);
    QFrame::mouseMoveEvent(event);
}

// dragged goes out once, at the release, so the window lays itself out once per drag and not at
// each mouse move. A click without movement also emits it, with the unchanged position.
void SplitterBar::mouseReleaseEvent(QMouseEvent* event) {
    if (grabOffset_ >= 0) {
        grabOffset_ = -1;
        emit dragged(y());
    }
    QFrame::mouseReleaseEvent(event);
}

// ---- BillWindow -----------------------------------------------------------------------------------

BillWindow::BillWindow(BillModule& module, QWidget* parent) : rt::Window(parent), module_(module) {
    setObjectName("BillWindow");
    setCaption("商品单据");
    resize(kDesignWidth, kDesignHeight);
    buildControls();
    connectDocumentWrites();
    startUp();
}

BillWindow::~BillWindow() {
    // The windows still open over the bill (a checkout left open) hand the toolbar back as they
    // go: they go first, while the bill's own controls are still there.
    for (rt::Window* w : findChildren<rt::Window*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
    // The keys must not outlive the window that answers them.
    unregisterBillHotkeys();
    module_.session.closeAll();
}

// Releases the same things as the destructor, and both may run for one window.
// unregisterBillHotkeys sets each id to 0, so a second pass finds no key left to release.
void BillWindow::onDestroying() {
    unregisterBillHotkeys();
    module_.session.closeAll();
}

void BillWindow::onResized(int, int) { onBillWindowResized(); }

// Creates the controls and connects them; the bill's data comes later, in startUp. The lambdas
// capture only this and read the members when they run, so a slot may use a control that is made
// further down.
void BillWindow::buildControls() {
    banner_ = rt::makeControl<rt::PictureBox>(this, "欢迎图片框", {0, 0, kDesignWidth, kBannerHeight});

    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName("菜单条");
    menuBar_->hide();
    printMenu_ = rt::makeControl<rt::PopupMenu>(this, "打印操作", {}, "打印操作");
    printMenu_->addItem("账单打印");
    printMenu_->addItem("小票打印");
    mainMenu_ = rt::makeControl<rt::PopupMenu>(this, "主要操作", {}, "主要操作");
    for (const char* item : {"结账", "预定", "明细", "综合设置", "帮助"}) mainMenu_->addItem(item);
    menuBar_->addMenu(printMenu_);
    menuBar_->addMenu(mainMenu_);
    // Menu entries are told apart by position alone: 0 is 账单打印 and 1 is 小票打印. The addItem order
    // and these numbers have to change together.
    connect(printMenu_, &rt::PopupMenu::chosenItem, this, [this](int item) {
        if (item == 0) onPrintBillMenu();
        else if (item == 1) onBillToolbar(kPrintReceipt);
    });
    // The cases follow the list that fills the menu: 结账 is 0, 预定 1, 明细 2, 综合设置 3 and 帮助 4. A new
    // entry in the middle would shift the ones behind it onto the wrong action.
    connect(mainMenu_, &rt::PopupMenu::chosenItem, this, [this](int item) {
        switch (item) {
        case 0: startCheckout(); break;
        case 1: processHeldBill(); break;
        case 2: openGoodsDetail(); break;
        case 3: onBillToolbar(kSettings); break;
        case 4: rt::help("软件说明\\物流说明.chm", 10); break;
        default: break;
        }
    });

    toolbar_ = rt::makeControl<rt::ToolBar>(this, "单据工具条", {kDesignWidth - 640, kBannerHeight / 2, 640, 28});
    for (const ToolbarCommand& b : kToolbarCommands) {
        if (!*b.caption) {
            toolbar_->addSeparatorItem();
            continue;
        }
        toolbar_->setShortcutLetter(toolbar_->addButton(b.caption), b.letter);
    }
    connect(toolbar_, &rt::ToolBar::buttonClicked, this, [this](int b) { onBillToolbar(b); });
    connect(toolbar_, &rt::ToolBar::buttonRightClicked, this,
            [this](int b, int x, int y) { onBillToolbarRightClick(b, x, y); });

    tabs_ = rt::makeControl<rt::TabControl>(this, "综合选择夹", {0, kBannerHeight, kDesignWidth - 2, 126});
    // Pages are addressed by position from here on. startUp hides page 5, and
    // loadBillSettingsIntoWindow shows or hides 1, 2 and 4 by bill group, so a page inserted
    // before them would need all these numbers changed.
    for (const char* title : {"单据项目", "基本情况", "挂帐查询", "预定查询", "仓库待验", "结账查询"}) tabs_->addPage(title);

    // Page 0: the header grid and its pickers, the stamps.
    QWidget* items = tabs_->page(0);
    frame1_ = rt::makeControl<QFrame>(items, "外形框1", {8, 2, 900, 96});
    frame2_ = rt::makeControl<QFrame>(items, "外形框2", {8, 2, 898, 96});
    headerGrid_ = new rt::Grid(items, "基本表");
    // Three rows is the count startUp gives this grid, so it shows them without scrolling.
    headerGrid_->setGeometry(8, 4, 740, headerGrid_->heightShowingRows(3));
    typeButton_ = pickerButton(items, "类别按钮");
    partyButton_ = pickerButton(items, "单位按钮");
    warehouseButton_ = pickerButton(items, "仓库按钮");
    handlerButton_ = pickerButton(items, "经手按钮");
    associateButton_ = pickerButton(items, "关联按钮");
    partyShortcutBox_ = rt::makeControl<QLineEdit>(items, "单位快捷框", {0, 0, 120, 22});
    partyShortcutBox_->hide();
    // Placed at the page's right end by layoutHeaderColumns.
    stampBox_ = rt::makeControl<QWidget>(items, "审核图片框", {760, 4, 184, 48});
    rt::makeControl<QLabel>(stampBox_, "财务审核", {0, 0, 60, 18}, "财务审核");
    rt::makeControl<QLabel>(stampBox_, "仓库验收", {62, 0, 60, 18}, "仓库验收");
    rt::makeControl<QLabel>(stampBox_, "执行提示", {124, 0, 60, 18}, "执行提示");
    financeStamp_ = rt::makeControl<rt::PictureBox>(stampBox_, "财务图章", {0, 20, 60, 26});
    warehouseStamp_ = rt::makeControl<rt::PictureBox>(stampBox_, "仓库图章", {62, 20, 60, 26});
    executeStamp_ = rt::makeControl<rt::PictureBox>(stampBox_, "执行图章", {124, 20, 60, 26});
    connect(typeButton_, &QPushButton::clicked, this, [this] { onTypeButton(); });
    connect(partyButton_, &QPushButton::clicked, this, [this] { onPartyButton(); });
    connect(warehouseButton_, &QPushButton::clicked, this, [this] { onWarehouseButton(); });
    connect(handlerButton_, &QPushButton::clicked, this, [this] { onHandlerButton(); });
    connect(associateButton_, &QPushButton::clicked, this, [this] { onAssociateButton(); });
    connect(partyShortcutBox_, &QLineEdit::textChanged, this,
            [this](const QString& text) { onPartyShortcutTyped(text.toStdString()); });
    // Enter moves from the shortcut box into the list of matches and selects the first one, so the
    // choice can go on from the keyboard. While the list is hidden there is nothing to choose, and
    // Enter is ignored.
    connect(partyShortcutBox_, &QLineEdit::returnPressed, this, [this] {
        if (changeList_->isHidden()) return;
        changeList_->setFocus();
        changeList_->setCurrent(0);
    });

    // Page 1: the party panel.
    partyPanel_ = new rt::Grid(tabs_->page(1), "查询表");
    partyPanel_->setGeometry(8, 4, 900, partyPanel_->heightShowingRows(3));
    partyPanel_->setEditable(false);

    // Page 2: the supplier's account.
    QWidget* account = tabs_->page(2);
    rt::makeControl<QLabel>(account, "电话标题", {8, 8, 70, 20}, "联系电话：");
    phoneLabel_ = rt::makeControl<QLabel>(account, "电话标签", {80, 8, 150, 20});
    rt::makeControl<QLabel>(account, "上次单据标题", {240, 8, 90, 20}, "上次单据号：");
    lastBillBox_ = rt::makeControl<QLabel>(account, "上次单据框", {330, 8, 160, 20});
    rt::makeControl<QLabel>(account, "最高限额标题", {8, 36, 70, 20}, "最高限额：");
    creditLimitLabel_ = rt::makeControl<QLabel>(account, "最高限额标签", {80, 36, 150, 20});
    rt::makeControl<QLabel>(account, "已挂金额标题", {240, 36, 90, 20}, "已挂金额：");
    hungAmountLabel_ = rt::makeControl<QLabel>(account, "已挂金额标签", {330, 36, 160, 20});

    // Page 3: executed orders; page 4: bills at the warehouse.
    QWidget* orders = tabs_->page(3);
    inPeriodGrid_ = new rt::Grid(orders, "期内表格");
    inPeriodGrid_->setGeometry(30, 4, 450, 90);
    inPeriodLabel_ = rt::makeControl<QWidget>(orders, "期内标签", {4, 4, 24, 90});
    rt::makeControl<QLabel>(inPeriodLabel_, "期内签", {0, 0, 24, 40}, "期内");
    rt::makeControl<QPushButton>(inPeriodLabel_, "刷新按钮", {0, 42, 24, 22}, "刷");
    rt::makeControl<QPushButton>(inPeriodLabel_, "打印按钮", {0, 66, 24, 22}, "印");
    expiredLabel_ = rt::makeControl<QWidget>(orders, "过期标签", {480, 4, 24, 90});
    rt::makeControl<QLabel>(expiredLabel_, "过期签", {0, 0, 24, 40}, "过期");
    rt::makeControl<QPushButton>(expiredLabel_, "过期打印按钮", {0, 66, 24, 22}, "印");
    expiredGrid_ = new rt::Grid(orders, "过期表格");
    expiredGrid_->setGeometry(506, 4, 450, 90);
    QWidget* store = tabs_->page(4);
    awaitingGrid_ = new rt::Grid(store, "待验表格");
    awaitingGrid_->setGeometry(30, 4, 450, 90);
    awaitingLabel_ = rt::makeControl<QWidget>(store, "待验标签", {4, 4, 24, 90});
    rt::makeControl<QLabel>(awaitingLabel_, "待验签", {0, 0, 24, 40}, "待验");
    rt::makeControl<QPushButton>(awaitingLabel_, "刷新按钮1", {0, 42, 24, 22}, "刷");
    rt::makeControl<QPushButton>(awaitingLabel_, "打印按钮1", {0, 66, 24, 22}, "印");
    returnedLabel_ = rt::makeControl<QWidget>(store, "退回标签", {480, 4, 24, 90});
    rt::makeControl<QLabel>(returnedLabel_, "待验签1", {0, 0, 24, 40}, "退回");
    rt::makeControl<QPushButton>(returnedLabel_, "打印按钮2", {0, 66, 24, 22}, "印");
    returnedGrid_ = new rt::Grid(store, "退回表格");
    returnedGrid_->setGeometry(506, 4, 450, 90);
    for (rt::Grid* g : {inPeriodGrid_, expiredGrid_, awaitingGrid_, returnedGrid_}) g->setEditable(false);

    // Page 5: the checkout amounts.
    QWidget* amounts = tabs_->page(5);
    receivableBox_ = amountBox(amounts, "应收金额", "应收金额：", 8, 4);
    cashBox_ = amountBox(amounts, "现收金额", "现收金额：", 200, 4);
    creditBox_ = amountBox(amounts, "挂账金额", "挂账金额：", 392, 4);
    cardBox_ = amountBox(amounts, "储卡金额", "储卡金额：", 8, 30);
    pointsBox_ = amountBox(amounts, "积分金额", "积分金额：", 200, 30);
    giftBox_ = amountBox(amounts, "赠送金额", "赠送金额：", 392, 30);
    originalAmountBox_ = amountBox(amounts, "原始金额框", "原始金额：", 8, 56);
    stockCostBox_ = amountBox(amounts, "库存成本框", "库存成本：", 200, 56);
    grossProfitBox_ = amountBox(amounts, "毛利润框", "毛利润：", 392, 56);
    depositBox_ = amountBox(amounts, "定金金额框", "定金：", 584, 4);

    splitter_ = new SplitterBar(this);
    splitter_->setObjectName("分隔条1");
    splitter_->setGeometry(0, kBannerHeight + 126, kDesignWidth, 6);
    connect(splitter_, &SplitterBar::dragged, this, [this](int position) { onBillSplitterDragged(position); });

    // At the design size the splitter ends at y 188, where this grid begins; the grid runs to 568
    // and the footer from 580 to 700. Across, it covers 8 to 812 and leaves 6 pixels before the
    // side panel at 818.
    lineGrid_ = new rt::Grid(this, "物流高级表");
    lineGrid_->setGeometry(8, kBannerHeight + 132, kDesignWidth - 196, 380);
    connect(lineGrid_, &rt::Grid::cellDoubleClicked, this,
            [this](int row, int col, int, int) { onBillLinesDoubleClicked(row, col); });
    connect(lineGrid_, &rt::Grid::cellEdited, this, [this](int row, int col) { onLineCellEdited(row, col); });
    connect(lineGrid_, &rt::Grid::cursorMoved, this, [this](int row, int col) { onLineCursorMoved(row, col); });
    // Keeps the cell's text from before the edit so that a refused entry can be put back. The
    // footer grid writes the same member, so it is valid only for the edit that began last.
    connect(lineGrid_, &rt::Grid::editStarting, this, [this](int row, int col, bool*) {
        editStartText_ = lineGrid_->text(row, col);
    });

    footerGrid_ = new rt::Grid(this, "窗底表");
    footerGrid_->setGeometry(8, kDesignHeight - 120, kDesignWidth - 196, 120);
    connect(footerGrid_, &rt::Grid::editStarting, this,
            [this](int row, int col, bool*) { editStartText_ = footerGrid_->text(row, col); });
    connect(footerGrid_, &rt::Grid::editEnded, this, [this](int row, int col) { onFooterEditEnded(row, col); });

    connect(headerGrid_, &rt::Grid::cursorMoved, this, [this](int row, int col) { onHeaderCursorMoved(row, col); });
    connect(headerGrid_, &rt::Grid::editStarting, this,
            [this](int row, int col, bool* cancel) { onHeaderEditStarted(row, col, cancel); });
    connect(headerGrid_, &rt::Grid::editEnded, this, [this](int row, int col) { onHeaderEditEnded(row, col); });

    sidePanel_ = rt::makeControl<QWidget>(this, "处理面板", {kDesignWidth - 182, kBannerHeight + 132, 180, 500});
    // The panel's toggle button lies over its top left corner: the date row starts beside it.
    rt::makeControl<QLabel>(sidePanel_, "起标签", {20, 2, 16, 20}, "起");
    historyFrom_ = rt::makeControl<rt::DateBox>(sidePanel_, "日期框1", {38, 2, 138, 22});
    rt::makeControl<QLabel>(sidePanel_, "止标签", {20, 26, 16, 20}, "止");
    historyTo_ = rt::makeControl<rt::DateBox>(sidePanel_, "日期框2", {38, 26, 138, 22});
    keptTypeList_ = rt::makeControl<rt::CheckedListBox>(sidePanel_, "草稿类别选择框", {2, 52, 176, 80});
    importPicture_ = rt::makeControl<rt::PictureBox>(sidePanel_, "导入图片", {2, 134, 176, 20});
    keptResultList_ = rt::makeControl<rt::CheckedListBox>(sidePanel_, "查询结果框", {2, 156, 176, 120});
    summaryButton_ = rt::makeControl<QPushButton>(sidePanel_, "批量按钮", {2, 278, 100, 22}, "生成汇总表");
    selectAllBox_ = rt::makeControl<QCheckBox>(sidePanel_, "选择框1", {106, 278, 70, 22}, "全取消");
    heldTypeList_ = rt::makeControl<rt::CheckedListBox>(sidePanel_, "查询条件框", {2, 304, 176, 80});
    heldResultList_ = rt::makeControl<rt::CheckedListBox>(sidePanel_, "历史单据组合框", {2, 386, 176, 110});
    connect(historyFrom_, &rt::DateBox::changed, this, [this](const rt::DateTime&) { checkHistoryDateYear(); });
    connect(historyTo_, &rt::DateBox::changed, this, [this](const rt::DateTime&) { checkHistoryDateYear(); });
    sidePanelToggle_ = rt::makeControl<QPushButton>(this, "收啦按钮", {kDesignWidth - 182, kBannerHeight + 132, 16, 40}, "》");
    connect(sidePanelToggle_, &QPushButton::clicked, this, [this] { onSidePanelToggle(); });

    // Drop-down lists of the header pickers lie on the window, above the tab control.
    typeList_ = rt::makeControl<rt::ListBox>(this, "单据类型框", {0, 0, 180, 200});
    partyList_ = rt::makeControl<rt::ListBox>(this, "单位列表框", {0, 0, 180, 280});
    warehouseList_ = rt::makeControl<rt::ListBox>(this, "单位变仓库框", {0, 0, 180, 280});
    changeList_ = rt::makeControl<rt::ListBox>(this, "变动列表框", {0, 0, 180, 200});
    recordList_ = rt::makeControl<rt::ListBox>(this, "记录列表框", {0, 0, 10, 10});
    for (rt::ListBox* l : {typeList_, partyList_, warehouseList_, changeList_, recordList_}) l->hide();
    connect(typeList_, &rt::ListBox::doubleClickedAt, this, [this](int) { onBillTypePick(); });
    // Code 13 is Enter, which picks the current entry just as a double-click does.
    connect(typeList_, &rt::ListBox::charTyped, this, [this](int code) {
        if (code == 13) onBillTypePick();
    });
    connect(partyList_, &rt::ListBox::doubleClickedAt, this, [this](int) { onPartyListPick(); });
    connect(partyList_, &rt::ListBox::charTyped, this, [this](int code) {
        if (code == 13) onPartyListPick();
    });
    connect(warehouseList_, &rt::ListBox::doubleClickedAt, this, [this](int) { onTargetWarehousePick(); });
    connect(changeList_, &rt::ListBox::doubleClickedAt, this, [this](int) { onChangeListPick(); });
    connect(changeList_, &rt::ListBox::charTyped, this, [this](int) { onChangeListPick(); });

    currencyBox_ = rt::makeControl<rt::ComboBox>(this, "货币单位框", {0, 0, 60, 22});
    connect(currencyBox_, &rt::ComboBox::chosen, this, [this](int index) { onCurrencyPick(index); });

    // Values the window keeps beside its grids, out of sight.
    frame4_ = rt::makeControl<QFrame>(this, "外形框4", {0, 0, 400, 30});
    // Hiding the frame hides its children as well, yet their texts can still be read and written.
    // The year box, for example, supplies the year for setBillYear.
    frame4_->hide();
    yearBox_ = rt::makeControl<QLineEdit>(frame4_, "年编辑框", {0, 0, 40, 20});
    monthBox_ = rt::makeControl<QLineEdit>(frame4_, "月编辑框", {42, 0, 24, 20});
    dayBox_ = rt::makeControl<QLineEdit>(frame4_, "日编辑框", {68, 0, 24, 20});
    // Holds the number of the held bill that is open; empty means a new one. startUp chooses its
    // path by it, onBillTypePick clears it, and queryClose passes it on to remove a held bill
    // without lines.
    currentHeldBox_ = rt::makeControl<QLineEdit>(frame4_, "正在编辑单据框", {94, 0, 120, 20});
    addOnRatioLabel_ = rt::makeControl<QLabel>(frame4_, "附加降比", {216, 0, 30, 20});
    pointsMoneyLabel_ = rt::makeControl<QLabel>(frame4_, "元", {248, 0, 30, 20});
    pointsEarnedLabel_ = rt::makeControl<QLabel>(frame4_, "分", {280, 0, 30, 20});
    pointsPayMoneyLabel_ = rt::makeControl<QLabel>(frame4_, "到元", {312, 0, 30, 20});
    pointsPayPointsLabel_ = rt::makeControl<QLabel>(frame4_, "到分", {344, 0, 30, 20});
    commissionSumLabel_ = rt::makeControl<QLabel>(frame4_, "提成总数", {376, 0, 30, 20});
    // The label that goes with this window as hotkey owner: its feedback signal brings the id of
    // the key to onBillHotkey. It sits in the hidden frame because nobody needs to see it.
    billHotkeyLabel_ = rt::makeControl<rt::HotkeyLabel>(frame4_, "热键标签", {0, 22, 10, 8});
    connect(billHotkeyLabel_, &rt::HotkeyLabel::feedback, this, [this](int id) { onBillHotkey(id); });

    busyTimer_ = rt::makeControl<rt::Timer>(this, "时钟1");
    connectWorkflowAndHistory();
}

// The order of the steps matters: the bill date is split before the settings load, which needs the
// year, and the type table is built before the type lists are filled from it. startedUp_ is set on
// the last line, so the early return for an empty type list does not reach it.
void BillWindow::startUp() {
    BillModuleState& s = module_.state;
    const BillModuleContext& c = module_.context;
    const std::vector<int> allowed = allowedTypeNumbers(c.allowedBillTypes);
    if (allowed.empty()) {
        // Without a type list the window cannot take a bill; the entry does not show it.
        rt::messageBox("出现问题，系统将不能进行", "提醒");
        return;
    }
    std::string unreadRegions;
    // A region table that cannot be read is reported, and start-up then goes on without stopping.
    loadSalesRegions(module_, &unreadRegions);
    if (!unreadRegions.empty())
        common::showResult(common::RuleResult::failure(unreadRegions, common::NoticeIcon::Error));
    // The allowed types are kept as a range. With 3, 4 and 5 allowed, the state holds 3 and 5, and
    // fillBillTypeLists walks from one to the other.
    s.firstAllowedBillType = allowed.front();
    s.lastAllowedBillType = allowed.back();
    tabs_->setPageVisible(5, false);
    s.documentTypeTable = buildDocumentTypeTable();
    setWindowState(windowState() | Qt::WindowMaximized);

    historyFrom_->setValue(rt::today());
    historyTo_->setValue(rt::today());
    // Without fixed rows, row 0 is an ordinary row with values of its own. The label cells are
    // locked one by one in setupBillHeaderGrids instead.
    headerGrid_->setFixedRows(0);
    headerGrid_->setRowCount(3);
    headerGrid_->setColCount(6);
    footerGrid_->setFixedRows(0);
    footerGrid_->setRowCount(4);
    footerGrid_->setColCount(6);
    partyPanel_->setFixedRows(0);
    partyPanel_->setRowCount(3);
    partyPanel_->setColCount(12);
    // A new bill starts with today's date. setBillDate then copies its year, month and day into
    // the hidden boxes, which has to happen before loadBillSettingsIntoWindow reads the year box.
    headerGrid_->setText(0, 5, rt::dateText(historyFrom_->value()));
    setBillDate();

    loadBillSettingsIntoWindow();

    // The owner must be known before the keys are registered: without an owner or a label
    // registerBillHotkeys stores only zeros.
    setHotkeyOwner(this, billHotkeyLabel_);
    registerBillHotkeys(1);
    loadBillHotkeyNames();

    // Must run before the loop below, which offers the names found in s.billCurrencies.
    const std::string currencyText = loadCurrencies(module_);
    currencyBox_->clearItems();
    for (const auto& [name, ratio] : s.billCurrencies) currencyBox_->add(name);
    currencyBox_->setText(currencyText);
    currencyBox_->setCurrent(0);

    setupHeldBillTables();
    refreshOrderTables();
    if (c.billGroup != BillGroup::Sales) refreshApprovalTables();

    fillBillTypeLists();
    setupBillLineColumns(*lineGrid_);
    // These columns are locked on this window's grid only. setupBillLineColumns leaves them open,
    // since it prepares whichever grid it is given.
    for (int col : kColumnsChosenInGoodsDetail) lineGrid_->setColumnEditable(col, false);
    scanHeldBills();
    setupBillHeaderGrids();
    if (c.billGroup == BillGroup::Sales) {
        setupCustomerPanelLabels();
        loadAddOnSettings(module_);
    }
    tabs_->setCurrentPage(0);

    // A number in the box means a held bill is already open: its type is worked out from the
    // number and its stamps are shown. Otherwise the default type is picked as if the user had
    // chosen it.
    if (!currentHeldBox_->text().isEmpty()) {
        s.currentBillType = billTypeOfNumber(s.documentTypeTable, currentHeldBox_->text().toStdString());
        showHeldBillStamps();
        s.heldBillLoaded = true;
    } else {
        // The entry has to be selected first, because onBillTypePick reads the type from the
        // list's current entry.
        typeList_->setCurrent(defaultTypePosition(module_));
        onBillTypePick();
        s.heldBillLoaded = false;
    }
    footerGrid_->setText(1, 5, c.billOperator);
    // Comes after the type is settled, since the deposit cell is opened only for an order type
    // whose name already stands in the header.
    writeDefaultBillPrintLayout();
    typeButton_->setFocus();
    loadDiscountList();
    applyNumberDisplayMode(*lineGrid_);
    onBillWindowResized();
    startedUp_ = true;
}

// Loads settings, warehouses and parties into the window and then fits pages and buttons to the
// bill group. A failed load is reported and the remaining steps still run.
void BillWindow::loadBillSettingsIntoWindow() {
    BillModuleState& s = module_.state;
    const BillGroup group = module_.context.billGroup;
    loadBillSettings(module_);
    setBillYear(module_, yearBox_->text().toStdString());

    warehouseList_->clear();
    std::string unreadWarehouses;
    // Two failures are told apart by the text: an empty one means there is no warehouse to bill
    // from, and the user is asked to create one; any other text says what could not be read.
    if (!loadWarehouses(module_, &unreadWarehouses)) {
        if (unreadWarehouses.empty())
            rt::messageBox("请创建仓库，否则不能开单");
        else
            common::showResult(common::RuleResult::failure(unreadWarehouses, common::NoticeIcon::Error));
    } else {
        // Entries without code and name are left out, so a position in the list can be lower than
        // the position in billWarehouses.
        for (const auto& [code, name] : s.billWarehouses)
            if (!code.empty() || !name.empty()) warehouseList_->add(name);
    }

    std::string unread;
    parties_ = partyList(module_, &unread);
    // The list only offers parties; a damaged table is said once, as the settings are loaded.
    if (!unread.empty()) common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));
    partyList_->clear();
    for (const auto& [name, code] : parties_) {
        const int i = partyList_->add(name);
        // The code goes with the entry, so a choice never depends on the list's position.
        partyList_->setItemData(i, code);
    }

    warehouseButton_->setEnabled(!s.fixedWarehouse);
    // Sales bills get the party panel on page 1 and purchases the supplier's account on page 2,
    // while the warehouse group gets neither. Page 4, the bills at the warehouse, is hidden for
    // sales alone.
    tabs_->setPageVisible(1, group == BillGroup::Sales);
    tabs_->setPageVisible(2, group == BillGroup::Purchases);
    tabs_->setPageVisible(4, group != BillGroup::Sales);
}

// Writes the fixed labels of header and footer. Labels stand in the even columns and each value to
// the right of its label; refuseSeparatorTyped relies on this when it looks up the label of an
// edited cell.
void BillWindow::setupBillHeaderGrids() {
    const bool sales = module_.context.billGroup == BillGroup::Sales;
    const bool warehouse = module_.context.billGroup == BillGroup::Warehouse;
    rt::Grid& h = *headerGrid_;
    h.setText(0, 0, "单据类别：");
    h.setText(1, 0, sales ? "客户名称：" : "供货商：");
    h.setText(2, 0, sales ? "出货仓库：" : "入货仓库：");
    h.setText(0, 2, "单据编号：");
    h.setText(2, 2, sales ? "业务附加：" : "");
    h.setText(0, 4, kBillDateLabel);
    h.setText(1, 4, warehouse ? "" : "预订失效日：");
    // The whole column takes dates, because row 0 holds the bill date and row 1 the day an order
    // expires.
    h.setColumnKind(5, rt::CellKind::Date);

    rt::Grid& f = *footerGrid_;
    // The numbers are row, column, row count and column count. Row 2 becomes one wide cell for the
    // account notice, and columns 2 to 5 of row 3 become the cell that later takes the hotkey
    // caption.
    f.merge({2, 1, 1, 5});
    f.merge({3, 2, 1, 4});
    f.setText(0, 0, "金额合计：");
    f.setText(1, 0, "订金：");
    f.setText(2, 0, "往来对账提示：");
    f.setText(3, 0, "备注：");
    f.setText(1, 2, sales ? "修改折扣：" : "");
    f.setText(1, 4, "制单人：");
    f.setText(0, 2, "小计：");
    f.setText(0, 4, "运费：");
    f.setAlignment({2, 1, 1, 1}, 6);
    f.setBold({2, 1, 1, 1}, true);
    f.setForeColor({2, 1, 1, 1}, 0 | (136 << 8) | (255 << 16));
    for (int col : {1, 3}) {
        f.setFontName({0, col, 1, 1}, "黑体");
        f.setFontSize({0, col, 1, 1}, 18);
        f.setForeColor({0, col, 1, 1}, 0x0000FF);
        f.setBold({0, col, 1, 1}, true);
        f.setAlignment({0, col, 1, 1}, 5);
    }
    // The two totals in this row are set in size 18, so it gets 30 in place of the usual 22.
    f.setRowHeight(0, 30);

    associateButton_->setEnabled(sales);

    // Type, party and warehouse come from the pickers beside the grid, so their cells take no
    // typing.
    h.setReadOnly({0, 1, 3, 1}, true);
    for (int col : {0, 2, 4}) {
        h.setBold({0, col, 3, 1}, true);
        h.setReadOnly({0, col, 3, 1}, true);
    }
    for (int col : {1, 3, 5}) {
        h.setUnderline({0, col, 3, 1}, true);
        h.setForeColor({0, col, 3, 1}, 192 | (96 << 8));
    }
}

// Labels go into columns 0, 2 up to 10 and the underlined columns between them are left for the
// values. The result is indexed by grid column, so only its even entries are used.
void BillWindow::setupCustomerPanelLabels() {
    const auto labels = customerPanelLabels(module_);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 12; c += 2) partyPanel_->setText(r, c, labels[r][c]);
    for (int c = 1; c < 12; c += 2) partyPanel_->setUnderline({0, c, 3, 1}, true);
}

// Gives the three lists the same names in the same order, so one position stands for the same type
// in each of them.
void BillWindow::fillBillTypeLists() {
    const BillModuleState& s = module_.state;
    typeList_->clear();
    keptTypeList_->clear();
    heldTypeList_->clear();
    for (int type = s.firstAllowedBillType; type <= s.lastAllowedBillType; ++type) {
        // Type numbers start at 1 and the table at 0: type 3 is element 2. A number outside the
        // table is skipped in all three lists, which keeps them alike and the index in range.
        if (type < 1 || type > static_cast<int>(s.documentTypeTable.size())) continue;
        const std::string& name = s.documentTypeTable[type - 1].name;
        typeList_->add(name);
        keptTypeList_->add(name);
        heldTypeList_->add(name);
    }
}

// Leaves the grid with its title row alone, so lines already in it are dropped. Elsewhere too a
// row count of 1 means a bill without lines, and the first line is row 1.
void BillWindow::setupBillLineColumns(rt::Grid& grid) {
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setRowCount(1);
    grid.setColCount(kBillLineColumnCount);
    grid.setRowTexts(0, billLineColumnTitles());
    // A quantity, price or discount that is no number would read as 0 and post a zero line.
    for (int col : kTypedNumberColumns) grid.setColumnNumbersOnly(col, true);
}

// Decides which footer cells can be typed into. The whole grid is locked first and then freight at
// (0, 5), the remark at (3, 1) and, if the settings allow it, the discount at (1, 3) are opened;
// the colour of each tells the user whether it takes input.
void BillWindow::writeDefaultBillPrintLayout() {
    rt::Grid& f = *footerGrid_;
    const bool discount = module_.state.discountEditable;
    f.setReadOnly({0, 0, 4, 6}, true);
    f.setReadOnly({0, 5, 1, 1}, false);
    f.setReadOnly({3, 1, 1, 1}, false);
    f.setReadOnly({1, 3, 1, 1}, !discount);
    f.setForeColor({0, 5, 1, 1}, 0x0000FF);
    f.setForeColor({3, 1, 1, 1}, 0x0000FF);
    f.setForeColor({1, 3, 1, 1}, discount ? 0x0000FF : 0);
    setDepositCellEditable(isOrderType(module_.state.currentBillType) && !headerGrid_->text(0, 1).empty());
    writeDefaultBillPrintLayoutKeys(module_);
}

void BillWindow::setDepositCellEditable(bool on) {
    footerGrid_->setReadOnly({1, 1, 1, 1}, !on);
    footerGrid_->setForeColor({1, 1, 1, 1}, on ? 0x0000FF : 0);
}

// ---- hotkeys ----------------------------------------------------------------------------------------

void BillWindow::setHotkeyOwner(QObject* owner, rt::HotkeyLabel* label) {
    hotkeyOwner_ = owner;
    hotkeyLabel_ = label;
}

// kind selects the set of eight key codes. The new ids overwrite the stored ones, so keys
// registered earlier must be released before this call, or their ids are lost and they can no
// longer be taken off.
void BillWindow::registerBillHotkeys(int kind) {
    const auto codes = billHotkeyCodes(module_.state, kind);
    for (int i = 0; i < 8; ++i)
        module_.state.hotkeyIds[i] = hotkeyOwner_ && hotkeyLabel_ ? rt::registerHotkey(hotkeyOwner_, hotkeyLabel_, 0, codes[i]) : 0;
}

// The loop works on references, so each id is set to 0 in the module state itself; 0 stands for no
// key. Without an owner the ids are only cleared.
void BillWindow::unregisterBillHotkeys() {
    for (int& id : module_.state.hotkeyIds) {
        if (id != 0 && hotkeyOwner_) rt::unregisterHotkey(hotkeyOwner_, id);
        id = 0;
    }
}

void BillWindow::restoreHotkeysToBillWindow() {
    setHotkeyOwner(this, billHotkeyLabel_);
    registerBillHotkeys(1);
}

void BillWindow::loadBillHotkeyNames() {
    footerGrid_->setText(3, 2, billHotkeyCaption(module_.state));
    fitHotkeyCaption();
}

// The hotkey caption lists eight keys: on a narrow window it is wider than the cells it spans,
// and one line cut it after the first few. Its row then grows to two lines and the caption
// breaks between its keys, so every key shows.
void BillWindow::fitHotkeyCaption() {
    rt::Grid& f = *footerGrid_;
    // room starts negative to take off the margin on both sides of the cell. With a margin of 2 it
    // starts at -6, and four columns of 100 then leave 394 for the text. The loop covers column 2
    // to the last, the cells merged for the caption.
    int room = -2 * (f.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &f) + 1);
    for (int c = 2; c < f.colCount(); ++c) room += f.columnWidth(c);
    const QFontMetrics metrics(f.font());
    const bool wrap = metrics.horizontalAdvance(QString::fromStdString(f.text(3, 2))) > room;
    f.setCellWrapsText(3, 2, wrap);
    // With a line spacing of 16 the wrapped row is 36 high; otherwise it goes back to 22, so the
    // row shrinks again once the window is wide enough.
    f.setRowHeight(3, wrap ? 2 * metrics.lineSpacing() + 4 : kFooterRowHeight);
}

// The prefix is needed: without it the name would find this member, which hides the function of
// the namespace.
void BillWindow::loadDiscountList() { bills::loadDiscountList(module_); }

// ---- document types and the bill date -------------------------------------------------------------

void BillWindow::onBillTypePick() {
    BillModuleState& s = module_.state;
    // A type picked starts a new bill.
    if (!mayShowAnotherBill()) {
        // The user kept the open bill, but the list already marks the type just clicked. The mark
        // goes back to the type named in the header, or to none (-1) if no entry matches.
        int shown = -1;
        for (int i = 0; i < typeList_->count() && shown < 0; ++i)
            if (typeList_->itemText(i) == headerGrid_->text(0, 1)) shown = i;
        typeList_->setCurrent(shown);
        typeList_->hide();
        return;
    }
    toolbar_->setCaption(kGoodsDetail, "商品明细");
    resetBillForm();
    s.billContentText.clear();
    lineGrid_->setRowCount(1);
    const int current = typeList_->current();
    headerGrid_->setText(0, 1, current >= 0 ? typeList_->itemText(current) : "");
    // Has to be false before applyBillType runs, which gives default party and discount to a sales
    // type only when no held bill is loaded.
    s.heldBillLoaded = false;
    currentHeldBox_->clear();
    s.currentBillType = billTypeNumber(s.documentTypeTable, 1, headerGrid_->text(0, 1));
    // This type is not started from the list: its name is taken out of the header again, and
    // neither its labels nor the stamps are set.
    if (s.currentBillType == kRestock) {
        headerGrid_->setText(0, 1, "");
        typeList_->hide();
        return;
    }
    applyBillType();
    typeList_->hide();
    showStamp(financeStamp_, "财务待审");
    showStamp(warehouseStamp_, "仓库待验");
    showStamp(executeStamp_, "");
}

// Brings labels, button captions, locks and defaults in line with s.currentBillType, which the
// caller must have set. For a number outside the type table the window keeps its caption.
void BillWindow::applyBillType() {
    BillModuleState& s = module_.state;
    const int type = s.currentBillType;
    setBillYear(module_, yearBox_->text().toStdString());
    if (type >= 1 && type <= static_cast<int>(s.documentTypeTable.size()))
        setCaption(s.documentTypeTable[type - 1].name + "单");

    const BillTypeLayout l = billTypeLayout(type, s.directStockInAllowed);
    headerGrid_->setText(1, 0, l.partyLabel);
    headerGrid_->setText(2, 0, l.warehouseLabel);
    headerGrid_->setText(1, 2, l.staffLabel);
    toolbar_->setCaption(kHeldAction, l.button0);
    toolbar_->setCaption(kMainAction, l.button1);
    depositBox_->setEnabled(l.depositEnabled);
    setDepositCellEditable(l.depositEnabled);
    partyButton_->setEnabled(l.partyButtonEnabled);
    footerGrid_->setText(1, 0, l.depositLabel);

    if (type >= kRetail && type <= kCustomerOrder) {
        // Only a new bill gets these defaults. A held one keeps its party and its discount, which
        // would be lost if they were written here again.
        if (!s.heldBillLoaded) {
            toolbar_->setCaption(kDelete, kButtonUnused);
            headerGrid_->setText(1, 1, "默认");
            partyPanel_->setText(0, 1, "");
            footerGrid_->setText(1, 3, "1");
            // The factor the lines were last priced with is the one the cell now shows.
            s.lastBillDiscount = 1;
        }
    } else if (type == kPurchase || type == kPurchaseOrder || type == kStockIn || type == kStockInReturn) {
        headerGrid_->setText(1, 1, "默认");
        partyPanel_->setText(0, 1, "");
    }

    // With a fixed warehouse, sales and purchase bills, stock-in and its return take the set name
    // and code, and the picker is locked. Overflow has no warehouse here, while transfer and loss
    // leave the choice to the user. Name and code are set or cleared together, so the code does
    // not stay behind from the type before.
    if (s.fixedWarehouse) {
        if (module_.context.billGroup != BillGroup::Warehouse || type == kStockIn || type == kStockInReturn) {
            const auto [name, code] = fixedWarehouseFor(module_, type);
            warehouseButton_->setEnabled(false);
            headerGrid_->setText(2, 1, name);
            s.billWarehouseCode = code;
        } else if (type == kOverflow) {
            warehouseButton_->setEnabled(false);
            headerGrid_->setText(2, 1, "");
            s.billWarehouseCode.clear();
        } else if (type == kTransfer || type == kLoss) {
            warehouseButton_->setEnabled(true);
            headerGrid_->setText(2, 1, "");
            s.billWarehouseCode.clear();
        }
    } else {
        warehouseButton_->setEnabled(type != kRestock && type != kOverflow);
    }

    // Outside sales the discount factor is 1, written to the cell and to lastBillDiscount as a
    // pair so that the two agree. The freight label is shown just for types numbered below
    // kTransfer.
    if (module_.context.billGroup != BillGroup::Sales) {
        footerGrid_->setText(1, 3, "1");
        s.lastBillDiscount = 1;
        footerGrid_->setText(0, 4, type < kTransfer ? "运费：" : "");
    }
}

// Splits the header's date into the hidden year, month and day boxes and tells the module the
// year. If the text is no date, the boxes and the year keep what they had.
void BillWindow::setBillDate() {
    const auto parts = billDateParts(headerGrid_->text(0, 5));
    if (!parts) return;
    yearBox_->setText(QString::fromStdString(parts->year));
    monthBox_->setText(QString::fromStdString(parts->month));
    dayBox_->setText(QString::fromStdString(parts->day));
    setBillYear(module_, parts->year);
}

void BillWindow::onHeaderEditEnded(int row, int col) {
    // A refused text has already been replaced by the old one, so nothing is left to check or take
    // over.
    if (refuseSeparatorTyped(*headerGrid_, row, col)) return;
    if (row == 0 && col == 5) {
        if (!billDateParts(headerGrid_->text(0, 5))) {
            // The number and the kept tables follow the date: a text that is no date is not taken.
            rt::messageBox("开单日期不正确，请重新输入", "", rt::kIconWarning);
            headerGrid_->setText(0, 5, editStartText_);
        } else {
            setBillDate();
        }
    }
    headerGrid_->setBackColor({row, col, 1, 1}, rt::kGridDefaultColor);
}

// Both date boxes call this on a change. Within one year the selection in the list of kept types
// is cleared, so the type is chosen afresh for the new dates. Only the year counts: December 31 to
// January 1 is turned down although it is one day.
void BillWindow::checkHistoryDateYear() {
    if (historyFrom_->value().year == historyTo_->value().year)
        keptTypeList_->setCurrent(-1);
    else
        rt::messageBox("必须选择同一年");
}

// ---- helpers ----------------------------------------------------------------------------------------

std::string BillWindow::toolbarCaption(int button) const { return toolbar_->caption(button); }

// Shows a word as a stamp, drawn in a red frame, and keeps it in the stampWord property too, since
// a picture cannot be read back as text. The property is set before the test for an empty word, so
// a cleared stamp also has an empty property.
void BillWindow::showStamp(rt::PictureBox* box, const std::string& word) {
    box->setProperty("stampWord", QString::fromStdString(word));
    if (word.empty()) {
        box->clearPicture();
        return;
    }
    // Drawn at the box's own size: a larger picture would be shrunk into the box, and its words
    // with it, past reading.
    const QString text = QString::fromStdString(word);
    // Not smaller than 40 by 20, so there is something to draw on even if the box has almost no
    // size yet. A stamp box of 60 by 26 is used as it is.
    const QSize size = box->size().expandedTo(QSize(40, 20));
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(Qt::red, 2));
    p.drawRect(1, 1, size.width() - 2, size.height() - 2);
    QFont font = box->font();
    font.setBold(true);
    // Takes the smaller of what height and width allow. Four characters in a box of 60 by 26 give
    // 16 by height and 54 / 4 = 13 by width, so 13 is used. Longer words stop at 10, and the inner
    // max keeps the divisor from being 0.
    font.setPixelSize(std::max(10, std::min(size.height() - 10, (size.width() - 6) / std::max(1, static_cast<int>(text.size())))));
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, text);
    // The painter has to finish before the image is read for saving.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG keeps the transparent background, so the box shows through around the word.
    image.save(&buffer, "PNG");
    box->loadBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Returns true when the text was refused; the old text is then back in the cell and the caller
// should stop. For header cell (0, 5) the label is the text at (0, 4); a cell in column 0 has no
// label and passes an empty one.
bool BillWindow::refuseSeparatorTyped(rt::Grid& grid, int row, int col) {
    // The header and footer put each label left of its value; the lines title their columns.
    const bool line = &grid == lineGrid_;
    const std::string label = line ? grid.text(0, col) : col > 0 ? grid.text(row, col - 1) : std::string();
    const auto refusal = billTextRefusal(label, grid.text(row, col), line);
    if (!refusal) return false;
    rt::messageBox(*refusal, "", rt::kIconWarning);
    grid.setText(row, col, editStartText_);
    return true;
}

// Takes the snapshot that holdsUnsavedInput compares with. It belongs after the shown bill has
// been loaded or saved; if it is left out there, an untouched bill counts as changed.
void BillWindow::noteLinesAtRest() {
    linesAtRest_ = lineRows(*lineGrid_);
    headerAtRest_ = heldHeaderTexts();
}

// Collects the entries that count as the user's input, in a fixed order so that two results can be
// compared directly. The footer adds freight, deposit, discount and remark; its two totals are
// left out. A new input cell has to be added here, or a change to it goes unnoticed.
std::vector<std::string> BillWindow::heldHeaderTexts() const {
    std::vector<std::string> texts;
    for (const auto& [r, c] : {std::pair{0, 1}, {0, 5}, {1, 1}, {1, 3}, {1, 5}, {2, 1}, {2, 3}})
        texts.push_back(headerGrid_->text(r, c));
    texts.push_back(partyPanel_->text(0, 1));   // the party's code
    for (const auto& [r, c] : {std::pair{0, 5}, {1, 1}, {1, 3}, {3, 1}}) texts.push_back(footerGrid_->text(r, c));
    return texts;
}

bool BillWindow::holdsUnsavedInput() const {
    // A bill that has only its title row holds nothing to lose, even if the header was changed.
    // With lines, a difference in either snapshot is enough.
    return lineGrid_->rowCount() > 1 && (lineRows(*lineGrid_) != linesAtRest_ || heldHeaderTexts() != headerAtRest_);
}

bool BillWindow::queryClose() {
    // The question comes first, so the held bill is touched only once closing is agreed.
    if (!common::unsavedInputMayGo(*this, "关闭")) return false;
    // The header a goods detail saved before it was left without a line is no bill to come back to.
    removeEmptyHeldBill(module_, currentHeldBox_->text().toStdString());
    return true;
}

bool BillWindow::mayShowAnotherBill() { return common::unsavedInputMayGo(*this, "打开其他单据"); }

// Reads the texts of all columns, starting below the title row: element 0 is grid row 1. A grid
// without lines gives an empty result.
std::vector<std::vector<std::string>> BillWindow::lineRows(rt::Grid& grid) const {
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r < grid.rowCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < grid.colCount(); ++c) cells.push_back(grid.text(r, c));
        rows.push_back(std::move(cells));
    }
    return rows;
}

// The reverse of lineRows: cuts the grid back to its title row and appends one row per element.
// Rows are expected in the shape lineRows returns, one text per column; colours and locks of
// single cells are not carried over.
void BillWindow::setLineRows(rt::Grid& grid, const std::vector<std::vector<std::string>>& rows) {
    grid.setRowCount(1);
    for (const auto& cells : rows) {
        const int r = grid.appendRow();
        grid.setRowTexts(r, cells);
    }
}

}  // namespace bills
