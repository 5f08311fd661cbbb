/*
 * Edits the sales-total commission tiers in a three-column grid whose row 0 is the header and
 * whose later rows hold one tier each. loadTiers() fills the grid from the commission database and
 * remembers its texts in rowsAtRest_, against which holdsUnsavedInput() compares when queryClose()
 * asks whether the window may close. Adding and deleting rows changes the grid alone; save()
 * checks the typed texts, converts them to tiers and stores the whole list in one call.
 */
#include "commission/ui/sales_total_commission_window.h"

#include <QLabel>
#include <QPushButton>

#include "commission/core/sales_tiers.h"
#include "commission/core/scheme_choice.h"
#include "common/ui/entry_refusal.h"
#include "common/ui/show_result.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"

namespace commission {

namespace {
constexpr int kColumns = 3;
constexpr int kSalesTotalButtonWidth = 88, kSalesTotalButtonHeight = 28, kSalesTotalMargin = 10, kSalesTotalHintHeight = 24;
const std::vector<std::string> kHeader = {"最低销售金额>（元）", "最高销售金额≤（元）", "提成比例"};
}  // namespace

SalesTotalCommissionWindow::SalesTotalCommissionWindow(CommissionModule& module, QWidget* parent)
    : rt::Window(parent), module_(module) {
    setObjectName("SalesTotalCommissionWindow");
    setCaption(kSalesTotalCommissionCaption);
    resize(620, 420);
    hint_ = rt::makeControl<QLabel>(this, "提示标签", {kSalesTotalMargin, kSalesTotalMargin, 600, kSalesTotalHintHeight},
                                    "提成比例要填写实数，如20%要填为0.2，5个点指5%，应填为0.05。");
    grid_ = new rt::Grid(this, "总额提成高级表");
    grid_->setColCount(kColumns);
    grid_->setFixedRows(1);
    addButton_ = rt::makeControl<QPushButton>(this, "添加行", {}, "添加行");
    deleteButton_ = rt::makeControl<QPushButton>(this, "删除行", {}, "删除行");
    saveButton_ = rt::makeControl<QPushButton>(this, "保存", {}, "保存");
    connect(addButton_, &QPushButton::clicked, this, [this] { addRow(); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] { deleteRow(); });
    connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
    loadTiers();
    // The buttons were created with empty rectangles, so this first layout gives them their
    // places; it also sets the column widths, which depend on the grid's width.
    onResized(width(), height());
    setStartPosition(2);
}

void SalesTotalCommissionWindow::loadTiers() {
    // Shrinking to the header first drops the rows of an earlier load, so a reload after a save
    // starts from a bare grid.
    grid_->setRowCount(1);
    grid_->setRowTexts(0, kHeader);
    std::string error;
    const auto tiers =
        loadCommissionTiers(module_.session, module_.context.commDataFolder, module_.context.commDbPassword, &error);
    if (!error.empty()) rt::messageBox(error);
    grid_->setRowCount(static_cast<int>(tiers.size()) + 1);
    for (size_t i = 0; i < tiers.size(); ++i) grid_->setRowTexts(static_cast<int>(i) + 1, tierTexts(tiers[i]));
    // Taken after the rows are filled, so the texts as the grid shows them are the baseline.
    // Taking it earlier would make a freshly loaded window count as changed.
    rowsAtRest_ = common::gridCellTexts(*grid_, 1);
}

bool SalesTotalCommissionWindow::holdsUnsavedInput() const { return common::gridCellTexts(*grid_, 1) != rowsAtRest_; }

bool SalesTotalCommissionWindow::queryClose() { return common::unsavedInputMayClose(*this); }

void SalesTotalCommissionWindow::addRow() { grid_->appendRow(); }

void SalesTotalCommissionWindow::deleteRow() {
    // Row 0 is the header, so a cursor there or on no row has no tier to delete.
    if (grid_->cursorRow() < 1) {
        rt::messageBox("请选择删除行");
        return;
    }
    grid_->deleteRow(grid_->cursorRow());
}

bool SalesTotalCommissionWindow::save() {
    std::vector<std::vector<std::string>> typed;
    // Rows are gathered as text so that the check sees what was typed, before any conversion to
    // numbers.
    for (int r = 1; r < grid_->rowCount(); ++r) typed.push_back({grid_->text(r, 0), grid_->text(r, 1), grid_->text(r, 2)});
    if (auto refused = salesTierRefusal(typed)) {
        // The refusal counts rows from 0 in typed, while the grid has its header at 0: refused row
        // 0 is grid row 1.
        common::refuseEntry(refused->message, *grid_, 1 + refused->row, refused->column);
        return false;
    }
    std::vector<SalesTier> tiers;
    // Conversion comes after the refusal check, so only rows that passed it become tiers.
    for (const auto& t : typed) tiers.push_back(tierFromTexts(t[0], t[1], t[2]));
    const common::RuleResult result =
        saveSalesTiers(module_.session, module_.context.commDataFolder, module_.context.commDbPassword, tiers);
    // After a save the grid shows what was stored; after a failure it keeps what was typed.
    if (result.ok) loadTiers();
    return common::showResult(result);
}

void SalesTotalCommissionWindow::onResized(int width, int height) {
    // Worked for 620 × 420: buttonsTop is 420 - 28 - 10 = 382, and the grid starts at 38 with
    // height 334, ending at 372, one margin above the buttons.
    const int buttonsTop = height - kSalesTotalButtonHeight - kSalesTotalMargin;
    hint_->setGeometry(kSalesTotalMargin, kSalesTotalMargin, width - 2 * kSalesTotalMargin, kSalesTotalHintHeight);
    grid_->setGeometry(kSalesTotalMargin, kSalesTotalMargin + kSalesTotalHintHeight + 4, width - 2 * kSalesTotalMargin, buttonsTop - kSalesTotalHintHeight - 2 * kSalesTotalMargin - 4);
    // Three tenths each leaves a tenth of the grid's width free beside the three columns: 600 wide
    // gives 180 per column and 60 over.
    const int columnWidth = grid_->width() * 3 / 10;
    for (int c = 0; c < kColumns; ++c) grid_->setColumnWidth(c, columnWidth);
    // Right-aligns the three buttons with a margin between them: at width 620 they start at 326,
    // 424 and 522, and the last ends at 610.
    int x = width - kSalesTotalMargin - 3 * kSalesTotalButtonWidth - 2 * kSalesTotalMargin;
    for (QPushButton* b : {addButton_, deleteButton_, saveButton_}) {
        b->setGeometry(x, buttonsTop, kSalesTotalButtonWidth, kSalesTotalButtonHeight);
        x += kSalesTotalButtonWidth + kSalesTotalMargin;
    }
}

void openSalesTotalCommissionWindow(CommissionModule& module, QWidget* owner) {
    SalesTotalCommissionWindow w(module);
    w.loadWindow(owner, true);
}

}  // namespace commission
