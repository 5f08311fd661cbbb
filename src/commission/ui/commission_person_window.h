#pragma once
// CommissionPersonWindow (提成人管理): the roster names on the left, the commission persons with
// the standard each follows in the grid, saved as a whole.

#include <string>
#include <vector>

#include "commission/core/commission_module.h"
#include "common/ui/unsaved_input.h"
#include "runtime/ui/window.h"

class QGroupBox;

namespace rt {
class Grid;
class ListBox;
class StatusBar;
class ToolBar;
}  // namespace rt

namespace commission {

class CommissionPersonWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    explicit CommissionPersonWindow(CommissionModule& module, QWidget* parent = nullptr);
    rt::Grid& grid() { return *grid_; }
    rt::ListBox& roster() { return *roster_; }
    rt::ToolBar& toolbar() { return *toolbar_; }
    // The toolbar's 增加, 删除 and 保存.
    void addChosenName();
    void deleteRow();
    bool save();
    // The grid differs from what was loaded or last saved.
    bool holdsUnsavedInput() const override;

protected:
    void onResized(int width, int height) override;
    bool queryClose() override;

private:
    CommissionModule& module_;
    QGroupBox* box_ = nullptr;     // 选择提成人
    rt::ListBox* roster_ = nullptr;  // 花名册列表
    rt::Grid* grid_ = nullptr;     // 提成人表
    rt::ToolBar* toolbar_ = nullptr;
    rt::StatusBar* status_ = nullptr;
    std::vector<std::vector<std::string>> rowsAtRest_;
    std::string personsError_;  // why tcyg.edb, there but unreadable, gave no persons
};

// Opens the window modally over the module.
void openCommissionPersonWindow(CommissionModule& module, QWidget* owner);

}  // namespace commission
