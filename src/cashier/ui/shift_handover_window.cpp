/*
 * Lists what each cashier has taken in since the last hand-over and records one hand-over through
 * a panel laid over that list. The constructor builds the controls, then loads one overview that
 * feeds both the list and the names offered in the panel. Choosing the handing cashier copies his
 * list row into the single entry row; the panel's 交班 button passes that row to the free function
 * cashier::handOverShift, and success reloads the list and hides the panel. In both grids row 0
 * holds the captions, so data starts at row 1 and a row number of 0 can stand for "none".
 */
#include "cashier/ui/shift_handover_window.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cashier/cashier_windows.h"
#include "common/core/text_items.h"
#include "common/ui/grid_print_settings.h"
#include "common/ui/show_result.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"

namespace cashier {

namespace {

constexpr int kPayeeColumns = 8;
constexpr int kEntryColumns = 9;
// Columns 2 to 7, between the handing cashier and the successor, are the six amounts;
// takeHandingCashier fills them by number, so the order of kEntryCaptions must stay in step.
constexpr int kColDate = 0, kColHanding = 1, kColSuccessor = 8;
constexpr const char* kEntryCaptions = "日期，交班人，应收金额，现收金额，挂账金额，卡抵金额，分抵金额，赠送金额，接班人";

}  // namespace

// Reads the sums from the work table at workPath, where showPayees is handed sums already read.
// After a failure the message is shown first, and the grid is then filled with whatever rows came
// back.
void fillPayeeSummary(rt::Grid& grid, rt::TableSession& session, const std::string& workPath,
                      const std::string& password) {
    std::string error;
    const std::vector<PayeeSums> rows = payeeSummary(session, workPath, password, &error);
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
    // Cutting the grid down to its caption row before growing it drops the old data rows, so a
    // shorter or empty result leaves nothing of the earlier list behind.
    grid.setRowCount(1);
    grid.setRowCount(static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) grid.setRowTexts(static_cast<int>(i) + 1, payeeSummaryTexts(rows[i]));
}

ShiftHandoverWindow::ShiftHandoverWindow(const common::ModuleContext& ctx, QWidget* parent)
    : rt::Window(parent), ctx_(ctx), password_(ctx.tablePassword()), paths_(cashierPaths()) {
    setObjectName("ShiftHandoverWindow");
    setCaption(kShiftHandoverCaption);
    setGeometry(50, 50, 1024, 486);

    banner_ = rt::makeControl<QLabel>(this, "标签1", {0, 0, 800, 32}, "收银查询表");
    banner_->setAlignment(Qt::AlignCenter);
    QFont bannerFont = banner_->font();
    bannerFont.setPointSize(bannerFont.pointSize() + 6);
    bannerFont.setBold(true);
    banner_->setFont(bannerFont);
    payees_ = new rt::Grid(this, "收银表");
    payees_->setGeometry(8, 40, 776, 368);
    payees_->setEditable(false);
    bar_ = rt::makeControl<QFrame>(this, "外形框1", {128, 408, 232, 40});
    openPanel_ = rt::makeControl<QPushButton>(bar_, "按钮2", {8, 8, 72, 24}, "交班");
    print_ = rt::makeControl<QPushButton>(bar_, "按钮1", {80, 8, 72, 24}, "打印");
    details_ = rt::makeControl<QPushButton>(bar_, "按钮3", {151, 8, 72, 24}, "明细");

    // The panel is a child of the window, not of the list, and shares its area. It stays hidden
    // until 交班 is pressed, and is raised then because it has to cover the list.
    panel_ = rt::makeControl<QFrame>(this, "图片框1", {8, 216, 768, 184});
    panel_->setFrameShape(QFrame::Box);
    panel_->setAutoFillBackground(true);
    panelTitle_ = rt::makeControl<QLabel>(panel_, "交班标题", {13, 8, 744, 32}, "收银交班表");
    panelTitle_->setAlignment(Qt::AlignCenter);
    panelTitle_->setFont(bannerFont);
    entry_ = new rt::Grid(panel_, "交班表");
    entry_->setGeometry(13, 48, 744, 96);
    openingBox_ = rt::makeControl<QFrame>(panel_, "图片框2", {518, 6, 240, 40});
    rt::makeControl<QLabel>(openingBox_, "标签2", {8, 8, 64, 24}, "初始金额：");
    openingCash_ = rt::makeControl<QLineEdit>(openingBox_, "编辑框1", {72, 8, 112, 24});
    rt::makeControl<QLabel>(openingBox_, "标签3", {200, 8, 24, 24}, "元");
    panelBar_ = rt::makeControl<QFrame>(panel_, "交班框", {552, 144, 208, 40});
    handOver_ = rt::makeControl<QPushButton>(panelBar_, "按钮5", {16, 8, 64, 24}, "交班");
    printSheet_ = rt::makeControl<QPushButton>(panelBar_, "按钮4", {84, 8, 56, 24}, "打印");
    closePanel_ = rt::makeControl<QPushButton>(panelBar_, "按钮6", {144, 8, 48, 24}, "退出");
    panel_->hide();

    // The list: the money-in table's field names from 收款人 on, three of them renamed.
    payees_->setColCount(kPayeeColumns);
    payees_->setRowCount(1);
    const auto& fields = common::moneyInReconcileTable().fields;
    // List column c takes field c + 3, so column 0 gets field 3 and column 7 gets field 10. The
    // second condition stops the loop if the table has fewer fields.
    for (int c = 0; c < kPayeeColumns && c + 3 < static_cast<int>(fields.size()); ++c)
        payees_->setText(0, c, fields[c + 3].name);
    payees_->setText(0, 1, "应收金额");
    payees_->setText(0, 2, "现金余额");
    payees_->setText(0, 7, "接班移交");
    payees_->setBold({0, 0, 1, kPayeeColumns}, true);
    payees_->setAlignment({0, 0, 1, kPayeeColumns}, 5);

    entry_->setColCount(kEntryColumns);
    // One caption row and one entry row: the rest of the class addresses the entry as row 1 and
    // relies on there being exactly two rows between calls.
    entry_->setRowCount(2);
    entry_->setRowTexts(0, common::splitItems(kEntryCaptions, "，"));
    entry_->setBold({0, 0, 1, kEntryColumns}, true);
    entry_->setAlignment({0, 0, 1, kEntryColumns}, 5);
    entry_->setColumnKind(kColDate, rt::CellKind::Date);
    entry_->setColumnKind(kColHanding, rt::CellKind::DropDown);
    entry_->setColumnKind(kColSuccessor, rt::CellKind::DropDown);
    entry_->setColumnInputKind(kColHanding, rt::kDropDownListOnly);
    entry_->setColumnInputKind(kColSuccessor, rt::kDropDownListOnly);
    // The amounts are locked because they are meant to come from the list row of the chosen
    // cashier; just the date and the two names can be edited.
    for (int c = 0; c < kEntryColumns; ++c)
        entry_->setColumnEditable(c, c == kColDate || c == kColHanding || c == kColSuccessor);

    connect(openPanel_, &QPushButton::clicked, this, [this] {
        // Clearing before showing matters after a finished hand-over too, since handOverShift
        // empties the grid row but leaves the opening cash as typed.
        clearHandoverEntry();
        panel_->show();
        panel_->raise();
    });
    connect(closePanel_, &QPushButton::clicked, this, [this] {
        panel_->hide();
        clearHandoverEntry();
    });
    connect(handOver_, &QPushButton::clicked, this, [this] { handOverShift(); });
    connect(print_, &QPushButton::clicked, this, [this] { printPayees(); });
    connect(printSheet_, &QPushButton::clicked, this, [this] { printHandoverSheet(); });
    connect(details_, &QPushButton::clicked, this, [this] { showPayeeDocuments(); });
    connect(payees_, &rt::Grid::cellDoubleClicked, this, [this](int, int, int, int) { showPayeeDocuments(); });
    // The two name columns need different lists, so the items are set at the moment a cell is
    // opened, from whatever the choice vectors hold by then.
    connect(entry_, &rt::Grid::editStarting, this, [this](int, int col, bool*) {
        if (col == kColHanding) entry_->setDropDownItems(payeeChoices_);
        if (col == kColSuccessor) entry_->setDropDownItems(successorChoices_);
    });
    connect(entry_, &rt::Grid::editEnded, this, [this](int, int col) {
        if (col == kColHanding) takeHandingCashier();
    });

    std::string error;
    // One read serves both the panel's choices and the list, so they start from the same state of
    // the tables. Its error is reported last, once the window is filled and maximised.
    const ShiftOverview overview = shiftOverview(session_, paths_.cashInTable, paths_.cashOutTable, password_, &error);
    loadHandoverChoices(overview.choices);
    showPayees(overview.payees);
    maximise();
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
}

// The list and the hand-over sheet share this file and are kept apart by their section names,
// kListPrintSection and kSheetPrintSection.
std::string ShiftHandoverWindow::printSettingsPath() const { return ctx_.goodsFolder + "\\dycc.ini"; }

// The payee sums come straight from the live tables; the work table the document list reads is
// built when that list is asked for, so opening the window writes nothing.
void ShiftHandoverWindow::refreshPayees() {
    std::string error;
    showPayees(shiftOverview(session_, paths_.cashInTable, paths_.cashOutTable, password_, &error).payees);
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
}

void ShiftHandoverWindow::showPayees(const std::vector<PayeeSums>& rows) {
    payees_->setRowCount(1);
    payees_->setRowCount(static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i)
        payees_->setRowTexts(static_cast<int>(i) + 1, payeeSummaryTexts(rows[i]));
}

void ShiftHandoverWindow::loadHandoverChoices(std::vector<std::string> payees) {
    successorChoices_.clear();
    // Whoever holds live rows may hand over, money-out rows included: a cashier who only paid out
    // still has a shift to close.
    payeeChoices_ = std::move(payees);
    // Without an operator directory the successor list simply stays empty.
    if (ctx_.operators) successorChoices_ = ctx_.operators->operatorNames();
}

// The cells, the opening cash and the source row are reset together, so no amount outlives the
// cashier it belonged to.
void ShiftHandoverWindow::clearHandoverEntry() {
    for (int c = 0; c < kEntryColumns; ++c) entry_->setText(1, c, "");
    openingCash_->clear();
    handoverSourceRow_ = 0;
}

// Finds the cashier by name in list column 0 and takes the first match. A name with no row in the
// list leaves handoverSourceRow_ at 0, which blanks the amounts instead of keeping those of the
// cashier chosen before.
void ShiftHandoverWindow::takeHandingCashier() {
    const std::string handing = entry_->text(1, kColHanding);
    handoverSourceRow_ = 0;
    for (int r = 1; r < payees_->rowCount(); ++r)
        if (payees_->text(r, 0) == handing) {
            handoverSourceRow_ = r;
            break;
        }
    // The entry grid has the date in front, so its column c matches list column c - 1: 应收金额 is
    // entry column 2 and list column 1. The list's last column, 接班移交, is not copied.
    for (int c = 2; c <= 7; ++c)
        entry_->setText(1, c, handoverSourceRow_ ? payees_->text(handoverSourceRow_, c - 1) : std::string());
}

// Hands over the texts as they stand in the cells, without converting them. Of the six amounts
// only the receivable and the cash go along; the other four are for display and the printed sheet.
HandoverEntry ShiftHandoverWindow::entryOfPanel() const {
    HandoverEntry e;
    e.date = entry_->text(1, kColDate);
    e.handing = entry_->text(1, kColHanding);
    e.successor = entry_->text(1, kColSuccessor);
    e.receivable = entry_->text(1, 2);
    e.cash = entry_->text(1, 3);
    e.openingCash = openingCash_->text().toStdString();
    return e;
}

bool ShiftHandoverWindow::handOverShift() {
    HandoverRun run;
    run.entry = entryOfPanel();
    run.loggedInOperator = ctx_.operatorName;
    run.operators = ctx_.operators.get();
    run.ask = [](const std::string& prompt) -> std::optional<std::string> {
        // A cancelled box gives nullopt, which the hand-over can tell apart from an empty password
        // that was confirmed.
        rt::InputResult typed = rt::inputBox(prompt, kPasswordTitle, "", true);
        if (!typed.accepted) return std::nullopt;
        return std::move(typed.text);
    };
    run.today = rt::today();
    // The qualified name is needed: a plain handOverShift would find this member first. On failure
    // the panel stays open with its entries, so the user can correct them and try again.
    if (!common::showResult(cashier::handOverShift(session_, paths_, password_, run))) return false;
    refreshPayees();
    handoverSourceRow_ = 0;
    // Removing and adding the entry row empties it and restores the two-row shape.
    entry_->setRowCount(1);
    entry_->setRowCount(2);
    panel_->hide();
    return true;
}

bool ShiftHandoverWindow::printPayees() {
    return common::setupGridPrintPage(*payees_, kListPrintTitle, printSettingsPath(), kListPrintSection);
}

void ShiftHandoverWindow::printHandoverSheet() {
    entry_->appendRow();
    entry_->appendRow();
    // The nine columns are split into three signature fields, each three columns wide and covering
    // both added rows, 2 and 3.
    entry_->merge({2, 0, 2, 3});
    entry_->merge({2, 3, 2, 3});
    entry_->merge({2, 6, 2, 3});
    entry_->setText(2, 0, "交班人签名：");
    entry_->setText(2, 3, "接班人签名：");
    entry_->setText(2, 6, "监交人签名：");
    common::setupGridPrintPage(*entry_, kSheetPrintTitle, printSettingsPath(), kSheetPrintSection);
    // Row 2 is deleted twice because the second added row moves up into its place. This must
    // happen before the second print, which goes without signatures, and it returns the grid to
    // two rows.
    entry_->deleteRow(2);
    entry_->deleteRow(2);
    common::setupGridPrintPage(*entry_, kSheetPrintTitle, printSettingsPath(), kSheetPrintSection);
}

void ShiftHandoverWindow::showPayeeDocuments() {
    const int row = payees_->cursorRow();
    // Row 0 is the caption row, so a cursor there counts as no choice.
    if (row < 1 || row >= payees_->rowCount()) {
        rt::messageBox(kChooseName, kShiftHandoverCaption);
        return;
    }
    const std::string payee = payees_->text(row, 0);
    // An operator may open just the documents under his own name; the list itself shows all
    // cashiers.
    if (payee != ctx_.operatorName) {
        rt::messageBox(kNoRight, "", rt::kIconError);
        return;
    }
    // The work table is built on each request, before the window that reads it opens, so the
    // documents match the live tables at that moment.
    buildCashierWorkTable(session_, paths_.cashInTable, paths_.cashOutTable, paths_.shiftWorkTable, password_);
    openCashDocStats(cashDocStatsContext(ctx_, kFromShiftHandover, payee, kShiftDocsTitle), nullptr, true);
}

// The order matters: the list takes its width from the banner, the panel from the list, and the
// entry grid from the panel. With H = 486 the list ends at 434 and the bar starts at 438; the
// panel, 184 high, runs from 294 to 478 and so covers the bar while it is open.
void ShiftHandoverWindow::onResized(int W, int H) {
    banner_->setGeometry(8, banner_->y(), W - 16, banner_->height());
    payees_->setGeometry(8, payees_->y(), banner_->width(), H - bar_->height() - 12 - payees_->y());
    bar_->move((W - bar_->width()) / 2, H - bar_->height() - 8);
    panel_->setGeometry(payees_->x(), H - panel_->height() - 8, payees_->width(), panel_->height());
    entry_->resize(panel_->width() - 2 * entry_->x(), entry_->height());
    panelTitle_->resize(entry_->width(), panelTitle_->height());
    panelBar_->move(entry_->x() + entry_->width() - panelBar_->width(), panelBar_->y());
    openingBox_->move(panel_->width() - openingBox_->width(), 8);
    const int gw = payees_->width();
    payees_->setColumnWidth(0, gw * 15 / 100);
    // 15 % plus seven times 12 % makes 99 %, so the columns stay just inside the grid; dividing by
    // 9.1 for nine columns below leaves a similar margin.
    for (int c = 1; c < kPayeeColumns; ++c) payees_->setColumnWidth(c, gw * 12 / 100);
    for (int c = 0; c < kEntryColumns; ++c) entry_->setColumnWidth(c, static_cast<int>(entry_->width() / 9.1));
}

ShiftHandoverWindow* openShiftHandover(const common::ModuleContext& ctx) {
    auto* w = new ShiftHandoverWindow(ctx);
    // Qt deletes the window when it closes, so the returned pointer must not be used after that.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(nullptr, false);
    return w;
}

}  // namespace cashier
