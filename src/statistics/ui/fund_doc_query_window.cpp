/*
 * Shows fund documents in a grid, with the text, staff and remark of the row under the cursor
 * below it. A query starts from the month, day or type list or from the small query panel; the
 * core functions do the reading, and the rows they return refill the grid and the number list
 * together. The month, day and type queries share a timer whose period also marks them as busy, so
 * each must pass through startBusy and endBusy. The year box keeps the path of the table that the
 * month, partner and number queries read.
 */
#include "statistics/ui/fund_doc_query_window.h"

#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/ui/busy_window.h"
#include "common/ui/grid_print_settings.h"
#include "common/ui/show_result.h"
#include "partners/partners.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/timer.h"
#include "statistics/core/fund_doc_query.h"
#include "statistics/core/partner_names.h"
#include "statistics/statistics_windows.h"
#include "vouchers/vouchers.h"

namespace statistics {

namespace {

// Fixed by the window design.
constexpr int kSideWidth = 200;
constexpr int kTextHeight = 136;
constexpr int kStaffHeight = 28;
// Shared by the constructor and onResized, which works out the height of the three lists from it.
constexpr int kListsTop = 176;
constexpr int kEnter = 13;

}  // namespace

FundDocQueryWindow::FundDocQueryWindow(const StatisticsContext& ctx, QWidget* parent)
    : rt::Window(parent), ctx_(ctx), password_(ctx.dbPassword) {
    setObjectName("FundDocQueryWindow");
    setCaption(kFundDocCaption);
    resize(1000, 640);

    side_ = rt::makeControl<QFrame>(this, "外形框1", {792, 4, kSideWidth, 620});
    side_->setFrameShape(QFrame::StyledPanel);
    toolbar_ = rt::makeControl<rt::ToolBar>(side_, "工具条1", {4, 4, kSideWidth - 8, 32});
    toolbar_->addButton("查询");
    toolbar_->addButton("打印");
    queryMenu_ = rt::makeControl<rt::PopupMenu>(this, "查询菜单", {}, "查询");
    queryMenu_->addItem("按单据编号");
    queryMenu_->addItem("按单位名称");
    printMenu_ = rt::makeControl<rt::PopupMenu>(this, "打印菜单", {}, "打印");
    printMenu_->addItem("打印列表");
    printMenu_->addItem("打印内容");
    rt::makeControl<QLabel>(side_, "标签1", {8, 42, 184, 22}, "选择单据类型");
    types_ = rt::makeControl<rt::ComboBox>(side_, "组合框2", {8, 66, 184, 26});
    // The position in this box is what chooseFundDocType receives, so the entries must keep the
    // order fundDocTypeCode expects, with 全部单据 at 0.
    for (const FundDocType& t : fundDocTypes()) types_->add(t.entry);
    rt::makeControl<QLabel>(side_, "标签2", {8, 98, 184, 22}, "选择查询时间");
    year_ = rt::makeControl<QLineEdit>(side_, "年编辑框", {8, 122, 80, 26});
    rt::makeControl<QLabel>(side_, "标签3", {92, 122, 30, 26}, "年");
    rt::makeControl<QLabel>(side_, "标签4", {8, 152, 40, 22}, "月");
    rt::makeControl<QLabel>(side_, "标签5", {52, 152, 40, 22}, "日");
    rt::makeControl<QLabel>(side_, "标签6", {96, 152, 96, 22}, "单据编号");
    months_ = rt::makeControl<rt::ListBox>(side_, "月列表框", {8, kListsTop, 40, 300});
    // Month and day entries start at 1 while list positions start at 0, which is why the queries
    // add 1 to the position.
    for (int m = 1; m <= 12; ++m) months_->add(std::to_string(m));
    days_ = rt::makeControl<rt::ListBox>(side_, "日列表框", {52, kListsTop, 40, 300});
    for (int d = 1; d <= 31; ++d) days_->add(std::to_string(d));
    numbers_ = rt::makeControl<rt::ListBox>(side_, "单据列表框", {96, kListsTop, 96, 300});

    grid_ = new rt::Grid(this, "商品头表");
    grid_->setGeometry(8, 4, 760, 440);
    grid_->setEditable(false);
    text_ = rt::makeControl<QPlainTextEdit>(this, "提示信息框", {8, 452, 760, kTextHeight});
    text_->setReadOnly(true);
    staff_ = rt::makeControl<QFrame>(this, "外形框3", {8, 600, 760, kStaffHeight});
    rt::makeControl<QLabel>(staff_, "标签7", {4, 3, 64, 22}, "经手员工");
    handler_ = rt::makeControl<QLineEdit>(staff_, "经手框", {70, 2, 110, 24});
    rt::makeControl<QLabel>(staff_, "标签8", {188, 3, 52, 22}, "制单人");
    maker_ = rt::makeControl<QLineEdit>(staff_, "制单人框", {242, 2, 110, 24});
    rt::makeControl<QLabel>(staff_, "标签9", {360, 3, 36, 22}, "备注");
    remark_ = rt::makeControl<QLineEdit>(staff_, "备注框", {398, 2, 354, 24});
    for (QLineEdit* box : {handler_, maker_, remark_}) box->setReadOnly(true);

    // The pages must be added in the order of the query menu's items, number first and partner
    // second, because the menu handler uses the item's position as the page.
    queryPanel_ = rt::makeControl<rt::TabControl>(this, "查询选择夹", {300, 200, 400, 120});
    auto* byNumber = new QWidget;
    rt::makeControl<QLabel>(byNumber, "标签10", {8, 12, 84, 24}, "编号查询：");
    numberBox_ = rt::makeControl<QLineEdit>(byNumber, "指定编号框", {94, 12, 160, 26});
    auto* numberGo = rt::makeControl<QPushButton>(byNumber, "按钮1", {262, 10, 60, 30}, "查询");
    auto* close = rt::makeControl<QPushButton>(byNumber, "超级按钮1", {330, 10, 40, 30}, "×");
    queryPanel_->addTab(byNumber, QString::fromUtf8("单据项目"));
    auto* byPartner = new QWidget;
    rt::makeControl<QLabel>(byPartner, "标签11", {8, 12, 84, 24}, "单位查询：");
    customers_ = rt::makeControl<QRadioButton>(byPartner, "单选框8", {94, 12, 70, 24}, "客户");
    suppliers_ = rt::makeControl<QRadioButton>(byPartner, "单选框9", {170, 12, 90, 24}, "供应商");
    partnerBox_ = rt::makeControl<rt::ComboBox>(byPartner, "组合框1", {8, 46, 250, 26});
    partnerBox_->setEditable(true);
    auto* partnerGo = rt::makeControl<QPushButton>(byPartner, "按钮3", {262, 44, 60, 30}, "查询");
    queryPanel_->addTab(byPartner, QString::fromUtf8("基本情况"));
    queryPanel_->hide();

    busy_ = rt::makeControl<rt::Timer>(this, "时钟1");

    // Runs on each change of the text, so the path follows the box while the year is being typed;
    // no query starts until a list or button is used.
    connect(year_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The typed year reaches the file name only as its letters.
        yearTablePath_ = vouchers::financeDocTablePath(ctx_.finDocFolder, text.toStdString());
    });
    connect(types_, &rt::ComboBox::chosen, this, [this](int entry) { chooseFundDocType(entry); });
    connect(months_, &rt::ListBox::chosen, this, [this](int) { queryMonth(); });
    connect(days_, &rt::ListBox::chosen, this, [this](int) { queryDay(); });
    connect(toolbar_, &rt::ToolBar::buttonClicked, this, [this](int index) {
        QWidget* button = toolbar_->widgetForAction(toolbar_->actionAt(index));
        // The menu opens at the lower left corner of its button, or at the mouse pointer when the
        // action has no widget.
        const QPoint at = button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos();
        (index == 0 ? queryMenu_ : printMenu_)->showAt(at);
    });
    connect(queryMenu_, &rt::PopupMenu::chosenItem, this, [this](int item) {
        queryPanel_->setCurrentPage(item == 0 ? 0 : 1);
        queryPanel_->show();
        queryPanel_->raise();
    });
    connect(printMenu_, &rt::PopupMenu::chosenItem, this, [this](int item) {
        // "打印内容" has no action of its own.
        if (item == 0) printList();
    });
    connect(close, &QPushButton::clicked, queryPanel_, &QWidget::hide);
    // The names are filled in when the list drops down, so they follow the customer or supplier
    // choice made just before.
    connect(partnerBox_, &rt::ComboBox::dropDownAboutToOpen, this, [this] { fillPartnerBox(); });
    connect(partnerGo, &QPushButton::clicked, this, [this] { queryPartner(); });
    connect(numberGo, &QPushButton::clicked, this, [this] { queryNumber(); });
    connect(grid_, &rt::Grid::cursorMoved, this, [this](int, int) { showFundDocDetails(); });
    connect(grid_, &rt::Grid::charTyped, this, [this](int code) {
        if (code == kEnter) showFundDocDetails();
    });

