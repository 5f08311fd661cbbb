/*
 * Splits one voucher line's amount over the columns of a multi-column account. The constructor
 * reads the line's row into a two-row grid, field names above and values below, and from then on
 * the working shares live in the grid's text: applying a scheme writes them there, while checking
 * and saving read them back. The amount likewise comes from its read-only box. Shares reach the
 * work table on saving. Callers go through openCostAllocation, which looks at the load result
 * before it shows the window.
 */
#include "accounting/ledgers/ui/cost_allocation_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounting/accounting_windows.h"
#include "accounting/core/tables.h"
#include "accounting/ledgers/ui/allocation_scheme_window.h"
#include "common/core/manual.h"
#include "common/ui/show_result.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/qt_text.h"

namespace accounting {

namespace {

// Share j sits in grid column kFirstAllocationColumn + j. shownShares and showShares both rely on
// this, and the columns before it carry the row's fixed fields.
constexpr int kFirstAllocationColumn = kMultiColumnFixedFieldCount;  // grid column of the first share
constexpr int kShareColumnWidth = 90;

}  // namespace

// The session is held by reference and must outlive the window; folder, password and request are
// the window's own copies.
CostAllocationWindow::CostAllocationWindow(rt::TableSession& session, std::string acctFolder, std::string password,
                                           AllocationRequest request, QWidget* parent)
    : rt::Window(parent),
      session_(session),
      acctFolder_(std::move(acctFolder)),
      password_(std::move(password)),
      request_(std::move(request)) {
    setObjectName("CostAllocationWindow");
    setCaption(kCostAllocationTitle);
    resize(600, 220);

    rt::makeControl<QLabel>(this, "标签1", {16, 20, 56, 24}, "分摊额");
    amountBox_ = rt::makeControl<QLineEdit>(this, "编辑框1", {74, 20, 130, 24});
    // The amount is the voucher line's: a share typed here must add up to what the voucher holds.
    amountBox_->setReadOnly(true);
    rt::makeControl<QLabel>(this, "标签2", {220, 20, 36, 24}, "比例");
    schemeBox_ = rt::makeControl<rt::ComboBox>(this, "组合框1", {258, 20, 150, 24});
    schemeBox_->setEditable(true);
    auto* schemes = rt::makeControl<QPushButton>(this, "按钮3", {418, 18, 80, 28}, "比例编辑");
    auto* apply = rt::makeControl<QPushButton>(this, "按钮1", {418, 60, 80, 28}, "分摊");
    auto* save = rt::makeControl<QPushButton>(this, "按钮2", {506, 60, 80, 28}, "保存");
    grid_ = rt::makeControl<rt::Grid>(this, "高级表格1", {16, 100, 568, 100});

    if (const auto a = allocationAmount(request_)) amountBox_->setText(rt::qs(rt::numberText(*a)));
    AllocationLine line;
    // A constructor cannot return a failure, so the result is kept for openCostAllocation to
    // report; on failure the grid gets no row.
    loaded_ = loadAllocationLine(session_, password_, request_, &line);
    if (loaded_.ok) showAllocationRow(line);

    // Names are read each time the list drops down, so schemes changed through editSchemes turn up
    // without reopening the window.
    connect(schemeBox_, &rt::ComboBox::dropDownAboutToOpen, this, [this] { listAllocationSchemes(); });
    connect(schemes, &QPushButton::clicked, this, [this] { editSchemes(); });
    connect(apply, &QPushButton::clicked, this, [this] { applyAllocationScheme(); });
    connect(save, &QPushButton::clicked, this, [this] { saveAllocation(); });
}

void CostAllocationWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        rt::help(common::kManualFile, kCostAllocationHelpTopic);
        return;
    }
    rt::Window::keyPressEvent(event);
}

// Fixed fields get width 0 and stay uneditable instead of being left out, so grid column c remains
// field c of the line.
void CostAllocationWindow::showAllocationRow(const AllocationLine& line) {
    const int cols = static_cast<int>(line.fields.size());
    columns_ = line.columns();
    grid_->setColCount(cols);
    grid_->setRowCount(2);
    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    std::vector<std::string> values;
    for (const rt::Value& v : line.values) values.push_back(v.text());
    grid_->setRowTexts(0, line.fields);
    grid_->setRowTexts(1, values);
    for (int c = 0; c < cols; ++c) {
        const bool share = c >= kFirstAllocationColumn;
        grid_->setColumnWidth(c, share ? kShareColumnWidth : 0);
        grid_->setColumnEditable(c, share);
        if (share) grid_->setColumnKind(c, rt::CellKind::Numeric, 2);
    }
    showShares(line.shares());
}

double CostAllocationWindow::amount() const { return rt::textToNumber(rt::ss(amountBox_->text())); }

std::vector<double> CostAllocationWindow::shownShares() const {
    std::vector<double> out;
    for (int c = kFirstAllocationColumn; c < grid_->colCount(); ++c) out.push_back(rt::textToNumber(grid_->text(1, c)));
    return out;
}

void CostAllocationWindow::showShares(const std::vector<double>& shares) {
    for (size_t j = 0; j < shares.size(); ++j)
        grid_->setText(1, kFirstAllocationColumn + static_cast<int>(j), rt::numberText(shares[j]));
}

void CostAllocationWindow::listAllocationSchemes() {
    // Refilling must not cost the user a typed scheme name, so the text is saved before the items
    // are cleared and put back after.
    const std::string typed = schemeBox_->text();
    schemeBox_->clearItems();
    std::string unread;
    for (const std::string& name : schemeNamesInTableOrder(place(), request_.account, &unread)) schemeBox_->add(name);
    schemeBox_->setText(typed);
    if (!unread.empty()) common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));
}

// On a mismatch the grid is overwritten with the shares the check returns, so callers must read
// shownShares() after this call, not before.
void CostAllocationWindow::checkAllocationTotal() {
    const AllocationCheck check = accounting::checkAllocationTotal(amount(), shownShares());
    if (!check.mismatch) return;
    rt::messageBox(kAllocationMismatch, "", rt::kIconError);
    showShares(check.shares);
}

void CostAllocationWindow::applyAllocationScheme() {
    const std::string scheme = schemeBox_->text();
    if (scheme.empty()) {
        checkAllocationTotal();
        return;
    }
    // A failed read returns before showShares, which leaves the shares already in the grid as they
    // were.
    std::string unread;
    const std::vector<double> ratios = schemeRatios(place(), request_.account, scheme, columns_, &unread);
    // Ratios of a scheme that could not be read would allocate nothing to every column.
    if (!unread.empty()) {
        common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));
        return;
    }
    showShares(schemeAllocation(amount(), ratios));
}

// A mismatch does not stop the save: the check corrects the grid first, and shownShares() then
// picks up the corrected figures.
void CostAllocationWindow::saveAllocation() {
    checkAllocationTotal();
    if (!common::showResult(saveAllocationRow(session_, password_, request_, shownShares()))) return;
    close();
}

// The schemes window is a local object, so loadWindow has to block until it is closed.
void CostAllocationWindow::editSchemes() {
    AllocationSchemeWindow schemes(session_, acctFolder_, password_, request_.account, this);
    if (!common::showResult(schemes.loadResult())) return;
    schemes.loadWindow(this, true);
}

void openCostAllocation(rt::TableSession& session, const std::string& acctFolder, const std::string& password,
                        const AllocationRequest& request, QWidget* owner) {
    CostAllocationWindow window(session, acctFolder, password, request, owner);
    if (!common::showResult(window.loadResult())) return;
    window.loadWindow(owner, true);
}

}  // namespace accounting
