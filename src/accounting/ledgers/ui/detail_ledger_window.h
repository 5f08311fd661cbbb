#pragma once
// 二级科目明细账: the three-column ledger of one detail account for one month. The user sets the
// year and month, picks a first-level account that has detail accounts, then one of its detail
// accounts, which builds the ledger from this window's copy of the year's voucher lines.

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
class ListBox;
class Timer;
}  // namespace rt

namespace accounting {

inline constexpr const char* kDetailLedgerTitle = "二级科目明细账";

class SecondLevelLedgerWindow : public rt::Window {
    Q_OBJECT
public:
    explicit SecondLevelLedgerWindow(const AccountingContext& ctx, QWidget* parent = nullptr);

    const std::string& loadedVoucherYear() const { return loadedYear_; }
    const rt::ReportSheet& report() const { return report_; }

    void chooseFirstLevel(int index);    // an item picked in 组合框1
    void chooseDetail(int index);        // an item picked in 名称列表
    void printDetailLedger();            // 打印

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layoutDetailLedgerWindow();
    void loadYear();
    void reloadLedgerYear();
    void buildDetailLedger();
    void setBusy(bool on);

    AccountingContext ctx_;
    common::KitSurface* kit_ = nullptr;
    QLabel *title_ = nullptr, *referenceLabel_ = nullptr, *yearLabel_ = nullptr;
    // The picked detail account, on the reference row left of 上月参考.
    QLabel* detailLabel_ = nullptr;
    std::string detailName_;
    void showDetailName();
    QLineEdit *yearBox_ = nullptr, *monthBox_ = nullptr;
    QLineEdit* referenceBoxes_[3] = {};  // 编辑框2, 编辑框3, 编辑框7
    rt::ComboBox* accountBox_ = nullptr;
    rt::ListBox* detailList_ = nullptr;
    QFrame *periodPanel_ = nullptr, *printPanel_ = nullptr;
    QPushButton* printButton_ = nullptr;
    rt::Grid* grid_ = nullptr;
    rt::Timer* busy_ = nullptr;
    rt::ReportSheet report_;

    std::vector<OwnerAccount> accounts_;  // 组合框1's items with their 方向
    std::string selectedDirection_;
    std::string loadedYear_;
    LedgerBooks books_;  // the loaded year's lines and opening balances
};

}  // namespace accounting
