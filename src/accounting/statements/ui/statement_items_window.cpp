/*
 * Shows the four statement templates on one page each and lets the user change their rows. The
 * grids are the working copy: a row action reads the current grid into a StatementItems value,
 * lets a rule function change it and draws the grid anew from the result. The formula editor
 * writes into the same grids, and saving stores the current page in the template file. statement_
 * follows the selected page and decides which grid, file section and column layout the actions
 * use.
 */
#include "accounting/statements/ui/statement_items_window.h"

#include <QKeyEvent>
#include <QLabel>

#include "accounting/core/accounting_import.h"
#include "accounting/core/accounting_module.h"
#include "accounting/core/tables.h"
#include "accounting/statements/core/statement_grids.h"
#include "accounting/statements/ui/statement_formula_window.h"
#include "accounting/statements/ui/statement_window_parts.h"
#include "accounting/ui/accounting_import_window.h"
#include "common/core/manual.h"
#include "common/ui/grid_report.h"
#include "common/ui/print_layout_window.h"
#include "common/ui/show_result.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/qt_text.h"

namespace accounting {

namespace {

constexpr int kItemsLeft = 4;

// The guarded pointer turns null when its window is destroyed. With two windows, the one opened
// last replaces the other here.
QPointer<StatementItemsWindow>& lastOpened() {
    static QPointer<StatementItemsWindow> window;
    return window;
}

// A bare cast, so the values of StatementKind have to match the statement numbers 1 to 4 used for
// the pages.
StatementKind kindOf(int statement) { return static_cast<StatementKind>(statement); }

// One flag for each column, seven for a two-sided statement and three otherwise; "1" keeps the
// column.
std::string defaultPrintedFields(int statement) { return statementIsTwoSided(statement) ? "1,1,1,1,1,1,1" : "1,1,1"; }

}  // namespace

StatementItemsWindow::StatementItemsWindow(AccountingContext ctx, QWidget* parent)
    : rt::Window(parent), ctx_(std::move(ctx)) {
    setObjectName("StatementItemsWindow");
    setCaption(kStatementItemsTitle);
    resize(1000, 640);

    title_ = makeStatementTitle(this, "标题标签", templateTitle(1));
    toolbar_ = rt::makeControl<rt::ToolBar>(this, "工具条1", {400, 38, 520, 28});
    // onToolbar switches on the position in this list, so a button added or moved here needs the
    // same change there.
    for (const char* c : {"插入行", "删除行", "保存", "重设", "打印", "打印设置", "导入"}) toolbar_->addButton(c);
    tabs_ = rt::makeControl<rt::TabControl>(this, "选择夹1", {8, 72, 984, 560});
    grids_ = addStatementPages(tabs_);
    // Cells change through the formula editor only, which a double-click opens.
    for (rt::Grid* g : grids_)
        connect(g, &rt::Grid::cellDoubleClicked, this, [this](int, int, int, int) { openFormulaEditor(); });
    connect(toolbar_, &rt::ToolBar::buttonClicked, this, [this](int i) { onToolbar(i); });
    connect(tabs_, &rt::TabControl::pageChanged, this, [this](int) { syncTemplateTab(); });

    maximise();
    tabs_->setCurrentPage(0);
    loadStatementTemplateGrids();
    tabs_->setCurrentPage(0);
    // Called directly, so that statement_ and the title are right even if choosing the page sends
    // no signal.
    syncTemplateTab();
    lastOpened() = this;
}

// The editor may have been made without a parent, in which case Qt would not delete it along with
// this window. If it was closed earlier, the pointer is already null.
StatementItemsWindow::~StatementItemsWindow() {
    if (editor_) editor_->deleteLater();
}

StatementFormulaWindow* StatementItemsWindow::formulaEditor() const { return editor_.data(); }

// Opens nothing: it returns the window created last, or null once that one is gone.
StatementItemsWindow* StatementItemsWindow::openWindow() { return lastOpened().data(); }

std::string StatementItemsWindow::templateFile() const { return statementTemplatePath(ctx_.acctFolder); }

// Numbers outside 1 to 4 give null. Several methods here use the result without a test, so they
// must be given a valid number.
rt::Grid* StatementItemsWindow::grid(int statement) const {
    return statement >= 1 && statement <= 4 ? grids_[static_cast<size_t>(statement - 1)] : nullptr;
}

void StatementItemsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        rt::help(common::kManualFile, kStatementItemsHelpTopic);
        return;
    }
    rt::Window::keyPressEvent(event);
}

// Page 2 becomes statement 3. An index outside the four pages keeps the former statement.
void StatementItemsWindow::syncTemplateTab() {
    const int page = tabs_->currentPage();
    if (page < 0 || page > 3) return;
    statement_ = page + 1;
    title_->setText(rt::qs(templateTitle(statement_)));
}

