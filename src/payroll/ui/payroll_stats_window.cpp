/*
 * Builds one of three payroll statistics for the chosen period and shows it in a single read-only
 * grid. The toolbar, or a double click on a set or an employee, calls a build method; it reads the
 * dates and highlighted names, fills a fresh PayrollStatistic and passes it to show() only if the
 * build succeeded. show() lays out the headings, lines and totals and then keeps the print title,
 * so printing always uses the title of the statistic on screen. The employee list can be changed
 * through a callback supplied by the opener.
 */
#include "payroll/ui/payroll_stats_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "common/ui/show_result.h"
#include "runtime/data/date_time.h"
#include "runtime/ui/colors.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace payroll {

namespace {

constexpr int kCentred = 5;
constexpr int kStatsRed = rt::rgb(255, 0, 0);
constexpr int kBlue = rt::rgb(0, 0, 255);
constexpr int kGroupTop = 8, kGroupHeight = 112;
// The vertical positions build on each other: the tools start at 8 + 112 + 4 = 124 and the grid
// group at 124 + 32 = 156, so changing the group height moves everything below it.
constexpr int kToolTop = kGroupTop + kGroupHeight + 4;
constexpr int kGridGroupTop = kToolTop + 32;
constexpr const char* kPrintFont = "黑体";
constexpr int kPrintFontSize = 14;
// The grid's print margins: left, right, top and page header (positions 1, 2, 3 and 5).
constexpr int kPrintLeft = 60, kPrintRight = 60, kPrintTop = 150, kPrintHeader = 100;

// No highlight gives nullopt, which the statistics can tell apart from a row whose text is empty.
std::optional<std::string> currentText(const rt::ListBox& list) {
    const int i = list.current();
    if (i < 0 || i >= list.count()) return std::nullopt;
    return list.itemText(i);
}

}  // namespace

PayrollStatsWindow::PayrollStatsWindow(PayrollContext ctx, const std::vector<std::string>& setNames,
                                       EmployeeListEditor editor, QWidget* parent)
    : rt::Window(parent), ctx_(std::move(ctx)), editor_(std::move(editor)) {
    setObjectName("PayrollStatsWindow");
    setCaption(kStatsCaption);
    resize(724, 605);

    auto* period = rt::makeControl<QGroupBox>(this, "指定时段", {8, kGroupTop, 220, kGroupHeight}, "指定时段");
    rt::makeControl<QLabel>(period, "标签1", {10, 26, 64, 24}, "开始时间");
    start_ = rt::makeControl<rt::DateBox>(period, "日期框1", {76, 26, 134, 24});
    rt::makeControl<QLabel>(period, "标签2", {10, 64, 64, 24}, "结束时间");
    end_ = rt::makeControl<rt::DateBox>(period, "日期框2", {76, 64, 134, 24});
    start_->setValue(rt::today());
    end_->setValue(rt::today());

    auto* setGroup = rt::makeControl<QGroupBox>(this, "指定帐套", {236, kGroupTop, 200, kGroupHeight}, "指定帐套");
    sets_ = rt::makeControl<rt::ListBox>(setGroup, "帐套框", {8, 20, 184, kGroupHeight - 28});
    for (const std::string& name : setNames) sets_->add(name);

    auto* staffGroup = rt::makeControl<QGroupBox>(this, "指定职工", {444, kGroupTop, 272, kGroupHeight}, "指定职工");
    employees_ = rt::makeControl<rt::ListBox>(staffGroup, "职工表", {8, 20, 184, kGroupHeight - 28});
    // Hidden store for the employee codes. It starts empty even though the roster names are filled
    // in below, so the first 编辑 hands over names without codes.
    codes_ = rt::makeControl<rt::ListBox>(staffGroup, "编号表", {8, 20, 10, 10});
    codes_->hide();
    edit_ = rt::makeControl<QPushButton>(staffGroup, "按钮4", {200, 24, 64, 28}, "编辑");
    clear_ = rt::makeControl<QPushButton>(staffGroup, "按钮2", {200, 64, 64, 28}, "清空");
    std::string rosterError;
    // Names that could be read are listed first, and a roster error is reported afterwards; the
    // window opens either way.
    for (const std::string& name : rosterNames(session_, ctx_, &rosterError)) employees_->add(name);
    if (!rosterError.empty()) rt::messageBox(rosterError, "", rt::kIconError);

    tools_ = rt::makeControl<rt::ToolBar>(this, "工具条1", {8, kToolTop, 708, 28});
    tools_->addButton(kAccumulationButton);
    tools_->addButton(kSetStatsButton);
    tools_->addButton(kEmployeeStatsButton);
    tools_->addSeparatorItem();
    // The print index is taken from addButton because a separator was added before it. The handler
    // below uses 0, 1 and 2 for the first three buttons, so their order here must not change.
    const int printIndex = tools_->addButton(kStatsPrintButton);

    auto* gridGroup = rt::makeControl<QGroupBox>(this, "分组框1", {8, kGridGroupTop, 708, 440});
    grid_ = new rt::Grid(gridGroup, "工资查询");
    grid_->setGeometry(8, 16, 670, 416);
    grid_->setEditable(false);

    connect(tools_, &rt::ToolBar::buttonClicked, this, [this, printIndex](int index) {
        if (index == 0) buildAccumulation();
        if (index == 1) buildSet();
        if (index == 2) buildEmployee();
        if (index == printIndex) printStatistics();
    });
    connect(sets_, &rt::ListBox::doubleClickedAt, this, [this](int) { buildSet(); });
    connect(employees_, &rt::ListBox::doubleClickedAt, this, [this](int) { buildEmployee(); });
    connect(edit_, &QPushButton::clicked, this, [this] { editEmployees(); });
    connect(clear_, &QPushButton::clicked, this, [this] { clearEmployees(); });
}

