#pragma once
// SalesTotalCommissionWindow (按销售总额设置提成标准): the tiers by sales total, one grid row per
// tier, saved as a whole.

#include <string>
#include <vector>

#include "commission/core/commission_module.h"
#include "common/ui/unsaved_input.h"
#include "runtime/ui/window.h"

class QLabel;
class QPushButton;

namespace rt { class Grid; }

namespace commission {

class SalesTotalCommissionWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    explicit SalesTotalCommissionWindow(CommissionModule& module, QWidget* parent = nullptr);
    rt::Grid& grid() { return *grid_; }
    // 添加行, 删除行 and 保存.
    void addRow();
    void deleteRow();
    bool save();
    // The grid differs from the tiers loaded or last saved.
    bool holdsUnsavedInput() const override;

protected:
    void onResized(int width, int height) override;
    bool queryClose() override;

private:
    void loadTiers();

    CommissionModule& module_;
    std::vector<std::vector<std::string>> rowsAtRest_;
    QLabel* hint_ = nullptr;
    rt::Grid* grid_ = nullptr;  // 总额提成高级表
    QPushButton* addButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
};

// Opens the window modally over the module.
void openSalesTotalCommissionWindow(CommissionModule& module, QWidget* owner);

}  // namespace commission
