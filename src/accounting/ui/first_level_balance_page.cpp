#include "accounting/ui/first_level_balance_page.h"

#include "accounting/ui/accounting_settings_window.h"
#include "runtime/ui/grid.h"

namespace accounting {

FirstLevelBalancePage::FirstLevelBalancePage(AccountingSettingsWindow& window, QWidget* page)
    : QObject(&window), window_(window), page_(page) {
    grid_ = new rt::Grid(page, "上年借方表");
    grid_->setGeometry(10, 10, 790, 400);
    grid_->setEditable(false);
}

void FirstLevelBalancePage::prepareGrid() {
    grid_->setRowCount(1);
    grid_->setColCount(9);
    grid_->setFixedRows(1);
    grid_->setRowTexts(0, {"资产类科目", "借方额", "贷方额", "余额", "", "负债权益类科目", "借方额", "贷方额", "余额"});
    grid_->setBold({0, 0, 1, 9}, true);
    grid_->setAlignment({0, 0, 1, 9}, 5);
    // Hundredths of the grid's width: the two name columns, the six amounts and a narrow gap.
    static constexpr int kShares[9] = {18, 10, 10, 10, 1, 18, 10, 10, 10};
    const int w = grid_->width();
    for (int c = 0; c < 9; ++c) grid_->setColumnWidth(c, w * kShares[c] / 100);
}

}  // namespace accounting
