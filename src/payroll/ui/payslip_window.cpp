#include "payroll/ui/payslip_window.h"

#include <QLabel>
#include <QPushButton>

#include <optional>

#include "common/ui/grid_print_settings.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"

namespace payroll {

namespace {
constexpr int kStripHeight = 32;
constexpr int kButtonWidth = 72;
}  // namespace

PayslipWindow::PayslipWindow(const rt::Grid& sheet, QWidget* parent) : rt::Window(parent) {
    setObjectName("PayslipWindow");
    setCaption(kPayslipCaption);
    resize(800, 505);
    strip_ = rt::makeControl<QLabel>(this, "外形框2", {0, 0, 800, kStripHeight}, kPayslipCaption);
    strip_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    strip_->setIndent(8);  // in line with the sheet under it
    print_ = rt::makeControl<QPushButton>(this, "按钮1", {800 - kButtonWidth - 4, 4, kButtonWidth, 24},
                                          kPayslipPrintButton);
    grid_ = new rt::Grid(this, "打单表");
    grid_->setGeometry(8, kStripHeight + 4, 784, 505 - kStripHeight - 12);
    grid_->setEditable(false);

    // A merged heading (应发项目 over every earning column) is one value held by its top-left cell;
    // the cells it covers read as empty here, so a payslip heads each group once, above its first
    // column, as the sheet shows it.
    const auto ownText = [&sheet](int r, int c) {
        const std::optional<rt::GridRange> merged = sheet.mergeAt(r, c);
        return merged && (merged->row != r || merged->col != c) ? std::string() : sheet.text(r, c);
    };
    common::TextGrid texts(static_cast<std::size_t>(std::max(sheet.rowCount(), 0)));
    for (int r = 0; r < sheet.rowCount(); ++r)
        for (int c = 0; c < sheet.colCount(); ++c) texts[static_cast<std::size_t>(r)].push_back(ownText(r, c));
    for (int c = 0; c < sheet.colCount(); ++c) sheetWidths_.push_back(sheet.columnWidth(c));
    sheetWidth_ = sheet.width();

    const Payslips slips = buildPayslips(texts);
    grid_->setFixedRows(0);
    grid_->setFixedCols(0);
    grid_->setColCount(slips.columns);
    grid_->setRowCount(static_cast<int>(slips.rows.size()));
    for (std::size_t i = 0; i < slips.rows.size(); ++i) {
        const PayslipRow& row = slips.rows[i];
        const int r = static_cast<int>(i);
        if (row.sheetRow >= 0) {
            // The employee's cells keep the value and the kind they have in the sheet.
            for (int c = 0; c < slips.columns; ++c) grid_->setCellWithKind(r, c, sheet.cellWithKind(row.sheetRow, c));
        } else {
            grid_->setRowTexts(r, row.cells);
        }
        if (row.bold) grid_->setBold({r, 0, 1, slips.columns}, true);
        if (row.cutLine && slips.columns > 0) grid_->merge({r, 0, 1, slips.columns});
    }
    connect(print_, &QPushButton::clicked, this, [this] { printPayslips(); });
    maximise();
    onResized(width(), height());
}

bool PayslipWindow::printPayslips() { return common::setupGridPrintPage(*grid_, "", "", ""); }

void PayslipWindow::onResized(int width, int height) {
    (void)width;
    (void)height;
    const int cw = rect().width(), ch = rect().height();
    strip_->setGeometry(0, 0, cw, kStripHeight);
    grid_->setGeometry(8, grid_->y(), std::max(cw - 16, 0), std::max(ch - grid_->y() - 8, 0));
    print_->move(strip_->width() - print_->width() - 4, print_->y());
    fitColumns();
}

void PayslipWindow::fitColumns() {
    const std::vector<int> widths = payslipColumnWidths(sheetWidths_, sheetWidth_, grid_->width());
    for (std::size_t c = 0; c < widths.size(); ++c) grid_->setColumnWidth(static_cast<int>(c), widths[c]);
}

}  // namespace payroll