void StatementItemsWindow::onToolbar(int index) {
    switch (index) {
    case 0: insertTemplateRow(); break;
    case 1: deleteTemplateRow(); break;
    case 2: saveStatementTemplate(); break;
    case 3: clearItemsGrid(); break;
    case 4: printItemsGrid(); break;
    case 5: openTemplatePrintSettings(); break;
    case 6: importStatementTemplate(); break;
    default: break;
    }
}

void StatementItemsWindow::resetTemplateColumnWidths(int statement) {
    sizeStatementGrid(*grid(statement), itemsGridColumns(statement));
}

// Hides a column by giving it width 0: "1,0,1" hides the middle one of three. Flags beyond the
// last column are ignored, and columns without a flag stay as they are.
void StatementItemsWindow::hideUnprintedTemplateColumns(int statement) {
    rt::Grid* g = grid(statement);
    const std::string fields =
        rt::IniFile::read(templateFile(), templatePrintSection(statement), "打印字段", defaultPrintedFields(statement));
    const std::vector<std::string> flags = splitStatementList(fields, ",");
    for (size_t c = 0; c < flags.size() && static_cast<int>(c) < g->colCount(); ++c)
        if (flags[c] == "0") g->setColumnWidth(static_cast<int>(c), 0);
}

void StatementItemsWindow::loadStatementTemplateGrids() {
    for (int s = 1; s <= 4; ++s) {
        captionStatementGrid(*grid(s), itemsGridColumns(s));
        hideUnprintedTemplateColumns(s);
    }
    for (int s : {2, 3, 4, 1}) fillItemsGrid(s);
}

// Reads the template from the file and replaces all rows of the grid, so changes not yet saved on
// that page are lost.
void StatementItemsWindow::fillItemsGrid(int statement) {
    const StatementTemplate t = readStatementTemplate(templateFile(), kindOf(statement));
    StatementItems items;
    items.left = t.left;
    items.right = t.right;
    items.twoSided = statementIsTwoSided(statement);
    showItems(statement, items);
}

// Reads the current page only. Row 0 holds the captions, so item i comes from row i + 1, and blank
// rows are kept so that the numbering does not shift.
StatementItems StatementItemsWindow::itemsOfGrid() const {
    const rt::Grid& g = *currentGrid();
    StatementItems items;
    items.twoSided = statementIsTwoSided(statement_);
    for (bool right : {false, true}) {
        if (right && !items.twoSided) break;
        const ItemsSideColumns cols = itemsSideColumns(statement_, right);
        StatementSide& side = right ? items.right : items.left;
        for (int r = 1; r < g.rowCount(); ++r) {
            side.names.push_back(g.text(r, cols.name));
            side.rowTexts.push_back(g.text(r, cols.rowText));
            side.formulas.push_back(g.text(r, cols.formula));
        }
    }
    return items;
}

void StatementItemsWindow::showItems(int statement, const StatementItems& items) {
    rt::Grid& g = *grid(statement);
    const int n = items.rowCount();
    // Cutting the grid down to its caption row first drops the old rows, so no former text remains
    // in cells of the new ones.
    g.setRowCount(1);
    g.setRowCount(n + 1);
    // The two sides may differ in length. With five items on the left and three on the right, the
    // right cells of rows 4 and 5 are left blank.
    auto entry = [](const std::vector<std::string>& list, int i) {
        return i < static_cast<int>(list.size()) ? shownEntry(list[static_cast<size_t>(i)]) : std::string();
    };
    for (bool right : {false, true}) {
        if (right && !items.twoSided) break;
        const ItemsSideColumns cols = itemsSideColumns(statement, right);
        const StatementSide& side = right ? items.right : items.left;
        for (int i = 0; i < n; ++i) {
            g.setText(i + 1, cols.name, entry(side.names, i));
            g.setText(i + 1, cols.rowText, entry(side.rowTexts, i));
            g.setText(i + 1, cols.formula, entry(side.formulas, i));
        }
    }
    if (n > 0) g.setAlignment({1, 0, n, g.colCount()}, kItemsLeft);
}

std::vector<std::string> StatementItemsWindow::itemNames(int statement, bool right) const {
    std::vector<std::string> names;
    const ItemsSideColumns cols = itemsSideColumns(statement, right);
    // A negative column means the statement has no such side, and the list stays empty.
    if (cols.name < 0) return names;
    const rt::Grid& g = *grid(statement);
    for (int r = 1; r < g.rowCount(); ++r) names.push_back(g.text(r, cols.name));
    return names;
}

void StatementItemsWindow::insertTemplateRow() {
    rt::Grid& g = *currentGrid();
    const int row = g.cursorRow(), col = g.cursorCol();
    const bool hasCursor = row >= 1;
    StatementItems items = itemsOfGrid();
    // The rule works on a copy of the rows, so a refusal leaves the grid untouched. Without a
    // cursor the row count is passed as the position.
    const common::RuleResult r = insertStatementItemRow(items, hasCursor ? row : items.rowCount());
    if (!common::showResult(r)) return;
    showItems(statement_, items);
    if (hasCursor) g.setCursor(row + 1, col);
    else g.setCursor(1, 1);
}

