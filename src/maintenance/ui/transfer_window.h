#pragma once
// TransferWindow ("数据转移"): moves a whole data set to another installation. The tab 数据导出
// packs the user data and the business folders into out.zb in a folder the user picks; the tab
// 数据导入 puts such an archive over this installation's data. A bar follows the files copied,
// packed and unpacked, with the buttons disabled meanwhile.

#include "common/core/module_context.h"
#include "maintenance/maintenance.h"
#include "runtime/ui/window.h"

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace common { class KitSurface; }

namespace maintenance {

inline constexpr const char* kTransferWindowTitle = "数据转移";
inline constexpr const char* kChooseExportFolderPrompt = "请选择导出空白目录";
inline constexpr const char* kChooseImportFolderPrompt = "请选择导入目录";

class TransferWindow : public rt::Window {
    Q_OBJECT
public:
    enum Tab { kImportTab = 1, kExportTab = 2 };

    explicit TransferWindow(const common::ModuleContext& ctx, QWidget* parent = nullptr);

    common::KitSurface& surface() const { return *kit_; }
    int tabControl() const { return tabs_; }
    int importLabel() const { return importLabel_; }
    int exportLabel() const { return exportLabel_; }

    bool exportData();  // 按钮8: true when out.zb was written
    bool importData();  // 按钮9: true when the archive was put over the data
    bool busy() const { return busy_; }

protected:
    bool queryClose() override;

private:
    // The buttons and labels of the tab now current; any other number changes nothing.
    void transferTabChanged(int tab);

    common::ModuleContext ctx_;
    BackupPlace place_;
    bool busy_ = false;

    common::KitSurface* kit_ = nullptr;
    int tabs_ = 0;         // transferTabs
    int title_ = 0;
    int importLabel_ = 0;
    int exportLabel_ = 0;
    QLineEdit* importFolder_ = nullptr;  // 编辑框2
    QPushButton* pickImport_ = nullptr;  // 按钮2
    QLineEdit* exportFolder_ = nullptr;  // 编辑框1
    QPushButton* pickExport_ = nullptr;  // 按钮3
    QProgressBar* bar_ = nullptr;        // 进度条1
    QPushButton* import_ = nullptr;      // 按钮9
    QPushButton* export_ = nullptr;      // 按钮8
    QPushButton* close_ = nullptr;       // 按钮1
};

}  // namespace maintenance
