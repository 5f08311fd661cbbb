#pragma once
// Page 2 "明细科目余额结转": the opening balances of the detail accounts, carried in as detail
// balance rows (mxbb.edb) or as opening lines of the voucher store.

#include <string>
#include <vector>

#include <QObject>

#include "accounting/core/opening_balances.h"
#include "accounting/ui/shown_input.h"

class QEvent;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace rt {
class ListBox;
}

namespace accounting {

class AccountingSettingsWindow;

class DetailBalancePage : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls on its page widget.
    DetailBalancePage(AccountingSettingsWindow& window, QWidget* page);

    // Called after the user switched to this page and the right check let the switch stand.
    void onShown() {}
    // A debit or credit typed for a detail account and not stored with 添加修改.
    bool holdsUnsavedInput() const { return amountsInput_.changed(); }

    void chooseDetailCarryMode();
    void chooseDetailYearToDateMode();
    void openDetailBalanceAccounts();
    void loadDetailBalances();
    void syncDetailSelection(int index);
    void computeDetailBalance();
    void sumDetailBalances();
    void saveDetailBalance();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseMode(OpeningMode mode, bool on);
    void clearLists();
    bool rightGranted();
    OpeningPeriod period() const;
    // "真" or "假" by the direction radios; "" with neither or both on.
    std::string directionOfButtons() const;
    std::vector<DetailOpeningRow> listedRows() const;

    AccountingSettingsWindow& window_;
    QWidget* page_ = nullptr;
    QRadioButton* carryButton_ = nullptr;      // 上明单选框
    QRadioButton* yearToDateButton_ = nullptr;  // 本明单选框
    QLineEdit* yearBox_ = nullptr;              // 编辑框11
    QLineEdit* monthBox_ = nullptr;             // 编辑框12
    rt::ListBox* accountList_ = nullptr;        // 总账列表框
    rt::ListBox* detailList_ = nullptr;         // 明细列表框
    rt::ListBox* debitList_ = nullptr;          // 借方列表框
    rt::ListBox* creditList_ = nullptr;         // 贷方列表框
    rt::ListBox* balanceList_ = nullptr;        // 余额列表框
    QLabel* rowLabel_ = nullptr;                // 标签35
    QLineEdit* debitBox_ = nullptr;             // 编辑框51
    QLineEdit* creditBox_ = nullptr;            // 编辑框52
    QLineEdit* balanceBox_ = nullptr;           // 编辑框53
    QLineEdit* totalBox_ = nullptr;             // 合计编辑框
    QRadioButton* assetButton_ = nullptr;       // 单选框3
    QRadioButton* liabilityButton_ = nullptr;   // 单选框4
    std::vector<std::string> detailDirections_;
    // The debit and credit boxes, at rest as the chosen row showed them or as a save emptied them;
    // the balance is worked out from them.
    ShownInput amountsInput_;
};

}  // namespace accounting
