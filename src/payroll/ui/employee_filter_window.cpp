/*
 * Lets the user pick employees from the roster, narrowed by a department tree, in two windows
 * built on one shared pane. The pane reads the tables through its own session and keeps the listed
 * picks in the same order as its list rows, so a row index is also an index into them. One window
 * copies ticked rows into a selection of its own, which pickEmployees hands back only after 确定.
 * The other keeps no selection: it passes the highlighted name to a callback and closes when the
 * callback accepts it.
 */
#include "payroll/ui/employee_filter_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "common/ui/tree_view_load.h"
#include "hr/hr.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/tree.h"

namespace payroll {

namespace {
// Carries the payroll folder and table password into the context type of the hr module, whose path
// functions then locate the department and roster tables.
hr::HrContext hrPlaces(const PayrollContext& ctx) {
    hr::HrContext h;
    h.hrDataFolder = ctx.hrFolder;
    h.hrDbPassword = ctx.tablePassword;
    return h;
}
}  // namespace

// The pane stores ctx by reference, so the context must outlive it. Both windows pass their own
// ctx_ member, which is declared before pane_ and is therefore destroyed after it.
EmployeeListPane::EmployeeListPane(const PayrollContext& ctx, QWidget* window, int left, int top, int height)
    : ctx_(ctx) {
    rt::makeControl<QLabel>(window, "部门列表标签", {left, top, 160, 18}, "部门列表");
    tree_ = rt::makeControl<rt::Tree>(window, "部门树型框", {left, top + 20, 160, height - 20});
    rt::makeControl<QLabel>(window, "职工列表标签", {left + 168, top, 150, 18}, "职工列表");
    names_ = rt::makeControl<rt::CheckedListBox>(window, "所有名框", {left + 168, top + 20, 150, height - 20});
    // The code box lies over the name box at the same place and stays hidden; it mirrors the
    // listed codes row for row.
    codes_ = rt::makeControl<rt::ListBox>(window, "所有号框", {left + 168, top + 20, 150, height - 20});
    codes_->hide();

    const hr::HrContext h = hrPlaces(ctx_);
    const std::string departments = h.departmentsPath();
    // A department table that does not open leaves the tree empty without a message; the whole
    // roster can still be listed.
    if (session_.open(departments, ctx_.tablePassword)) {
        common::loadTreeFromTable(session_, *tree_, departments);
        session_.close(departments);
    }
    QObject::connect(tree_, &rt::Tree::selectionChangedBy, window, [this](int item, int) { listDepartment(item); });
}

// Every change of the list goes through here, so listed_, the names and the codes are replaced
// together and keep matching indexes.
void EmployeeListPane::show(std::vector<EmployeePick> picks) {
    listed_ = std::move(picks);
    names_->clear();
    codes_->clear();
    for (const EmployeePick& p : listed_) {
        names_->add(p.name);
        codes_->add(p.code);
    }
}

void EmployeeListPane::listWholeRoster() { listRoster({}); }

void EmployeeListPane::listDepartment(int treeItem) {
    // An empty path asks listRoster for the whole roster, so a missing tree item must clear the
    // list here instead of going on.
    if (treeItem < 0) return clearList();
    listRoster(common::treeItemPath(*tree_, treeItem));
}

void EmployeeListPane::listRoster(const std::string& departmentPath) {
    std::string error;
    // The list is replaced before the error is reported, so names of the previous department do
    // not stay on show behind the message.
    show(listEmployees(session_, hrPlaces(ctx_).rosterPath(), ctx_.tablePassword, departmentPath, &error));
    if (!error.empty()) rt::messageBox(error, "", rt::kIconError);
}

void EmployeeListPane::clearList() { show({}); }

// ---- EmployeeFilterWindow ---------------------------------------------------------------------

EmployeeFilterWindow::EmployeeFilterWindow(PayrollContext ctx, std::vector<EmployeePick> selection, QWidget* parent)
    : rt::Window(parent), ctx_(std::move(ctx)), selection_(std::move(selection)) {
    setObjectName("EmployeeFilterWindow");
    setCaption(kEmployeeFilterCaption);
    setFixedSize(640, 400);
    auto* group = rt::makeControl<QGroupBox>(this, "分组框1", {8, 4, 624, 388}, "筛选职工");
    pane_ = std::make_unique<EmployeeListPane>(ctx_, group, 10, 22, 356);
    all_ = rt::makeControl<QCheckBox>(group, "选择框1", {336, 22, 90, 22}, "全选");
    auto* add = rt::makeControl<QPushButton>(group, "按钮2", {336, 60, 90, 26}, "添加");
    auto* remove = rt::makeControl<QPushButton>(group, "按钮3", {336, 96, 90, 26}, "减除");
    auto* clear = rt::makeControl<QPushButton>(group, "按钮4", {336, 132, 90, 26}, "清空");
    auto* showAll = rt::makeControl<QPushButton>(group, "全部显示按钮", {336, 168, 90, 26}, "全部显示");
    auto* ok = rt::makeControl<QPushButton>(group, "按钮1", {336, 350, 90, 28}, "确定");
    rt::makeControl<QLabel>(group, "已选职工标签", {436, 22, 178, 18}, "已选职工");
    selectedNames_ = rt::makeControl<rt::ListBox>(group, "已选名框", {436, 42, 178, 336});
    selectedCodes_ = rt::makeControl<rt::ListBox>(group, "已选号框", {436, 42, 178, 336});
    selectedCodes_->hide();

    // clicked comes from the user's clicks only, not from setChecked, and carries the new state,
    // so one handler serves both ticking and unticking.
    connect(all_, &QCheckBox::clicked, this, [this](bool on) {
        if (pane_->names().count() > 0) pane_->names().checkAll(on);
    });
    connect(add, &QPushButton::clicked, this, [this] { addChecked(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeCurrent(); });
    connect(clear, &QPushButton::clicked, this, [this] { clearSelection(); });
    connect(showAll, &QPushButton::clicked, this, [this] { pane_->listWholeRoster(); });
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });

