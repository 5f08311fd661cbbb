#pragma once
// The goods editor: one goods of the navigator's category, shown from and written through the
// navigator's grid and work table.

#include <functional>
#include <string>
#include <vector>

#include "common/ui/unsaved_input.h"
#include "goods/core/goods_module_state.h"
#include "goods/core/goods_records.h"
#include "runtime/ui/window.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace rt {
class CheckedListBox;
class Grid;
class ListBox;
class TableSession;
class ToolBar;
class Tree;
}

namespace goods {

class ParamPages;

class GoodsNavigatorWindow;

class GoodsEditWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    // The buttons of the editor's toolbar, by their position.
    enum ToolbarButton : int {
        kNewButton = 1,
        kSaveButton = 2,
        kModifyButton = 3,
        kDeleteButton = 4,
        kImportButton = 7,
        kPreviousButton = 9,
        kNextButton = 10,
        kStockButton = 12,
    };
    // What parameterMode() says of the goods shown.
    static constexpr int kWithoutParameters = 0;
    static constexpr int kWithParameters = 2;

    GoodsEditWindow(GoodsNavigatorWindow* navigator, GoodsModule& module);
    ~GoodsEditWindow() override;

    void showGoods();
    // The category path and the goods code as the editor shows them (分类框, 编号框).
    std::string categoryText() const;
    std::string codeText() const;
    void clearGoodsEditor();
    void newGoodsEntry();
    void saveNewGoods();
    void modifyGoods();  // without the confirmation the toolbar asks
    void deleteGoods();
    void onGoodsEditToolbar(int position);
    void onMakeShortcutCode();
    // A stock sheet saved the goods at that work-table record: when it is the goods shown, every
    // managed and stock text not edited here becomes the saved one.
    void takeStoredStock(int workRecord, const std::string& goodsCode);
    // Writes the editor into a row of the navigator grid.
    void refreshNavigatorRow(int row);
    // Removes an unsaved new row from the navigator; run when the editor closes.
    void onCloseGoodsEditor();

    // The unit grid's commands and the two pickers.
    void onAddUnitRow();
    void onRemoveUnitRow();
    void showUnitPicker();
    void onUnitNamePicked(int item);
    void onGoodsNamePicked(int item);
    void openPublicParamEditor(rt::Tree* pickerTree);

    bool isNewGoods() const { return isNewGoods_; }
    int parameterMode() const { return parameterMode_; }
    // The goods shown differs from the goods as loaded, as 新建 prepared it, or as last saved or
    // modified: a box, check, unit or parameter changed here and not written.
    bool holdsUnsavedInput() const override;

protected:
    void onDestroying() override;
    bool queryClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void nextAutoCode();
    void applyFlagsToChecks(const std::string& flags);
    void showGoodsParameters();
    void showSummaryTotals();
    // After a save or modify: the editor holds the texts as written.
    void holdWrittenTexts(const std::vector<std::string>& written);
    void detectParameterMode();
    void setCodeMode(bool manual, bool writeSetting);
    void paintCheckBox(QCheckBox* box);
    GoodsEntry entryFromControls();
    void fillUnitGrid(const std::string& units);
    // Every stock sheet docked into the editor or its navigator shows the goods now under the
    // navigator's cursor.
    void handGoodsToStockSheets();
    std::vector<std::string> formTexts() const;
    void noteFormAtRest();
    // Before a toolbar step shows another goods or a new one over the one shown.
    bool mayLeaveGoods(const std::string& step);

    GoodsModule& module_;
    GoodsNavigatorWindow* navigator_ = nullptr;
    rt::ToolBar* toolbar_ = nullptr;
    QLineEdit *categoryBox_ = nullptr, *codeBox_ = nullptr, *nameBox_ = nullptr, *shortcutBox_ = nullptr;
    QLineEdit *upperBox_ = nullptr, *lowerBox_ = nullptr;
    QCheckBox *codeModeBox_ = nullptr, *stoppedBox_ = nullptr, *kitBox_ = nullptr;
    rt::Grid* unitGrid_ = nullptr;
    rt::CheckedListBox* managedList_ = nullptr;
    rt::Tree* parameterTree_ = nullptr;
    rt::Grid* summaryGrid_ = nullptr;
    QFrame *namePicker_ = nullptr, *unitPicker_ = nullptr, *modelPicker_ = nullptr;
    QWidget* recordPanel_ = nullptr;
    rt::Tree *nameTree_ = nullptr, *unitTree_ = nullptr;
    rt::ListBox* modelList_ = nullptr;
    ParamPages* paramPages_ = nullptr;

    bool isNewGoods_ = false;
    int parameterMode_ = kWithoutParameters;
    std::string unitListText_, parameterContent_, parameterKinds_, parameterPositionTitles_;
    std::string loadedFlags_, workingFlags_;
    std::vector<std::string> loadedManagedTexts_, managedTexts_;
    // The managed and stock texts as the goods table held them when the editor last read or wrote
    // the goods: a working text still equal to its stored one was not edited here.
    std::vector<std::string> storedManagedTexts_;
    // Per parameter tree item: the parameter's place or the value's position column, so a value
    // is saved back in the column its quantities are stored under.
    std::vector<int> parameterPositions_;
    std::string loadedHeader_, loadedContent_, loadedUnits_, loadedKinds_, loadedPositionTitles_;
    std::vector<std::string> formAtRest_;
};

}  // namespace goods
