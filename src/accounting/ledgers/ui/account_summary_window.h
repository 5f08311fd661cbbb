#pragma once
// 科目汇总表: per first-level account, the debit and credit of one month's vouchers in a range of
// voucher numbers, printed as a summary sheet.

#include <string>

#include "accounting/core/accounting_context.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace rt {
class ComboBox;
class Grid;
}  // namespace rt

namespace accounting {

inline constexpr const char* kAccountSummaryTitle = "科目汇总表";
inline constexpr int kAccountSummaryHelpTopic = 74;

class AccountSummaryWindow : public rt::Window {
    Q_OBJECT
public:
    explicit AccountSummaryWindow(AccountingContext ctx, QWidget* parent = nullptr);

    void pickMonth(int index);
    void summarise();
    void printSummary();
    int monthVoucherCount() const { return monthVoucherCount_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layOutGrid();
    // False (after its message) when there is no voucher store.
    bool countMonthVouchers();
    std::string yearText() const;

    AccountingContext ctx_;
    rt::TableSession session_;
    int monthVoucherCount_ = 0;
    QLineEdit *yearBox_ = nullptr, *firstBox_ = nullptr, *lastBox_ = nullptr, *sheetBox_ = nullptr;
    rt::ComboBox* monthBox_ = nullptr;
    QLabel* countLine_ = nullptr;
    QPushButton *summaryButton_ = nullptr, *printButton_ = nullptr;
    rt::Grid* grid_ = nullptr;
};

}  // namespace accounting
