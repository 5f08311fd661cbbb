#pragma once
// RepairWindow ("数据修复"): one button runs the data repair over the customer and goods tables;
// the box lists what was found and repaired, or "没有错误".

#include <memory>

#include "common/core/module_context.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/window.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace common { class KitSurface; }

namespace maintenance {

inline constexpr const char* kRepairRunning = "修复正在运行中";

class RepairWindow : public rt::Window {
    Q_OBJECT
public:
    explicit RepairWindow(const common::ModuleContext& ctx, QWidget* parent = nullptr);
    ~RepairWindow() override;

    // 开始修复: false when the run stopped on a copy or table error (shown).
    bool runRepair();

private:
    common::ModuleContext ctx_;
    rt::TableSession session_;
    std::unique_ptr<common::KitSurface> kit_;
    QPlainTextEdit* errors_ = nullptr;  // 错误汇总框
    QProgressBar* bar_ = nullptr;       // 进度条1
    QPushButton* start_ = nullptr;      // 按钮2
    QLabel* state_ = nullptr;           // 标签1
};

}  // namespace maintenance