PayrollStatsWindow::~PayrollStatsWindow() { session_.closeAll(); }

void PayrollStatsWindow::buildAccumulation() {
    PayrollStatistic s;
    // The qualified name calls the free function, not a method of the window. A failed build
    // returns before show(), so the grid and print title of the previous statistic stay.
    if (!common::showResult(payroll::buildAccumulationTable(session_, ctx_, start_->value(), end_->value(), s))) return;
    show(s);
}

void PayrollStatsWindow::buildSet() {
    PayrollStatistic s;
    // The highlighted set may be absent; the build function gets nullopt then and its result
    // decides whether anything is shown.
    if (!common::showResult(payroll::buildSetStatistics(session_, ctx_, start_->value(), end_->value(),
                                                        currentText(*sets_), s)))
        return;
    show(s);
}

void PayrollStatsWindow::buildEmployee() {
    PayrollStatistic s;
    // Uses the set as well as the employee highlighted at this moment, so a double click on an
    // employee also depends on the set list.
    if (!common::showResult(payroll::buildEmployeeStatistics(session_, ctx_, start_->value(), end_->value(),
                                                             currentText(*sets_), currentText(*employees_), s)))
        return;
    show(s);
}

bool PayrollStatsWindow::printStatistics() {
    // The title comes from the last successful show() and is still empty before the first one.
    grid_->setPrintTitle(printTitle_, kPrintFont, kPrintFontSize);
    grid_->setPrintMargin(1, kPrintLeft);
    grid_->setPrintMargin(2, kPrintRight);
    grid_->setPrintMargin(3, kPrintTop);
    grid_->setPrintMargin(5, kPrintHeader);
    return grid_->print(kStatsCaption);
}

void PayrollStatsWindow::editEmployees() {
    if (!editor_) return;
    // The editor works on copies of both lists and changes them in place. The boxes are refilled
    // as soon as it returns, so it must have finished by then, as a modal window has.
    std::vector<std::string> names = employees_->items(), codes = codes_->items();
    editor_(this, names, codes);
    employees_->clear();
    codes_->clear();
    for (const std::string& n : names) employees_->add(n);
    for (const std::string& c : codes) codes_->add(c);
}

// The codes stay: the statistics never read them, and the filter shows the names only.
void PayrollStatsWindow::clearEmployees() { employees_->clear(); }

