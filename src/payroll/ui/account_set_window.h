#pragma once
// AccountSetWindow (帐套设计): the payroll account sets of gzzt.edb. A set's members, columns and
// voucher accounts are edited in the window and written by 保存帐套; 新建帐套 only lists a new name
// until it is saved. Saves make the payroll window reload its set list when this window closes,
// and a delete makes it reload at once.

#include <functional>
#include <string>
#include <vector>

#include "payroll/core/employee_filter.h"
#include "payroll/core/payroll_context.h"
#include "payroll/core/account_sets.h"
#include "payroll/core/tables.h"
#include "common/ui/unsaved_input.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/window.h"

class QLineEdit;

namespace rt {
class ComboBox;
class ListBox;
class StatusBar;
}

namespace payroll {

inline constexpr const char* kAccountSetCaption = "帐套设计";

class AccountSetWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    // reloadSets runs when the payroll window's set list must be read again from gzzt.edb.
    AccountSetWindow(PayrollContext ctx, std::function<void()> reloadSets, QWidget* parent = nullptr);
    ~AccountSetWindow() override;

    void selectSet(int index);
    void newSet();
    void addEarning();
    void addDeduction();
    void editMembers();
    void saveSet();
    void deleteSet();

    // The set as the window holds it now.
    AccountSetEdit editedSet() const;
    // The set list or the shown set differs from what was read or last saved: a new set not yet
    // saved, or a changed member, column or account.
    bool holdsUnsavedInput() const override;
    bool setsChanged() const { return setsChanged_; }
    // The payroll window calls this when it goes before this window does.
    void dropReload() { reloadSets_ = nullptr; }

protected:
    bool queryClose() override;
    void onDestroying() override;

private:
    void clearSetLists();
    void addColumn(QLineEdit* box, rt::ListBox* list, int panel);
    void showCount(int panel, int count);
    void showCounts();
    // Once, however the window goes: the payroll window reads the sets a save changed.
    void reloadAfterSaves();
    std::vector<std::string> shownTexts() const;
    void noteAtRest();

    PayrollContext ctx_;
    std::function<void()> reloadSets_;
    rt::TableSession session_;
    rt::ListBox *sets_ = nullptr, *earnings_ = nullptr, *deductions_ = nullptr, *members_ = nullptr,
                *codes_ = nullptr;
    QLineEdit *earningBox_ = nullptr, *deductionBox_ = nullptr;
    rt::ComboBox *firstLevel_ = nullptr, *detail_ = nullptr;
    rt::StatusBar* status_ = nullptr;
    bool setsChanged_ = false;
    int shownIndex_ = -1;  // the item of 结构列表 whose set the lists show
    std::vector<std::string> atRest_;
};

// Opens the window over the payroll window, not modal; it deletes itself when closed.
AccountSetWindow* openAccountSetWindow(const PayrollContext& ctx, std::function<void()> reloadSets, QWidget* owner);

}  // namespace payroll