    maximise();
    typeCode_.clear();
    // Must come after the textChanged connection above: this first text is also what gives
    // yearTablePath_ its starting value.
    year_->setText(QString::number(rt::today().year));
    setupFundDocGrid();
    // Two lists, each name once: a supplier that bears a customer's name is still a supplier.
    std::string customersError, suppliersError;
    // Both name lists are read once, here; a partner added while the window is open is not offered
    // in it.
    customerNames_ = partnerNames(session_, partners::customerTable().pathIn(ctx_.customerFolder), password_,
                                  NameRepeats::Drop, &customersError);
    supplierNames_ = partnerNames(session_, partners::supplierTable().pathIn(ctx_.supplierFolder), password_,
                                  NameRepeats::Drop, &suppliersError);
    for (const std::string* error : {&customersError, &suppliersError})
        if (!error->empty()) common::showResult(common::RuleResult::failure(*error, common::NoticeIcon::Error));
    types_->setCurrent(0);
    // Entry 0 only sets the type code, so this call reads no documents.
    chooseFundDocType(0);
}

void FundDocQueryWindow::setupFundDocGrid() {
    // Row 0 holds the headings, so documents start at row 1 and an empty list still has one row.
    grid_->setRowCount(1);
    grid_->setColCount(kFundDocColumns);
    grid_->setRowTexts(0, fundDocHeader());
    grid_->setBold({0, 0, 1, kFundDocColumns}, true);
    grid_->setAlignment({0, 0, 1, kFundDocColumns}, 5);
}

