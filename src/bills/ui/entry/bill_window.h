#pragma once
// BillWindow ("商品单据"): one merchandise bill of the operator's document group at a time: its
// document type, date, party, warehouses, staff and lines, the held-bill tables, and the
// commands that hand the bill on to the goods detail, the checkout and the posting.

#include <QFrame>
#include <QPointer>
#include <string>

#include "bills/core/bill_module_state.h"
#include "bills/core/posting/workflow_rules.h"
#include "common/core/rule_result.h"
#include "common/ui/unsaved_input.h"
#include "runtime/ui/window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QWidget;

namespace rt {
class CheckedListBox;
class ComboBox;
class DateBox;
class Grid;
class HotkeyLabel;
class ListBox;
class PictureBox;
class PopupMenu;
class PrinterControl;
class TabControl;
class Timer;
class ToolBar;
}  // namespace rt

namespace bills {

struct HeldBillHeader;

// The splitter bar between the header area and the bill lines: a thin bar that reports the
// vertical position it was dragged to, in its parent's coordinates.
class SplitterBar : public QFrame {
    Q_OBJECT
public:
    explicit SplitterBar(QWidget* parent = nullptr);

signals:
    void dragged(int position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int grabOffset_ = -1;
};

class BillWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    // Builds the window and runs the start-up: lists, settings, grids, hotkeys and the first bill.
    explicit BillWindow(BillModule& module, QWidget* parent = nullptr);
    ~BillWindow() override;

    BillModule& module() { return module_; }
    // The bill shown, as the module's document, with every value the window holds written in.
    const BillDocument& document();
    // Writes the bill shown into the module's document.
    void writeDocument();
    // True while a history bill is still loading (时钟1 runs).
    bool busy() const;
    // A bill with lines whose lines or header values (type, date, party, warehouse, staff, expiry,
    // freight, deposit, discount, remark) changed since it was last held, loaded or settled.
    bool holdsUnsavedInput() const override;
    void setToolbarEnabled(bool enabled);
    // The printer control "打印机1" the window's receipts print on.
    rt::PrinterControl& printer();
    // False when the start-up could not build the type list; the window is not to be shown.
    bool startedUp() const { return startedUp_; }

    // Toolbar buttons, counted from 0 (separators count).
    enum ToolbarButton : int {
        kHeldAction = 0,
        kMainAction = 1,
        kGoodsDetail = 3,
        kPrintBill = 4,
        kPrintReceipt = 5,
        kModify = 7,
        kDelete = 8,
        kSettings = 10,
        kHelp = 11,
    };

    // ---- hotkeys ----
    // Registers the eight keys of kind 1 (this window) or 2 (the goods detail window) on the
    // current hotkey owner and label.
    void registerBillHotkeys(int kind);
    void unregisterBillHotkeys();
    void loadBillHotkeyNames();
    void fitHotkeyCaption();
    // The window and label that own the keys; the goods detail window sets itself while it runs.
    void setHotkeyOwner(QObject* owner, rt::HotkeyLabel* label);
    void restoreHotkeysToBillWindow();
    void loadDiscountList();

    // ---- document types and the bill date ----
    void onBillTypePick();
    void applyBillType();
    void setBillDate();
    void onHeaderEditEnded(int row, int col);
    void checkHistoryDateYear();

    // ---- commands and layout ----
    void onBillToolbar(int button);
    void onBillToolbarRightClick(int button, int x, int y);
    void onBillHotkey(int id);
    void onBillLinesDoubleClicked(int row, int col);
    void onHeaderCursorMoved(int row, int col);
    void onHeaderEditStarted(int row, int col, bool* cancel);
    void onSidePanelToggle();
    void layoutSidePanelLists(int bottomGap);
    void onBillSplitterDragged(int position);
    void onBillWindowResized();
    // Column widths and titles of a line grid with the 38 line columns.
    void applyNumberDisplayMode(rt::Grid& grid);
    // The line grid's first visible column: 商品编号 (goodsCode) or 货号 at 14 % of the grid's
    // width, the other at 0.
    void showFirstLineColumn(bool goodsCode);
    void layoutHeaderColumns();
    void placeHeaderPickers();
    void layoutHeldBillColumns();
    void onPrintBillMenu();

