/*
 * Shows one employee on a card and carries out the toolbar's commands on both the employee store
 * and the roster's two grids. The roster's cursor row decides which employee is meant, and the
 * record number kept for that row links it to the store; 0 marks a row with no stored employee.
 * Loading resets the card from its templates and then fills it. Saving and modifying gather the
 * cells and two hidden text boxes into one CardEntry, and on success the roster row is rewritten
 * from the store. The open cell input is remembered so that runCommand can finish it before a
 * command reads the card.
 */
#include "hr/ui/roster_card_edit_window.h"

#include <QLineEdit>

#include <algorithm>

#include "common/ui/show_result.h"
#include "common/ui/tree_view_load.h"
#include "hr/core/employee_store.h"
#include "hr/core/tables.h"
#include "hr/hr_windows.h"
#include "hr/ui/card_design_window.h"
#include "hr/ui/roster_window.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"
#include "hr/ui/card_frame.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/report_sheet_view.h"
#include "runtime/ui/tree.h"

namespace hr {

namespace {
constexpr const char* kPhotoFilter = "*.JPG;*.BMP;*.GIF";
const QSize kDepartmentPickerSize(240, 260);

// Record number 0 stands for a row not saved yet and is answered without a query. A record the
// store no longer has gives the same empty result, so callers handle both in one branch.
std::optional<Employee> employeeAt(EmployeeStore& store, int recordNumber) {
    if (recordNumber <= 0) return std::nullopt;
    for (Employee& e : store.list([&](const rt::Row& row) { return row.recordNumber() == recordNumber; }))
        if (e.recordNumber == recordNumber) return std::move(e);
    return std::nullopt;
}
}  // namespace

RosterCardEditWindow::RosterCardEditWindow(RosterWindow& roster, bool newEmployee, QWidget* parent)
    : rt::Window(parent), roster_(roster) {
    setObjectName("RosterCardEditWindow");
    setCaption("花名册编辑");
    resize(1024, 600);
    // Empty captions take up an index too, which is what makes the positions match the Button
    // enum: 删除 is entry 2, 上一个 entry 4 and 退出 entry 12. Adding or removing an entry means
    // renumbering the enum.
    frame_ = buildCardFrame(this, {"新建", "", "删除", "", "上一个", "下一个", "", "打印", "", "修改", "保存", "", "退出(&C)"}, "表格2");
    toolbar_ = frame_.toolbar;
    card_ = frame_.card;
    reference_ = frame_.reference;
    // These two boxes are never shown; they carry the photo's path and the department's full path,
    // which the card's cells do not hold. loadEmployeeCard and the pickers fill them, and
    // cardEntry reads them.
    photoHolder_ = rt::makeControl<QLineEdit>(this, "编辑框1");
    photoHolder_->hide();
    departmentHolder_ = rt::makeControl<QLineEdit>(this, "部门编辑框");
    departmentHolder_->hide();

    const HrContext& ctx = roster_.context();
    {
        // The block ends the store's life before the same session is used for the department table
        // further down.
        EmployeeStore store(roster_.session(), ctx.rosterPath(), ctx.hrDbPassword);
        fields_ = store.fields();
    }
    rt::Grid& nav = roster_.navigationGrid();
    rt::Grid& grid = roster_.personnelGrid();
    // Row 0 is the header, so a count of 1 means an empty roster. Both grids then get a row,
    // because the card needs a cursor row to work on and the two must keep the same number of
    // rows.
    if (nav.rowCount() <= 1) {
        nav.appendRow();
        grid.appendRow();
        roster_.setRecordNumberOfRow(1, 0);
        putRosterCursor(1);
    } else if (nav.cursorRow() < 1) {
        putRosterCursor(1);
    }

    reloadCardTemplates();
    // The layout is read from the reference sheet, so the templates have to be in place first.
    layout_ = scanCardLayout(reference_->sheet());
    card_->setEditorFactory([this](QWidget* parent, int row, int col) { return editorFor(parent, row, col); });
    // Moving onto the photo cell opens the file dialog. Code that sets the cursor itself therefore
    // blocks the card's signals, or the dialog could pop up unasked.
    connect(card_, &rt::ReportSheetView::cursorMoved, this, [this](int row, int col) {
        if (row >= 1 && layout_.isPhoto(row, col)) pickPhoto();
    });

    // The department picker offers the tree of rsbm.edb as it stands when the card opens.
    rt::TableSession& session = roster_.session();
    if (rt::exists(rt::nativePath(ctx.departmentsPath())) && session.open(ctx.departmentsPath(), ctx.hrDbPassword)) {
        // A temporary tree does the loading; only its content text is kept, and each picker is
        // filled from that without reading the table again.
        rt::Tree loader;
        if (common::loadTreeFromTable(session, loader, ctx.departmentsPath())) departmentTree_ = loader.content();
        session.close(ctx.departmentsPath());
    }

    if (!newEmployee) loadEmployeeCard();
    {
        QSignalBlocker quiet(card_);
        card_->setCursor(2, 2);
    }
    connect(toolbar_, &rt::ToolBar::buttonClicked, this, [this](int index) { runCommand(index); });
    onResized(width(), height());
    maximise();
}

std::string RosterCardEditWindow::photoPath() const { return rt::ss(photoHolder_->text()); }
std::string RosterCardEditWindow::departmentPath() const { return rt::ss(departmentHolder_->text()); }

// Puts fresh templates on both sheets, which drops everything entered on the card. The cursor goes
// back to its cell with signals blocked.
void RosterCardEditWindow::reloadCardTemplates() {
    CardTemplate t;
    loadCardTemplate(roster_.context().hrDataFolder, t);
    nameCardSources(t);
    // The photo cell takes a picture from the file dialog, never typed text.
    const CardLayout l = scanCardLayout(t.reference);
    if (l.photoRow > 0) t.card.setReadOnly({l.photoRow, l.photoCol, 1, 1}, true);
    const int row = card_->cursorRow(), col = card_->cursorCol();
    QSignalBlocker quiet(card_);
    card_->setSheet(t.card);
    reference_->setSheet(t.reference);
    if (row >= 1 && col >= 1) card_->setCursor(row, col);
    // Cleared together with the card, so a new employee cannot inherit the photo or department of
    // the one shown before.
    photoHolder_->clear();
    departmentHolder_->clear();
}

// The reset comes first so that nothing of the previous employee stays in cells this one leaves
// empty. It also means a row with record number 0 ends up with a blank card.
void RosterCardEditWindow::loadEmployeeCard() {
    reloadCardTemplates();
    const HrContext& ctx = roster_.context();
    EmployeeStore store(roster_.session(), ctx.rosterPath(), ctx.hrDbPassword);
    const std::optional<Employee> e = employeeAt(store, roster_.recordNumberOfRow(rosterCursor()));
    if (!e) return;   // a new row: the card stays empty
    fillCard(card_->sheet(), fields_, [&](const std::string& name) { return e->get(name); });
    card_->refresh();
    photoHolder_->setText(rt::qs(e->text(kPhoto)));
    departmentHolder_->setText(rt::qs(e->text(kDepartment)));
    showPhoto(e->text(kPhoto));
}

// Only draws the picture. When the file cannot be read, photoHolder_ still has the path, so a
// later save passes it on unchanged. A photoRow of 0 means the card has no photo cell.
void RosterCardEditWindow::showPhoto(const std::string& path) {
    if (layout_.photoRow == 0 || path.empty()) return;
    const std::optional<std::string> bytes = rt::readAll(rt::nativePath(path));
    if (!bytes) return;   // a missing photo file shows no picture
    card_->sheet().setPicture(layout_.photoRow, layout_.photoCol, *bytes);
    card_->viewport()->update();
}

// Cancelling the dialog keeps the present photo. A picked path waits in photoHolder_ and reaches
// the employee only through 保存 or 修改.
void RosterCardEditWindow::pickPhoto() {
    const std::string path = rt::openFileDialog(kPhotoFilter);
    if (path.empty()) return;
    photoHolder_->setText(rt::qs(path));
    showPhoto(path);
}

// openEditor_ is a QPointer, so it reads null once the input widget is destroyed and runCommand
// then has nothing to finish.
rt::CellEditor RosterCardEditWindow::editorFor(QWidget* parent, int row, int col) {
    rt::CellEditor e = inputFor(parent, row, col);
    openEditor_ = e.widget;
    return e;
}

// Each case returns the widget and a function that yields the cell's text when editing ends. Those
// functions hold the widget through a QPointer, or hold no widget at all, because they may run
// after it is gone. Photo and plain cells get an empty CellEditor, meaning no special input.
rt::CellEditor RosterCardEditWindow::inputFor(QWidget* parent, int row, int col) {
    CardTemplate shown{card_->sheet(), reference_->sheet()};
    const std::string current = card_->sheet().text(row, col);
    switch (cardInputFor(shown, layout_, row, col)) {
    case CardInput::Department: {
        auto* tree = rt::makeControl<rt::Tree>(parent, "颜色分类树型框");
        tree->setContent(departmentTree_);
        // Shared by the activation handler and the result function, which both outlive this call.
        // It stays empty until an item is activated, so leaving the picker without a choice keeps
        // the cell's text. The cell gets only the title while the full path goes to
        // departmentHolder_, and both are set before the edit is finished.
        auto chosen = std::make_shared<std::optional<std::string>>();
        QPointer<rt::Tree> guard(tree);
        connect(tree, &rt::Tree::activatedAt, this, [this, guard, chosen](int item) {
            if (!guard || item < 0) return;
            *chosen = guard->title(item);
            departmentHolder_->setText(rt::qs(common::treeItemPath(*guard, item)));
            card_->finishEdit(guard);
        });
        return {tree, [chosen, current] { return chosen->value_or(current); }, kDepartmentPickerSize};
    }
    case CardInput::Date: {
        auto* box = rt::makeControl<rt::DateBox>(parent, "日期框1");
        const std::optional<rt::DateTime> d = rt::parseDate(current);
        box->setValue(d ? *d : rt::today());
        // The box has to show some day, so an empty cell starts at today. This flag records
        // whether that day counts: it starts true for a cell that already holds a date, and
        // otherwise turns true on the first change.
        auto touched = std::make_shared<bool>(d.has_value());
        // Connected after setValue, so putting in the starting day does not count as picking one.
        connect(box, &rt::DateBox::changed, this, [touched](const rt::DateTime&) { *touched = true; });
        QPointer<rt::DateBox> guard(box);
        // An empty date stays empty unless a day is picked.
        return {box, [guard, touched] { return guard && *touched ? rt::dateText(guard->value()) : std::string(); }, {}};
    }
    case CardInput::Options: {
        auto* combo = rt::makeControl<rt::ComboBox>(parent, "组合框1");
        combo->setEditable(true);
        // Values are offered only where the reference cell carries the text type code, compared as
        // numbers. The field's name is taken from the cell to the left on the card. Other cells
        // get the same box without a list, and text can be typed in either case.
        if (rt::textToNumber(reference_->sheet().text(row, col)) == rt::textToNumber(kTextTypeCode))
            for (const std::string& v : fieldOptionValues(roster_.context().settingsPath(), leftNeighbour(card_->sheet(), row, col)))
                combo->add(v);
        combo->setText(current);
        QPointer<rt::ComboBox> guard(combo);
        // Picking from the list ends the edit at once; typed text stays open until the edit is
        // finished some other way.
        connect(combo, &rt::ComboBox::chosen, this, [this, guard](int) {
            if (guard) card_->finishEdit(guard);
        });
        return {combo, [guard] { return guard ? guard->text() : std::string(); }, {}};
    }
    case CardInput::Memo: {
        auto* edit = rt::makeControl<rt::RichEdit>(parent, "超级编辑框1");
        edit->setAcceptRichText(false);
        edit->setText(current);
        QPointer<rt::RichEdit> guard(edit);
        return {edit, [guard] { return guard ? guard->text() : std::string(); }, {}};
    }
    case CardInput::Photo:
    case CardInput::Plain: break;
    }
    return {};
}

CardEntry RosterCardEditWindow::cardEntry() const {
    CardEntry entry;
    entry.values = cardValues({card_->sheet(), reference_->sheet()}, fields_);
    entry.photoPath = photoPath();
    entry.departmentPath = departmentPath();
    return entry;
}

int RosterCardEditWindow::rosterCursor() const { return roster_.navigationGrid().cursorRow(); }
// With the header in row 0, a grid of 3 rows has its last employee in row 2, and an empty roster
// gives 0.
int RosterCardEditWindow::lastRosterRow() const { return roster_.navigationGrid().rowCount() - 1; }

// Both grids move together, since one row number stands for the same employee in each.
void RosterCardEditWindow::putRosterCursor(int row) {
    roster_.navigationGrid().setCursor(row, 0);
    roster_.personnelGrid().setCursor(row, 0);
}

// The last row is reused only if it has no record number and no file number in column 0, so
// pressing 新建 twice does not leave two blank rows. If row 2 is last and holds a stored employee,
// row 3 is appended to both grids with record number 0. The cursor ends on the last row either
// way.
void RosterCardEditWindow::ensureEmptyLastRow() {
    const int last = lastRosterRow();
    if (last < 1 || roster_.recordNumberOfRow(last) != 0 || !roster_.navigationGrid().text(last, 0).empty()) {
        roster_.navigationGrid().appendRow();
        roster_.personnelGrid().appendRow();
        roster_.setRecordNumberOfRow(lastRosterRow(), 0);
    }
    putRosterCursor(lastRosterRow());
}

// Reads the employee back from the store, so the grids show what was stored and not what was
// typed. Column i of the personnel grid is fields_[i]; the navigation grid has the file number in
// column 0 and the name in column 1. Setting the record number is what stops dropUnsavedRow from
// taking the row away.
void RosterCardEditWindow::refreshRosterRow(int row, int recordNumber) {
    const HrContext& ctx = roster_.context();
    EmployeeStore store(roster_.session(), ctx.rosterPath(), ctx.hrDbPassword);
    const std::optional<Employee> e = employeeAt(store, recordNumber);
    if (!e) return;
    rt::Grid& grid = roster_.personnelGrid();
    for (size_t i = 0; i < fields_.size(); ++i)
        grid.setText(row, static_cast<int>(i), cardText(e->get(fields_[i].name), fields_[i].kind));
    roster_.navigationGrid().setText(row, 0, e->text(kEmployeeFileNumber));
    roster_.navigationGrid().setText(row, 1, e->text(kStaffName));
    roster_.setRecordNumberOfRow(row, recordNumber);
}

// The record under the cursor plays no part here: the result goes to the last row even when the
// card was showing an existing employee. If the save is refused, the roster stays as it is.
bool RosterCardEditWindow::saveEmployeeCard() {
    const HrContext& ctx = roster_.context();
    EmployeeStore store(roster_.session(), ctx.rosterPath(), ctx.hrDbPassword);
    const CardWrite w = hr::saveEmployeeCard(store, cardEntry());
    if (w.result.ok) {
        // A new employee takes the empty last row of the roster, or a new one.
        ensureEmptyLastRow();
        refreshRosterRow(lastRosterRow(), w.employee.recordNumber);
    }
    return common::showResult(w.result);
}

// Works on the cursor's row and hands over its record number along with the file number the roster
// shows. The row is rewritten in place, under the same record number.
bool RosterCardEditWindow::modifyEmployeeCard() {
    const int row = rosterCursor();
    const HrContext& ctx = roster_.context();
    EmployeeStore store(roster_.session(), ctx.rosterPath(), ctx.hrDbPassword);
    const int record = roster_.recordNumberOfRow(row);
    const CardWrite w = hr::modifyEmployeeCard(store, record, roster_.navigationGrid().text(row, 0), cardEntry());
    if (w.result.ok) refreshRosterRow(row, record);
    return common::showResult(w.result);
}

void RosterCardEditWindow::deleteEmployeeCard() {
    const int row = rosterCursor();
    if (row < 1) return;
    const std::string name = roster_.navigationGrid().text(row, 1);
    if (rt::messageBox("确定要删除" + name + "吗?", "", rt::kButtonsOkCancel | rt::kIconQuestion) != rt::kOk) return;
    const HrContext& ctx = roster_.context();
    EmployeeStore store(roster_.session(), ctx.rosterPath(), ctx.hrDbPassword);
    const int record = roster_.recordNumberOfRow(row);
    if (!common::showResult(hr::deleteEmployeeCard(store, record, roster_.navigationGrid().text(row, 0)))) return;
    // The roster row goes only after the store has accepted the deletion, and its number and file
    // number are read before that. The second argument tells a stored employee from a row that was
    // never saved.
    roster_.removeRow(row, record > 0);
    const int last = lastRosterRow();
    if (last >= 1) {
        // The next employee moves up into the freed row, so the cursor can stay: deleting row 2 of
        // 5 leaves it on 2, now the former row 3. Deleting row 5 leaves 4 as the last row, and the
        // cursor goes there.
        putRosterCursor(std::min(row, last));
        roster_.syncPersonnelCursor();
    }
}

// Looking at the last row is enough, because ensureEmptyLastRow puts the blank row there.
void RosterCardEditWindow::dropUnsavedRow() {
    const int last = lastRosterRow();
    if (last >= 1 && roster_.recordNumberOfRow(last) == 0 && roster_.navigationGrid().text(last, 0).empty())
        roster_.removeRow(last, false);
}

void RosterCardEditWindow::runCommand(int button) {
    // A value still being typed belongs to the card the command works on.
    if (openEditor_) card_->finishEdit(openEditor_);
    switch (button) {
    // Only blanks the card and moves to an empty roster row; nothing is stored until 保存.
    case kNew:
        reloadCardTemplates();
        ensureEmptyLastRow();
        return;
    case kDelete: deleteEmployeeCard(); return;
    case kPrevious:
        if (rosterCursor() <= 1) {
            rt::messageBox("已经是第一条");
            return;
        }
        // The cursor moves first, since loadEmployeeCard takes the employee from it. Card entries
        // not yet stored are replaced by the loaded ones.
        putRosterCursor(rosterCursor() - 1);
        loadEmployeeCard();
        return;
    case kNext:
        if (rosterCursor() >= lastRosterRow()) {
            rt::messageBox("已经是最后一条");
            return;
        }
        putRosterCursor(rosterCursor() + 1);
        loadEmployeeCard();
        return;
    case kPrint: card_->preview("人事档案卡"); return;
    case kModify: modifyEmployeeCard(); return;
    case kSave: saveEmployeeCard(); return;
    case kExit: close(); return;
    // Indices 1, 3, 6, 8 and 11 are the empty captions and do nothing.
    default: return;
    }
}

void RosterCardEditWindow::onResized(int width, int height) {
    layoutCardFrame(frame_, width, height);
}

void openRosterCardEditWindow(RosterWindow& roster, bool newEmployee) {
    RosterCardEditWindow w(roster, newEmployee);
    w.loadWindow(&roster, true);
    // Runs once the modal window has closed, whichever way it was closed, and while the object
    // still exists.
    w.dropUnsavedRow();
}

void openRosterCardDesignWindow(RosterWindow& roster) {
    const HrContext& ctx = roster.context();
    writeDefaultCardTemplate(ctx.hrDataFolder);
    EmployeeStore store(roster.session(), ctx.rosterPath(), ctx.hrDbPassword);
    openCardDesignWindow(ctx.hrDataFolder, store.fields(), &roster);
}

void fillCardSlots(RosterSlots& table) {
    // The roster's HR folder gets the default card the first time either window needs one.
    table.cardEditor = [](RosterWindow& roster, bool newEmployee) {
        // Has to come before the window is built, because its constructor already loads the
        // templates.
        writeDefaultCardTemplate(roster.context().hrDataFolder);
        openRosterCardEditWindow(roster, newEmployee);
    };
    table.cardDesign = [](RosterWindow& roster) { openRosterCardDesignWindow(roster); };
}

}  // namespace hr
