#pragma once
// BusinessAddOnWindow (业务附加管理): the add-on share ratios (the fixed row and the amount tiers)
// and the add-on objects with their related commission person and share mode, each grid saved as
// a whole; customers of the levels that allow add-ons can be added in a batch.

#include <string>
#include <vector>

#include "commission/core/commission_module.h"
#include "common/ui/unsaved_input.h"
#include "runtime/ui/window.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace rt {
class CheckedListBox;
class Grid;
class ToolBar;
}  // namespace rt

namespace commission {

class BusinessAddOnWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    explicit BusinessAddOnWindow(CommissionModule& module, QWidget* parent = nullptr);
    rt::Grid& ratioGrid() { return *ratioGrid_; }
    rt::Grid& linkGrid() { return *linkGrid_; }
    rt::ToolBar& ratioToolbar() { return *ratioToolbar_; }
    rt::ToolBar& linkToolbar() { return *linkToolbar_; }
    rt::CheckedListBox& batchList() { return *batchList_; }
    QFrame& batchPanel() { return *batchPanel_; }
    // The persons the 相关提成人 drop-down offers.
    const std::vector<std::string>& persons() const { return persons_; }

    void addTierRow();
    void deleteTierRow();
    bool saveRatios();
    void addLinkRow();
    void deleteLinkRow();
    bool saveLinks();
    void importCandidates();
    void addTicked();
    // Either grid differs from what was loaded or its own last save.
    bool holdsUnsavedInput() const override;

protected:
    void onResized(int width, int height) override;
    bool queryClose() override;
    void keyPressEvent(QKeyEvent* event) override;  // F1: the window's help

private:
    void layOutRatioGrid();
    void colourTierRow(int row);
    void placeBatchPanel();
    void loadRatios();
    void loadLinks();

    CommissionModule& module_;
    std::vector<std::string> persons_;
    std::vector<std::vector<std::string>> ratiosAtRest_, linksAtRest_;
    // Why fcbl.edb or glyg.edb, there but unreadable, gave no rows: its 保存 is refused.
    std::string ratiosError_, linksError_;
    QGroupBox* ratioBox_ = nullptr;     // 编辑业务附加比例
    rt::Grid* ratioGrid_ = nullptr;     // 比例表
    QLabel* ratioNote_ = nullptr;
    rt::ToolBar* ratioToolbar_ = nullptr;  // 工具条33
    QGroupBox* linkBox_ = nullptr;      // 编辑业务附加对象
    rt::Grid* linkGrid_ = nullptr;      // 关联表
    rt::ToolBar* linkToolbar_ = nullptr;   // 工具条44
    QFrame* batchPanel_ = nullptr;      // 图片框1
    QLabel* batchTitle_ = nullptr;
    QPushButton* batchClose_ = nullptr;  // ×
    rt::CheckedListBox* batchList_ = nullptr;  // 选择列表框1
    QPushButton* batchAdd_ = nullptr;    // 添加
};

// Opens the window modally over the module.
void openBusinessAddOnWindow(CommissionModule& module, QWidget* owner);

}  // namespace commission