    // ---- lines, totals and texts ----
    // The line arithmetic of one row of a line grid; the caller shows a failure.
    common::RuleResult computeBillLine(rt::Grid& grid, int row, int editedColumn);
    void recomputeAllBillLines();
    void computeBillTotals();
    void showBillFooterInfo();
    void resetBillForm();
    void gridToRowText(rt::Grid& grid);
    void fillGridFromRowText(rt::Grid& grid);
    std::string billHeaderToText();
    void onFooterEditEnded(int row, int col);
    // A line cell typed or cleared: the line's results follow the edited column, then the totals.
    void onLineCellEdited(int row, int col);
    // The cell under the cursor may be typed as in the goods detail window: never 金额 or the
    // goods, 单价 and 折扣 by the operator's rights.
    void onLineCursorMoved(int row, int col);
    // One row, one title row and the 38 line columns.
    static void setupBillLineColumns(rt::Grid& grid);

    // ---- held-bill tables at start-up ----
    void setupHeldBillTables();
    void scanHeldBills();
    void showHeldBillStamps();
    void loadHeldBill(const std::string& tablePath, const std::string& number);

    // ---- the held-bill workflow and the refreshes of its tables ----
    void processHeldBill();
    void refreshOrderTables();
    void refreshApprovalTables();
    // Stores the state (and an executed order's deposit row and voucher) and adds the bill's row to
    // the table of the kind; billOperationOk tells whether it was stored. The message of a deposit
    // the chart cannot book, "" otherwise.
    std::string setHeldBillState(const WorkflowTransition& transition, const std::string& reason);
    // A pick of the cursor row of one of the four tables: loads that held bill with its captions.
    void onHeldTablePick(HeldTable table);
    void printHeldTable(rt::Grid& grid, const std::string& title);
    rt::Grid& heldTableGrid(HeldTable table);

    // ---- the history tab ----
    // The entry of 草稿类别选择框 (kept bills, with the dates) or 查询条件框 (held bills) just
    // picked: its type's numbers leave the result list and, when it is ticked, are listed afresh.
    void queryHistoryBills(bool kept, int entry);
    void onKeptResultPick(int index);
    void onHeldResultPick(int index);
    void loadKeptBill(const std::string& tablePath, const std::string& number);
    void fillLinesFromText(const std::string& text);
    // 1: the entry of the current held bill; 2: every ticked entry.
    void removeFromHistoryList(int mode);
    void onSelectAllClicked();
    void openBillSummary();

    // ==== party and header pickers, numbering and held bills ====
    // Party picker and party panel.
    void onPartyButton();
    void onPartyListPick();
    void takeListedCustomer();
    // The customer with that 单位编号: panel, level and points labels, account labels, discount.
    void loadCustomerAccount(const std::string& code);
    void onPartyShortcutTyped(const std::string& text);
    void takeTypedParty();
    // A supplier chosen from a list (or the type-ahead), found by its code.
    void takeSupplier(const std::string& name, const std::string& code);
    // Header pickers and commission.
    void onTypeButton();
    void onWarehouseButton();
    void onHandlerButton();
    void onAssociateButton();
    void onChangeListPick();
    void refreshAfterStaffPick();
    void recalcLineCommission();
    void clearLineCommission();
    void onTargetWarehousePick();
    void onCurrencyPick(int index);
    // Numbering and checkout entry.
    void startCheckout();
    // ---- what the goods detail window asks of the bill window it runs over ----
    // The line area: the splitter's y, the line and footer grids' heights together, and the
    // line grid's cursor row.
    struct LineArea {
        int top = 0, height = 0, cursorRow = -1;
    };
    LineArea lineArea() const;
    // The currency chosen (货币单位框) and 小计 as the footer shows it.
    std::string currencyName() const;
    std::string subtotalText() const;
    // Takes the lines the goods detail saved, shows their totals and footer hint, takes the keys
    // back and enables the header controls and the toolbar again.
    void takeLinesFromGoodsDetail();

