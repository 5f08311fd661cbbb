/*
 * Declares one window that holds two kinds of report over the same period boxes, together with the
 * data it works on: a database session, the ledger books and a report sheet. The public methods
 * are the actions a user can start, and the private ones prepare grids, titles and the period for
 * them.
 */
#pragma once
// 辅助报表: the partner-account summary (page 往来明细报表) and the trial balances (page
// 资产负债试算平衡表) of the current unit, over one period typed in boxes both pages share.

#include <string>

#include "accounting/core/accounting_context.h"
#include "accounting/ledgers/core/ledger_books.h"
#include "accounting/statements/core/auxiliary_reports.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/report_sheet.h"
#include "runtime/ui/window.h"

// Pointers need no full type, so the widgets are just declared here and a file that uses them
// includes their headers itself.
class QLabel;
class QLineEdit;
class QPushButton;

namespace rt {
class ComboBox;
class Grid;
class ListBox;
class TabControl;
}  // namespace rt

namespace accounting {

inline constexpr const char* kAuxiliaryReportsTitle = "辅助报表";
inline constexpr int kAuxiliaryReportsHelpTopic = 78;
inline constexpr const char* kPartnerPrintSection = "往来汇总";
inline constexpr const char* kTrialBalancePrintSection = "平衡表";
inline constexpr const char* kPickToAdd = "请选择添加对象";
inline constexpr const char* kPickToRemove = "请选择减少对象";

class AuxiliaryReportsWindow : public rt::Window {
    Q_OBJECT
public:
    explicit AuxiliaryReportsWindow(AccountingContext ctx, QWidget* parent = nullptr);

    void showTrialBalance(TrialBalanceKind kind);
    void printTrialBalance();
    void showPartnerAccountSummary();
    void runContinuousPartnerSummary();
    void addContinuousAccount();
    void removeContinuousAccount();
    void printPartnerSummary();
    void openPartnerPrintSettings();
    // Hands out the window's own sheet, not a copy, so the reference is good for as long as the
    // window lives.
    const rt::ReportSheet& partnerReport() const { return report_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setUpPartnerGrid();
    void sizeTrialBalanceColumns();
    void titlePartnerReport(const std::string& account);
    const LedgerBooks& booksOfBoxes();
    std::string settingsFile() const;
    std::string yearText() const;
    std::string monthText() const;

    // Members are built in this order, the context before the session and the books, and destroyed
    // in reverse.
    AccountingContext ctx_;
    rt::TableSession session_;
    LedgerBooks books_;
    rt::ReportSheet report_;
    // The control pointers start as null, so a handler can tell that a control has not been made
    // yet.
    QLineEdit *yearBox_ = nullptr, *monthBox_ = nullptr, *dayBox_ = nullptr;
    rt::TabControl* tabs_ = nullptr;
    QLabel *trialTitle_ = nullptr, *partnerTitle_ = nullptr;
    rt::Grid *trialGrid_ = nullptr, *partnerGrid_ = nullptr;
    rt::ComboBox* accountBox_ = nullptr;
    rt::ListBox *seriesList_ = nullptr, *accountList_ = nullptr;
};

}  // namespace accounting
