/*
 * Finds customers for the customer window in two ways. Typing in the search box fills this
 * window's own result grid with codes and names, and double-clicking a hit makes the customer
 * window show that customer. Choosing a classification fills the value list, and choosing a value
 * then changes the customer window's list: a region's rows are written straight into its grid,
 * while the other classes are copied to the work table, which the customer window then loads.
 */
#include "partners/ui/customer_query_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "common/ui/show_result.h"
#include <QPushButton>

#include "partners/core/customer_query.h"
#include "partners/core/partner_search.h"
#include "partners/core/partners_module_state.h"
#include "partners/core/tables.h"
#include "partners/ui/customer_window.h"
#include "partners/ui/partner_lists.h"
#include "partners/ui/partner_search.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/timer.h"

namespace partners {

CustomerQueryWindow::CustomerQueryWindow(PartnersModule& module, CustomerWindow& customers)
    : rt::Window(&customers), module_(module), customers_(customers) {
    // With a parent alone this would be drawn inside the customer window; the flag makes it a
    // window of its own, which is still destroyed along with its parent.
    setWindowFlag(Qt::Window, true);
    setCaption("");
    resize(490, 316);
    auto* panel = rt::makeControl<QFrame>(this, "框架1", {4, 4, 180, 308});
    panel->setFrameShape(QFrame::StyledPanel);
    rt::makeControl<QLabel>(panel, "标签3", {8, 8, 160, 20}, "快捷查询");
    searchBox_ = rt::makeControl<QLineEdit>(panel, "客户查询编辑框", {8, 30, 160, 22});
    rt::makeControl<QLabel>(panel, "标签20", {8, 64, 160, 20}, "分类查询");
    classBox_ = rt::makeControl<rt::ComboBox>(panel, "分类组合框", {8, 86, 160, 22});
    // The position in this list is later cast to CustomerClass, so the names must stand in the
    // order of that enumeration.
    for (const std::string& name : customerClassNames()) classBox_->add(name);
    classBox_->setCurrent(-1);
    valueBox_ = rt::makeControl<rt::ComboBox>(panel, "客户区域组合框", {8, 116, 160, 22});
    timeControls_[0] = rt::makeControl<QLabel>(panel, "标签1", {8, 150, 160, 20}, "开始时间");
    timeControls_[1] = rt::makeControl<rt::DateBox>(panel, "日期框1", {8, 172, 160, 22});
    timeControls_[2] = rt::makeControl<QLabel>(panel, "标签2", {8, 200, 160, 20}, "结束时间");
    timeControls_[3] = rt::makeControl<rt::DateBox>(panel, "日期框2", {8, 222, 160, 22});
    // No customer field holds an opening date, so the time query has nothing to search.
    timeControls_[4] = rt::makeControl<QPushButton>(panel, "时间查询", {8, 256, 160, 26}, "按开户时间查询");
    results_ = new rt::Grid(this, "客户查询表");
    results_->setGeometry(190, 4, 296, 308);
    results_->setEditable(false);
    results_->setFixedRows(1);
    results_->setRowCount(1);
    results_->setColCount(2);
    results_->setRowTexts(0, {"编号", "名称"});
    styleListHeader(*results_);
    // Read after setGeometry, so the width is 296: the columns get 65 and 207 pixels and 24 stay
    // free.
    const int w = results_->width();
    results_->setColumnWidth(0, static_cast<int>(w * 0.22));
    results_->setColumnWidth(1, static_cast<int>(w * 0.7));

    connect(searchBox_, &QLineEdit::textChanged, this, [this] { quickSearch(); });
    // Enter goes on to the first hit.
    connect(searchBox_, &QLineEdit::returnPressed, this, [this] { onPartnerSearchKey(*results_, 13); });
    connect(results_, &rt::Grid::cellDoubleClicked, this, [this](int row, int, int, int) { pickCustomer(row); });
    connect(classBox_, &rt::ComboBox::chosen, this, [this](int i) { chooseClass(i); });
    connect(valueBox_, &rt::ComboBox::chosen, this, [this](int i) { queryClass(i); });
}

void CustomerQueryWindow::quickSearch() {
    // The cursor is taken off the rows before they are dropped; only the heading row is kept.
    results_->setCursor(-1, -1);
    results_->setRowCount(1);
    const PartnersModuleState& st = module_.state;
    std::string error;
    for (const PartnerHit& hit : findPartnersByShortcut(module_.session, st.customerTablePath(), st.partnersDbPassword,
                                                        searchBox_->text().toStdString(), &error))
        results_->setRowTexts(results_->appendRow(), {hit.code, hit.name});
    // Reported after the loop, so hits found before the failure stay listed.
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
}

void CustomerQueryWindow::pickCustomer(int row) {
    if (row < 0 || row >= results_->rowCount()) return;
    customers_.showPickedCustomer(results_->text(row, 0), results_->text(row, 1));
}

// The value list is emptied before the index is checked, so an index outside the classes leaves no
// values of the former class to choose from.
void CustomerQueryWindow::chooseClass(int index) {
    valueBox_->clearItems();
    if (index < 0 || index >= static_cast<int>(customerClassNames().size())) return;
    std::string error;
    for (const std::string& v : classValues(module_, static_cast<CustomerClass>(index), &error)) valueBox_->add(v);
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
    // Nothing is preselected, so no value appears chosen before the user has picked one and
    // queryClass() has run.
    valueBox_->setCurrent(-1);
    for (QWidget* w : timeControls_) w->hide();
}

void CustomerQueryWindow::queryClass(int valueIndex) {
    const int cls = classBox_->current();
    if (valueIndex < 0 || cls < 0) return;
    const std::string value = valueBox_->itemText(valueIndex);
    // Regions leave here, before the work table is involved: listRegion() fills the grid itself.
    if (static_cast<CustomerClass>(cls) == CustomerClass::Region) {
        listRegion(value);
        return;
    }
    // A list still loading keeps what it is loading; the work table is not touched under it.
    if (customers_.loadGuard().busy()) return;
    // Level is matched by the value's text. The remaining classes pass only whether the first
    // entry was chosen: index 0 gives true, a later one false, so the order in which classValues()
    // returns them matters.
    const bool copied = static_cast<CustomerClass>(cls) == CustomerClass::Level
                            ? copyCustomersOfLevel(module_, value)
                            : copyCustomersByPermission(module_, static_cast<CustomerClass>(cls), valueIndex == 0);
    // If the copy failed, the customer window keeps the list it has.
    if (copied) customers_.loadCustomerList(module_.state.queryWorkTablePath);
}

// Replaces the rows in the customer window's grid without reloading it through loadCustomerList(),
// so the headings and column widths already there stay in use.
void CustomerQueryWindow::listRegion(const std::string& region) {
    rt::WaitCursor wait;
    rt::Grid& grid = customers_.grid();
    grid.setCursor(-1, -1);
    grid.setRowCount(1);
    std::string error;
    const auto rows = customerRowsOfRegion(module_, region, &error);
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
    // One row more than the result for the heading: 3 customers give 4 rows, and result i goes to
    // grid row i + 1. An empty result leaves the heading alone.
    grid.setRowCount(1 + static_cast<int>(rows.size()));
    // Hidden columns stay empty, so what the user cannot see is not filled in either.
    for (size_t i = 0; i < rows.size(); ++i)
        for (int c = 0; c < grid.colCount() && c < static_cast<int>(rows[i].size()); ++c)
            if (grid.columnWidth(c) != 0) grid.setText(static_cast<int>(i) + 1, c, rows[i][c]);
    styleListHeader(grid);
}

}  // namespace partners
