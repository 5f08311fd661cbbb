#pragma once
// CleanupWindow ("数据清理"): three tabs. 数据初始化 swaps the data for the template or a blank
// database and back (清理库恢复); 清理凭证纪录 removes voucher lines by period, by account or all;
// 清理单据纪录 removes the kept bills and finance documents of a period within one year.

#include <memory>

#include "common/core/module_context.h"
#include "maintenance/core/data_cleanup.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/window.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace common { class KitSurface; }
namespace rt {
class DateBox;
class TabControl;
}

namespace maintenance {

inline constexpr const char* kBillCleanupQuestion = "即将清理单据，确定吗";
inline constexpr const char* kVoucherPeriodQuestion = "确定要清除所有选择的凭证纪录吗";
inline constexpr const char* kVoucherAllQuestion = "确定要清空所有的凭证纪录吗";
inline constexpr const char* kDemoQuestion =
    "将为你提供演示数据，原有设置及软件运行纪录将全被清空。一定要执行吗？";
inline constexpr const char* kBlankQuestion =
    "数据初始化是专为输入过演习数据的清理工具；运行初始化清理之后，相当于重新安装了一次本软件，所有的设置、在软件"
    "运行中纪录的数据将全部被清空。一定要初始化吗？";
inline constexpr const char* kRestoreQuestion = "本次操作可以将数据库恢复到上次清理时的状态，请慎重操作！";
inline constexpr const char* kLoading = "加载正在运行中";
inline constexpr const char* kLoaded = "加载完成";

class CleanupWindow : public rt::Window {
    Q_OBJECT
public:
    explicit CleanupWindow(const common::ModuleContext& ctx, QWidget* parent = nullptr);
    ~CleanupWindow() override;

    // The handlers of the three tabs' buttons; each returns whether its work was done.
    bool loadDemoDatabase();     // 演示数据库
    bool loadBlankDatabase();    // 空白数据库
    bool restoreBackup();        // 清理库恢复
    bool cleanVoucherLines();    // 执行清理 of 清理凭证纪录
    bool cleanBillRecords();     // 执行清理 of 清理单据纪录

private:
    void fillDetailAccounts();
    void checkBillPeriodEnd();
    CleanupProgress progressOf(class WorkProgress& progress);
    std::vector<QWidget*> buttons() const;

    common::ModuleContext ctx_;
    CleanupPlaces places_;
    rt::TableSession session_;
    std::unique_ptr<common::KitSurface> kit_;
    rt::TabControl* tabs_ = nullptr;        // 数据清理选择夹
    QPushButton* demo_ = nullptr;           // 大清理按钮1
    QPushButton* blank_ = nullptr;          // 大清理按钮
    QPushButton* restore_ = nullptr;        // 按钮1
    QLabel* status_ = nullptr;              // 标签1
    QProgressBar* bar_ = nullptr;           // 进度条1
    QRadioButton* byPeriod_ = nullptr;      // 单选框5
    QRadioButton* byAccount_ = nullptr;     // 单选框6
    QRadioButton* all_ = nullptr;           // 单选框8
    rt::DateBox* voucherFrom_ = nullptr;    // 日期框2
    rt::DateBox* voucherTo_ = nullptr;      // 日期框6
    QComboBox* firstLevel_ = nullptr;       // 组合框70
    QComboBox* detail_ = nullptr;           // 组合框8
    QPushButton* cleanVouchers_ = nullptr;  // 按钮2
    rt::DateBox* billFrom_ = nullptr;       // 日期框3
    rt::DateBox* billTo_ = nullptr;         // 日期框4
    QPushButton* cleanBills_ = nullptr;     // 按钮3
};

}  // namespace maintenance
