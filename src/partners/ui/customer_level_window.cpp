/*
 * Edits the customer levels as one grid, one level per row under a heading row, and leaves the
 * level table alone until Save. The constructor builds the headings, sets the column kinds, loads
 * the rows, restores the column widths and then records the cell texts that later show whether
 * input is unsaved. Beside the grid runs loadedNames_, the names the rows were loaded with: entry
 * r - 1 belongs to grid row r, and adding, deleting, loading and saving must keep the two in step.
 * Column widths are stored apart from the levels, once, as the window goes away.
 */
#include "partners/ui/customer_level_window.h"

#include <QLabel>
#include <tuple>

#include "common/ui/column_widths.h"
#include "common/ui/grid_print_settings.h"
#include "common/ui/entry_refusal.h"
#include "common/ui/show_result.h"
#include "partners/core/level_rules.h"
#include "partners/core/partners_module_state.h"
#include "partners/core/tables.h"
#include "partners/ui/partner_lists.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"

namespace partners {

namespace {

// Columns (field position - 1) of the 可/否 flags, the numbers and the dates.
constexpr int kFlagColumns[] = {1, 2, 4, 6, 8};
// Positions count from 0, so 3 is the fourth field. The three lists cover columns 1 to 10 without
// overlap; column 0, the level's name, is in none of them and gets no special kind.
constexpr int kNumberColumns[] = {3, 5, 7};
constexpr int kDateColumns[] = {9, 10};

bool isFlagColumn(int col) {
    for (int c : kFlagColumns)
        if (c == col) return true;
    return false;
}

}  // namespace

CustomerLevelWindow::CustomerLevelWindow(PartnersModule& module, QWidget* parent) : rt::Window(parent), module_(module) {
    setCaption(kLevelWindowCaption);
    resize(844, 462);
    toolbar_ = rt::makeControl<rt::ToolBar>(this, "工具条1");
    toolbar_->addButton("新增");
    toolbar_->addSeparatorItem();
    toolbar_->addButton("保存");
    toolbar_->addSeparatorItem();
    toolbar_->addButton("删除");
    toolbar_->addSeparatorItem();
    toolbar_->addButton("打印");
    toolbar_->addSeparatorItem();
    toolbar_->addButton("设置");
    toolbar_->setGeometry(0, 0, 844, 32);
    grid_ = new rt::Grid(this, "级别高级表");
    grid_->setGeometry(4, 36, 836, 370);
    rt::makeControl<QLabel>(this, "透明标签1", {8, 412, 828, 40},
                            "折扣数据填列方法：8折应填0.8，88折应填0.88，85折应填0.85，不折扣填1，附加降比应填实际数，"
                            "如降低20%，应填0.8，依此类推。\n")
        ->setWordWrap(true);

    connect(toolbar_, &rt::ToolBar::buttonClicked, this, [this](int i) { onLevelToolbar(i); });
    connect(grid_, &rt::Grid::cursorMoved, this, [this](int, int col) { onLevelGridCursorMoved(col); });
    // Starting an edit runs the same handler as moving the cursor, so the choices are set even
    // when the cell was already the current one.
    connect(grid_, &rt::Grid::editStarting, this, [this](int, int col, bool*) { onLevelGridCursorMoved(col); });
    connect(grid_, &rt::Grid::columnResized, this,
            [this](int col) { common::recordColumnWidth(*grid_, col, currentWidths_, widthsChanged_); });

    // The headings come first because they fix the column count that the column kinds and the
    // restored widths are applied to.
    buildLevelGridHeader();
    setLevelColumnKinds();
    loadLevelRows();
    // The saved widths replace the ones computed while loading.
    std::tie(currentWidths_, defaultWidths_) =
        common::restoreColumnWidths(module_.state.customerSettingsPath(), kLevelWindowCaption, common::kColumnWidthKey,
                                    kLevelDefaultWidths, grid_->colCount());
    common::applyColumnWidths(*grid_, currentWidths_, defaultWidths_, false);
    // Taken after loading, so a window nobody has typed in compares equal in holdsUnsavedInput().
    rowsAtRest_ = common::gridCellTexts(*grid_, 1);
}

void CustomerLevelWindow::buildLevelGridHeader() {
    // The table's own field names head the columns.
    rt::TableSession& s = module_.session;
    const PartnersModuleState& st = module_.state;
    std::vector<std::string> names;
    // The session is closed again as soon as the names are read. If the table cannot be opened,
    // the built-in definition supplies the headings, so the grid still gets its columns.
    if (s.open(st.levelTablePath(), st.partnersDbPassword)) {
        for (int i = 1; i <= s.fieldCount(); ++i) names.push_back(s.fieldName(i));
        s.close(st.levelTablePath());
    } else {
        for (const auto& f : customerLevelTable().fields) names.push_back(f.name);
    }
    grid_->setFixedRows(1);
    grid_->setRowCount(1);
    grid_->setColCount(static_cast<int>(names.size()));
    grid_->setRowTexts(0, names);
}

void CustomerLevelWindow::setLevelColumnKinds() {
    for (int c : kFlagColumns) {
        grid_->setColumnKind(c, rt::CellKind::DropDown);
        grid_->setColumnInputKind(c, rt::kDropDownListOnly);
    }
    for (int c : kNumberColumns) grid_->setColumnKind(c, rt::CellKind::Numeric, 2);
    for (int c : kDateColumns) grid_->setColumnKind(c, rt::CellKind::Date);
    grid_->setDropDownItems({kAllowed, kRefused});
}

void CustomerLevelWindow::loadLevelRows() {
    std::vector<std::string> computed;
    loadTableIntoGrid(module_.session, module_.state.levelTablePath(), module_.state.partnersDbPassword, *grid_,
                      computed, true);
    loadedNames_.clear();
    for (int r = 1; r < grid_->rowCount(); ++r) loadedNames_.push_back(grid_->text(r, 0));
}

void CustomerLevelWindow::onLevelGridCursorMoved(int col) {
    if (isFlagColumn(col)) {
        grid_->setColumnKind(col, rt::CellKind::DropDown);
        grid_->setDropDownItems({kAllowed, kRefused});
    }
}

void CustomerLevelWindow::onLevelToolbar(int index) {
    const PartnersModuleState& st = module_.state;
    switch (static_cast<LevelButton>(index)) {
    case LevelButton::Add:
        grid_->appendRow();
        // The empty name marks the row as one that did not come from the table, and keeps the list
        // as long as the grid has data rows.
        loadedNames_.emplace_back();
        break;
    case LevelButton::Save:
        saveCustomerLevels();
        break;
    case LevelButton::Delete: {
        const int row = grid_->cursorRow();
        // Row 0 is the heading and a negative row means no cursor, so neither can be deleted.
        if (row < 1) break;
        if (rt::messageBox("确定要删除本级别内容吗", "", rt::kButtonsOkCancel) != rt::kOk) break;
        grid_->deleteRow(row);
        // Grid row 1 is entry 0. With levels A, B, C, deleting row 2 erases entry 1 and leaves A,
        // C for rows 1 and 2; without this, C's row would be saved as a rename of B.
        if (row - 1 < static_cast<int>(loadedNames_.size())) loadedNames_.erase(loadedNames_.begin() + (row - 1));
        break;
    }
    case LevelButton::Print:
        common::setupGridPrintPage(*grid_, kLevelPrintTitle, st.customerSettingsPath(), kLevelWindowCaption);
        break;
    case LevelButton::Settings:
        // The caption's section, which the print and the width restore read as well.
        common::openGridPrintSettings(st.customerSettingsPath(), kLevelWindowCaption, kLevelPrintTitle, defaultWidths_,
                                      currentWidths_, *grid_, this);
        break;
    }
}

void CustomerLevelWindow::saveCustomerLevels() {
    std::vector<LevelGridRow> rows;
    for (int r = 1; r < grid_->rowCount(); ++r) {
        LevelGridRow row;
        for (int c = 0; c < grid_->colCount(); ++c) row.cells.push_back(grid_->text(r, c));
        // Pairs the current name in cell 0 with the name it was loaded under, which is how a
        // rename can be told from a new level. A row beyond the list counts as new.
        row.loadedName = r - 1 < static_cast<int>(loadedNames_.size()) ? loadedNames_[r - 1] : std::string();
        rows.push_back(std::move(row));
    }
    // Entries are checked before anything is written. The refusal counts data rows from 0, so its
    // row 0 is grid row 1.
    if (auto refused = levelEntryRefusal(rows)) {
        common::refuseEntry(refused->message, *grid_, 1 + refused->row, refused->column);
        return;
    }
    // The qualified name is needed because this method hides the free function of the same name.
    // After a failure the loaded names and the resting texts stay as they were, so a second
    // attempt still knows the old names and the input still counts as unsaved.
    if (!common::showResult(partners::saveCustomerLevels(module_, rows))) return;
    // The table now holds these names: a later rename starts from them.
    loadedNames_.clear();
    for (const LevelGridRow& row : rows) loadedNames_.push_back(row.cells.empty() ? std::string() : row.cells[0]);
    rowsAtRest_ = common::gridCellTexts(*grid_, 1);
}

// Compares whole cell texts from row 1 on, so added and deleted rows count as changes, while
// typing a value and restoring it does not.
bool CustomerLevelWindow::holdsUnsavedInput() const { return common::gridCellTexts(*grid_, 1) != rowsAtRest_; }

bool CustomerLevelWindow::queryClose() { return common::unsavedInputMayClose(*this); }

CustomerLevelWindow::~CustomerLevelWindow() { saveWidthsOnce(); }

// Both onDestroying() and the destructor call this, since either may be the only one to run or
// both may. The flag is set before saving, so the second call does nothing.
void CustomerLevelWindow::saveWidthsOnce() {
    if (widthsSaved_) return;
    widthsSaved_ = true;
    common::closeAndSaveColumnWidths(module_.session, module_.state.customerSettingsPath(), kLevelWindowCaption,
                                     currentWidths_, widthsChanged_);
}

void CustomerLevelWindow::onDestroying() { saveWidthsOnce(); }

}  // namespace partners
