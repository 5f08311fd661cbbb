/*
 * Shows the customer list and starts all work on it from two toolbars: one for the customers
 * themselves, one for regions, levels, points and stored-value cards. The list is read either from
 * the customer table or, after a query, from the work table, and both go through
 * loadCustomerList(). The grid's cursor row is the current customer, on which modifying and
 * deleting act. The editor and most setup windows run modally and are deleted on return, while the
 * query window stays open beside the list and calls back into this one. Column widths are restored
 * after the first load and saved when the window is destroyed.
 */
#include "partners/ui/customer_window.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <tuple>

#include "common/core/text_items.h"
#include "common/ui/column_widths.h"
#include "common/ui/grid_print_settings.h"
#include "common/ui/show_result.h"
#include "partners/core/customer_rules.h"
#include "partners/core/partner_codes.h"
#include "partners/core/tables.h"
#include "partners/ui/column_visibility_dialog.h"
#include "partners/ui/customer_edit_window.h"
#include "partners/ui/customer_level_window.h"
#include "partners/ui/customer_query_window.h"
#include "partners/ui/partner_lists.h"
#include "partners/ui/partners_module.h"
#include "partners/ui/points_rule_window.h"
#include "partners/ui/sales_region_window.h"
#include "partners/ui/tool_bar_row.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/timer.h"

