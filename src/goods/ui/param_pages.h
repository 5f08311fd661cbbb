#pragma once
// The parameter side of the goods editor: the entry box and buttons that add parameters and
// values, the parameter toolbar (修改 删除 清空 还原 导入), the management scope and kit rules, and
// the model picker. Every shape change runs through the parameter matrix operations, so the tree,
// its position copy, the quantity summary and the managed texts stay in step.
//
// The editor keeps its controls and state; it binds them here once, after building its controls.

#include <functional>
#include <string>
#include <vector>

#include <QObject>

#include "goods/core/goods_module_state.h"
#include "goods/core/param_matrix_edit.h"

class QCheckBox;
class QLineEdit;
class QWidget;

namespace rt {
class CheckedListBox;
class Grid;
class ListBox;
class ToolBar;
class Tree;
}

namespace goods {

struct ParamPagesBinding {
    QWidget* editorWindow = nullptr;  // owner of the parameter category window
    QWidget* page = nullptr;          // where the entry box, the two buttons and the toolbar go
    rt::Tree* parameterTree = nullptr;      // 综合树型框
    std::vector<int>* parameterPositions = nullptr;  // per tree item: parameter place or value column
    rt::Grid* summaryGrid = nullptr;        // 总数量表
    rt::CheckedListBox* scopeList = nullptr;  // 表格化选择
    QCheckBox* kitBox = nullptr;              // 套件框
    QWidget* modelPicker = nullptr;           // 规范图片框
    rt::Tree* modelTree = nullptr;            // 型号选择表
    rt::ListBox* modelList = nullptr;         // 列表
    std::string* parameterKinds = nullptr;
    std::string* parameterPositionTitles = nullptr;
    std::vector<std::string>* managedTexts = nullptr;
    std::string* workingFlags = nullptr;
    const std::string* loadedFlags = nullptr;
    const bool* isNewGoods = nullptr;
    std::function<void()> restoreParameters;  // 还原: the parameters of the goods as last shown
    GoodsModule* module = nullptr;            // the model tables; without it the model picker stays empty
};

class ParamPages : public QObject {
    Q_OBJECT
public:
    // The parameter toolbar's buttons, by position: 修改 删除 清空 还原 导入.
    enum ToolbarButton : int { kRenameButton = 0, kRemoveButton, kClearButton, kRestoreButton, kImportButton };

    explicit ParamPages(const ParamPagesBinding& binding);

    void addSibling();  // 加同级
    void addValue();    // 加下级
    void addFromModelList(bool asValue);
    void onToolbar(int position);
    void onScopeClicked(int item);
    void onKitClicked();
    void onModelCategoryPicked();

    // The editor's parameter state as the matrix operations see it, and back.
    ParamMatrixState readState() const;
    void writeState(const ParamMatrixState& state);

    QLineEdit* entryBox() const { return entry_; }

private:
    struct Selection {
        int parameter = -1, value = -1;  // value -1: the parameter itself
    };
    Selection selection() const;
    int itemOf(const Selection& s) const;
    void resetAll();  // the kit rules and 清空: every part of the parameter state

    ParamPagesBinding b_;
    QLineEdit* entry_ = nullptr;
    rt::ToolBar* toolbar_ = nullptr;
    std::string modelListPath_;
};

}  // namespace goods
