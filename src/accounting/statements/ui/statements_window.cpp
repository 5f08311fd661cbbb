/*
 * Shows four statements on tabs and takes each from template to computed figures to print. The
 * current tab sets statement_, which then selects the grid, the column layout and the formula
 * lists for the toolbar actions. Loading a template writes its texts into the grid but keeps its
 * formulas aside in formulas_; computing takes the row count from the grid and the formulas from
 * those lists, so a load comes before a compute. Printing works from the grid as it stands and
 * builds its result in report_.
 */
#include "accounting/statements/ui/statements_window.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>

#include "accounting/statements/core/statement_grids.h"
#include "accounting/statements/core/statement_template.h"
#include "accounting/statements/core/statement_computation.h"
#include "accounting/statements/ui/statement_window_parts.h"
#include "common/ui/grid_report.h"
#include "common/ui/print_layout_window.h"
#include "common/ui/show_result.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/qt_text.h"

namespace accounting {

namespace {

constexpr int kStatementLeft = 4, kStatementCentre = 5, kStatementRight = 6;

std::string statementBoxText(const QLineEdit* box) { return rt::ss(box->text()); }

// Row 0 holds the captions and keeps its centring, so the range starts at row 1. A grid with
// captions only has no rows to align and is left as it is.
void alignColumns(rt::Grid& grid, const std::vector<int>& columns, int code) {
    const int rows = grid.rowCount() - 1;
    if (rows < 1) return;
    for (int c : columns) grid.setAlignment({1, c, rows, 1}, code);
}

}  // namespace

StatementsWindow::StatementsWindow(AccountingContext ctx, QWidget* parent) : rt::Window(parent), ctx_(std::move(ctx)) {
    setObjectName("StatementsWindow");
    setCaption(kStatementsTitle);
    resize(1000, 640);

    title_ = makeStatementTitle(this, "标签1", statementName(1));
    rt::makeControl<QLabel>(this, "标签2", {16, 40, 70, 24}, "编制日期：");
    yearBox_ = rt::makeControl<QLineEdit>(this, "编辑框1", {90, 40, 60, 24});
    rt::makeControl<QLabel>(this, "标签3", {154, 40, 20, 24}, "年");
    monthBox_ = rt::makeControl<QLineEdit>(this, "编辑框2", {176, 40, 40, 24});
    rt::makeControl<QLabel>(this, "标签4", {220, 40, 20, 24}, "月");

    tabs_ = rt::makeControl<rt::TabControl>(this, "主要报表选择夹", {8, 72, 984, 560});
    grids_ = addStatementPages(tabs_);
    // Captions and widths come with the template, sized to the grid as it is then.
    for (int i = 0; i < 4; ++i)
        grids_[static_cast<size_t>(i)]->setColCount(static_cast<int>(statementGridColumns(i + 1).size()));
    toolbar_ = rt::makeControl<rt::ToolBar>(this, "工具条1", {600, 38, 300, 28});
    // The order of these captions fixes the indexes that onToolbar switches on: 打开模版 is 0 and 打印设置
    // is 3.
    for (const char* c : {"打开模版", "生成", "打印", "打印设置"}) toolbar_->addButton(c);
    connect(toolbar_, &rt::ToolBar::buttonClicked, this, [this](int i) { onToolbar(i); });
    connect(tabs_, &rt::TabControl::pageChanged, this, [this](int) { syncStatementTab(); });
    onStatementsWindowOpened();
}

std::string StatementsWindow::templateFile() const { return statementTemplatePath(ctx_.acctFolder); }

rt::Grid* StatementsWindow::currentGrid() const { return grids_[static_cast<size_t>(statement_ - 1)]; }

// The default template is created before the user can load one. The statement number and title are
// set explicitly after the page is chosen, so the starting state does not depend on whether
// selecting page 0 signals a change.
void StatementsWindow::onStatementsWindowOpened() {
    title_->setText(rt::qs(statementName(1)));
    createDefaultStatementTemplate(ctx_.acctFolder);
    const QDate today = QDate::currentDate();
    yearBox_->setText(QString::number(today.year()));
    monthBox_->setText(QString::number(today.month()));
    maximise();
    tabs_->setCurrentPage(0);
    statement_ = 1;
    syncStatementTab();
}

// A page outside 0 to 3 leaves the previous statement in place. That keeps statement_ within 1 to
// 4, which matters because grids_ and formulas_ are indexed with statement_ - 1 without a further
// check.
void StatementsWindow::syncStatementTab() {
    const int page = tabs_->currentPage();
    if (page < 0 || page > 3) return;
    statement_ = page + 1;
    title_->setText(rt::qs(statementName(statement_)));
}

void StatementsWindow::onToolbar(int index) {
    switch (index) {
    case 0: loadStatementTemplate(); break;
    case 1: computeStatement(); break;
    case 2: printStatement(); break;
    case 3: openStatementPrintSettings(); break;
    default: break;
    }
}

// Captioning the grid first drops all its data rows, so figures computed earlier vanish with the
// old template. The formulas are not shown in the grid; they go into the slot of the current
// statement, so loading one tab leaves the formulas of the others alone.
void StatementsWindow::loadStatementTemplate() {
    rt::Grid& g = *currentGrid();
    captionStatementGrid(g, statementGridColumns(statement_));
    const int cols = g.colCount();

    const StatementTemplate t = readStatementTemplate(templateFile(), static_cast<StatementKind>(statement_));
    const StatementSideColumns left = statementSideColumns(statement_, false);
    const StatementSideColumns right = statementSideColumns(statement_, true);
    g.setRowCount(t.rowCount + 1);
    for (int n = 1; n <= t.rowCount; ++n) {
        // Template entries count from 0 while grid row 0 is the caption row, so names[0] appears
        // in row 1 and a template of 30 rows needs 31 grid rows.
        const size_t i = static_cast<size_t>(n - 1);
        g.setText(n, left.name, shownEntry(t.left.names[i]));
        g.setText(n, left.rowText, shownEntry(t.left.rowTexts[i]));
        // A negative name column means that the statement has no right side in the grid.
        if (right.name >= 0) {
            g.setText(n, right.name, shownEntry(t.right.names[i]));
            g.setText(n, right.rowText, shownEntry(t.right.rowTexts[i]));
        }
    }
    // An empty template leaves only the caption row, and there is then no range to align.
    if (t.rowCount > 0) g.setAlignment({1, 0, t.rowCount, cols}, kStatementLeft);
    FormulaLists& lists = formulas_[static_cast<size_t>(statement_ - 1)];
    lists.left = t.left.formulas;
    // A one-sided statement gets an empty list, so no right-hand formulas reach the computation,
    // whatever the template holds.
    lists.right = statementIsTwoSided(statement_) ? t.right.formulas : std::vector<std::string>{};
}

// Works in a fixed order: check the period, compute into a separate result, clear the old figures,
// then write the new ones. The grid is not touched until the computation has returned.
void StatementsWindow::computeStatement() {
    StatementInput input;
    // The returned text is the message for an unusable period, and an empty text means that year
    // and month were accepted. A rejected period ends here, with the earlier figures still in the
    // grid.
    if (const std::string wrong = statementPeriodOf(statementBoxText(yearBox_), statementBoxText(monthBox_), input.year, input.month);
        !wrong.empty()) {
        rt::messageBox(wrong);
        return;
    }
    rt::Grid& g = *currentGrid();
    const FormulaLists& lists = formulas_[static_cast<size_t>(statement_ - 1)];
    input.kind = static_cast<StatementKind>(statement_);
    // The caption row is not counted, so a grid of 31 rows passes 30.
    input.rows = g.rowCount() - 1;
    input.left = lists.left;
    input.right = lists.right;
    StatementValues values;
    common::RuleResult result;
    {
        // The inner block ends the wait cursor's life before showResult can put up a message.
        rt::WaitCursor wait;
        // The namespace is needed: the plain name would find this member function and hide the
        // free one.
        result = accounting::computeStatement(session_, ctx_, input, &values);
    }
    // A value the new period does not have must not keep the last period's figure, nor may books
    // that could not be read leave it standing beside the message.
    for (bool right : {false, true})
        for (int col : statementSideColumns(statement_, right).values)
            for (int r = 1; r < g.rowCount(); ++r) g.setText(r, col, "");
    // On failure the value columns stay blank, and the labels and alignments keep their previous
    // state.
    if (!common::showResult(result)) return;
    // The cell index is the grid row, so cells[0] falls on the caption row and is skipped. The
    // shorter of the two sizes ends the loop: with 6 cells and a grid of 4 rows, rows 1 to 3 are
    // written.
    for (const StatementValueColumn& v : values.columns)
        for (size_t r = 1; r < v.cells.size() && static_cast<int>(r) < g.rowCount(); ++r)
            g.setText(static_cast<int>(r), v.column, v.cells[r]);
    for (const StatementCellText& t : values.labels) g.setText(t.row, t.column, t.text);

    const StatementSideColumns left = statementSideColumns(statement_, false);
    const StatementSideColumns right = statementSideColumns(statement_, true);
    // Statement 4 centres its row texts, while the others align them left with the names.
    if (statement_ == 4) {
        alignColumns(g, {left.name, right.name}, kStatementLeft);
        alignColumns(g, {left.rowText, right.rowText}, kStatementCentre);
    } else {
        std::vector<int> texts = {left.name, left.rowText};
        // Without a right side its column numbers are negative and must not reach setAlignment.
        if (right.name >= 0) texts.insert(texts.end(), {right.name, right.rowText});
        alignColumns(g, texts, kStatementLeft);
    }
    std::vector<int> valueColumns = left.values;
    valueColumns.insert(valueColumns.end(), right.values.begin(), right.values.end());
    alignColumns(g, valueColumns, kStatementRight);
}

// The title comes from the label, which syncStatementTab keeps in step with the tab. The period
// line uses the boxes as they read now, not the period last computed, so editing them after a
// compute changes the printed heading but not the figures.
void StatementsWindow::printStatement() {
    rt::Grid* g = currentGrid();
    common::GridReportRequest r = statementReportRequest(g, &report_, templateFile(), statementPrintSection(statement_),
                                                         rt::ss(title_->text()), statement_ <= 2 ? "2" : "1");
    r.layout = 2;
    r.leftText = "核算单位：" + ctx_.acctUnitName;
    r.rightText = "报告时间：" + statementBoxText(yearBox_) + "年" + statementBoxText(monthBox_) + "月";
    switch (statement_) {
    case 1: r.leftBound = 4, r.middleBound = 4, r.rightBound = 9; break;
    case 4: r.leftBound = 4, r.middleBound = 4, r.rightBound = 7; break;
    default: r.leftBound = 2, r.middleBound = 2, r.rightBound = 4; break;
    }
    // When no report was made, the method stops before anything is displayed.
    if (!common::printGridReport(r)) return;
    // The balance sheet's last row is the totals row: a 序 column leaves it unnumbered.
    if (statement_ == 1 && report_.colCount() > g->colCount()) report_.setText(report_.rowCount(), 1, "");
    common::showReportAsSectionSays(report_, r.settingsFile, r.section, r.title);
}

void StatementsWindow::openStatementPrintSettings() {
    common::PrintOnlySettingsRequest s = statementPrintSettingsRequest(this, currentGrid(), templateFile(),
                                                                       statementPrintSection(statement_),
                                                                       rt::ss(title_->text()));
    s.captionRow = 1;
    common::openPrintOnlySettings(s);
}

void StatementsWindow::resizeEvent(QResizeEvent* event) {
    rt::Window::resizeEvent(event);
    layoutStatementsWindow();
}

void StatementsWindow::layoutStatementsWindow() {
    // A size change that arrives before the tab control has been built finds a null pointer and
    // does no layout.
    if (tabs_) layOutStatementWindow(this, title_, tabs_, toolbar_);
}

}  // namespace accounting