void FundDocQueryWindow::clearList() {
    grid_->setRowCount(1);
    numbers_->clear();
}

void FundDocQueryWindow::appendDocumentRow(const std::vector<std::string>& cells) {
    grid_->setRowTexts(grid_->appendRow(), cells);
    // Uses the same cell the grid shows as the document number; cells must therefore reach at
    // least to that column.
    numbers_->add(cells[kFundDocNumberColumn]);
}

void FundDocQueryWindow::fillFundDocGrid(const std::vector<std::vector<std::string>>& rows) {
    clearList();
    for (const auto& cells : rows) appendDocumentRow(cells);
}

// Gives 1 to 12, or 0 when no month is chosen: position 2 is month 3, and position -1 gives 0.
int FundDocQueryWindow::chosenMonth() const { return months_->current() < 0 ? 0 : months_->current() + 1; }

void FundDocQueryWindow::startBusy() {
    // Set before the pending events are processed, since those events may start another query,
    // which has to find the timer busy.
    busy_->setPeriod(kBusyPeriod);
    common::showBusyWindow(common::BusyModule::Statistics, busy_, this);
    // Lets the busy window appear before the tables are read; a second query started meanwhile
    // finds the flag set and returns.
    rt::processPendingEvents();
}

// A period of 0 clears the busy mark. A query that returned after startBusy without coming here
// would leave the later month, day and type queries blocked.
void FundDocQueryWindow::endBusy() { busy_->setPeriod(0); }

void FundDocQueryWindow::chooseFundDocType(int entry) {
    typeCode_ = fundDocTypeCode(entry);
    // 全部单据 only forgets the type: the rows on screen stay until the next query.
    if (entry > 0) applyFundDocTypeFilter();
}

// Narrows the last result instead of querying the year table again: it rereads the work table of
// the day or month query, refills the grid and removes the rows of other types. Rereading brings
// back rows that an earlier type choice had removed from the grid.
void FundDocQueryWindow::applyFundDocTypeFilter() {
    // List positions start at 0, so March, month 3, is position 2.
    if (months_->current() < 0) months_->setCurrent(rt::today().month - 1);
    if (busy_->busy()) return;
    startBusy();
    // A chosen day means the day result is on screen; queryMonth clears the day so that this test
    // falls back to the month result.
    const bool byDay = days_->current() >= 0;
    std::string unread;
    const auto rows = fundDocWorkRows(session_, byDay ? dayResultTable() : monthResultTable(), password_, &unread);
    if (!unread.empty()) common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));
    fillFundDocGrid(rows);
    // The document numbers stay listed as the refill wrote them; only the grid is narrowed.
    for (int r = grid_->rowCount() - 1; r >= 1; --r)
        if (!fundDocTypeMatches(typeCode_, grid_->text(r, kFundDocNumberColumn))) grid_->deleteRow(r);
    endBusy();
}

void FundDocQueryWindow::queryMonth() {
    if (busy_->busy()) return;
    // Emptied before the busy window shows, so the rows of the previous query do not stay visible
    // during the read.
    clearList();
    text_->clear();
    // Without this, a later type choice would reread the day result instead of the month just
    // queried.
    days_->setCurrent(-1);
    startBusy();
    const FundDocList list = statistics::queryFundDocMonth(session_, yearTablePath_, password_, chosenMonth(), typeCode_);
    common::showResult(list.result);
    fillFundDocGrid(list.rows);
    endBusy();
}

void FundDocQueryWindow::queryDay() {
    if (months_->current() < 0) {
        rt::messageBox(kChooseMonthFirst, kFundDocCaption);
        return;
    }
    if (busy_->busy()) return;
    startBusy();
    clearList();
    text_->clear();
    // The call gets neither a month nor the year table's path, so the day depends on the month
    // chosen earlier. Position 0 is day 1.
    fillFundDocGrid(statistics::queryFundDocDay(session_, password_, days_->current() + 1, typeCode_).rows);
    endBusy();
}

