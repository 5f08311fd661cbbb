/*
 * Shows the roster as two grids side by side, a short one with the first two columns and a full
 * one, in which the same row number means the same employee. rowRecords_ ties those rows to record
 * numbers in the table, so rows have to be added and removed in all three together. Clicks on the
 * drawn buttons go through dispatchClick to runRosterAction or openRosterSettingsWindow, which
 * call the windows registered in rosterSlots(). columnWidths_ is shared by the grid, the print
 * settings and the column window, and is handed over for saving when the window is destroyed.
 */
#include "hr/ui/roster_window.h"

#include <QPoint>
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/core/kit_layout.h"
#include "common/ui/column_widths.h"
#include "common/ui/grid_print_settings.h"
#include "common/ui/kit_items.h"
#include "common/ui/show_result.h"
#include "hr/core/employee_store.h"
#include "hr/hr_windows.h"
#include "hr/ui/roster_column_visibility_window.h"
#include "hr/ui/roster_query_window.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"

namespace hr {

namespace {

// A button's place in its list, counted from 1, is the number passed on as its action, so
// reordering captions changes what the buttons do.
constexpr const char* kToolCaptions[] = {"新建", "修改", "删除", "打印", "打印设置", "列调整", "查询"};
constexpr const char* kSettingsCaptions[] = {"设置栏目", "设置卡片", "设置部门", "设置选填内容"};
// These have to match the lengths of the two caption lists, which the constructor indexes by them.
constexpr int kToolCount = 7, kSettingsCount = 4;
constexpr int kSettingsButtonWidth = 80, kSettingsCaptionMargin = 12, kSettingsRightMargin = 20;
constexpr const char* kChooseDeleteTarget = "请选择删除对象";


std::vector<int> gridWidths(const rt::Grid& g) {
    std::vector<int> out;
    for (int c = 0; c < g.colCount(); ++c) out.push_back(g.columnWidth(c));
    return out;
}

}  // namespace

RosterWindow::RosterWindow(HrContext ctx, QWidget* parent) : rt::Window(parent), ctx_(std::move(ctx)) {
    setObjectName("RosterWindow");
    setCaption(kRosterSection);
    resize(800, 600);
    const int W = width();

    kit_ = new common::KitSurface(this);
    kit_->attach(common::kitPictureBytes(common::secondBackgroundPicturePath(rt::dataRoot())),
                 common::kCaptionClose | common::kCaptionMaximise | common::kCaptionMinimise);
    kit_->setClickCallback([this](int id, int, common::KitKind kind) { dispatchClick(id, kind); });
    headerPicture_ = kit_->createPicture("rosterHeaderPicture", {0, 32, W, 100},
                                         common::kitPictureBytes(common::secondBackgroundPicturePath(rt::dataRoot())));
    // The tiles' captions are 12 px: at 14 px "打印设置" would not fit its 58-px tile.
    for (int i = 1; i <= kToolCount; ++i) {
        // These positions are provisional: onResized, called at the end of the constructor, moves
        // the tiles to start at W - 420, which is 380 for a width of 800.
        toolButtons_.push_back(kit_->createImageButton(
            "rosterToolButtons" + std::to_string(i), kToolCaptions[i - 1], {W - 440 + (i - 1) * 58, 32, 58, 80},
            common::kitPictureBytes("skin\\rs\\" + std::to_string(i) + ".png"), true, common::whiteKitText(12)));
        if (i <= kSettingsCount)
            settingsButtons_.push_back(kit_->createStyledButton("rosterButtons" + std::to_string(i),
                                                                kSettingsCaptions[i - 1],
                                                                {W - 340 + (i - 1) * 80, 110, 80, 22},
                                                                // dark on the buttons' light faces
                                                                common::KitText{{0x000000, 254}, 12, "", false, 3}));
    }
    placeSettingsButtons(W);
    titleLabel_ = kit_->createTextButton("rosterTitleLabel", rosterTitle(ctx_.hrUnitName), {16, 40, W - 500, 30},
                                         common::whiteKitText(18));
    statusLabel_ = kit_->createTextButton("rosterStatusLabel", headCountText(0), {16, 110, 184, 24}, common::whiteKitText(14));

    nav_ = new rt::Grid(this, "导航表");
    nav_->setGeometry(14, 72, 186, 408);
    grid_ = new rt::Grid(this, "人事表");
    grid_->setGeometry(208, 72, 544, 424);
    // Both grids are read-only and start with just the heading row; employees are changed through
    // the card editor.
    for (rt::Grid* g : {nav_, grid_}) {
        g->setEditable(false);
        g->setFixedRows(1);
        g->setFixedCols(0);
        g->setRowCount(1);
    }
    nav_->setColCount(2);
    // Needs the geometry set above: of 186 px the columns get 65 and 100, which leaves 21 px free.
    nav_->setColumnWidth(0, static_cast<int>(nav_->width() * 0.35));
    nav_->setColumnWidth(1, static_cast<int>(nav_->width() * 0.54));

    menu_ = new rt::PopupMenu(this);
    menu_->setObjectName("设置项目");
    for (const char* c : kSettingsCaptions) menu_->addItem(c);
    // The menu counts from 0 and the settings windows from 1, hence the added one.
    connect(menu_, &rt::PopupMenu::chosenItem, this, [this](int index) { openRosterSettingsWindow(index + 1); });

    // Each grid's cursor follows the other's. Comparing the rows first ends the exchange once both
    // agree, and row 0 is left out because it is the heading.
    connect(grid_, &rt::Grid::cursorMoved, this, [this](int row, int) {
        if (row >= 1 && nav_->cursorRow() != row) nav_->setCursor(row, 0);
    });
    connect(nav_, &rt::Grid::cursorMoved, this, [this](int, int) { syncPersonnelCursor(); });
    for (rt::Grid* g : {nav_, grid_})
        connect(g, &rt::Grid::cellDoubleClicked, this, [this](int, int, int, int) {
            // A double click in either grid edits the employee at the short grid's cursor, and
            // does nothing while that is on the heading.
            if (nav_->cursorRow() >= 1) runRosterAction(kModify);
        });
    connect(grid_, &rt::Grid::columnResized, this,
            [this](int column) { common::recordColumnWidth(*grid_, column, columnWidths_, widthsChanged_); });

    // The order matters: buildColumnWidths reads the column count and widths that filling the grid
    // has set, and onResized lays out items and grids that must all exist by then.
    fillRosterGrid();
    buildColumnWidths();
    onResized(width(), height());
}

RosterWindow::~RosterWindow() = default;

RosterQueryWindow* RosterWindow::queryWindow() const { return query_; }

std::string RosterWindow::titleText() const { return kit_->caption(titleLabel_); }
std::string RosterWindow::headCount() const { return kit_->caption(statusLabel_); }
void RosterWindow::setHeadCount(int count) { kit_->setCaption(statusLabel_, headCountText(count)); }
// The card editor and a delete add and take away rows: the count follows what is listed.
void RosterWindow::countListedRows() { setHeadCount(std::max(0, nav_->rowCount() - 1)); }

// The defaults are worked out from the design's table fields and the widths the grid has now, so
// the grid must be filled first. Saved widths then replace the content widths that loading put
// into columnWidths_.
void RosterWindow::buildColumnWidths() {
    defaultWidthText_ = buildDefaultColumnWidths(readFieldDesign(ctx_.designSettingsPath).tableFields, gridWidths(*grid_));
    auto [saved, defaults] = common::restoreColumnWidths(ctx_.settingsPath(), kRosterSection, common::kColumnWidthKey,
                                                         defaultWidthText_, grid_->colCount());
    columnWidths_ = std::move(saved);
    defaultWidths_ = std::move(defaults);
    common::applyColumnWidths(*grid_, columnWidths_, defaultWidths_, false);
}

// Sets columns and headings as well as rows, which is needed after the field design has changed.
// reloadRosterRows does not touch the column count, so that has to be right before it is called.
void RosterWindow::fillRosterGrid() {
    const RosterRows data = loadRosterRows(session_, ctx_.rosterPath(), ctx_.hrDbPassword);
    grid_->setRowCount(1);
    nav_->setRowCount(1);
    grid_->setColCount(static_cast<int>(data.headers.size()));
    grid_->setRowTexts(0, data.headers);
    setHeadCount(static_cast<int>(data.rows.size()));
    reloadRosterRows(ctx_.rosterPath());
    nav_->setRowTexts(0, {"编号", "姓名"});
}

// Loads the rows of any table with the roster's columns: the roster itself or the work table of a
// query. Lists and record numbers are emptied before the error check, so a failed load leaves no
// old rows that could be edited or deleted.
void RosterWindow::reloadRosterRows(const std::string& tablePath, RowWidths widths) {
    RosterRows data = loadRosterRows(session_, tablePath, ctx_.hrDbPassword);
    grid_->setRowCount(1);
    nav_->setRowCount(1);
    rowRecords_.clear();
    if (!data.error.empty()) common::showResult(common::RuleResult::failure(data.error, common::NoticeIcon::Error));
    if (!data.opened || !data.error.empty()) return;
    const int n = static_cast<int>(data.rows.size());
    grid_->setRowCount(n + 1);
    nav_->setRowCount(n + 1);
    for (int i = 0; i < n; ++i) {
        auto& row = data.rows[i];
        // Has to come before the next line, which moves the row's cells away. Rows with no cell or
        // just one give empty texts.
        nav_->setRowTexts(i + 1, {row.empty() ? "" : row[0], row.size() > 1 ? row[1] : ""});
        grid_->setRowTexts(i + 1, std::move(row));
    }
    rowRecords_ = data.recordNumbers;
    // Content widths of a narrowed list cut the short headers (岗位, 性别) to "…" and bring hidden
    // columns back; the widths the user set stay.
    if (widths == RowWidths::Content || columnWidths_.size() != data.headers.size()) columnWidths_ = data.contentWidths;
    common::applyColumnWidths(*grid_, columnWidths_, columnWidths_, false);
}

void RosterWindow::syncPersonnelCursor() {
    const int row = nav_->cursorRow();
    if (row >= 1 && grid_->cursorRow() != row) grid_->setCursor(row, 0);
}

// Row 1 is the first entry. With rowRecords_ {4, 9}, row 2 gives 9, while the heading and row 3
// give 0, which stands for a row without a stored record.
int RosterWindow::recordNumberOfRow(int row) const {
    return row >= 1 && row <= static_cast<int>(rowRecords_.size()) ? rowRecords_[row - 1] : 0;
}

// Grows the list when the row lies past its end, filling the gap with 0: setting row 5 in a list
// of 2 gives rows 3 and 4 no record.
void RosterWindow::setRecordNumberOfRow(int row, int recordNumber) {
    if (row < 1) return;
    if (static_cast<int>(rowRecords_.size()) < row) rowRecords_.resize(row, 0);
    rowRecords_[row - 1] = recordNumber;
}

// Takes the row out of both grids and the record list. recordDeleted says that the table record
// went too, so the records after it have moved up by one.
void RosterWindow::removeRow(int row, bool recordDeleted) {
    if (row < 1 || row >= nav_->rowCount()) return;
    const int gone = recordNumberOfRow(row);
    if (row <= static_cast<int>(rowRecords_.size())) rowRecords_.erase(rowRecords_.begin() + (row - 1));
    // For example, records {1, 2, 3, 5} without record 2 become {1, 2, 4}. A row that had no
    // record shifts nothing.
    if (recordDeleted && gone > 0)
        for (int& r : rowRecords_)
            if (r > gone) --r;
    nav_->deleteRow(row);
    if (row < grid_->rowCount()) grid_->deleteRow(row);
}

// The wait cursor lasts until the function returns. A position of 0 means the clicked item is not
// in that list, and the click is ignored.
void RosterWindow::dispatchClick(int id, common::KitKind kind) {
    rt::WaitCursor busy;
    if (kind == common::KitKind::ImageButton) {
        if (const int i = common::kitItemPosition(toolButtons_, id)) runRosterAction(i);
    } else if (kind == common::KitKind::StyledButton) {
        if (const int i = common::kitItemPosition(settingsButtons_, id)) openRosterSettingsWindow(i);
    }
}

void RosterWindow::runRosterAction(int action) {
    switch (action) {
    case kNew: {
        // The new rows exist only for the card editor to fill or take away again.
        if (!rosterSlots().cardEditor) return;
        // Both grids get the row, so their row numbers stay in step, and record 0 marks it as not
        // yet stored. The cursor is put on it before the editor is called.
        nav_->appendRow();
        grid_->appendRow();
        setRecordNumberOfRow(nav_->rowCount() - 1, 0);
        nav_->setCursor(nav_->rowCount() - 1, 0);
        cardEditMode_ = 1;
        if (rosterSlots().cardEditor) rosterSlots().cardEditor(*this, true);
        countListedRows();
        return;
    }
    case kModify:
        cardEditMode_ = 0;
        if (rosterSlots().cardEditor) rosterSlots().cardEditor(*this, false);
        countListedRows();
        return;
    case kDelete: return deleteEmployee();
    case kPrint: return printRoster();
    case kPrintSettings: return openPrintSettings();
    case kAdjustColumns: return adjustRosterColumns();
    case kQuery:
        // Created at the first query and kept, so later clicks bring back the same window with its
        // inputs.
        if (!query_) {
            query_ = new RosterQueryWindow(*this);
        }
        query_->showBeside();
        return;
    default: return;
    }
}

// The table record goes first and the rows only after that succeeds, so a refused delete leaves
// the employee listed. A row without a record is just taken off the lists.
void RosterWindow::deleteEmployee() {
    const int row = nav_->cursorRow();
    if (row < 1) {
        rt::messageBox(kChooseDeleteTarget, "", rt::kIconQuestion);
        return;
    }
    const std::string name = nav_->text(row, 1);
    if (rt::messageBox("确定要删除" + name + "吗?", "", rt::kButtonsOkCancel | rt::kIconQuestion) != rt::kOk) return;
    const int record = recordNumberOfRow(row);
    if (record > 0) {
        EmployeeStore store(session_, ctx_.rosterPath(), ctx_.hrDbPassword);
        if (!common::showResult(store.remove(record, nav_->text(row, 0)))) return;
    }
    // Must be worked out before removeRow, which lowers the row count.
    const bool last = row == nav_->rowCount() - 1;
    removeRow(row, record > 0);
    countListedRows();
    // The next employee has moved up into this row, so the cursor stays on the same number: after
    // deleting row 3 of 5 it stands on the former row 4.
    if (!last) {
        nav_->setCursor(row, 0);
        grid_->setCursor(row, 0);
    }
}

void RosterWindow::printRoster() {
    common::setupGridPrintPage(*grid_, titleText(), ctx_.settingsPath(), kRosterSection);
}

void RosterWindow::openPrintSettings() {
    common::openGridPrintSettings(ctx_.settingsPath(), kRosterSection, titleText(), defaultWidths_, columnWidths_,
                                  *grid_, this);
}

void RosterWindow::adjustRosterColumns() {
    // Cut or filled up to the number of current widths, so that the window gets two lists of equal
    // length.
    std::vector<std::string> defaults = sizedWidthList(defaultWidthText_, static_cast<int>(columnWidths_.size()));
    RosterColumnVisibilityWindow w(*grid_, ctx_.settingsPath(), kRosterSection, common::kColumnWidthKey,
                                   defaultWidthText_, defaults, columnWidths_, this);
    w.loadWindow(this, true);
    // The window works on its own copy of the widths, so they are fetched back while it still
    // exists. widthsChanged_ is left alone, as the window writes its list itself.
    columnWidths_ = w.currentWidths();
}

// Reached from both the buttons and the popup menu with the same numbers; a slot with nothing
// registered is passed over.
void RosterWindow::openRosterSettingsWindow(int number) {
    RosterSlots& s = rosterSlots();
    switch (number) {
    case kFieldDesign: if (s.fieldDesign) s.fieldDesign(*this); return;
    case kCardDesign: if (s.cardDesign) s.cardDesign(*this); return;
    case kDepartments: if (s.departments) s.departments(*this); return;
    case kOptions: if (s.options) s.options(*this); return;
    default: return;
    }
}

// Lays everything out for the new size; only the positions that depend on it change, and tiles
// keep their height and top.
void RosterWindow::onResized(int W, int H) {
    for (size_t i = 0; i < toolButtons_.size(); ++i) {
        const common::ItemRect r = kit_->rect(toolButtons_[i]);
        kit_->move(toolButtons_[i], {W - 420 + static_cast<int>(i) * 58, r.y, r.w, r.h});
    }
    placeSettingsButtons(W);
    const common::ItemRect p = kit_->rect(headerPicture_);
    kit_->move(headerPicture_, {p.x, p.y, W, p.h});
    // At 800 by 600 the short grid is 446 px high and the full one starts at 210 and is 574 wide,
    // leaving 16 px at the right. The full grid copies the short one's height, so it comes second;
    // 40 px is the least size in a tiny window.
    nav_->setGeometry(16, 138, nav_->width(), std::max(40, H - 138 - 16));
    grid_->setGeometry(nav_->width() + 24, 138, std::max(40, W - nav_->width() - 40), nav_->height());
    // Comes after the grids, because showBeside takes its top from the full grid.
    if (query_) query_->showBeside();
}

// The settings buttons stand side by side, ending 20 px before the window's right edge, each
// 80 px wide or its caption and a margin on each side wider, so a long caption keeps the face
// around it and reads on it as the short ones do.
void RosterWindow::placeSettingsButtons(int W) {
    // Widths are measured in a first pass, since the left edge depends on their sum. A caption
    // needing 70.2 px gives 71 + 24 = 95, one needing 48 gives 72 and so gets the minimum of 80,
    // as does one that cannot be measured.
    std::vector<int> widths;
    int total = 0;
    for (const int id : settingsButtons_) {
        const auto fit = kit_->captionFit(id);
        const int need = fit ? static_cast<int>(std::ceil(fit->needWidth)) + 2 * kSettingsCaptionMargin : 0;
        widths.push_back(std::max(kSettingsButtonWidth, need));
        total += widths.back();
    }
    // Widths of 80, 80, 80 and 95 in an 800 px window add up to 335, so the row starts at 445 and
    // ends at 780.
    int x = W - kSettingsRightMargin - total;
    for (std::size_t i = 0; i < settingsButtons_.size(); ++i) {
        const common::ItemRect r = kit_->rect(settingsButtons_[i]);
        kit_->move(settingsButtons_[i], {x, r.y, widths[i], r.h});
        x += widths[i];
    }
}

// Passes on the widths together with the flag that recordColumnWidth keeps when the user drags a
// column.
void RosterWindow::onDestroying() {
    common::closeAndSaveColumnWidths(session_, ctx_.settingsPath(), kRosterSection, columnWidths_, widthsChanged_);
}

}  // namespace hr
