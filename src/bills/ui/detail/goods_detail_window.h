#pragma once
// GoodsDetailWindow: the lines of one bill are entered here. It lies over the bill window's line
// area, offers the goods of a category (or of a shortcut, an item number, a name or a code) and
// turns them into lines of its own line grid 单据编辑表; saving writes the lines into the held bill
// and closing hands them back to the bill window, whose totals follow. While it runs the eight
// function keys are its own.

#include <QPointer>

#include <string>
#include <vector>

#include "bills/core/bill_module_state.h"
#include "bills/core/detail/detail_editing.h"
#include "runtime/ui/window.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace rt {
class ComboBox;
class Grid;
class HotkeyLabel;
class PictureBox;
class RichEdit;
class TabControl;
class Timer;
class ToolBar;
class Tree;
}

namespace bills {

class BillWindow;

class GoodsDetailWindow : public rt::Window {
    Q_OBJECT
public:
    // Builds the window over the bill window and runs its start-up; the bill window's keys are
    // already off (the opener removed them).
    explicit GoodsDetailWindow(BillWindow& bill, QWidget* parent = nullptr);
    ~GoodsDetailWindow() override;

    // ---- what the user does, callable as the controls call them ----
    void pickCategory();
    void showQuickSearchBox(int mode);  // 1 货号, 2 快捷, 3 名称, 4 编号
    void onQuickSearchEnter();          // Enter in 综合框
    void addLineFromNavigator();
    void onBarcodeQuery();
    void deleteDetailLine();
    // Saves the lines into the held bill and closes; a failed save keeps the window open.
    void saveDetailLines();
    void onDetailToolbar(int button);
    void onDetailHotkey(int id);
    void onNavPanelToggleClicked();
    void onDetailsSwitchClicked();
    void showLineDetails(const std::string& detailsText);

    rt::Timer* busyTimer() const { return busyTimer_; }
    rt::HotkeyLabel* hotkeyLabel() const { return hotkeyLabel_; }

protected:
    void onResized(int width, int height) override;
    bool queryClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showBarcodeBox();
    void buildControls();
    void startUp();
    void setupNavigationColumns();
    void loadDetailHotkeyNames();
    void fillNavigationGrid();
    void fillShortcutMatches();
    void fillNavigatorRows(std::vector<DetailGoods> goods, bool withoutPicture);
    void onCategoryTreeChanged(int item, int cause);
    void layoutDetailsBox(int layout);
    void layoutSideParts(int width, int height);
    void placeQuickBoxAfterAdd(int rowsBefore);
    // Runs once, on every way out: the lines go back to the bill window and the keys with them.
    void finishDetail();

    // The lines of 单据编辑表 (grid row 1 is element 0), and the line rules' context.
    std::vector<BillLine> gridLines() const;
    BillLine gridLine(int row) const;
    void setGridLine(int row, const BillLine& line);
    DetailLineContext lineContext();
    DetailTables goodsTables() const;
    // Puts a built line on the grid: the rule appended it to lines, or removed it again.
    void askForCell(int row, int column);
    void takeBuiltLine(std::vector<BillLine>& lines, const LineBuild& built, bool focusGrid);
    void showDetailTotal();
    void setBusy(int period, QWidget* owner);

    // Grid events of 单据编辑表.
    void onLineCursorMoved(int row, int col);
    void onLineEditStarting(int row, int col, bool* cancel);
    void onLineEditEnded(int row, int col);
    void onColourChanging(int row, int col, const std::string& text);
    void onLineWheel(int delta);

    BillWindow& bill_;
    BillModule& module_;
    bool finished_ = false;
    std::string editStartAmount_;

    rt::ToolBar* toolbar_ = nullptr;           // 工具条1
    QMenuBar* menuBar_ = nullptr;
    QFrame* detailsBox_ = nullptr;             // 详情框
    QPushButton* detailsSwitch_ = nullptr;     // 按钮4
    QPushButton* detailsClose_ = nullptr;      // 按钮3
    QLineEdit* detailsEdit2_ = nullptr;        // 编辑框2
    std::vector<rt::RichEdit*> detailTexts_;   // 超级编辑框1 … 超级编辑框4
    rt::TabControl* detailTabs_ = nullptr;     // 高级选择夹1
    rt::PictureBox* picture_ = nullptr;        // 图片框3
    QPushButton* panelToggle_ = nullptr;       // 明细收啦
    QWidget* navPanel_ = nullptr;              // 处理图片框
    QLabel* navTitle_ = nullptr;               // 标签14
    rt::Tree* tree_ = nullptr;                 // 明细分类框
    rt::Grid* navGrid_ = nullptr;              // 明细导航表
    QGroupBox* quickBox_ = nullptr;            // 快捷分组框
    QPushButton* quickQuery_ = nullptr;        // 按钮1
    QLabel* quickMode_ = nullptr;              // 综合标
    QLineEdit* quickEdit_ = nullptr;           // 综合框
    QPushButton* quickClose_ = nullptr;        // 超级按钮1
    QGroupBox* barcodeBox_ = nullptr;          // 快捷条码框
    QWidget* barcodeBar_ = nullptr;            // 图片框2
    QPushButton* barcodeExit_ = nullptr;       // 条码钮1
    rt::ComboBox* barcodeField_ = nullptr;     // 组合框1
    QLineEdit* barcodeEdit_ = nullptr;         // 编辑框1
    QPushButton* barcodeQuery_ = nullptr;      // 条码钮
    rt::Grid* barcodeGrid_ = nullptr;          // 条码表
    QGroupBox* lineBox_ = nullptr;             // 单据编辑框
    rt::Grid* lineGrid_ = nullptr;             // 单据编辑表
    QWidget* totalBox_ = nullptr;              // 合计图片框
    QLabel* currencyLabel_ = nullptr;          // 计量标签
    QLabel* totalTitle_ = nullptr;             // 合计标题标签
    QLabel* totalLabel_ = nullptr;             // 合计标签
    QLabel* hotkeyCaption_ = nullptr;          // 明细快捷框
    rt::Timer* busyTimer_ = nullptr;           // 时钟1
    QWidget* commandBox_ = nullptr;            // 图片框1
    rt::HotkeyLabel* hotkeyLabel_ = nullptr;   // 明细标签
    QPushButton* deleteButton_ = nullptr;      // 按钮2
    QPushButton* saveButton_ = nullptr;        // 保存明细按钮
};

// The slot of the bill window that opens the window modally over the module's host window.
void openGoodsDetailWindow(BillWindow& bill);

}  // namespace bills
