#pragma once
// 会计设置导入: copies the chart of accounts (mode 1) or the statement templates (mode 2) of another
// accounting unit into the current one. Modal over its opener.

#include <functional>

#include "runtime/ui/window.h"

namespace rt {
class ListBox;
}

namespace accounting {

struct AccountingModule;

class AccountingImportWindow : public rt::Window {
    Q_OBJECT
public:
    // module.state.importMode says what is copied. afterClose runs whenever the window closes
    // (the settings window passes its loadChartGrid for mode 1).
    AccountingImportWindow(AccountingModule& module, std::function<void()> afterClose, QWidget* parent = nullptr);

    void loadAccountingUnitList();
    void syncUnitCode();
    void importAccountingSettings();

protected:
    void onDestroying() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Once per window, whether it closes by its own code or by the user's close button.
    void runAfterClose();

    AccountingModule& module_;
    std::function<void()> afterClose_;
    bool afterCloseRan_ = false;
    rt::ListBox* unitNames_ = nullptr;  // 核算单位列表
    rt::ListBox* unitCodes_ = nullptr;  // 列表框2, below the visible area
};

// The refill of the open statement items window's grids (loadStatementTemplateGrids) after an
// import of mode 2; nothing when no items window is open.
void fillStatementItemGrids();

}  // namespace accounting
