/*
 * Runs the voucher entry window: header boxes, a grid of lines with a totals row, lists for moving
 * between saved vouchers, and pickers for the account cells. Tool buttons, side bar and shortcut
 * keys meet in runCommand(). Balancing, saving, account picking and allocation read the grid into
 * VoucherRows, let the rules work on them and write them back, so the grid holds the entered lines
 * while rowKinds_ keeps each line's colour, marker and lock beside it. Loading, starting or saving
 * a voucher records its texts at rest, and navigation compares against them before it lets typed
 * input go.
 */
#include "vouchers/ui/voucher_window.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <cmath>

#include "accounting/accounting_windows.h"
#include "common/core/kit_layout.h"
#include "common/core/manual.h"
#include "common/ui/busy_window.h"
#include "common/ui/grid_report.h"
#include "common/ui/kit_facade.h"
#include "common/ui/kit_items.h"
#include "common/ui/show_result.h"
#include "runtime/data/date_time.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/timer.h"
#include "vouchers/core/tables.h"
#include "vouchers/core/voucher_allocation.h"
#include "vouchers/core/voucher_balance.h"
#include "vouchers/core/voucher_navigation.h"
#include "vouchers/core/voucher_save.h"
#include "vouchers/ui/voucher_sheet.h"

namespace vouchers {

namespace {

constexpr int kCentre = 5;
constexpr int kLeft = 4;
constexpr int kRight = 6;
constexpr const char* kTotalsCaption = "合         计";
constexpr const char* kHelpTopic = "72";

// Button i runs command i + 1 by a plain cast and, in the top row, shows picture i + 1. A caption
// can therefore not be moved without moving its command too; the side bar repeats the first seven.
const char* const kToolCaptions[9] = {"新建", "插入行", "删除行", "保存", "修改", "合计", "打印", "设置", "帮助"};
const char* const kSideCaptions[7] = {"新建凭证", "插入行", "删除行", "保存", "修改", "合计", "打印"};
// Captions, boxes and the indexes used in header() and showHeader() share one order: supervisor,
// cashier, reviewer, maker. Index 3, the maker, is the one filled in with the operator's name.
const char* const kSignatureCaptions[4] = {"会计主管", "出纳", "审核", "制单"};
const char* const kSignatureBoxes[4] = {"电子主管框", "电子出纳框", "电子审核框", "电子制单框"};

int gridColour(AmountColour c) {
    switch (c) {
    case AmountColour::Blue: return kBlueRgb;
    case AmountColour::Violet: return kVioletRgb;
    case AmountColour::Black: return kBlackRgb;
    case AmountColour::Default: break;
    }
    return rt::kGridDefaultColor;
}

// A line shown without a colour of its own is read as black, the colour it is shown in.
AmountColour shownColour(AmountColour c) { return c == AmountColour::Default ? AmountColour::Black : c; }

std::string text(const QLineEdit* box) { return box->text().toStdString(); }
void setText(QLineEdit* box, const std::string& t) { box->setText(QString::fromStdString(t)); }


}  // namespace

// The order of the three calls matters: buildGrid() works on grids made by buildControls(), and
// openOnToday() fills both. The last call already reads tables and loads a voucher, so the module
// must be fully set up before it is passed in.
VoucherWindow::VoucherWindow(std::unique_ptr<VoucherModule> module, QWidget* parent)
    : rt::Window(parent), module_(std::move(module)) {
    setCaption(kVoucherWindowTitle);
    resize(1024, 700);
    buildControls();
    buildGrid();
    openOnToday();
}

VoucherWindow::~VoucherWindow() = default;

// Many positions given here are only starting values; layoutVoucherWindow() sets them again from
// the window's size.
void VoucherWindow::buildControls() {
    const std::string background = common::kitPictureBytes(common::secondBackgroundPicturePath(rt::dataRoot()));
    kit_ = new common::KitSurface(this);
    kit_->attach(background, {.colour = 0xFFFFFF,
                              .captionMask = 1 | 2 | common::kCaptionClose | common::kCaptionMaximise | common::kCaptionMinimise,
                              .cornerValue = 0});
    kit_->setClickCallback([this](int id, int, common::KitKind kind) {
        // The signature captions are kit items as well, made as text buttons; only image buttons
        // stand for commands.
        if (kind != common::KitKind::ImageButton) return;
        for (size_t i = 0; i < toolIds_.size(); ++i)
            if (toolIds_[i] == id) {
                runCommand(static_cast<VoucherCommand>(i + 1));
                return;
            }
    });
    kit_->setResizeCallback([this](int, int) { layoutVoucherWindow(); });
    headerPictureId_ = kit_->createPicture("voucherHeaderPicture", {0, 32, width(), 100}, background);
    common::KitText white;
    white.colour = {0xFFFFFF, 200};
    for (int i = 1; i <= 9; ++i) {
        const std::string image = common::kitPictureBytes(rt::dataRoot() + "\\skin\\xt\\" + std::to_string(i) + ".png");
        toolIds_[static_cast<size_t>(i - 1)] =
            kit_->createImageButton("voucherToolButton" + std::to_string(i), kToolCaptions[i - 1],
                                    {16 + 80 * (i - 1), 70, 80, 40}, image, true, white);
    }
    for (int i = 0; i < 4; ++i)
        signatureLabelIds_[static_cast<size_t>(i)] = kit_->createTextButton(
            "voucherHeaderButton" + std::to_string(i + 1), kSignatureCaptions[i], {16 + 146 * i, height() - 60, 64, 22},
            common::KitText{});   // the kit's own colour, which follows the light area at the foot

    title_ = rt::makeControl<QLabel>(this, "凭证标题", {16, 16, 600, 40}, kVoucherWindowTitle);
    title_->setAlignment(Qt::AlignCenter);
    // Over the dark header picture.
    QPalette onPicture = title_->palette();
    onPicture.setColor(QPalette::WindowText, Qt::white);
    title_->setPalette(onPicture);
    yearBox_ = rt::makeControl<rt::SpinEdit>(this, "电子年框", {300, 130, 64, 22});
    yearBox_->setRange(1900, 9999);
    yearLabel_ = rt::makeControl<QLabel>(this, "透明标签2", {380, 130, 16, 22}, "年");
    monthBox_ = rt::makeControl<QLineEdit>(this, "电子月框", {396, 130, 32, 22});
    monthLabel_ = rt::makeControl<QLabel>(this, "透明标签3", {446, 130, 16, 22}, "月");
    dayBox_ = rt::makeControl<QLineEdit>(this, "电子日框", {462, 130, 32, 22});
    dayLabel_ = rt::makeControl<QLabel>(this, "透明标签4", {512, 130, 16, 22}, "日");
    numberLabel_ = rt::makeControl<QLabel>(this, "透明标签12", {640, 130, 48, 22}, "第号：");
    numberBox_ = rt::makeControl<QLineEdit>(this, "电子号框", {690, 130, 64, 22});
    connect(yearBox_, &QSpinBox::valueChanged, this, [this](int) {
        // Code that writes the year itself raises settingYear_ first. Without that, showing a
        // loaded voucher from another year would empty the very list it was picked from. For a
        // person's change, module_->windowYear keeps the old year, which is how selectMonth()
        // later notices the difference.
        if (settingYear_) return;
        // A new year is taken only when a month is chosen, which asks first.
        module_->numberList.clear();
        numberList_->clear();
        monthList_->setCurrent(-1);
        numberBox_->clear();
    });

    grid_ = new rt::Grid(this, "凭证表");
    totals_ = new rt::Grid(this, "合计表");
    for (int i = 0; i < 4; ++i)
        signatures_[static_cast<size_t>(i)] = rt::makeControl<QLineEdit>(this, kSignatureBoxes[i], {0, 0, 80, 22});

    attachmentPanel_ = rt::makeControl<QWidget>(this, "附件底板框", {0, 0, 32, 200});
    auto* attachmentLabel =
        rt::makeControl<QLabel>(attachmentPanel_, "透明标签5", {8, 20, 16, 120}, "附\n件\n\n\n张");
    attachmentLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The box fills the two empty lines between "件" and "张", whatever the font's line height.
    const int line = QFontMetrics(attachmentLabel->font()).lineSpacing();
    // With a line spacing of 16 the two empty lines start at 20 + 32 = 52 and are 32 high, so the
    // box of 22 is centred at 52 + 5 = 57.
    attachmentBox_ = rt::makeControl<QLineEdit>(attachmentPanel_, "附件框", {2, 20 + 2 * line + (2 * line - 22) / 2, 28, 22});
    sideBar_ = rt::makeControl<rt::ToolBar>(this, "工具条2", {0, 0, 32, 160});
    sideBar_->setOrientation(Qt::Vertical);
    for (const char* c : kSideCaptions) sideBar_->addButton(c);
    // Every button of the side bar in sight, its caption whole and light on the dark ground.
    sideBar_->setStyleSheet(QStringLiteral("QToolButton { color: white; }"));
    sideBar_->resize(std::max(32, sideBar_->sizeHint().width()), std::max(160, sideBar_->sizeHint().height()));
    connect(sideBar_, &rt::ToolBar::buttonClicked, this, [this](int index) {
        // The same index to command cast as for the tool buttons. The bar ends with printing, so
        // settings and help are reached from the top row.
        if (index >= 0 && index <= 6) runCommand(static_cast<VoucherCommand>(index + 1));
    });

    navPanel_ = rt::makeControl<QWidget>(this, "导航底框", {0, 0, 132, 400});
    navTitle_ = rt::makeControl<QLabel>(navPanel_, "标签4", {0, 0, 132, 20}, "凭证导航");
    monthListLabel_ = rt::makeControl<QLabel>(navPanel_, "标签1", {8, 24, 32, 18}, "月");
    numberListLabel_ = rt::makeControl<QLabel>(navPanel_, "标签2", {46, 24, 80, 18}, "凭证号");
    monthList_ = rt::makeControl<rt::ListBox>(navPanel_, "电子月列表框", {8, 44, 32, 200});
    numberList_ = rt::makeControl<rt::ListBox>(navPanel_, "电子号列表框", {46, 44, 80, 200});
    searchBox_ = rt::makeControl<QLineEdit>(navPanel_, "查询编辑框", {8, 300, 72, 22});
    searchButton_ = rt::makeControl<QPushButton>(navPanel_, "查询按钮", {84, 300, 44, 22}, "查询");
    balanceLabel_ = rt::makeControl<QLabel>(navPanel_, "平衡编辑框", {8, 330, 112, 32});
    connect(monthList_, &rt::ListBox::chosen, this, [this](int i) { pickMonth(i); });
    connect(numberList_, &rt::ListBox::chosen, this, [this](int i) { pickVoucher(i); });
    connect(searchButton_, &QPushButton::clicked, this, [this] { findVoucherNumber(); });

    clock_ = rt::makeControl<rt::Timer>(this, "电子时钟");

    keys_ = rt::makeControl<QMenu>(this, "功能键", {}, "功能键");
    struct Key {
        const char* caption;
        QKeySequence key;
        VoucherCommand command;
    };
    for (const Key& k : {Key{"&新建", QKeySequence(Qt::Key_F8), VoucherCommand::New},
                         Key{"&插入", QKeySequence(Qt::CTRL | Qt::Key_Insert), VoucherCommand::InsertRow},
                         Key{"&删除", QKeySequence(Qt::SHIFT | Qt::Key_Insert), VoucherCommand::DeleteRow},
                         Key{"&保存", QKeySequence(Qt::Key_F9), VoucherCommand::Save},
                         Key{"&修改", QKeySequence(Qt::Key_F10), VoucherCommand::Modify},
                         Key{"&打印", QKeySequence(Qt::Key_F5), VoucherCommand::Print}}) {
        QAction* a = keys_->addAction(QString::fromUtf8(k.caption));
        a->setShortcut(k.key);
        a->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only through a widget that carries its action. Adding the action to the
        // window as well makes the keys work while the menu is closed.
        addAction(a);
        // The menu's 保存 item has no action of its own; saving goes through the buttons.
        if (k.command != VoucherCommand::Save) {
            const VoucherCommand command = k.command;
            connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
        }
    }

    // The two account editors are children of the grid, so they are placed in its coordinates and
    // float over its cells. They start hidden, and isHidden() later tells the handlers whether an
    // editor is in use.
    followBox_ = rt::makeControl<QLineEdit>(grid_, "跟随框", {230, 0, 80, 22});
    followBox_->hide();
    followBox_->installEventFilter(this);
    connect(followBox_, &QLineEdit::textChanged, this, [this] { onFollowBoxTextChanged(); });
    accountList_ = rt::makeControl<rt::ListBox>(grid_, "科目列表框", {0, 0, 80, 160});
    accountList_->hide();
    // Enter is taken in the event filter, not from charTyped: the list would pass the key on to
    // the grid, whose own Enter starts account entry again and clears the pick.
    accountList_->installEventFilter(this);
    connect(accountList_, &rt::ListBox::doubleClickedAt, this, [this](int) { pickFromAccountList(); });
    // This holder stays hidden and its children with it; directionList_ is filled in step with the
    // account list but does not appear on screen.
    QWidget* holder = rt::makeControl<QWidget>(this, "图片框2", {0, 0, 1, 1});
    holder->hide();
    directionList_ = rt::makeControl<rt::ListBox>(holder, "方向列表框");
    rt::makeControl<QLabel>(holder, "热键标签");
}

void VoucherWindow::buildGrid() {
    grid_->setColCount(kGridColumnCount);
    // Sets the row count to the header rows, which must exist before they are fixed, merged and
    // given their texts below.
    clearRows();
    grid_->setFixedRows(kHeaderRows);
    grid_->setFixedCols(0);
    grid_->setText(0, kColSummary, "摘        要");
    grid_->merge({0, kColSummary, 2, 1});
    grid_->setText(0, kColAccount, "会 计 科 目");
    grid_->merge({0, kColAccount, 1, 3});
    grid_->setText(1, kColAccount, "总账科目");
    grid_->setText(1, kColDetail, "明细科目");
    grid_->setText(0, kColDebit, "借方金额");
    grid_->merge({0, kColDebit, 2, 1});
    grid_->setText(0, kColCredit, "贷方金额");
    grid_->merge({0, kColCredit, 2, 1});
    grid_->setText(0, kColAllocation, "分摊");
    grid_->merge({0, kColAllocation, 2, 1});
    grid_->setBold({0, 0, 2, kGridColumnCount}, true);
    grid_->setAlignment({0, 0, 2, kGridColumnCount}, kCentre);
    grid_->setColumnKind(kColDebit, rt::CellKind::Numeric, 2);
    grid_->setColumnKind(kColCredit, rt::CellKind::Numeric, 2);
    grid_->setColumnKind(kColSystemMade, rt::CellKind::Check);
    connect(grid_, &rt::Grid::cursorMoved, this, [this](int, int col) {
        // The account cells take their values from the picker only.
        grid_->setEditable(col != kColAllocation);
        grid_->setColumnEditable(kColAccount, false);
        grid_->setColumnEditable(kColDetail, false);
        // A list opened for one line must not stay open over another, because a pick goes to the
        // line the cursor is on at that moment.
        hideAccountEditors();
    });
    connect(grid_, &rt::Grid::charTyped, this, [this](int ch) {
        if (ch == rt::kVkReturn) editVoucherCell();
    });
    connect(grid_, &rt::Grid::cellDoubleClicked, this, [this](int row, int, int, int) {
        if (row < kHeaderRows) {
            hideAccountEditors();
            return;
        }
        editVoucherCell();
    });

    totals_->setColCount(4);
    totals_->setRowCount(1);
    totals_->setFixedRows(0);
    totals_->setEditable(false);
    totals_->setText(0, 0, kTotalsCaption);
    totals_->setBold({0, 0, 1, 3}, true);
    totals_->setAlignment({0, 0, 1, 3}, kCentre);
}

void VoucherWindow::openOnToday() {
    const rt::DateTime today = rt::today();
    setText(signatures_[3], module_->acctOperator);
    // Today's year is not a choice made by a person, so the handler that clears the lists is kept
    // out.
    settingYear_ = true;
    yearBox_->setValue(today.year);
    settingYear_ = false;
    setText(monthBox_, std::to_string(today.month));
    setText(dayBox_, std::to_string(today.day));

    busy(true);
    // The year table comes before the first month: selectMonth() compares the year box with
    // module_->windowYear and would ask about a change of year if the two differed.
    rebuildYearTable(*module_, yearBox_->text().toStdString());
    const std::string unreadChart = readFirstLevelAccounts(*module_);
    busy(false);
    // The error is held back until busy(false), so that the message does not compete with the busy
    // window.
    if (!unreadChart.empty()) common::showResult(common::RuleResult::failure(unreadChart, common::NoticeIcon::Error));
    for (int m = 1; m <= 12; ++m) monthList_->add(std::to_string(m));
    // List rows count from 0, so March, month 3, is row 2.
    monthList_->setCurrent(today.month - 1);
    // The loading methods are called directly, not pickMonth() and pickVoucher(): nothing has been
    // typed yet that would have to be asked about.
    selectMonth(today.month - 1);
    // The last number of the month is opened. In a month without vouchers the grid just stays
    // empty.
    if (numberList_->count() > 0) {
        numberList_->setCurrent(numberList_->count() - 1);
        loadVoucher(numberList_->count() - 1);
    }
    // newVoucher() switches this on again.
    setCommandEnabled(VoucherCommand::InsertRow, false);
    showingSavedVoucher_ = true;
    totals_->setText(0, 0, kTotalsCaption);
    clock_->setPeriod(0);
    layoutVoucherWindow();
    maximise();
    noteVoucherAtRest();
}

// The busy window is tied to the clock it is started with, and busy(false) does nothing but stop
// that clock. Each busy(true) therefore needs its busy(false) on every way out of a method, early
// returns included.
void VoucherWindow::busy(bool on) {
    if (on) {
        clock_->setPeriod(500);
        common::showBusyWindow(common::BusyModule::Finance, clock_, this);
    } else {
        clock_->setPeriod(0);
    }
}

void VoucherWindow::onResized(int, int) {
    // The constructor sizes the window before it makes the grid; a resize reported that early has
    // nothing to lay out.
    if (grid_) layoutVoucherWindow();
}

void VoucherWindow::layoutVoucherWindow() {
    const int cw = width(), ch = height();
    const int navW = navPanel_->width(), tbW = sideBar_->width();
    title_->setGeometry(16, 16, cw - 32, 40);
    // With a window of 1024 by 700, a navigation panel of 132, a side bar of 32 and a totals row
    // of 24, W is 1024 - 132 - 32 - 48 = 812 and the grid is 700 - 158 - 24 - 70 = 448 high. The
    // lower limits keep a very small window from giving negative sizes.
    const int W = std::max(100, cw - navW - tbW - 48);
    // The totals row shows whole under the grid's thin header strip and frame.
    const int totalsH = std::max(24, totals_->rowHeight(0) + totals_->horizontalHeader()->height() + 2 * totals_->frameWidth());
    const int gridH = std::max(100, ch - 158 - totalsH - 70);
    grid_->setGeometry(16, 158, W, gridH);
    totals_->setGeometry(16, 158 + gridH, W, totalsH);
    kit_->move(headerPictureId_, {0, 32, width(), 100});
    for (int i = 0; i < 4; ++i) {
        // Four groups of 146, each a label of 64, a box of 80 and a gap of 2, make 584, centred on
        // the grid's width. For W = 812 the first label starts at 114 + 16 = 130.
        const common::ItemRect label{(W - 584) / 2 + 16 + 146 * i, ch - 60, 64, 22};
        kit_->move(signatureLabelIds_[static_cast<size_t>(i)], label);
        signatures_[static_cast<size_t>(i)]->move(label.x + label.w, label.y);
    }
    const int yearLeft = (W - 208) / 2 + 18;
    // Each control of the date row takes its place from its left neighbour, so they have to be
    // moved from left to right.
    yearBox_->move(yearLeft, 130);
    yearLabel_->move(yearBox_->x() + yearBox_->width() + 16, 130);
    monthBox_->move(yearLabel_->x() + yearLabel_->width(), 130);
    monthLabel_->move(monthBox_->x() + monthBox_->width() + 18, 130);
    dayBox_->move(monthLabel_->x() + monthLabel_->width(), 130);
    dayLabel_->move(dayBox_->x() + dayBox_->width() + 18, 130);
    navPanel_->setGeometry(cw - navW - 16, 158, navW, gridH + totalsH);
    numberBox_->move(W + tbW - numberBox_->width() + 4, yearBox_->y());
    numberLabel_->move(numberBox_->x() - numberLabel_->width(), numberBox_->y());
    const int panelH = navPanel_->height();
    // The panel is filled from the bottom up: balance text, search row, and then the two lists
    // take the height that is left, but at least 20.
    balanceLabel_->move(balanceLabel_->x(), panelH - balanceLabel_->height() - 4);
    searchBox_->move(searchBox_->x(), balanceLabel_->y() - searchBox_->height() - 4);
    searchButton_->move(searchButton_->x(), searchBox_->y());
    const int listH = std::max(20, searchBox_->y() - monthList_->y() - 4);
    monthList_->resize(monthList_->width(), listH);
    numberList_->resize(numberList_->width(), listH);
    // The attachment panel gets the height the side bar leaves over, and the bar stands directly
    // below it.
    attachmentPanel_->setGeometry(navPanel_->x() - tbW - 8, 158, 32, std::max(40, gridH + totalsH - sideBar_->height()));
    sideBar_->move(attachmentPanel_->x(), 158 + attachmentPanel_->height());

    // One share per column from kColSummary to kColCredit; the 0 hides the column between account
    // and detail. The totals row must follow these numbers: 0.36 + 0.12 + 0.19 = 0.67 is the width
    // of its caption, so that the sums stand under their amount columns.
    const double shares[] = {0.36, 0.12, 0, 0.19, 0.14, 0.12};
    // All columns start at width 0, so one that gets no width below stays hidden. printVoucher()
    // relies on this, as it prints the columns whose width is not 0.
    for (int c = 0; c < kGridColumnCount; ++c) grid_->setColumnWidth(c, 0);
    for (int c = kColSummary; c <= kColCredit; ++c)
        grid_->setColumnWidth(c, static_cast<int>(W * shares[c - kColSummary]));
    grid_->setColumnWidth(kColAllocation, 32);
    totals_->setColumnWidth(0, static_cast<int>(W * 0.67));
    totals_->setColumnWidth(1, static_cast<int>(W * 0.14));
    totals_->setColumnWidth(2, static_cast<int>(W * 0.12));
    totals_->setColumnWidth(3, 0);
    followBox_->resize(static_cast<int>(W * 0.12), followBox_->height());
    // These three are kept for editVoucherCell(), which puts the account editors over their
    // columns. They use the same shares as above and have to change with them.
    accountColumnLeft_ = W * 0.36;  // in the grid's own coordinates
    accountColumnWidth_ = W * 0.12;
    detailColumnWidth_ = W * 0.19;
}

void VoucherWindow::onDestroying() { module_->session.closeAll(); }

// ---- Header boxes and grid rows -----------------------------------------------------------------

VoucherHeader VoucherWindow::header() const {
    VoucherHeader h;
    h.year = yearBox_->text().toStdString();
    h.month = text(monthBox_);
    h.day = text(dayBox_);
    h.number = text(numberBox_);
    h.attachments = text(attachmentBox_);
    h.supervisor = text(signatures_[0]);
    h.cashier = text(signatures_[1]);
    h.reviewer = text(signatures_[2]);
    h.maker = text(signatures_[3]);
    return h;
}

void VoucherWindow::showHeader(const VoucherHeader& h) {
    settingYear_ = true;
    yearBox_->setValue(wholeNumber(h.year));
    settingYear_ = false;
    setText(monthBox_, h.month);
    setText(dayBox_, h.day);
    setText(numberBox_, h.number);
    setText(attachmentBox_, h.attachments);
    setText(signatures_[0], h.supervisor);
    setText(signatures_[1], h.cashier);
    setText(signatures_[2], h.reviewer);
    setText(signatures_[3], h.maker);
}

VoucherRows VoucherWindow::readRows() const {
    VoucherRows rows;
    for (int r = kHeaderRows; r < grid_->rowCount(); ++r) {
        const size_t i = static_cast<size_t>(r - kHeaderRows);
        VoucherRow row;
        // A line without an entry in rowKinds_ keeps the values of a new VoucherRow.
        if (i < rowKinds_.size()) {
            row.colour = rowKinds_[i].colour;
            row.mark = rowKinds_[i].mark;
            row.allocationLocked = rowKinds_[i].allocationLocked;
        }
        // Because writeRow() stores what it is given, a line without a colour becomes Black in
        // rowKinds_ after one read and write back.
        row.colour = shownColour(row.colour);
        for (int c = 0; c < kFieldCount; ++c)
            if (c != kColSystemMade) row.cell(c) = grid_->text(r, c);
        // This column is a check cell, so its state is read as a tick and not as text.
        row.systemMade = grid_->checked(r, kColSystemMade);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The counterpart of readRows() for one line. r is the grid's own row number, header rows
// included, whereas rowKinds_ counts from the first line.
void VoucherWindow::writeRow(int r, const VoucherRow& row) {
    const size_t i = static_cast<size_t>(r - kHeaderRows);
    if (rowKinds_.size() <= i) rowKinds_.resize(i + 1);
    // The whole row is stored, but readRows() takes only colour, marker and lock from here. The
    // texts in this copy are out of date as soon as someone types in the grid.
    rowKinds_[i] = row;
    for (int c = 0; c < kFieldCount; ++c)
        if (c != kColSystemMade) grid_->setText(r, c, row.cell(c));
    grid_->setChecked(r, kColSystemMade, row.systemMade);
    grid_->setForeColor({r, kColDebit, 1, 2}, gridColour(row.colour));
    const bool marked = row.mark != AllocationMark::None;
    // A marked line gets a picture cell with "1" for Picked and "2" for another mark. An unmarked
    // line is set back to an empty text cell, which removes a marker that stood in this place
    // before.
    grid_->setCellKind({r, kColAllocation, 1, 1}, marked ? rt::CellKind::Picture : rt::CellKind::Text);
    grid_->setText(r, kColAllocation, row.mark == AllocationMark::Picked ? "1" : marked ? "2" : "");
    grid_->setReadOnly({r, kColAllocation, 1, 1}, row.allocationLocked);
}

void VoucherWindow::writeRows(const VoucherRows& rows) {
    if (grid_->rowCount() != kHeaderRows + static_cast<int>(rows.size()))
        grid_->setRowCount(kHeaderRows + static_cast<int>(rows.size()));
    // Also shortens rowKinds_ when there are fewer lines than before, which writeRow() alone would
    // not do.
    rowKinds_.assign(rows.size(), VoucherRow{});
    for (size_t i = 0; i < rows.size(); ++i) writeRow(kHeaderRows + static_cast<int>(i), rows[i]);
}

void VoucherWindow::clearRows() {
    // Grid rows and rowKinds_ are tied by position, so they are emptied together.
    grid_->setRowCount(kHeaderRows);
    rowKinds_.clear();
}

void VoucherWindow::alignDataRow(int r) {
    // The six columns include the two amounts, so the right alignment has to come second.
    grid_->setAlignment({r, kColSummary, 1, 6}, kLeft);
    grid_->setAlignment({r, kColDebit, 1, 2}, kRight);
}

// Two equal results mean that nothing would be lost. Date and number boxes are left out, so
// changing only those does not count as input; colours and markers are not compared either.
std::string VoucherWindow::enteredTexts() const {
    // Fields and lines are cut apart by separators no box lets a person type.
    const VoucherHeader h = header();
    std::string texts;
    for (const std::string* box : {&h.attachments, &h.supervisor, &h.cashier, &h.reviewer, &h.maker})
        texts += *box + '\x1f';
    // A line inserted and left blank holds nothing to lose.
    for (const VoucherRow& row : readRows()) {
        std::string line;
        // A ticked line counts as filled even if its cells are empty.
        bool filled = row.systemMade;
        for (int c = 0; c < kFieldCount; ++c) {
            filled = filled || !row.cell(c).empty();
            line += row.cell(c) + '\x1f';
        }
        if (filled) texts += '\x1e' + line;
    }
    return texts;
}

// Call this after the last write to the boxes and the grid. Whatever the code writes later would
// be taken for something a person entered.
void VoucherWindow::noteVoucherAtRest() { textsAtRest_ = enteredTexts(); }

bool VoucherWindow::holdsUnsavedInput() const { return enteredTexts() != textsAtRest_; }

std::string VoucherWindow::selectedMonthText() const {
    const int i = monthList_->current();
    // With no month selected the text is empty.
    return i < 0 ? std::string() : monthList_->itemText(i);
}

void VoucherWindow::setCommandEnabled(VoucherCommand command, bool on) {
    // Only the tool button is switched off. Side bar and shortcut keys still reach the command, so
    // inserting, deleting, saving and modifying each ask commandEnabled() themselves.
    kit_->setDisabled(toolButtonId(command), !on);
}

bool VoucherWindow::commandEnabled(VoucherCommand command) const {
    const int id = toolButtonId(command);
    // An id of 0 stands for no button, and such a command counts as not enabled.
    return id != 0 && !kit_->disabled(id);
}

void VoucherWindow::showBalance(const BalanceOutcome& b) {
    totals_->setText(0, 1, b.debitText);
    totals_->setText(0, 2, b.creditText);
    balanceLabel_->setText(QString::fromStdString(b.label));
    balanceLabel_->setStyleSheet(b.balanced ? "color: black;" : "color: white;");
}

// ---- Navigation -----------------------------------------------------------------------------------

void VoucherWindow::selectMonth(int index) {
    if (index < 0) return;
    // If the year box differs from the module's year, the question about the year takes the place
    // of the month's loading. Whatever the answer, the month has to be chosen once more.
    if (yearBox_->text().toStdString() != module_->windowYear) {
        changeVoucherYear();
        return;
    }
    clearRows();
    hideEditor(followBox_);
    busy(true);
    setText(monthBox_, monthList_->itemText(index));
    // Switched off while the numbers are read, so that a second choice cannot start another read
    // in the middle of this one.
    monthList_->setEnabled(false);
    numberList_->clear();
    // The prefix is needed: inside the class the bare name would find this method and not the rule
    // function of the same name.
    vouchers::selectMonth(*module_, monthList_->itemText(index));
    for (const std::string& n : module_->numberList) numberList_->add(n);
    monthList_->setEnabled(true);
    busy(false);
    // Remembered so that a refused change can put the list back on it; -1 says that no voucher of
    // this month is shown yet.
    shownMonthItem_ = index;
    shownNumberItem_ = -1;
    // The signature and attachment boxes keep their texts when the lines are cleared, so the
    // comparison has to start afresh from what they hold now.
    noteVoucherAtRest();
}

void VoucherWindow::pickMonth(int index) {
    // A year typed into the year box is asked about first, and its change keeps the voucher shown.
    const bool sameYear = yearBox_->text().toStdString() == module_->windowYear;
    if (index >= 0 && sameYear && !common::unsavedInputMayGo(*this, "打开其他月份")) {
        // The list has already moved to the clicked row by now, so a refusal has to set it back.
        // pickVoucher() does the same with the number list.
        monthList_->setCurrent(shownMonthItem_);
        return;
    }
    selectMonth(index);
}

void VoucherWindow::pickVoucher(int index) {
    if (index >= 0 && index < numberList_->count() && !common::unsavedInputMayGo(*this, "打开其他凭证")) {
        numberList_->setCurrent(shownNumberItem_);
        return;
    }
    loadVoucher(index);
}

void VoucherWindow::changeVoucherYear() {
    const std::string year = yearBox_->text().toStdString();
    if (rt::messageBox("是否改变当前会计年度为" + year, "询问?", rt::kButtonsYesNo | rt::kIconQuestion) != rt::kYes) {
        // On a refusal the old year returns to the box, and settingYear_ keeps that from being
        // handled as another change.
        settingYear_ = true;
        yearBox_->setValue(wholeNumber(module_->windowYear));
        settingYear_ = false;
        return;
    }
    busy(true);
    rebuildYearTable(*module_, year);
    numberList_->clear();
    // No month is selected after the change. The next choice finds box and module in agreement and
    // fills the number list.
    monthList_->setCurrent(-1);
    shownMonthItem_ = shownNumberItem_ = -1;
    rt::processPendingEvents();
    busy(false);
}

void VoucherWindow::loadVoucher(int index) {
    if (index < 0 || index >= numberList_->count()) return;
    // The session is also handed to the cost allocation window, so tables may still be open from
    // there. They are closed before the allocation folder is emptied below.
    module_->session.closeAll();
    hideEditor(followBox_);
    clearRows();
    busy(true);
    // Allocations left from another voucher must not stand in for this one's.
    emptyAllocationFolder();
    const std::string number = numberList_->itemText(index);
    std::string error;
    const auto lines = loadVoucherLines(*module_, number, &error);
    // Noted before the check for lines, because the list stands on this row even when nothing
    // could be loaded.
    shownNumberItem_ = index;
    // The grid stays empty and the header boxes keep what they had. The error text tells a failed
    // read from a number that simply has no lines.
    if (lines.empty()) {
        busy(false);
        noteVoucherAtRest();
        if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
        return;
    }
    // The header is taken from the first line alone.
    showHeader(headerFromLine(lines.front()));
    VoucherRows rows;
    for (const auto& l : lines) rows.push_back(rowFromLine(l));
    writeRows(rows);
    for (int r = kHeaderRows; r < grid_->rowCount(); ++r) alignDataRow(r);
    // Fills the totals and may write the lines back changed, so it has to run before
    // noteVoucherAtRest() below.
    balanceVoucher();
    // A loaded voucher is written through Modify; Save is for one begun with newVoucher(), which
    // sets these buttons the other way round.
    setCommandEnabled(VoucherCommand::Modify, true);
    setCommandEnabled(VoucherCommand::Save, false);
    setCommandEnabled(VoucherCommand::DeleteRow, false);
    // Comes after showHeader(), so the box ends up with the number as the list spells it.
    setText(numberBox_, number);
    showingSavedVoucher_ = true;
    busy(false);
    noteVoucherAtRest();
}

void VoucherWindow::findVoucherNumber() {
    // Looks only through the numbers now in the list, those of the chosen month. Without a match
    // nothing changes and no question is asked.
    const auto found = vouchers::findVoucherNumber(numberList_->items(), text(searchBox_));
    if (!found) return;
    // The list has not moved yet, so a refusal needs nothing put back, unlike in pickVoucher().
    if (!common::unsavedInputMayGo(*this, "打开其他凭证")) return;
    numberList_->setCurrent(static_cast<int>(*found));
    loadVoucher(static_cast<int>(*found));
}

// ---- Commands ---------------------------------------------------------------------------------------

void VoucherWindow::runCommand(VoucherCommand command) {
    switch (command) {
    case VoucherCommand::New: newVoucher(); break;
    case VoucherCommand::InsertRow: insertVoucherRow(); break;
    case VoucherCommand::DeleteRow: deleteVoucherRow(); break;
    case VoucherCommand::Save: saveNewVoucher(); break;
    case VoucherCommand::Modify: modifyVoucher(); break;
    case VoucherCommand::Balance: balanceVoucher(); break;
    case VoucherCommand::Print: printVoucher(); break;
    case VoucherCommand::PrintSettings: openVoucherPrintSettings(); break;
    case VoucherCommand::Help: rt::help(common::kManualFile, kHelpTopic); break;
    }
}

void VoucherWindow::newVoucher() {
    // The new number is worked out from year and month, so a month is needed first; changing the
    // year takes the selection away.
    if (monthList_->current() < 0) {
        rt::messageBox("请选择月份");
        return;
    }
    // A new voucher starts over lines typed and not saved: they are asked about first.
    if (!common::unsavedInputMayGo(*this, "新建凭证")) return;
    rt::WaitCursor wait;
    for (QLineEdit* box : signatures_) box->clear();
    attachmentBox_->clear();
    totals_->setText(0, 1, "");
    totals_->setText(0, 2, "");
    setText(signatures_[3], module_->acctOperator);
    setText(numberBox_, newVoucherNumberText(*module_, yearBox_->text().toStdString(), selectedMonthText()));
    clearRows();
    // There are no lines yet, so the cursor waits in the header, where editVoucherCell() and
    // deleteVoucherRow() return without doing anything.
    grid_->setCursor(1, 0);
    setCommandEnabled(VoucherCommand::Modify, false);
    setCommandEnabled(VoucherCommand::Save, true);
    setCommandEnabled(VoucherCommand::InsertRow, true);
    setCommandEnabled(VoucherCommand::DeleteRow, true);
    // A day already in the box is kept, which spares typing it again for several vouchers of one
    // day.
    if (dayBox_->text().isEmpty()) setText(dayBox_, std::to_string(rt::today().day));
    showingSavedVoucher_ = false;
    // The voucher loaded before and its allocations belong to another number and must not be taken
    // for parts of the new one.
    module_->loaded.reset();
    emptyAllocationFolder();
    noteVoucherAtRest();
}

void VoucherWindow::insertVoucherRow() {
    if (!commandEnabled(VoucherCommand::InsertRow)) return;
    // The new line goes to the end of the grid, wherever the cursor stands.
    const int r = grid_->appendRow();
    alignDataRow(r);
    // Brings rowKinds_ level with the grid: with two header rows, grid row 4 is the third line, so
    // the size becomes 4 - 2 + 1 = 3.
    rowKinds_.resize(static_cast<size_t>(r - kHeaderRows + 1));
    rowKinds_.back() = VoucherRow{};  // a blank line: no colour, no marker, allocation locked
    grid_->setReadOnly({r, kColAllocation, 1, 1}, true);
    grid_->setFocus();
    grid_->setCursor(r, kColSummary);
}

void VoucherWindow::deleteVoucherRow() {
    const int r = grid_->cursorRow();
    if (r < kHeaderRows || !commandEnabled(VoucherCommand::DeleteRow)) return;
    grid_->deleteRow(r);
    const size_t i = static_cast<size_t>(r - kHeaderRows);
    // Removed at the same position as the grid row; otherwise the colours, markers and locks of
    // the lines below would each sit one line too low.
    if (i < rowKinds_.size()) rowKinds_.erase(rowKinds_.begin() + static_cast<std::ptrdiff_t>(i));
}

void VoucherWindow::balanceVoucher() {
    VoucherRows rows = readRows();
    const BalanceOutcome b = vouchers::balanceVoucher(rows);
    // The rules work on this copy in place, so it has to go back for their changes to be seen.
    // loadVoucher() comes through here too, and a message from the result can then appear on
    // loading.
    writeRows(rows);
    showBalance(b);
    common::showResult(b.result);
}

void VoucherWindow::saveNewVoucher() {
    if (!commandEnabled(VoucherCommand::Save)) return;
    VoucherRows rows = readRows();
    busy(true);
    const SaveOutcome out =
        saveVoucher(*module_, rows, {SaveMode::New, header(), selectedMonthText(), showingSavedVoucher_});
    busy(false);
    // Done before the outcome is looked at, so the grid shows the rows as the rules left them even
    // if the save was refused.
    writeRows(rows);
    // The balance is shown only if the save got as far as checking it; otherwise the old totals
    // stay.
    if (out.checked) showBalance(out.balance);
    common::showResult(out.result);
    // What was typed stays in place and still counts as unsaved, because the texts at rest are not
    // renewed.
    if (!out.written) return;
    setCommandEnabled(VoucherCommand::InsertRow, false);
    numberList_->clear();
    for (const std::string& n : module_->numberList) numberList_->add(n);
    // The voucher is looked up by the number the save reports, not by the number box. Loading it
    // reads back what was written and leaves Modify on and Save off.
    const auto at = vouchers::findVoucherNumber(module_->numberList, out.number);
    if (at) {
        numberList_->setCurrent(static_cast<int>(*at));
        loadVoucher(static_cast<int>(*at));
    }
    showingSavedVoucher_ = true;
    // Needed for the case where the number is not in the list and loadVoucher() did not run; the
    // saved texts would otherwise still count as unsaved.
    noteVoucherAtRest();
}

void VoucherWindow::modifyVoucher() {
    if (!commandEnabled(VoucherCommand::Modify)) return;
    VoucherRows rows = readRows();
    busy(true);
    // Differs from saveNewVoucher() in the mode and in the last value, which is fixed to true
    // because Modify always concerns a voucher already saved.
    const SaveOutcome out = saveVoucher(*module_, rows, {SaveMode::Modify, header(), selectedMonthText(), true});
    busy(false);
    writeRows(rows);
    if (out.checked) showBalance(out.balance);
    common::showResult(out.result);
    if (!out.written) return;
    setCommandEnabled(VoucherCommand::InsertRow, false);
    numberList_->clear();
    for (const std::string& n : module_->numberList) numberList_->add(n);
    if (const auto at = vouchers::findVoucherNumber(module_->numberList, out.number)) {
        numberList_->setCurrent(static_cast<int>(*at));
        loadVoucher(static_cast<int>(*at));
    }
    showingSavedVoucher_ = true;
    noteVoucherAtRest();
}

void VoucherWindow::printVoucher() {
    VoucherSheetInput in;
    // Includes the header rows, as buildVoucherSheet() expects when it adds its own six.
    in.gridRows = grid_->rowCount();
    for (int r = kHeaderRows; r < grid_->rowCount(); ++r) {
        std::vector<std::string> cells;
        // Hidden columns are skipped by their width. What remains is summary, account, detail,
        // debit and credit, in the order of the sheet's first five columns; giving a hidden column
        // a width would shift the amounts on paper.
        for (int c = 0; c < kColAllocation; ++c)
            if (grid_->columnWidth(c) != 0) cells.push_back(grid_->displayText(r, c));
        in.lines.push_back(std::move(cells));
    }
    const VoucherHeader h = header();
    in.year = h.year;
    in.month = h.month;
    in.day = h.day;
    in.number = h.number;
    in.attachments = h.attachments;
    in.supervisor = h.supervisor;
    in.cashier = h.cashier;
    in.reviewer = h.reviewer;
    in.maker = h.maker;
    // The totals are taken as they stand in the totals row and are not added up again here.
    in.debitTotal = totals_->text(0, 1);
    in.creditTotal = totals_->text(0, 2);
    const VoucherPrintSettings settings = readVoucherPrintSettings(module_->acctFolder + "\\dycc.ini");
    const rt::ReportSheet sheet = buildVoucherSheet(in, settings);
    // 真 opens the preview and 假 prints at once. Without the key the default 真 applies.
    if (settings.preview == "真")
        rt::printSink().previewSheet(sheet, settings.title);
    else if (settings.preview == "假")
        rt::printSink().printSheet(sheet, 0, settings.title);
}

void VoucherWindow::openVoucherPrintSettings() {
    common::PrintOnlySettingsRequest r;
    r.window = this;
    r.grid = grid_;
    // The same file and section that printVoucher() reads. The values below repeat the defaults of
    // VoucherPrintSettings and should be changed together with them.
    r.settingsFile = module_->acctFolder + "\\dycc.ini";
    r.caption = "会计凭证打印设置";
    r.section = kPrintSection;
    r.title = "记帐凭证";
    r.paper = "2";
    r.orientation = "0";
    r.font = "黑体,14";
    // Despite its name this carries a font name and a size, as the body font setting does.
    r.fontSize = "宋体,12";
    common::openPrintOnlySettings(r);
}

// ---- Account picking ----------------------------------------------------------------------------------

// Hiding the control that has the focus would hand the focus on to the grid as a Tab key, which
// moves the grid's cursor a cell to the right, off the line being entered. The grid takes the
// focus first, so the cursor stays where it is.
void VoucherWindow::hideEditor(QWidget* editor) {
    if (editor->hasFocus()) grid_->setFocus();
    editor->hide();
}

void VoucherWindow::hideAccountEditors() {
    hideEditor(followBox_);
    hideEditor(accountList_);
}

void VoucherWindow::editVoucherCell() {
    const rt::GridCell cur = grid_->cursor();
    const int row = cur.row - kHeaderRows;
    if (row < 0) return;
    const QRect cell = grid_->cellRect(cur.row, cur.col);
    // If the grid gives no rectangle for the cell, the place is worked out from the height of row
    // 0: at 24 per row, row 5 starts at 120.
    const int top = cell.isEmpty() ? grid_->rowHeight(0) * cur.row : cell.top();
    const int h = grid_->rowHeight(cur.row);
    if (cur.col == kColAccount) {
        followBox_->move(static_cast<int>(accountColumnLeft_), top);
        accountList_->setGeometry(static_cast<int>(accountColumnLeft_), top + h, static_cast<int>(accountColumnWidth_),
                                  accountList_->height());
        hideEditor(accountList_);
        VoucherRows rows = readRows();
        startAccountEdit(rows, row);
        // The rule was given all the lines, but only the one being edited is written back.
        writeRow(cur.row, rows[static_cast<size_t>(row)]);
        // Tells pickFromAccountList() which column the list was opened for; a pick made with the
        // cursor in another column is ignored.
        listColumn_ = kColAccount;
        // What was typed for another line must not start this one's search.
        followBox_->clear();
        // Shown only after it was emptied: while the box is hidden onFollowBoxTextChanged()
        // returns at once, so the clearing starts no search.
        followBox_->show();
        followBox_->raise();
        followBox_->setFocus();
    } else if (cur.col == kColDetail) {
        hideAccountEditors();
        VoucherRows rows = readRows();
        // Three outcomes: no list ends the edit quietly, a list with an error text shows that
        // text, and otherwise the accounts are offered. The line is written back in all three.
        const auto list = startDetailEdit(*module_, rows, row);
        writeRow(cur.row, rows[static_cast<size_t>(row)]);
        if (!list) return;
        if (!list->error.empty()) {
            common::showResult(common::RuleResult::failure(list->error, common::NoticeIcon::Error));
            return;
        }
        listColumn_ = kColDetail;
        showAccountList(*list, static_cast<int>(accountColumnLeft_ + accountColumnWidth_), top + h,
                        static_cast<int>(detailColumnWidth_));
        accountList_->setFocus();
        // The first entry is marked at once, so that Enter can take it without an arrow key.
        accountList_->setCurrent(0);
    } else if (cur.col == kColAllocation) {
        runAllocation(row);
    }
}

void VoucherWindow::showAccountList(const AccountList& list, int x, int y, int w) {
    // Kept because a pick arrives as a row number; list rows and shownList_.items have the same
    // order.
    shownList_ = list;
    accountList_->clear();
    directionList_->clear();
    for (size_t i = 0; i < list.items.size(); ++i) {
        accountList_->add(list.items[i]);
        // A missing direction is filled in as an empty text, so both lists keep the same number of
        // rows.
        directionList_->add(i < list.directions.size() ? list.directions[i] : std::string());
    }
    accountList_->setGeometry(x, y, std::max(w, 40), accountList_->height());
    accountList_->show();
    accountList_->raise();
}

void VoucherWindow::onFollowBoxTextChanged() {
    if (followBox_->isHidden()) return;
    const int row = grid_->cursorRow() - kHeaderRows;
    if (row < 0) return;
    // Asked again at each change of the text. Without a result the list stays as it was.
    const auto list = accountsByShortcut(*module_, readRows(), row, text(followBox_));
    if (!list) return;
    if (!list->error.empty()) {
        common::showResult(common::RuleResult::failure(list->error, common::NoticeIcon::Error));
        return;
    }
    showAccountList(*list, followBox_->x(), followBox_->y() + followBox_->height(), followBox_->width());
}

void VoucherWindow::onFollowBoxEnter() {
    if (!accountList_->isHidden()) {
        // The list takes the focus before the box is hidden. In the other order hideEditor() would
        // first hand the focus to the grid.
        accountList_->setFocus();
        accountList_->setCurrent(0);
        hideEditor(followBox_);
        return;
    }
    // Nothing has been found by shortcut, so Enter offers all the accounts the rules allow for
    // this line.
    openFullAccountList();
}

void VoucherWindow::openFullAccountList() {
    const int row = grid_->cursorRow() - kHeaderRows;
    if (row < 0) return;
    const auto list = fullAccountList(*module_, readRows(), row);
    if (!list) return;
    if (!list->error.empty()) {
        common::showResult(common::RuleResult::failure(list->error, common::NoticeIcon::Error));
        return;
    }
    showAccountList(*list, followBox_->x(), followBox_->y() + followBox_->height(), followBox_->width());
    // Focus first, then hiding, for the same reason as in onFollowBoxEnter().
    accountList_->setFocus();
    accountList_->setCurrent(0);
    hideEditor(followBox_);
}

void VoucherWindow::onFollowBoxKey(int vk) {
    const rt::GridCell cur = grid_->cursor();
    auto leaveTo = [&](int row, int col) {
        followBox_->clear();
        hideEditor(followBox_);
        grid_->setCursor(row, col);
    };
    // Up and Down stop at the first and last line. Left and Right leave the account cell for
    // summary and detail, passing over the hidden column between account and detail.
    if (vk == rt::kVkUp && cur.row > kHeaderRows) leaveTo(cur.row - 1, cur.col);
    else if (vk == rt::kVkDown && cur.row < grid_->rowCount() - 1) leaveTo(cur.row + 1, cur.col);
    else if (vk == rt::kVkLeft) leaveTo(cur.row, kColSummary);
    else if (vk == rt::kVkRight) leaveTo(cur.row, kColDetail);
}

void VoucherWindow::pickFromAccountList() {
    // The selection is still readable after hiding, and the grid's cursor stays on the line that
    // gets the account.
    hideEditor(accountList_);
    const int index = accountList_->current();
    const rt::GridCell cur = grid_->cursor();
    const int row = cur.row - kHeaderRows;
    // Ends quietly if nothing is selected, the cursor is in the header, or it has left the column
    // the list was made for.
    if (index < 0 || row < 0 || cur.col != listColumn_) return;
    VoucherRows rows = readRows();
    std::string unread;
    if (!pickAccount(*module_, rows, row, cur.col, shownList_, static_cast<size_t>(index), &unread)) {
        // A refusal without a text is silent; only a failed read is reported.
        if (!unread.empty()) common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));
        return;
    }
    followBox_->clear();
    // All the lines go back, not just the current one, since the rule was given the whole set to
    // work on.
    writeRows(rows);
}

bool VoucherWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == accountList_ && event->type() == QEvent::KeyPress &&
        rt::vkFromEvent(static_cast<QKeyEvent*>(event)) == rt::kVkReturn) {
        pickFromAccountList();
        // Returning true ends the key here, so neither the list nor the grid behind it sees this
        // Enter.
        return true;
    }
    if (watched == followBox_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int vk = rt::vkFromEvent(key);
            if (vk == rt::kVkReturn) {
                onFollowBoxEnter();
                return true;
            }
            // The virtual key codes of Left, Up, Right and Down follow one another, 37 to 40, so
            // one range covers all four. They move between cells and therefore do not move the
            // caret inside the box.
            if (vk >= rt::kVkLeft && vk <= rt::kVkDown) {
                onFollowBoxKey(vk);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            openFullAccountList();
            return true;
        }
    }
    return rt::Window::eventFilter(watched, event);
}

// ---- Allocation ---------------------------------------------------------------------------------------

void VoucherWindow::runAllocation(int row) {
    VoucherRows rows = readRows();
    const AllocationHandOff handOff = prepareAllocation(*module_, header(), rows, row);
    hideAccountEditors();
    // Written back before the result is looked at, so the markers and locks set by the rules show
    // even if no allocation is opened.
    writeRows(rows);
    // Both checks are needed: the result can stop the hand-over with a message, and a result that
    // lets it go on may still come without a request, which is dereferenced below.
    if (!common::showResult(handOff.result) || !handOff.request) return;
    // Shares this window's session, so tables opened there are closed by the next loadVoucher() or
    // when this window is destroyed.
    accounting::openCostAllocation(module_->session, module_->acctFolder, module_->password, *handOff.request, this);
}

}  // namespace vouchers
