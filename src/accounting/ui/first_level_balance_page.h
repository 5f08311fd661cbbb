#pragma once
// Page 1 "一级科目余额结转": the opening balances of the first-level accounts in the grid
// 上年借方表, carried in as balance rows (bb.edb) or as opening lines of the voucher store.

#include <string>
#include <vector>

#include <QObject>

#include "accounting/core/opening_balances.h"
#include "accounting/ui/shown_input.h"
#include "runtime/ui/report_sheet.h"

class QEvent;
class QLabel;
class QLineEdit;
class QRadioButton;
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
    // The report the last 打印 built (表格1 of the page).
    rt::ReportSheet& report() { return report_; }
    // A debit or credit typed into either half and not added.
    bool holdsUnsavedInput() const { return sideInput_[0].changed() || sideInput_[1].changed(); }

    void chooseCarryMode();
    void chooseYearToDateMode();
    void openFirstLevelBalances();
    void showOpeningRow();
    void moveOpeningRowUp();
    void moveOpeningRowDown();
    void computeBalance(OpeningSide side);
    void addOpeningAmounts(OpeningSide side);
    void resetOpeningAmounts();
    void openOpeningPrintSettings();
    void printOpeningBalances();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Before another row fills the amount boxes: true when nothing typed there would be lost, or
    // the person lets it go.
    bool mayShowAnotherRow();
    struct SideControls {
        QLabel* name = nullptr;
        QLineEdit *debit = nullptr, *credit = nullptr, *balance = nullptr;
    };
    void buildSide(QWidget* page, OpeningSide side, int x);
    static std::vector<std::string> amountsOf(const SideControls& c);
    void chooseMode(OpeningMode mode, bool on);
    OpeningPeriod period() const;
    // False after "你没有操作权限" in rights mode 1 without the page's right.
    bool rightGranted();
    // Writes the model into the grid below its header.
    void showModel();
    void showModelRow(int row);

    AccountingSettingsWindow& window_;
    QWidget* page_ = nullptr;
    rt::Grid* grid_ = nullptr;
    QRadioButton* carryButton_ = nullptr;      // 上总单选框
    QRadioButton* yearToDateButton_ = nullptr;  // 本总单选框
    QLineEdit* yearBox_ = nullptr;              // 编辑框4
    QLineEdit* monthBox_ = nullptr;             // 编辑框5
    SideControls sides_[2];
    OpeningGrid model_;
    rt::ReportSheet report_;
    // The debit and credit of each half, at rest as the grid row showed them or as 添加 emptied
    // them. The balance is worked out from those two, so it is not input of its own.
    ShownInput sideInput_[2];
};

}  // namespace accounting