void StatementItemsWindow::deleteTemplateRow() {
    rt::Grid& g = *currentGrid();
    const int row = g.cursorRow(), col = g.cursorCol();
    if (row < 1) return;
    StatementItems items = itemsOfGrid();
    // The question comes up only when a formula refers to the row; answering anything but yes
    // leaves the grid as it is.
    if (rowIsReferenced(items, row) &&
        rt::messageBox(dropReferencesQuestion(row), "", rt::kButtonsYesNo + rt::kIconQuestion) != rt::kYes)
        return;
    deleteStatementItemRow(items, row);
    showItems(statement_, items);
    const int last = g.rowCount() - 1;
    if (last < 1) return;
    // The row count has shrunk by now, so the target is capped. Of five rows, deleting row 2 puts
    // the cursor on min(3, 4) = 3 and deleting row 5 on min(6, 4) = 4.
    g.setCursor(std::min(row + 1, last), col);
}

// Stores the current page only; changes on the other three need a save of their own.
void StatementItemsWindow::saveStatementTemplate() {
    const StatementItems items = itemsOfGrid();
    common::showResult(writeStatementTemplate(templateFile(), kindOf(statement_), items.left, items.right));
}

// Leaves just the caption row. The file keeps its items until the page is saved.
void StatementItemsWindow::clearItemsGrid() { currentGrid()->setRowCount(1); }

void StatementItemsWindow::printItemsGrid() {
    common::GridReportRequest r = statementReportRequest(currentGrid(), &report_, templateFile(),
                                                         templatePrintSection(statement_), rt::ss(title_->text()), "1");
    r.layout = 1;
    if (!common::printGridReport(r)) return;
    // Uses the file and section of the request itself, so showing the report follows the same
    // settings as building it.
    common::showReportAsSectionSays(report_, r.settingsFile, r.section, r.title);
}

void StatementItemsWindow::openTemplatePrintSettings() {
    // Gives columns hidden at width 0 their width back before the settings open;
    // hideUnprintedOnClose asks for them to be hidden again afterwards.
    resetTemplateColumnWidths(statement_);
    common::PrintOnlySettingsRequest s = statementPrintSettingsRequest(this, currentGrid(), templateFile(),
                                                                       templatePrintSection(statement_),
                                                                       rt::ss(title_->text()));
    // The same default as in hideUnprintedTemplateColumns, so both agree while the file has no
    // entry.
    s.printedFields = defaultPrintedFields(statement_);
    s.hideUnprintedOnClose = true;
    s.captionRow = 0;
    common::openPrintOnlySettings(s);
}

void StatementItemsWindow::importStatementTemplate() {
    // Without the unit list table there is nothing to import from, and the command ends without a
    // message.
    if (!rt::exists(unitListTable().pathIn(ctx_.acctUnitListFolder))) return;
    AccountingModule module(ctx_);
    module.state.importMode = kImportStatements;
    auto* window = new AccountingImportWindow(module, [] { fillStatementItemGrids(); }, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->loadWindow(this, true);
}

void StatementItemsWindow::openFormulaEditor() {
    rt::Grid& g = *currentGrid();
    if (g.cursorRow() < 1 || g.cursorCol() < 0) return;
    // One editor is reused while it is open. It deletes itself on closing, which turns editor_
    // null, and the next double-click makes a new one. The parent is settled at that moment and
    // stays the same when the user later changes pages.
    if (!editor_) {
        // From the balance sheet the editor belongs to this window; from the others it stands alone.
        editor_ = new StatementFormulaWindow(ctx_, statement_ == 1 ? this : nullptr);
        editor_->setAttribute(Qt::WA_DeleteOnClose);
        editor_->loadWindow(statement_ == 1 ? this : nullptr, false);
    }
    // Runs on each call, also for an editor already open, to point it at the current page and cell
    // before it is shown.
    editor_->openFormulaEditor(this);
    editor_->showWindow();
    editor_->raise();
}

void StatementItemsWindow::resizeEvent(QResizeEvent* event) {
    rt::Window::resizeEvent(event);
    layoutStatementItemsWindow();
}

void StatementItemsWindow::layoutStatementItemsWindow() {
    // Before the constructor has made the pages there is nothing to lay out, and a resize at that
    // time has to be ignored.
    if (!tabs_) return;
    layOutStatementWindow(this, title_, tabs_, toolbar_);
    for (int s = 1; s <= 4; ++s) resetTemplateColumnWidths(s);
    // Follows the width reset, which would otherwise bring the hidden columns of the current page
    // back on every resize.
    hideUnprintedTemplateColumns(statement_);
}

}  // namespace accounting