    // After a bill was posted: prints it when the settings say so and clears the form for the next.
    void startNextBill();
    bool checkBillLines();
    // Held bills.
    void openGoodsDetail();
    bool saveHeaderAsHeldBill();
    bool appendHeldBill(const std::string& number);
    int heldBillExists(const std::string& number);
    bool renumberHeldBill(const std::string& number);
    // Writes the held bill; an executed order's deposit row and its books follow in the same write.
    void updateHeldBill();
    // 修改 of an order: false, with the message shown, for a deposit above the bill or, once the
    // order is executed, one the chart cannot book.
    bool modifiedDepositAllowed();
    void deleteDepositRecord();
    // True when the user confirmed and the deletion ran (whatever its outcome); false when
    // nothing was done, so the form stays as it was.
    bool deleteBill(const std::string& number);
    void removeHeldTableRow(rt::Grid& grid, const std::string& number);
    // What mode the shared drop-down 变动列表框 lists: 1 typed parties, 2 warehouses, 3 handlers,
    // 4 associated persons.
    int changeListMode() const { return changeListMode_; }
    // The header values a held-bill write takes from the window.
    HeldBillHeader heldBillHeader();
    // Re-enables what openGoodsDetail disabled and takes the hotkeys back if nobody did.
    void giveHeaderControlsBack();
    // Places 变动列表框 under an anchor button, its right edge on the anchor's.
    void placeChangeList(QPushButton* anchor, int column, int extraTop);
    // After a party choice: re-prices and rewrites the held bill when the factor moved.
    void afterPartyDiscountChange();

private:
    int changeListMode_ = 0;
    std::vector<std::pair<std::string, std::string>> associatesShown_;  // (associate, staff) as listed

public:
    // ==== end of the pickers, numbering and held bills ====

protected:
    void onResized(int width, int height) override;
    void onDestroying() override;
    // A close over unsaved input asks first.
    bool queryClose() override;

private:
    void buildControls();
    // The signals of the held-bill tables and of the history tab.
    void connectWorkflowAndHistory();
    // Every edit of the header, party panel, lines and footer goes into the document.
    void connectDocumentWrites();
    void appendHeldTableRow(const HeldTableRow& row);
    void removeHeldRowByNumber(rt::Grid& grid, const std::string& number);
    void startUp();
    void loadBillSettingsIntoWindow();
    void setupBillHeaderGrids();
    void setupCustomerPanelLabels();
    void fillBillTypeLists();
    void writeDefaultBillPrintLayout();
    // An order's deposit is typed in the footer (red); every other bill shows it read-only.
    void setDepositCellEditable(bool on);
    // The deposit just typed into the footer: refused with a message and put back when it is no
    // amount or negative, else counted in 定金金额框 in the chosen currency.
    void takeTypedDeposit();
    void showStamp(rt::PictureBox* box, const std::string& word);
    std::string toolbarCaption(int button) const;
    // The lines of 物流高级表 as texts, and back.
    std::vector<std::vector<std::string>> lineRows(rt::Grid& grid) const;
    void setLineRows(rt::Grid& grid, const std::vector<std::vector<std::string>>& rows);
    // The bill shown, its lines and the header values a held bill keeps, is a held, kept or
    // settled one (none after a reset).
    void noteLinesAtRest();
    std::vector<std::string> heldHeaderTexts() const;
    // Before a pick that shows another bill in the window: true when nothing unsaved would be
    // lost, or the person lets it go.
    bool mayShowAnotherBill();
    // Refuses a typed "$" or "￥" in a cell of the header, footer or lines: the bill texts have
    // no escaping. True when the cell was refused and restored.
    bool refuseSeparatorTyped(rt::Grid& grid, int row, int col);
    // Refuses a picked value the bill's texts could not hold (billTextRefusal), as a typed one is
    // refused, under the label of the cell it was picked for. True when it was refused and shown;
    // the caller then leaves the cell as it was.
    bool refusePicked(const std::string& label, const std::string& value);

    BillModule& module_;
    bool startedUp_ = false;
    // The owner may be the goods detail window, which can go while the keys are still listed.
    QPointer<QObject> hotkeyOwner_;
    QPointer<rt::HotkeyLabel> hotkeyLabel_;
    std::vector<std::pair<std::string, std::string>> parties_;  // (name, code) as listed
    std::string editStartText_;  // the text a header or footer cell had when its edit began
    std::vector<std::vector<std::string>> linesAtRest_;
    QPointer<rt::Window> checkout_;  // the checkout open over this bill, if any
    std::vector<std::string> headerAtRest_;

