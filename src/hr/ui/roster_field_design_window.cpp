/*
 * Lets the user edit the roster's field design on screen and puts it into the roster on demand.
 * loadFieldDesign fills the three lists from the design settings file, and from then on edits live
 * only in the widgets; shownDesign reads them back for the clause checks and for saving.
 * saveFieldDesign checks that design, asks about values that would be lost, rebuilds the roster
 * table and refills the roster window. atRest_ holds the texts as last loaded or saved, and
 * comparing it with the present texts tells whether input is unsaved.
 */
#include "hr/ui/roster_field_design_window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/show_result.h"
#include "hr/ui/roster_window.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace hr {

namespace {

void say(const char* text) { rt::messageBox(text); }

}  // namespace

RosterFieldDesignWindow::RosterFieldDesignWindow(RosterWindow& roster, QWidget* parent)
    : rt::Window(parent), roster_(roster) {
    setObjectName("RosterFieldDesignWindow");
    // The form has no caption of its own; the window takes its heading so it is named on screen.
    setCaption("人事栏目设计");
    resize(800, 467);
    // The heading starts where the boxes under it do.
    rt::makeControl<QLabel>(this, "透明标签1", {0, 0, 800, 32}, "人事栏目设计")->setIndent(8);
    auto* g1 = rt::makeControl<QGroupBox>(this, "分组框1", {8, 36, 150, 370}, "固定栏目");
    fixed_ = rt::makeControl<rt::ListBox>(g1, "固定列表框", {8, 20, 134, 340});
    auto* g2 = rt::makeControl<QGroupBox>(this, "分组框2", {166, 36, 400, 370}, "表格式栏目");
    grid_ = new rt::Grid(g2, "高级表格1");
    grid_->setGeometry(8, 20, 384, 306);
    auto* add = rt::makeControl<QPushButton>(g2, "按钮1", {8, 334, 90, 28}, "添加行");
    auto* del = rt::makeControl<QPushButton>(g2, "按钮3", {106, 334, 90, 28}, "删除行");
    auto* g3 = rt::makeControl<QGroupBox>(this, "分组框3", {574, 36, 218, 370}, "条款式项目");
    clauses_ = rt::makeControl<rt::ListBox>(g3, "条款列表框", {8, 20, 202, 240});
    clauseEdit_ = rt::makeControl<QLineEdit>(g3, "编辑框2", {8, 268, 202, 24});
    auto* addClauseButton = rt::makeControl<QPushButton>(g3, "按钮6", {8, 300, 62, 28}, "添加");
    auto* renameButton = rt::makeControl<QPushButton>(g3, "按钮5", {78, 300, 62, 28}, "修改");
    auto* deleteButton = rt::makeControl<QPushButton>(g3, "按钮4", {148, 300, 62, 28}, "删除");
    auto* line = rt::makeControl<QFrame>(this, "外形框1", {8, 414, 784, 2});
    line->setFrameShape(QFrame::HLine);
    auto* save = rt::makeControl<QPushButton>(this, "保存按钮", {700, 424, 90, 30}, "保存");

    // Row 0 is the heading, so fields start at row 1; the rest of this window treats a row below 1
    // as no field.
    grid_->setColCount(3);
    grid_->setRowCount(1);
    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    grid_->setRowTexts(0, {"栏目名称", "栏目类型", "栏目长度"});
    grid_->setBold({0, 0, 1, 3}, true);
    grid_->setColumnKind(1, rt::CellKind::DropDown);
    grid_->setColumnInputKind(1, rt::kDropDownListOnly);
    grid_->setColumnKind(2, rt::CellKind::Numeric);
    grid_->setColumnWidth(0, 150);
    grid_->setColumnWidth(1, 100);
    grid_->setColumnWidth(2, 100);
    // The type choices are supplied as a cell of column 1 starts to be edited; the other columns
    // need no list.
    connect(grid_, &rt::Grid::editStarting, this, [this](int, int col, bool*) {
        if (col == 1) grid_->setDropDownItems({kTextTypeCaption, kDateTypeCaption});
    });
    // Keeps the name under the cursor before it is typed over, so checkEditedName can put it back
    // after a clash.
    connect(grid_, &rt::Grid::cursorMoved, this, [this](int row, int col) {
        if (col == 0 && row >= 1) rememberedName_ = grid_->text(row, 0);
    });
    connect(grid_, &rt::Grid::cellEdited, this, [this](int row, int col) { checkEditedName(row, col); });
    connect(add, &QPushButton::clicked, this, [this] { addRow(); });
    connect(del, &QPushButton::clicked, this, [this] { deleteRow(); });
    connect(addClauseButton, &QPushButton::clicked, this, [this] { addClause(); });
    connect(renameButton, &QPushButton::clicked, this, [this] { renameClause(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { deleteClause(); });
    connect(save, &QPushButton::clicked, this, [this] { saveFieldDesign(); });
    loadFieldDesign();
    setStartPosition(2);
}

// Throws away what the window shows and reads the design again, so unsaved edits are lost on a
// call.
void RosterFieldDesignWindow::loadFieldDesign() {
    fixed_->clear();
    for (const std::string& n : fixedFieldNames()) fixed_->add(n);
    const FieldDesign design = readFieldDesign(roster_.context().designSettingsPath);
    std::vector<DesignRow> rows = rowsOfTableFields(design.tableFields);
    // An empty list still shows one row to type into.
    if (rows.empty()) rows.push_back({"", kTextTypeCaption, ""});
    // One row more than there are fields, for the heading: 4 fields give 5 rows, and rows[0] goes
    // to row 1.
    grid_->setRowCount(1 + static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        grid_->setRowTexts(static_cast<int>(i) + 1, {rows[i].name, rows[i].typeCaption, rows[i].length});
    clauses_->clear();
    for (const std::string& c : design.clauses) clauses_->add(c);
    // Must come last: the snapshot has to hold the filled lists, including the blank row of an
    // empty design, or an untouched window would count as changed.
    atRest_ = designTexts();
}

// Flattens the field rows and then the clauses into one list in shown order, so a changed order
// differs as well as a changed text. A row of "a", "b", "10" gives those three texts and a
// separator.
std::vector<std::string> RosterFieldDesignWindow::designTexts() const {
    std::vector<std::string> texts;
    for (const auto& row : common::gridCellTexts(*grid_, 1)) {
        texts.insert(texts.end(), row.begin(), row.end());
        texts.emplace_back("\x1e");  // rows apart, so a cell moved to another row still differs
    }
    for (const std::string& c : clauses_->items()) texts.push_back(c);
    return texts;
}

// Compares contents and keeps no changed flag, so an edit that is typed back to its old text is no
// longer unsaved.
bool RosterFieldDesignWindow::holdsUnsavedInput() const { return designTexts() != atRest_; }

bool RosterFieldDesignWindow::queryClose() { return common::unsavedInputMayClose(*this); }

// Puts the new row right under the cursor row: with the cursor on row 2 it becomes row 3 and the
// old row 3 moves to 4. With the cursor on the heading or nowhere it goes to the end.
void RosterFieldDesignWindow::addRow() {
    const int cursor = grid_->cursorRow();
    int row;
    if (cursor < 1) {
        row = grid_->appendRow();
    } else {
        row = cursor + 1;
        grid_->insertRow(row);
    }
    grid_->setRowTexts(row, {"", kTextTypeCaption, "10"});
    grid_->setCursor(row, 0);
}

// The heading row is never deleted; with the cursor there the call does nothing.
void RosterFieldDesignWindow::deleteRow() {
    const int row = grid_->cursorRow();
    if (row >= 1) grid_->deleteRow(row);
}

// Runs after each cell edit, but looks only at names in field rows. An empty name is let through
// here, so a fresh row can stay blank while the user works elsewhere.
void RosterFieldDesignWindow::checkEditedName(int row, int col) {
    if (col != 0 || row < 1) return;
    const std::string name = grid_->text(row, 0);
    if (name.empty()) return;
    for (const std::string& f : fixedFieldNames())
        if (sameFieldName(f, name)) return say(kDuplicateFieldName);
    // The edited row is left out, since its name would otherwise clash with itself.
    for (int r = 1; r < grid_->rowCount(); ++r)
        if (r != row && sameFieldName(grid_->text(r, 0), name)) {
            say(kDuplicateFieldName);
            grid_->setText(row, 0, rememberedName_);
            return;
        }
    for (const std::string& c : clauses_->items())
        if (sameFieldName(c, name)) return say(kDuplicateFieldName);
    // An accepted name becomes the one to fall back on, because the cursor may stay in this cell
    // and a second edit would then come without a cursorMoved.
    rememberedName_ = name;
}

// Takes the rows as they stand, unsaved ones too, so a new clause is checked against fields that
// are not yet in the roster.
FieldDesign RosterFieldDesignWindow::shownDesign() const {
    std::vector<DesignRow> rows;
    for (int r = 1; r < grid_->rowCount(); ++r) rows.push_back({grid_->text(r, 0), grid_->text(r, 1), grid_->text(r, 2)});
    return {tableFieldsOfRows(rows), clauses_->items()};
}

// The last argument tells the check whether a clause is being added (false) or renamed (true). A
// refused name is reported by showResult and leaves the list as it was.
void RosterFieldDesignWindow::addClause() {
    const std::string name = clauseEdit_->text().toStdString();
    if (!common::showResult(checkClauseName(shownDesign(), name, false))) return;
    clauses_->add(name);
}

// Needs a chosen clause, and says so when there is none; the new name comes from the same edit box
// that addClause uses.
void RosterFieldDesignWindow::renameClause() {
    const int chosen = clauses_->current();
    if (chosen < 0) return say(kNoClauseChosen);
    const std::string name = clauseEdit_->text().toStdString();
    if (!common::showResult(checkClauseName(shownDesign(), name, true))) return;
    clauses_->setItemText(chosen, name);
}

void RosterFieldDesignWindow::deleteClause() {
    const int chosen = clauses_->current();
    if (chosen >= 0) clauses_->remove(chosen);
}

// Nothing is written until the design has passed its check, the loss check could be made and the
// user has agreed to any loss. Each earlier return leaves roster and snapshot alone.
bool RosterFieldDesignWindow::saveFieldDesign() {
    const FieldDesign design = shownDesign();
    if (!common::showResult(checkFieldDesign(design))) return false;
    const HrContext& c = roster_.context();
    std::string unread;
    const std::vector<std::string> lost =
        lostFields(roster_.session(), c.rosterPath(), c.hrDbPassword, design, &unread);
    // If the present values could not be read, an empty list of losses proves nothing, so the save
    // stops before the rebuild.
    if (!unread.empty()) return common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));
    if (!lost.empty() &&
        rt::messageBox(dataLossQuestion(lost), "", rt::kButtonsOkCancel | rt::kIconQuestion) != rt::kOk)
        return false;
    const common::RuleResult result = rebuildRosterTable(roster_.session(), c, design, kRebuildWorkTable, copy_);
    // The session's tables are closed after a failed rebuild as well as a good one, before the
    // roster window reads the table again.
    roster_.session().closeAll();
    common::showResult(result);
    roster_.fillRosterGrid();
    // Only a successful rebuild moves the snapshot; after a failure the edits still count as
    // unsaved.
    if (result.ok) atRest_ = designTexts();
    return result.ok;
}

// The window lives on the stack, which works because the true argument makes loadWindow modal: it
// returns only when the window is done.
void openRosterFieldDesign(RosterWindow& roster) {
    RosterFieldDesignWindow w(roster, &roster);
    w.loadWindow(&roster, true);
}

}  // namespace hr
