/*
 * Narrows the roster window's lists to the employees that match a text, a date range or a
 * department. Each query method packs its inputs into a RosterQuery and passes it to run, which
 * has the hits written to a work table and makes the roster window load its rows from there. The
 * window keeps no hits itself; session, paths and grids all belong to the roster window it refers
 * to. showAllEmployees loads the rows from the roster table again.
 */
#include "hr/ui/roster_query_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "common/ui/show_result.h"
#include "common/ui/tree_view_load.h"
#include "hr/core/employee_store.h"
#include "hr/core/tables.h"
#include "hr/ui/roster_window.h"
#include "runtime/data/file_ops.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/tree.h"

namespace hr {

// The roster window is the parent, so Qt deletes this window with it and the roster_ reference
// stays valid.
RosterQueryWindow::RosterQueryWindow(RosterWindow& roster) : rt::Window(&roster), roster_(roster) {
    setObjectName("RosterQueryWindow");
    setCaption("查询");
    resize(304, 600);
    auto* g1 = rt::makeControl<QGroupBox>(this, "分组框1", {8, 8, 288, 120}, "文本方式查询");
    rt::makeControl<QLabel>(g1, "标签1", {8, 24, 70, 22}, "选择对象：");
    textField_ = rt::makeControl<rt::ComboBox>(g1, "组合框1", {80, 24, 196, 22});
    rt::makeControl<QLabel>(g1, "标签2", {8, 54, 70, 22}, "填写内容：");
    value_ = rt::makeControl<rt::ComboBox>(g1, "组合框3", {80, 54, 196, 22});
    value_->setEditable(true);
    textField_->setEditable(true);
    auto* b1 = rt::makeControl<QPushButton>(g1, "按钮1", {196, 86, 80, 26}, "查询");

    auto* g2 = rt::makeControl<QGroupBox>(this, "分组框2", {8, 136, 288, 150}, "日期方式查询");
    rt::makeControl<QLabel>(g2, "标签3", {8, 24, 70, 22}, "选择对象：");
    dateField_ = rt::makeControl<rt::ComboBox>(g2, "组合框2", {80, 24, 196, 22});
    dateField_->setEditable(true);
    rt::makeControl<QLabel>(g2, "标签4", {8, 54, 70, 22}, "开始日期：");
    from_ = rt::makeControl<rt::DateBox>(g2, "日期框1", {80, 54, 196, 22});
    rt::makeControl<QLabel>(g2, "标签5", {8, 84, 70, 22}, "结束日期：");
    to_ = rt::makeControl<rt::DateBox>(g2, "日期框2", {80, 84, 196, 22});
    auto* b2 = rt::makeControl<QPushButton>(g2, "按钮2", {196, 116, 80, 26}, "查询");

    auto* g3 = rt::makeControl<QGroupBox>(this, "分组框3", {8, 294, 288, 298}, "部门查询");
    tree_ = rt::makeControl<rt::Tree>(g3, "部门树型框", {8, 20, 272, 230});
    auto* b3 = rt::makeControl<QPushButton>(g3, "按钮3", {104, 260, 80, 28}, "查询");
    auto* b4 = rt::makeControl<QPushButton>(g3, "按钮4", {196, 260, 80, 28}, "全部显示");

    const HrContext& c = roster_.context();
    // The departments table is opened only for filling the tree and closed at once. If it is
    // missing or does not open, the tree stays empty and the other two queries still work.
    if (rt::exists(c.departmentsPath()) && roster_.session().open(c.departmentsPath(), c.hrDbPassword)) {
        common::loadTreeFromTable(roster_.session(), *tree_, c.departmentsPath());
        roster_.session().close(c.departmentsPath());
    }
    std::string error;
    // An error is reported but does not stop the window; the boxes take whatever fields came back.
    const QueryFieldLists lists = queryFieldLists(roster_.session(), c.rosterPath(), c.hrDbPassword, &error);
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
    for (const auto& f : lists.textFields) textField_->add(f);
    for (const auto& f : lists.dateFields) dateField_->add(f);
    // Both boxes start blank, so the user picks the field to search.
    textField_->setText("");
    dateField_->setText("");
    // Queries write their hits to this table, so its folder has to exist before the first one
    // runs.
    ensureFolderOf(kQueryWorkTable);

    connect(textField_, &rt::ComboBox::chosen, this, [this](int) { loadQueryOptions(); });
    connect(b1, &QPushButton::clicked, this, [this] { queryByText(); });
    connect(b2, &QPushButton::clicked, this, [this] { queryByDate(); });
    connect(b3, &QPushButton::clicked, this, [this] { queryByDepartment(); });
    connect(b4, &QPushButton::clicked, this, [this] { showAllEmployees(); });
}

// Leaves 40 px to the right: in a roster window 800 px wide this 304 px window starts at 456 and
// ends at 760. If the roster window is too narrow, the left edge stops at 0. A visible window is
// only moved and raised above the grids, not loaded again.
void RosterQueryWindow::showBeside() {
    const int left = std::max(0, roster_.width() - width() - 40);
    move(left, roster_.personnelGrid().y());
    if (!isVisible()) loadWindow(&roster_, false);
    raise();
}

// Clears first, so the options of the field chosen before do not mix with those of the new one.
void RosterQueryWindow::loadQueryOptions() {
    value_->clearItems();
    for (const auto& v : fieldOptions(roster_.context().settingsPath(), textField_->text())) value_->add(v);
}

// Searches the roster table itself each time, so a second query does not narrow the hits of the
// first. On failure the message is shown and the roster's rows and head count stay as they were.
bool RosterQueryWindow::run(const RosterQuery& query) {
    const HrContext& c = roster_.context();
    const QueryOutcome out = queryRoster(roster_.session(), c.rosterPath(), c.hrDbPassword, kQueryWorkTable, query);
    if (!common::showResult(out.result)) return false;
    roster_.reloadRosterRows(kQueryWorkTable, RosterWindow::RowWidths::Kept);
    roster_.setHeadCount(out.count);
    return true;
}

// Both texts are passed on as typed, empty or not; the result of queryRoster decides whether they
// will do.
bool RosterQueryWindow::queryByText() {
    RosterQuery q;
    q.kind = RosterQuery::Kind::Text;
    q.field = textField_->text();
    q.value = value_->text();
    return run(q);
}

bool RosterQueryWindow::queryByDate() {
    RosterQuery q;
    q.kind = RosterQuery::Kind::Date;
    q.field = dateField_->text();
    q.from = from_->value();
    q.to = to_->value();
    return run(q);
}

// departmentChosen tells queryRoster apart a missing choice from a real one: item 0 is a valid
// node, and only a negative index means none, in which case the path stays empty.
bool RosterQueryWindow::queryByDepartment() {
    RosterQuery q;
    q.kind = RosterQuery::Kind::Department;
    const int item = tree_->current();
    q.departmentChosen = item >= 0;
    if (item >= 0) q.departmentPath = common::treeItemPath(*tree_, item);
    return run(q);
}

void RosterQueryWindow::showAllEmployees() {
    const HrContext& c = roster_.context();
    roster_.reloadRosterRows(c.rosterPath(), RosterWindow::RowWidths::Kept);
    EmployeeStore store(roster_.session(), c.rosterPath(), c.hrDbPassword);
    // The count comes from the table and not from the listed rows; a negative count is shown as 0.
    roster_.setHeadCount(std::max(0, store.count()));
}

}  // namespace hr