    // Controls, by the names tests find them with.
    rt::PictureBox* banner_ = nullptr;           // 欢迎图片框
    rt::ToolBar* toolbar_ = nullptr;             // 单据工具条
    QMenuBar* menuBar_ = nullptr;
    rt::PopupMenu* printMenu_ = nullptr;         // 打印操作
    rt::PopupMenu* mainMenu_ = nullptr;          // 主要操作
    rt::TabControl* tabs_ = nullptr;             // 综合选择夹
    rt::Grid* headerGrid_ = nullptr;             // 基本表
    rt::Grid* footerGrid_ = nullptr;             // 窗底表
    rt::Grid* partyPanel_ = nullptr;             // 查询表
    rt::Grid* lineGrid_ = nullptr;               // 物流高级表
    rt::Grid* inPeriodGrid_ = nullptr;           // 期内表格
    rt::Grid* expiredGrid_ = nullptr;            // 过期表格
    rt::Grid* awaitingGrid_ = nullptr;           // 待验表格
    rt::Grid* returnedGrid_ = nullptr;           // 退回表格
    QWidget* inPeriodLabel_ = nullptr;           // 期内标签
    QWidget* expiredLabel_ = nullptr;            // 过期标签
    QWidget* awaitingLabel_ = nullptr;           // 待验标签
    QWidget* returnedLabel_ = nullptr;           // 退回标签
    QPushButton* typeButton_ = nullptr;          // 类别按钮
    QPushButton* partyButton_ = nullptr;         // 单位按钮
    QPushButton* warehouseButton_ = nullptr;     // 仓库按钮
    QPushButton* handlerButton_ = nullptr;       // 经手按钮
    QPushButton* associateButton_ = nullptr;     // 关联按钮
    QLineEdit* partyShortcutBox_ = nullptr;      // 单位快捷框
    QFrame* frame1_ = nullptr;                   // 外形框1
    QFrame* frame2_ = nullptr;                   // 外形框2
    QFrame* frame4_ = nullptr;                   // 外形框4
    QWidget* stampBox_ = nullptr;                // 审核图片框
    rt::PictureBox* financeStamp_ = nullptr;     // 财务图章
    rt::PictureBox* warehouseStamp_ = nullptr;   // 仓库图章
    rt::PictureBox* executeStamp_ = nullptr;     // 执行图章
    QLabel* phoneLabel_ = nullptr;               // 电话标签
    QLabel* creditLimitLabel_ = nullptr;         // 最高限额标签
    QLabel* hungAmountLabel_ = nullptr;          // 已挂金额标签
    QLabel* lastBillBox_ = nullptr;              // 上次单据框
    QLabel* addOnRatioLabel_ = nullptr;          // 附加降比
    QLabel* pointsMoneyLabel_ = nullptr;         // 元
    QLabel* pointsEarnedLabel_ = nullptr;        // 分
    QLabel* pointsPayMoneyLabel_ = nullptr;      // 到元
    QLabel* pointsPayPointsLabel_ = nullptr;     // 到分
    QLabel* commissionSumLabel_ = nullptr;       // 提成总数
    rt::HotkeyLabel* billHotkeyLabel_ = nullptr;  // 热键标签
    QLineEdit* yearBox_ = nullptr;               // 年编辑框
    QLineEdit* monthBox_ = nullptr;              // 月编辑框
    QLineEdit* dayBox_ = nullptr;                // 日编辑框
    QLineEdit* currentHeldBox_ = nullptr;        // 正在编辑单据框
    QLineEdit* receivableBox_ = nullptr;         // 应收金额
    QLineEdit* cashBox_ = nullptr;               // 现收金额
    QLineEdit* creditBox_ = nullptr;             // 挂账金额
    QLineEdit* cardBox_ = nullptr;               // 储卡金额
    QLineEdit* pointsBox_ = nullptr;             // 积分金额
    QLineEdit* giftBox_ = nullptr;               // 赠送金额
    QLineEdit* originalAmountBox_ = nullptr;     // 原始金额框
    QLineEdit* stockCostBox_ = nullptr;          // 库存成本框
    QLineEdit* grossProfitBox_ = nullptr;        // 毛利润框
    QLineEdit* depositBox_ = nullptr;            // 定金金额框
    rt::ComboBox* currencyBox_ = nullptr;        // 货币单位框
    rt::ListBox* typeList_ = nullptr;            // 单据类型框
    rt::ListBox* partyList_ = nullptr;           // 单位列表框
    rt::ListBox* warehouseList_ = nullptr;       // 单位变仓库框
    rt::ListBox* changeList_ = nullptr;          // 变动列表框
    rt::ListBox* recordList_ = nullptr;          // 记录列表框
    SplitterBar* splitter_ = nullptr;            // 分隔条1
    QWidget* sidePanel_ = nullptr;               // 处理面板
    QPushButton* sidePanelToggle_ = nullptr;     // 收啦按钮
    rt::DateBox* historyFrom_ = nullptr;         // 日期框1
    rt::DateBox* historyTo_ = nullptr;           // 日期框2
    rt::CheckedListBox* keptTypeList_ = nullptr;   // 草稿类别选择框
    rt::CheckedListBox* keptResultList_ = nullptr; // 查询结果框
    rt::CheckedListBox* heldTypeList_ = nullptr;   // 查询条件框
    rt::CheckedListBox* heldResultList_ = nullptr; // 历史单据组合框
    rt::PictureBox* importPicture_ = nullptr;    // 导入图片
    QPushButton* summaryButton_ = nullptr;       // 批量按钮
    QCheckBox* selectAllBox_ = nullptr;          // 选择框1
    rt::Timer* busyTimer_ = nullptr;             // 时钟1
    rt::PrinterControl* printer_ = nullptr;      // 打印机1, made on the first receipt
};

}  // namespace bills
