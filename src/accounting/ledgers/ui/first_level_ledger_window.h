/*
 * Declares a Qt window that keeps its own accounting context, table session and loaded books
 * beside the controls that show them. The accounts on offer, the chosen account and the last
 * ledger built are members too, so the handlers work on shared state rather than pass it to one
 * another. Both accessors hand out const references into the window, which show later changes and
 * end with it.
 */
#pragma once
// 一级科目明细账: the ledger of one first-level account for one month, built from the window's
// copy of its year's books.

#include <QLineEdit>
#include <string>
#include <vector>

#include "accounting/core/accounting_context.h"
#include "accounting/ledgers/core/first_level_ledger.h"
#include "runtime/ui/report_sheet.h"
#include "runtime/ui/window.h"

class QLabel;
class QPushButton;
class QFrame;

namespace rt {
class ComboBox;
class Grid;
class ListBox;
class Timer;
}  // namespace rt

namespace common {
class KitSurface;
}

namespace accounting {

inline constexpr const char* kFirstLevelLedgerTitle = "一级科目明细账";
inline constexpr const char* kFirstLevelPrintSection = "一级科目账";
// confirmLedgerYear writes the same words as a literal before the year, so a change of wording has
// to be made in both places to keep them alike.
inline constexpr const char* kYearChangeQuestion = "是否改变当前会计年度为";

class FirstLevelLedgerWindow : public rt::Window {
    Q_OBJECT
public:
    explicit FirstLevelLedgerWindow(AccountingContext ctx, QWidget* parent = nullptr);
    ~FirstLevelLedgerWindow() override;

    // Handlers, public so that tests drive them as the user would.
    void layOutFirstLevelLedger();
    void setLedgerColumnWidths();
    void hidePrintExcludedColumns();
    void showAllAccounts();
    void filterAccountsByShortcut();
    void focusAccountList();
    void chooseAccountFromList();
    void chooseAccountByEnter();
    void chooseAccountFromCombo(int index);
    void printFirstLevelLedger();
    void openFirstLevelPrintSettings();

    const rt::ReportSheet& report() const { return report_; }
    const LedgerBooks& books() const { return books_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Qt calls this for objects on which the window is installed as a filter; returning true keeps
    // the event from the watched object.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initFirstLevelLedgerWindow();
    // False (after asking, and reloading on Yes) when the year box no longer holds the loaded year.
    bool yearStillLoaded();
    void loadYear();
    void choose(int position);
    void buildFirstLevelLedger();
    void refillLists(const std::vector<LedgerAccount>& accounts);
    void busy(bool on);
    std::string settingsFile() const;

    AccountingContext ctx_;
    rt::TableSession session_;
    LedgerBooks books_;
    std::vector<LedgerAccount> ledgerAccounts_;
    // Starts at 0 while ledgerAccounts_ starts empty, so the index alone does not prove that an
    // account stands at that position.
    int selectedAccountIndex_ = 0;
    std::string selectedAccountName_, selectedAccountDirection_, loadedVoucherYear_;
    FirstLevelLedger last_;
    rt::ReportSheet report_;

    // The control pointers start null, so code that runs before a control is made, as a resize
    // can, is able to test for it.
    common::KitSurface* kit_ = nullptr;
    QLabel *heading_ = nullptr, *referenceLabel_ = nullptr;
    rt::Grid* grid_ = nullptr;
    QLineEdit *debitBefore_ = nullptr, *creditBefore_ = nullptr, *monthStart_ = nullptr;
    QFrame *periodPanel_ = nullptr, *inputPanel_ = nullptr;
    QLineEdit *yearBox_ = nullptr, *monthBox_ = nullptr, *quickInput_ = nullptr;
    rt::ListBox *nameList_ = nullptr, *positionList_ = nullptr;
    rt::ComboBox* combo_ = nullptr;
    QPushButton *printButton_ = nullptr, *settingsButton_ = nullptr;
    rt::Timer* clock_ = nullptr;
};

}  // namespace accounting
