#pragma once
// 编辑分配方案: creates, opens and saves the allocation schemes of one multi-column account.

#include <string>

#include "accounting/ledgers/core/allocation_schemes.h"
#include "runtime/ui/window.h"

class QLineEdit;

namespace rt {
class Grid;
class ListBox;
}  // namespace rt

namespace accounting {

class AllocationSchemeWindow : public rt::Window {
    Q_OBJECT
public:
    AllocationSchemeWindow(rt::TableSession& session, std::string acctFolder, std::string password,
                           std::string account, QWidget* parent = nullptr);

    // Not ok (kNoColumnTemplate) when the account has no columns to share over: the window is not
    // to be shown.
    const common::RuleResult& loadResult() const { return loaded_; }

    // A name picked in the list: that scheme's rows into the grid.
    void openAllocationScheme(int index);
    // 保存: checks and writes the scheme under the name box's text.
    void saveAllocationScheme();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    SchemePlace place() const { return {session_, acctFolder_, password_}; }
    void addGridRow(const std::string& column, const std::string& share);

    rt::TableSession& session_;
    std::string acctFolder_, password_, account_;
    common::RuleResult loaded_;
    QLineEdit* nameBox_ = nullptr;
    rt::Grid* grid_ = nullptr;
    rt::ListBox* list_ = nullptr;
};

}  // namespace accounting