namespace partners {

namespace {

// Opens a window of the module modally over the customer window and drops it when it closes.
template <class W>
void runModal(PartnersModule& module, QWidget* owner) {
    // The delete right after loadWindow() relies on the modal call returning only once the window
    // is closed. Whatever W does in its destructor, such as the level window saving its widths,
    // happens here.
    auto* w = new W(module);
    w->loadWindow(owner, true);
    delete w;
}

}  // namespace

CustomerWindow::CustomerWindow(std::shared_ptr<PartnersModule> module, QWidget* parent)
    : rt::Window(parent), module_(std::move(module)) {
    setCaption(kCustomerWindowCaption);
    resize(900, 600);
    customerBar_ = rt::makeControl<rt::ToolBar>(this, "客户工具条");
    for (const char* caption : {"新建", "修改", "删除", "打印", "打印设置", "查询", "列调整"}) customerBar_->addButton(caption);
    setupBar_ = rt::makeControl<rt::ToolBar>(this, "工具条2");
    for (const char* caption : {"区域设置", "级别设置", "积分设置", "储值卡设置"}) setupBar_->addButton(caption);
    grid_ = new rt::Grid(this, "客户高级表");
    grid_->setEditable(false);
    timer_ = rt::makeControl<rt::Timer>(this, "时钟1");
    reservedBox_ = rt::makeControl<QLineEdit>(this, "编号预留", {4, 4, 80, 20}, "*");
    reservedBox_->setReadOnly(true);
    reservedBox_->hide();

    connect(customerBar_, &rt::ToolBar::buttonClicked, this, [this](int i) { onCustomerToolbar(i); });
    connect(setupBar_, &rt::ToolBar::buttonClicked, this, [this](int i) { onSetupToolbar(i); });
    connect(grid_, &rt::Grid::cellDoubleClicked, this, [this](int row, int, int, int) {
        // Keeps double clicks on the heading or outside the rows from opening the editor. The
        // clicked row is not passed on: Modify works from the grid's cursor.
        if (row >= 1 && row < grid_->rowCount()) onCustomerToolbar(static_cast<int>(CustomerButton::Modify));
    });
    connect(grid_, &rt::Grid::columnResized, this,
            [this](int col) { common::recordColumnWidth(*grid_, col, currentWidths_, widthsChanged_); });

    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    // The order matters: the headings fix the column count, loading computes widths of its own,
    // and restoring must come after it to replace them. The layout comes last, when both bars and
    // the grid exist.
    buildHeader();
    loadCustomerList(module_->state.customerTablePath());
    restoreWidths();
    onResized(width(), height());
}

CustomerWindow::~CustomerWindow() = default;

std::string CustomerWindow::reservedCode() const { return reservedBox_->text().toStdString(); }

void CustomerWindow::buildHeader() {
    // The table's own field names head the columns, so a template with other names shows them.
    rt::TableSession& s = module_->session;
    const PartnersModuleState& st = module_->state;
    std::vector<std::string> names;
    // If the table cannot be opened, the built-in definition supplies the names, so the grid has
    // its columns even then.
    if (s.open(st.customerTablePath(), st.partnersDbPassword)) {
        for (int i = 1; i <= s.fieldCount(); ++i) names.push_back(s.fieldName(i));
        s.close(st.customerTablePath());
    } else {
        for (const auto& f : customerTable().fields) names.push_back(f.name);
    }
    grid_->setRowCount(1);
    grid_->setColCount(static_cast<int>(names.size()));
    grid_->setRowTexts(0, names);
}

// The headings are not rebuilt here, so a table passed in must have its fields in the customer
// table's order. The callback's st refers to the state held by module_, not to a local copy, and
// so does not depend on this call's stack.
void CustomerWindow::loadCustomerList(const std::string& tablePath) {
    const PartnersModuleState& st = module_->state;
    loadListWhileBusy(module_->session, tablePath, st.partnersDbPassword, *grid_, currentWidths_, *timer_, this,
                      [this, &st] {
                          applyColumnVisibility(*grid_, st.customerSettingsPath(), kCustomerGridSection,
                                                kCustomerShownFields);
                      });
}

void CustomerWindow::restoreWidths() {
    // Saved widths, not the computed ones, are in force once the window is open; hidden columns
    // stay hidden because their saved width is 0.
    std::tie(currentWidths_, defaultWidths_) =
        common::restoreColumnWidths(module_->state.customerSettingsPath(), kCustomerWindowCaption,
                                    common::kColumnWidthKey, kCustomerDefaultWidths, grid_->colCount());
    common::applyColumnWidths(*grid_, currentWidths_, defaultWidths_, false);
    // A shown column is never narrower than its title, so every title reads whole; the kept
    // widths stay as they are.
    QFont title = grid_->font();
    // Measured in bold, so a title drawn bold fits too.
    title.setBold(true);
    const QFontMetrics fm(title);
    constexpr int kCellPadding = 10;
    for (int c = 0; c < grid_->colCount(); ++c) {
        // A title 52 pixels wide needs 62, so a column of 60 grows to 62 and one of 80 stays.
        // Width 0 means hidden and is skipped, or the column would reappear.
        const int need = fm.horizontalAdvance(QString::fromStdString(grid_->text(0, c))) + kCellPadding;
        if (grid_->columnWidth(c) > 0 && grid_->columnWidth(c) < need) grid_->setColumnWidth(c, need);
    }
}

void CustomerWindow::saveWidths() {
    common::closeAndSaveColumnWidths(module_->session, module_->state.customerSettingsPath(), kCustomerWindowCaption,
                                     currentWidths_, widthsChanged_);
}

void CustomerWindow::showPickedCustomer(const std::string& code, const std::string& name) {
    // If the copy fails, the list on screen stays untouched.
    if (!copyPickedCustomer(*module_, code, name)) return;
    loadCustomerList(module_->state.queryWorkTablePath);
    // Two rows are the heading and exactly one customer. That customer becomes current, so Modify
    // and Delete work on it at once; with no match or several, no row is picked here.
    if (grid_->rowCount() == 2) grid_->setCursor(1, 0);
}

void CustomerWindow::openEditor(EditorMode mode) {
    // Set before the editor is constructed, because the editor is given this window and not the
    // mode.
    mode_ = mode;
    auto* editor = new CustomerEditWindow(*this);
    editor->loadWindow(this, true);
    delete editor;
}

void CustomerWindow::onCustomerToolbar(int index) {
    PartnersModule& m = *module_;
    switch (static_cast<CustomerButton>(index)) {
    case CustomerButton::New:
        // The next code must be in the hidden box before the editor opens, since reservedCode()
        // reads it from there. With typed codes the box keeps its former text.
        if (automaticPartnerCodes(m.state)) reservedBox_->setText(QString::fromStdString(nextCustomerCode(m)));
        openEditor(EditorMode::Add);
        break;
    case CustomerButton::Modify:
        // Without a customer under the cursor nothing opens, and no message appears.
        if (grid_->cursorRow() >= 1) openEditor(EditorMode::Modify);
        break;
    case CustomerButton::Delete:
        if (!m.state.partnersSubRights.levels) rt::messageBox(kNoRight);
        else deleteCustomer();
        break;
    case CustomerButton::Print:
        common::setupGridPrintPage(*grid_, kCustomerPrintTitle, m.state.customerSettingsPath(), kCustomerWindowCaption);
        break;
    case CustomerButton::PrintSettings:
        common::openGridPrintSettings(m.state.customerSettingsPath(), kCustomerWindowCaption, kCustomerPrintTitle,
                                      defaultWidths_, currentWidths_, *grid_, this);
        break;
    case CustomerButton::Query: {
        auto* query = new CustomerQueryWindow(m, *this);
        // This window is not modal, so the code here cannot delete it after loadWindow() returns;
        // Qt does so when the user closes it. Each click creates another one.
        query->setAttribute(Qt::WA_DeleteOnClose);
        query->loadWindow(this, false);
        break;
    }
    case CustomerButton::Columns: {
        ColumnVisibilityRequest request;
        request.window = this;
        request.grid = grid_;
        request.settingsPath = m.state.customerSettingsPath();
        // Section and key are the ones restoreWidths() reads, so a column hidden in the dialog is
        // found hidden when the window next opens.
        request.section = kCustomerWindowCaption;
        request.key = common::kColumnWidthKey;
        request.defaultWidths = kCustomerDefaultWidths;
        request.reshowWidths = common::splitItems(kCustomerReshowWidths, ",");
        request.gridWidth = grid_->width();
        request.flag = 1;
        openColumnVisibilityDialog(request, currentWidths_);
        break;
    }
    }
}

void CustomerWindow::onSetupToolbar(int index) {
    PartnersModule& m = *module_;
    const CustomerSubRights& rights = m.state.partnersSubRights;
    switch (static_cast<CustomerSetupButton>(index)) {
    case CustomerSetupButton::Regions:
        // Regions are open to every user of this window; the other three setups each ask for a
        // right first.
        runModal<SalesRegionWindow>(m, this);
        break;
    case CustomerSetupButton::Levels:
        if (!rights.levels) rt::messageBox(kNoRight);
        else runModal<CustomerLevelWindow>(m, this);
        break;
    case CustomerSetupButton::Points:
        if (!rights.points) rt::messageBox(kNoRight);
        else runModal<PointsRuleWindow>(m, this);
        break;
    case CustomerSetupButton::Cards:
        if (!rights.storedValue) rt::messageBox(kNoRight);
        else partnerWindows().storedValueCards(module_, this);
        break;
    }
}

void CustomerWindow::deleteCustomer() {
    const int row = grid_->cursorRow();
    if (row < 1) {
        rt::messageBox(kNoDeleteTarget, "", rt::kIconInformation);
        return;
    }
    if (rt::messageBox(kDeleteQuestion, "", rt::kButtonsOkCancel | rt::kIconQuestion) != rt::kOk) return;
    // The stored customer goes first and the grid row only after success, so a refused or failed
    // deletion leaves the list as it was. The qualified name is needed because this method hides
    // the free function.
    if (!common::showResult(partners::deleteCustomer(*module_, grid_->text(row, 0), grid_->text(row, 1)))) return;
    grid_->deleteRow(row);
    // The cursor stays in place, now on the following customer, or moves up after the last one.
    // With 4 customers, deleting row 2 keeps it at 2 and deleting row 4 moves it to 3. Deleting
    // the only customer puts it on row 0, which counts as no target.
    grid_->setCursor(row < grid_->rowCount() ? row : row - 1, 0);
}

void CustomerWindow::onResized(int width, int height) {
    // The constructor sets the window's size before it creates the controls. The grid is created
    // after both bars, so once it is set they exist too.
    if (!grid_) return;
    // The setup bar sits at the left; the customer bar's buttons start after it, towards the
    // right edge, so the two never cover each other.
    const QSize setup = setupBar_->sizeHint();
    const int left = setup.width() + 8;
    // The indent is worked out from the window's left edge, but the bar itself begins at left, so
    // that part is taken off. With left at 308, a result of 480 becomes 172; it never drops below
    // 0.
    customerBar_->setIndent(std::max(0, toolBarIndent(*customerBar_, width, width - 420, left) - left));
    const int barHeight = std::max(customerBar_->sizeHint().height(), setup.height());
    customerBar_->setGeometry(left, 0, std::max(0, width - left), barHeight);
    setupBar_->setGeometry(0, 0, setup.width(), barHeight);
    setupBar_->raise();
    // For a window of 900 by 600 and bars 32 high, the grid starts at 4, 36 and measures 892 by
    // 556, leaving 4 pixels at the sides and 8 below. A very small window gives 0 instead of a
    // negative size.
    grid_->setGeometry(4, barHeight + 4, std::max(0, width - 8), std::max(0, height - barHeight - 12));
}

// The only place where this window stores its widths; the destructor does not.
void CustomerWindow::onDestroying() { saveWidths(); }

}  // namespace partners
