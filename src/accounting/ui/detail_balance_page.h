#pragma once
// Page 2 "明细科目余额结转": the opening balances of the detail accounts, carried in as detail
// balance rows (mxbb.edb) or as opening lines of the voucher store.

#include <QObject>

class QWidget;

namespace accounting {

class AccountingSettingsWindow;

class DetailBalancePage : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls on its page widget.
    DetailBalancePage(AccountingSettingsWindow& window, QWidget* page);

    // Called after the user switched to this page and the right check let the switch stand.
    void onShown() {}

private:
    AccountingSettingsWindow& window_;
    QWidget* page_ = nullptr;
};

}  // namespace accounting
