#pragma once
// 多栏科目明细账: the multi-column ledger of an account with columns for one month. Choosing the
// account builds it from the account's rows table and this window's copy of the year's voucher
// lines; 打印 prints it and 打印设置 opens its print settings.

#include <string>
#include <vector>

#include "accounting/core/accounting_context.h"
#include "accounting/core/tables.h"
#include "accounting/ledgers/core/ledger_books.h"
#include "accounting/ledgers/core/ledger_accounts.h"
#include "runtime/ui/report_sheet.h"
#include "runtime/ui/window.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace common {
class KitSurface;
}
namespace rt {
class ComboBox;
class Grid;
class Timer;
}  // namespace rt

namespace accounting {

inline constexpr const char* kMultiColumnLedgerTitle = "多栏科目明细账";

class MultiColumnLedgerWindow : public rt::Window {
    Q_OBJECT
public:
    explicit MultiColumnLedgerWindow(const AccountingContext& ctx, QWidget* parent = nullptr);

    const std::string& loadedYear() const { return loadedYear_; }
    const rt::ReportSheet& report() const { return report_; }
    const std::vector<int>& columnWidths() const { return columnWidths_; }

    void chooseMultiColumnAccount(int index);  // an item of 组合框1 chosen
    void printMultiColumnLedger();             // 打印
    void openMultiColumnPrintSettings();       // 打印设置

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutMultiColumnLedgerWindow();
    void loadYear();
    void reloadLedgerYear();
    void buildMultiColumnLedger();
    void hideUnprintedColumns();
    void reapplyColumnWidths();
    void setBusy(bool on);
    std::string section() const;

    AccountingContext ctx_;
    common::KitSurface* kit_ = nullptr;
    QLabel* title_ = nullptr;
    QFrame* panel_ = nullptr;  // 上月框
    QLineEdit *yearBox_ = nullptr, *monthBox_ = nullptr;
    rt::ComboBox* accountBox_ = nullptr;
    QPushButton *printButton_ = nullptr, *settingsButton_ = nullptr;
    rt::Grid* grid_ = nullptr;
    rt::Timer* busy_ = nullptr;
    rt::ReportSheet report_;

    std::vector<OwnerAccount> accounts_;
    std::string chosenDirection_;
    std::string loadedYear_;
    LedgerBooks books_;  // the loaded year's lines and opening balances
    std::vector<int> columnWidths_;
    std::string printFieldFlags_;
};

}  // namespace accounting
