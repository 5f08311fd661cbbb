#pragma once
// Page 1 "一级科目余额结转": the opening balances of the first-level accounts in the grid
// 上年借方表, carried in as balance rows (bb.edb) or as opening lines of the voucher store.

#include <QObject>

class QWidget;

namespace rt {
class Grid;
}

namespace accounting {

class AccountingSettingsWindow;

class FirstLevelBalancePage : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls on its page widget.
    FirstLevelBalancePage(AccountingSettingsWindow& window, QWidget* page);

    // Creation step of the window: 上年借方表 gets its header row, nine columns and their widths.
    void prepareGrid();
    // Called after the user switched to this page and the right check let the switch stand.
    void onShown() {}

    rt::Grid* grid() const { return grid_; }

private:
    AccountingSettingsWindow& window_;
    QWidget* page_ = nullptr;
    rt::Grid* grid_ = nullptr;
};

}  // namespace accounting