    pane_->listWholeRoster();
    showSelection();
}

EmployeeFilterWindow::~EmployeeFilterWindow() = default;

void EmployeeFilterWindow::showSelection() {
    selectedNames_->clear();
    selectedCodes_->clear();
    for (const EmployeePick& p : selection_) {
        selectedNames_->add(p.name);
        selectedCodes_->add(p.code);
    }
}

void EmployeeFilterWindow::addChecked() {
    std::vector<EmployeePick> checked;
    const auto& listed = pane_->listed();
    // The ticked rows are looked up in listed_, which holds both name and code; an index outside
    // it is skipped.
    for (int i : pane_->names().checkedIndexes())
        if (i >= 0 && i < static_cast<int>(listed.size())) checked.push_back(listed[i]);
    // selection_ is changed in place, and the boxes are rebuilt only when the call returns more
    // than zero.
    if (addToSelection(selection_, checked) > 0) showSelection();
}

void EmployeeFilterWindow::removeCurrent() {
    const int at = selectedNames_->current();
    if (at < 0 || at >= static_cast<int>(selection_.size())) return;
    selection_.erase(selection_.begin() + at);
    showSelection();
    // The highlight stays at the same position, so repeated 减除 walks down the list. Removing row 1
    // of 4 highlights the new row 1; removing row 3 of 4 leaves three entries, and as 3 is not
    // below 3 nothing is highlighted.
    selectedNames_->setCurrent(at < static_cast<int>(selection_.size()) ? at : -1);
}

void EmployeeFilterWindow::clearSelection() {
    selection_.clear();
    showSelection();
}

void EmployeeFilterWindow::confirm() {
    // Must be set before close(), because pickEmployees reads it as soon as the modal call
    // returns.
    confirmed_ = true;
    close();
}

std::vector<EmployeePick> pickEmployees(const PayrollContext& ctx, const std::vector<EmployeePick>& selection,
                                        QWidget* owner) {
    // The window can be destroyed together with its owner while the modal call runs. The QPointer
    // is then null, the selection given is returned, and deleting null does nothing.
    QPointer<EmployeeFilterWindow> w = new EmployeeFilterWindow(ctx, selection, owner);
    w->loadWindow(owner, true);
    std::vector<EmployeePick> out = selection;
    if (w && w->confirmed()) out = w->selection();
    delete w.data();
    return out;
}

// ---- SheetEmployeeFilterWindow ----------------------------------------------------------------

SheetEmployeeFilterWindow::SheetEmployeeFilterWindow(PayrollContext ctx, AddRow addRow, QWidget* parent)
    : rt::Window(parent), ctx_(std::move(ctx)), addRow_(std::move(addRow)) {
    setObjectName("SheetEmployeeFilterWindow");
    setCaption(kEmployeeFilterCaption);
    setFixedSize(444, 400);
    auto* group = rt::makeControl<QGroupBox>(this, "分组框1", {8, 4, 428, 388}, "筛选职工");
    pane_ = std::make_unique<EmployeeListPane>(ctx_, group, 10, 22, 356);
    auto* add = rt::makeControl<QPushButton>(group, "按钮1", {336, 42, 82, 26}, "添加");
    auto* clear = rt::makeControl<QPushButton>(group, "全部显示按钮1", {336, 78, 82, 26}, "清空");
    auto* showAll = rt::makeControl<QPushButton>(group, "全部显示按钮", {336, 114, 82, 26}, "全部显示");
    connect(add, &QPushButton::clicked, this, [this] { addHighlighted(); });
    connect(clear, &QPushButton::clicked, this, [this] { pane_->clearList(); });
    connect(showAll, &QPushButton::clicked, this, [this] { pane_->listWholeRoster(); });
    pane_->listWholeRoster();
}

SheetEmployeeFilterWindow::~SheetEmployeeFilterWindow() = default;

void SheetEmployeeFilterWindow::addHighlighted() {
    // Takes the highlighted row; the ticks in the checked list play no part in this window.
    const int at = pane_->names().current();
    const auto& listed = pane_->listed();
    // Without a highlighted employee there is nobody to add.
    if (at < 0 || at >= static_cast<int>(listed.size())) return;
    // Without a callback nothing is added and the window stays open, just as when the callback
    // returns false.
    if (addRow_ && addRow_(listed[at].name)) close();
}

}  // namespace payroll
