#pragma once
// ShiftHandoverWindow ("收银查询"): the cash each cashier holds since the last hand-over, one row per
// cashier, printable; 明细 lists the documents behind the operator's own row; the hand-over panel
// takes one hand-over (date, the cashier who hands over with his totals, the successor, or an
// opening cash for the first shift) and prints the hand-over sheet.

#include <string>
#include <vector>

#include "cashier/core/cashier_tables.h"
#include "cashier/core/payee_summary.h"
#include "cashier/core/shift_handover.h"
#include "common/core/module_context.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/window.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rt { class Grid; }

namespace cashier {

inline constexpr const char* kShiftHandoverCaption = "收银查询";
inline constexpr const char* kListPrintTitle = "收银未交款汇总表";
inline constexpr const char* kSheetPrintTitle = "收银交接班表";
inline constexpr const char* kListPrintSection = "统计";
inline constexpr const char* kSheetPrintSection = "交班";
inline constexpr const char* kChooseName = "请选择姓名";
inline constexpr const char* kNoRight = "你没有操作权限";

class ShiftHandoverWindow : public rt::Window {
    Q_OBJECT
public:
    explicit ShiftHandoverWindow(const common::ModuleContext& ctx, QWidget* parent = nullptr);

    rt::Grid& payeeGrid() { return *payees_; }
    rt::Grid& handoverGrid() { return *entry_; }
    const std::vector<std::string>& payeeChoices() const { return payeeChoices_; }
    const std::vector<std::string>& successorChoices() const { return successorChoices_; }
    int handoverSourceRow() const { return handoverSourceRow_; }

    // Rebuilds the shift work table and the payee list from it.
    void refreshPayees();
    void loadHandoverChoices(std::vector<std::string> payees);
    void showPayees(const std::vector<PayeeSums>& rows);
    void clearHandoverEntry();
    // After the 交班人 cell was edited: his row of the list fills the amount cells.
    void takeHandingCashier();
    // The panel's 交班: true when the hand-over was written.
    bool handOverShift();
    bool printPayees();
    // Prints the hand-over sheet twice, with and without the signature block.
    void printHandoverSheet();
    // 明细 and a double click on the list.
    void showPayeeDocuments();

protected:
    void onResized(int width, int height) override;

private:
    HandoverEntry entryOfPanel() const;
    std::string printSettingsPath() const;

    common::ModuleContext ctx_;
    std::string password_;
    CashierPaths paths_;
    rt::TableSession session_;
    std::vector<std::string> payeeChoices_, successorChoices_;
    int handoverSourceRow_ = 0;

    QLabel* banner_ = nullptr;         // 标签1
    rt::Grid* payees_ = nullptr;       // 收银表
    QFrame* bar_ = nullptr;            // 外形框1
    QPushButton* openPanel_ = nullptr; // 按钮2
    QPushButton* print_ = nullptr;     // 按钮1
    QPushButton* details_ = nullptr;   // 按钮3
    QFrame* panel_ = nullptr;          // 图片框1
    QLabel* panelTitle_ = nullptr;     // 交班标题
    rt::Grid* entry_ = nullptr;        // 交班表
    QFrame* openingBox_ = nullptr;     // 图片框2
    QLineEdit* openingCash_ = nullptr; // 编辑框1
    QFrame* panelBar_ = nullptr;       // 交班框
    QPushButton* handOver_ = nullptr;  // 按钮5
    QPushButton* printSheet_ = nullptr;// 按钮4
    QPushButton* closePanel_ = nullptr;// 按钮6
};

}  // namespace cashier