void FundDocQueryWindow::queryPartner() {
    if (months_->current() < 0) {
        rt::messageBox(kChooseMonth, kFundDocCaption, rt::kIconQuestion);
        return;
    }
    // The partner box is editable, so the name passed may be typed text that is in neither list.
    fillFundDocGrid(
        statistics::queryFundDocPartner(session_, yearTablePath_, password_, partnerBox_->text(), chosenMonth()).rows);
}

void FundDocQueryWindow::queryNumber() {
    std::string unread;
    const auto found =
        findFundDocByNumber(session_, yearTablePath_, password_, numberBox_->text().toStdString(), &unread);
    // A table that could not be read is reported, while a number that is not found ends quietly
    // below; both leave the current list as it was.
    if (!unread.empty()) {
        common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));
        return;
    }
    if (!found) return;
    // A hit replaces the whole list, leaving a single document in the grid and in the number list.
    clearList();
    appendDocumentRow(*found);
}

void FundDocQueryWindow::showFundDocDetails() {
    // Cleared before the row is checked, so a cursor on the headings or outside the rows leaves
    // the boxes blank and not filled from the previous document.
    for (QLineEdit* box : {handler_, maker_, remark_}) box->clear();
    text_->clear();
    const int row = grid_->cursorRow();
    if (row < 1 || row >= grid_->rowCount()) return;
    text_->setPlainText(QString::fromStdString(grid_->text(row, kFundDocTextColumn)));
    // Handler, maker and remark are not cells of their own; all three are taken out of the one
    // summary cell.
    const FundDocStaff staff = fundDocStaff(grid_->text(row, kFundDocSummaryColumn));
    handler_->setText(QString::fromStdString(staff.handler));
    maker_->setText(QString::fromStdString(staff.maker));
    remark_->setText(QString::fromStdString(staff.remark));
}

void FundDocQueryWindow::fillPartnerBox() {
    // With neither kind chosen there is no list to offer, so the box keeps the items it had.
    if (!customers_->isChecked() && !suppliers_->isChecked()) {
        rt::messageBox(kChoosePartnerKind, kFundDocCaption);
        return;
    }
    partnerBox_->clearItems();
    for (const std::string& name : customers_->isChecked() ? customerNames_ : supplierNames_) partnerBox_->add(name);
}

bool FundDocQueryWindow::printList() {
    return common::setupGridPrintPage(*grid_, kFundDocPrintTitle, ctx_.goodsFolder + "\\dycc.ini", caption());
}

// Lays the window out again for its new size, with the side panel at a fixed width and the grid
// taking what is left. For 1000 by 640 the grid is 776 wide and 456 high, the text box runs from
// 468 to 604, and the staff strip starts at 604.
void FundDocQueryWindow::onResized(int W, int H) {
    const int top = 4;
    // The 24 is three gaps of 8: left of the grid, between grid and side panel, and right of the
    // panel.
    const int gridWidth = W - kSideWidth - 24;
    const int gridHeight = H - kTextHeight - top - 16 - kStaffHeight;
    grid_->setGeometry(8, top, gridWidth, gridHeight);
    side_->setGeometry(W - kSideWidth - 8, top, kSideWidth, H - top - 8);
    text_->setGeometry(8, top + gridHeight + 8, gridWidth, kTextHeight);
    // Needs the side panel's new height, so it has to follow the setGeometry call above: a height
    // of 628 gives lists 444 high.
    const int listHeight = side_->height() - kListsTop - 8;
    for (rt::ListBox* list : {months_, days_, numbers_}) list->resize(list->width(), listHeight);
    staff_->setGeometry(8, H - kStaffHeight - 8, gridWidth, kStaffHeight);
    // The remark box takes the rest of the strip, less a margin of 8, so the strip must be resized
    // first.
    remark_->resize(staff_->width() - 8 - remark_->x(), remark_->height());
    const auto widths = fundDocColumnWidths(gridWidth);
    for (int c = 0; c < kFundDocColumns; ++c) grid_->setColumnWidth(c, widths[static_cast<size_t>(c)]);
    queryPanel_->move((W - queryPanel_->width()) / 2, (H - queryPanel_->height()) / 2);
}

FundDocQueryWindow* openFundDocQueryWindow(const StatisticsContext& ctx) {
    auto* w = new FundDocQueryWindow(ctx);
    // The window deletes itself when closed, so the returned pointer must not be used after that.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(nullptr, false);
    return w;
}

// The pointer can be dropped here because the window frees itself on closing.
void openFundDocQuery(const StatisticsContext& ctx) { openFundDocQueryWindow(ctx); }

}  // namespace statistics
