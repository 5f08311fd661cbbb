#pragma once
// 会计设置: the chart of accounts of the current accounting unit and the figures that go with it,
// on four pages of the tab control 会计设置选择夹. Page 0 (科目设置) is the first-level grid with
// its detail and multi-column lists; the pages 1 to 3 and the multi-column group of page 0 are
// their own classes, built on this window and their page widget.

#include <memory>
#include <string>

#include "accounting/core/accounting_module.h"
#include "accounting/ui/shown_input.h"
#include "common/ui/unsaved_input.h"
#include "runtime/ui/report_sheet.h"
#include "runtime/ui/window.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace rt {
class Grid;
class ListBox;
class TabControl;
}  // namespace rt

namespace accounting {

class ColumnAccountGroup;
class FirstLevelBalancePage;
class DetailBalancePage;
class PartnerUnitPage;

class AccountingSettingsWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    explicit AccountingSettingsWindow(const AccountingContext& ctx, QWidget* parent = nullptr);
    ~AccountingSettingsWindow() override;

    AccountingModule& module() { return *module_; }
    int helpContext() const { return helpContext_; }
    void setHelpContext(int topic) { helpContext_ = topic; }

    // ---- Page 0: the chart -------------------------------------------------------------------------
    rt::Grid* chartGrid() const { return chartGrid_; }
    rt::ListBox* detailList() const { return detailList_; }  // 列表框7
    rt::ListBox* columnList() const { return columnList_; }  // 多栏列表框
    QLineEdit* firstLevelNameBox() const { return nameBox_; }  // 编辑框1
    // The account of the grid's cursor row; "" on the header row or with no row.
    std::string selectedAccountName() const;
    bool hasSelectedAccount() const;

    void loadChartGrid();
    void setChartColumnWidths();
    void hideUnprintedChartColumns();
    void showSelectedAccount();
    void loadDetailAccountList();
    void loadColumnList();
    void showDetailAccountName();
    void moveColumnUp();
    void moveColumnDown();
    void switchSetupTab(int page);

    void addFirstLevelAccount();
    void deleteFirstLevelAccount();
    void renameFirstLevelAccount();
    void findAccount();
    void chooseAssetDirection();
    void chooseLiabilityDirection();
    void openChartPrintSettings();
    void printChart();
    void addDetailAccount();
    void deleteDetailAccount();
    void renameDetailAccount();
    void openAccountingImport();

    // The report table of the chart print (表格1) with its data source and provider names.
    rt::ReportSheet& chartReport() { return chartReport_; }

    // A box of any page typed over and not stored by its button, or the columns of the multi-column
    // list moved or added and not saved.
    bool holdsUnsavedInput() const override;

protected:
    void onResized(int width, int height) override;
    bool queryClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // F1 opens the manual at the page's topic.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildChartPage(QWidget* page);
    // Before another account of the chart fills the first-level boxes and the column list: true
    // when nothing typed there or moved would be lost, or the person lets it go.
    bool mayShowAnotherAccount();
    // The direction chosen with the radio buttons: "真", "假" or "" with neither selected.
    std::string directionOfButtons() const;
    void loadBuiltInAccounts();

    std::unique_ptr<AccountingModule> module_;
    int helpContext_ = 0;
    rt::TabControl* tabs_ = nullptr;
    rt::Grid* chartGrid_ = nullptr;
    QLineEdit* nameBox_ = nullptr;
    QLineEdit* shortcutBox_ = nullptr;
    QRadioButton* assetButton_ = nullptr;
    QRadioButton* liabilityButton_ = nullptr;
    QPushButton* importButton_ = nullptr;
    rt::ListBox* detailList_ = nullptr;
    QLineEdit* detailNameBox_ = nullptr;
    rt::ListBox* columnList_ = nullptr;
    QLineEdit* findNameBox_ = nullptr;
    QLineEdit* findShortcutBox_ = nullptr;
    rt::ReportSheet chartReport_;
    // The first-level boxes with the direction, and the detail name box: each at rest when filled
    // from the chart or emptied by its own save.
    ShownInput firstLevelInput_;
    ShownInput detailInput_;

    std::unique_ptr<ColumnAccountGroup> columnGroup_;
    std::unique_ptr<FirstLevelBalancePage> firstLevelBalancePage_;
    std::unique_ptr<DetailBalancePage> detailBalancePage_;
    std::unique_ptr<PartnerUnitPage> partnerUnitPage_;
};

// The captions of the two direction buttons, shown in the 资金类型 column.
inline constexpr const char* kAssetCaption = "资产类";
inline constexpr const char* kLiabilityCaption = "负债权益类";
// The caption for a stored direction: "资产类" for "真", "负债权益类" for "假", "" otherwise.
std::string directionCaption(const std::string& direction);

}  // namespace accounting
