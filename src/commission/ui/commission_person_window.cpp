/*
 * Maintains the list of commission persons and the scheme each one follows. The constructor fills
 * the roster list and the grid, then keeps a copy of the grid's texts. Names move from the roster
 * into the grid by double click or 增加, and nothing is stored until save writes the whole grid.
 * Closing compares the grid with the copy from loading or the last successful save.
 */
#include "commission/ui/commission_person_window.h"

#include <QGroupBox>

#include "commission/core/commission_persons.h"
#include "common/ui/entry_refusal.h"
#include "common/ui/show_result.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace commission {

namespace {
constexpr int kPersonToolbarHeight = 36, kStatusHeight = 22, kMargin = 8, kListWidth = 160;
// Matches the order in which the constructor adds the toolbar captions, as the click handler
// compares these values with the button's index.
enum Button { kAdd = 0, kDelete = 1, kSave = 2, kPrint = 3 };
}  // namespace

CommissionPersonWindow::CommissionPersonWindow(CommissionModule& module, QWidget* parent)
    : rt::Window(parent), module_(module) {
    setObjectName("CommissionPersonWindow");
    setCaption("提成人管理");
    resize(620, 440);
    toolbar_ = rt::makeControl<rt::ToolBar>(this, "工具条1", {0, 0, 620, kPersonToolbarHeight});
    for (const char* caption : {"增加", "删除", "保存", "打印"}) toolbar_->addButton(caption);
    box_ = rt::makeControl<QGroupBox>(this, "选择提成人", {}, "选择提成人");
    roster_ = rt::makeControl<rt::ListBox>(box_, "花名册列表");
    grid_ = new rt::Grid(box_, "提成人表");
    grid_->setColCount(2);
    grid_->setFixedRows(1);
    grid_->setRowCount(1);
    grid_->setRowTexts(0, {"姓名", "提成方案"});
    grid_->setBold({0, 0, 1, 2}, true);
    grid_->setColumnKind(1, rt::CellKind::DropDown);
    grid_->setColumnInputKind(1, rt::kDropDownListOnly);
    status_ = rt::makeControl<rt::StatusBar>(this, "状态栏1");

    const CommissionContext& c = module_.context;
    std::string rosterError;
    for (const auto& name : rosterNames(module_.session, c.commHrFolder, c.commDbPassword, &rosterError))
        roster_->add(name);
    const auto persons = commissionPersons(module_.session, c.commHrFolder, c.commDbPassword, &personsError_);
    // Said once. The grid of a persons table that cannot be read is no list without persons, so
    // its 保存 is refused rather than written over the table.
    const std::string& unread = personsError_.empty() ? rosterError : personsError_;
    // A persons error takes precedence over a roster error. The latter leaves the roster without
    // some or all names but does not block saving, since save tests personsError_ only.
    if (!unread.empty()) common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));
    // One row more than there are persons, for the header: three persons give four rows, and
    // person i stands in row i + 1.
    grid_->setRowCount(static_cast<int>(persons.size()) + 1);
    for (size_t i = 0; i < persons.size(); ++i)
        grid_->setRowTexts(static_cast<int>(i) + 1, {persons[i].name, persons[i].standard});

    // The two standards are offered only when an edit starts in the scheme column; the name column
    // gets no list.
    connect(grid_, &rt::Grid::editStarting, this, [this](int, int col, bool*) {
        if (col == 1) grid_->setDropDownItems({kSalesTotalStandard, kRegionGoodsStandard});
    });
    connect(roster_, &rt::ListBox::doubleClickedAt, this, [this](int) { addChosenName(); });
    connect(toolbar_, &rt::ToolBar::buttonClicked, this, [this](int index) {
        if (index == kAdd) addChosenName();
        if (index == kDelete) deleteRow();
        if (index == kSave) save();
        // 打印 has no action.
    });
    onResized(width(), height());
    setStartPosition(2);
    // Taken last, when the grid holds the loaded rows, so an untouched window closes as unchanged.
    rowsAtRest_ = common::gridCellTexts(*grid_, 1);
}