// Lays out two heading rows: month, earnings, deductions, net pay. With 3 earnings and 2
// deductions a = 3 and n = 5, giving 7 columns: the earnings heading spans columns 1 to 3, the
// deductions heading columns 4 and 5, and net pay is column 6.
void PayrollStatsWindow::layOutMonthHeadings(const PayrollStatistic& s) {
    const int a = static_cast<int>(s.earningTitles.size());
    const int n = a + static_cast<int>(s.deductionTitles.size());
    grid_->setRowCount(2);
    grid_->setColCount(n + 2);
    grid_->setFixedRows(2);
    grid_->merge({0, 0, 2, 1});
    grid_->merge({0, n + 1, 2, 1});
    // A group of one column needs no merge, and an empty group has no cell of its own to merge.
    if (a > 1) grid_->merge({0, 1, 1, a});
    if (n - a > 1) grid_->merge({0, a + 1, 1, n - a});
    std::vector<std::string> top(static_cast<std::size_t>(n + 2)), titles(static_cast<std::size_t>(n + 2));
    top[0] = kStatsMonthHeading;
    top[static_cast<std::size_t>(n + 1)] = kStatsNetHeading;
    if (a > 0) top[1] = kStatsEarningsHeading;
    // Without deductions a + 1 equals n + 1, the net pay column, so writing the group heading
    // unconditionally would overwrite the net pay heading.
    if (n > a) top[static_cast<std::size_t>(a + 1)] = kStatsDeductionsHeading;
    for (int i = 0; i < n; ++i)
        titles[static_cast<std::size_t>(i + 1)] =
            i < a ? s.earningTitles[static_cast<std::size_t>(i)] : s.deductionTitles[static_cast<std::size_t>(i - a)];
    grid_->setRowTexts(0, top);
    grid_->setRowTexts(1, titles);
    grid_->setAlignment({0, 0, 2, n + 2}, kCentred);
    grid_->setBold({0, 0, 2, n + 2}, true);
    grid_->setForeColor({0, 0, 1, 1}, kStatsRed);
    grid_->setForeColor({0, n + 1, 1, 1}, kStatsRed);
}

void PayrollStatsWindow::show(const PayrollStatistic& s) {
    // The previous statistic may have had another column layout, so its merged cells are undone
    // before the new headings are set.
    grid_->unmergeAll();
    grid_->clear();
    // One column for the label and one for each value.
    const int columns = s.valueCount() + 1;
    if (s.kind == StatsKind::Accumulation) {
        grid_->setRowCount(1);
        grid_->setColCount(columns);
        grid_->setFixedRows(1);
        grid_->setRowTexts(0, {std::begin(kAccumulationHeadings), std::end(kAccumulationHeadings)});
        grid_->setAlignment({0, 0, 1, columns}, kCentred);
        grid_->setBold({0, 0, 1, columns}, true);
        grid_->setForeColor({0, 0, 1, columns}, kBlue);
    } else {
        layOutMonthHeadings(s);
    }
    // The heading rows are already in place, one for the accumulation and two for the others. With
    // two headings and 12 lines, the lines take rows 2 to 13, the grid gets 2 + 12 + 1 = 15 rows
    // and the totals are row 14.
    const int first = grid_->rowCount();
    grid_->setRowCount(first + static_cast<int>(s.lines.size()) + 1);
    auto put = [&](int row, const StatsLine& line) {
        std::vector<std::string> cells{line.label};
        for (common::Fen v : line.values) cells.push_back(moneyLabelText(v));
        grid_->setRowTexts(row, std::move(cells));
    };
    for (std::size_t i = 0; i < s.lines.size(); ++i) put(first + static_cast<int>(i), s.lines[i]);
    const int totalsRow = grid_->rowCount() - 1;
    put(totalsRow, s.totals);
    grid_->setBold({totalsRow, 0, 1, columns}, true);
    // Covers the lines and the totals but starts at column 1, so the labels are left out.
    grid_->setCellKind({first, 1, totalsRow - first + 1, columns - 1}, rt::CellKind::Numeric, 2);
    printTitle_ = s.printTitle;
}

}  // namespace payroll
