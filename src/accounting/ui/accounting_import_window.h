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

private:
    AccountingModule& module_;
    std::function<void()> afterClose_;
    rt::ListBox* unitNames_ = nullptr;  // 核算单位列表
    rt::ListBox* unitCodes_ = nullptr;  // 列表框2, below the visible area
};

// The statement template window's refill of its item grids after an import of mode 2; the
// statements area puts its routine here.
void fillStatementItemGrids();

}  // namespace accounting