// Adds the roster's current name to the grid. The names already there and the choice, which is
// empty if nothing is selected, go to addPerson, and its answer decides between a message, a jump
// to the existing row and a new row.
void CommissionPersonWindow::addChosenName() {
    std::vector<std::string> names;
    for (int r = 1; r < grid_->rowCount(); ++r) names.push_back(grid_->text(r, 0));
    const int current = roster_->current();
    const std::optional<std::string> chosen =
        current >= 0 ? std::optional<std::string>(roster_->itemText(current)) : std::nullopt;
    const PersonAddition addition = addPerson(names, chosen);
    if (!common::showResult(addition.result)) return;
    if (addition.existing) {
        // The position counts names without the header, so a match at 0 is grid row 1.
        grid_->setCursor(*addition.existing + 1, 0);
        return;
    }
    const int row = grid_->appendRow();
    // addPerson has to fail on an empty choice, because *chosen is read here without another test.
    // The scheme starts empty for the user to pick.
    grid_->setRowTexts(row, {*chosen, ""});
}

void CommissionPersonWindow::deleteRow() {
    // Row 0 is the header and stays.
    if (grid_->cursorRow() >= 1) grid_->deleteRow(grid_->cursorRow());
}

bool CommissionPersonWindow::save() {
    if (!personsError_.empty())
        return common::showResult(common::RuleResult::failure(personsError_, common::NoticeIcon::Error));
    std::vector<CommissionPersonRecord> persons;
    // Row r becomes record r - 1, which is why a refused index is raised by 1 to find its grid row
    // again.
    for (int r = 1; r < grid_->rowCount(); ++r) persons.push_back({grid_->text(r, 0), grid_->text(r, 1)});
    if (auto refused = personNameRefusal(persons)) {
        common::refuseEntry(refused->message, *grid_, 1 + static_cast<int>(refused->index), 0);
        return false;
    }
    const CommissionContext& c = module_.context;
    const common::RuleResult result = saveCommissionPersons(module_.session, c.commHrFolder, c.commDbPassword, persons);
    // Renewed only on success, so after a failed save the edits still count as unsaved.
    if (result.ok) rowsAtRest_ = common::gridCellTexts(*grid_, 1);
    return common::showResult(result);
}

bool CommissionPersonWindow::holdsUnsavedInput() const { return common::gridCellTexts(*grid_, 1) != rowsAtRest_; }

bool CommissionPersonWindow::queryClose() { return common::unsavedInputMayClose(*this); }

// The box fills the space between toolbar and status bar, with the roster at a fixed width and the
// grid taking the rest. At 620 by 440 the box is 604 by 374, the grid starts at 176 and is 420
// wide, and its columns get 126 and 252.
void CommissionPersonWindow::onResized(int width, int height) {
    toolbar_->setGeometry(0, 0, width, kPersonToolbarHeight);
    const int boxHeight = height - kPersonToolbarHeight - kStatusHeight - kMargin;
    box_->setGeometry(kMargin, kPersonToolbarHeight, width - 2 * kMargin, boxHeight);
    roster_->setGeometry(kMargin, 20, kListWidth, boxHeight - 20 - kMargin);
    const int gridLeft = 2 * kMargin + kListWidth;
    grid_->setGeometry(gridLeft, 20, box_->width() - gridLeft - kMargin, boxHeight - 20 - kMargin);
    grid_->setColumnWidth(0, grid_->width() * 3 / 10);
    grid_->setColumnWidth(1, grid_->width() * 6 / 10);
    status_->setGeometry(0, height - kStatusHeight, width, kStatusHeight);
}

void openCommissionPersonWindow(CommissionModule& module, QWidget* owner) {
    CommissionPersonWindow w(module);
    w.loadWindow(owner, true);
}

}  // namespace commission
