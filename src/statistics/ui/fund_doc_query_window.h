#pragma once
// FundDocQueryWindow ("资金单据查询"): the cash receipt and payment documents of one year, listed by
// month, narrowed by a day or a document type, found by partner or by number, and printed. Selecting
// a row shows the document's text and staff below the list. It only reads documents.

#include <string>
#include <vector>

#include "runtime/data/table_database.h"
#include "runtime/ui/window.h"
#include "statistics/core/statistics_context.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace rt {
class ComboBox;
class Grid;
class ListBox;
class PopupMenu;
class TabControl;
class Timer;
class ToolBar;
}  // namespace rt

namespace statistics {

class FundDocQueryWindow : public rt::Window {
    Q_OBJECT
public:
    explicit FundDocQueryWindow(const StatisticsContext& ctx, QWidget* parent = nullptr);

    rt::Grid& grid() { return *grid_; }
    const std::string& yearTablePath() const { return yearTablePath_; }
    const std::string& typeCode() const { return typeCode_; }

    void setupFundDocGrid();
    void fillFundDocGrid(const std::vector<std::vector<std::string>>& rows);
    // The type box entry chosen: 0 only forgets the type; the others refilter the last result.
    void chooseFundDocType(int entry);
    void applyFundDocTypeFilter();
    void queryMonth();
    void queryDay();
    void queryPartner();
    void queryNumber();
    void showFundDocDetails();
    // The partner box about to drop down: the customers or the suppliers, by the radio chosen.
    void fillPartnerBox();
    bool printList();

protected:
    void onResized(int width, int height) override;

private:
    int chosenMonth() const;  // 0 when none
    void startBusy();
    void endBusy();
    void clearList();
    void appendDocumentRow(const std::vector<std::string>& cells);

    StatisticsContext ctx_;
    std::string password_;
    rt::TableSession session_;
    std::string yearTablePath_;
    std::string typeCode_;
    std::vector<std::string> customerNames_, supplierNames_;

    QFrame* side_ = nullptr;             // 外形框1
    rt::ToolBar* toolbar_ = nullptr;     // 工具条1
    rt::PopupMenu* queryMenu_ = nullptr;
    rt::PopupMenu* printMenu_ = nullptr;
    rt::ComboBox* types_ = nullptr;      // 组合框2
    QLineEdit* year_ = nullptr;          // 年编辑框
    rt::ListBox* months_ = nullptr;      // 月列表框
    rt::ListBox* days_ = nullptr;        // 日列表框
    rt::ListBox* numbers_ = nullptr;     // 单据列表框
    rt::Grid* grid_ = nullptr;           // 商品头表
    QPlainTextEdit* text_ = nullptr;     // 提示信息框
    QFrame* staff_ = nullptr;            // 外形框3
    QLineEdit* handler_ = nullptr;       // 经手框
    QLineEdit* maker_ = nullptr;         // 制单人框
    QLineEdit* remark_ = nullptr;        // 备注框
    rt::TabControl* queryPanel_ = nullptr;  // 查询选择夹
    QLineEdit* numberBox_ = nullptr;     // 指定编号框
    QRadioButton* customers_ = nullptr;  // 单选框8
    QRadioButton* suppliers_ = nullptr;  // 单选框9
    rt::ComboBox* partnerBox_ = nullptr; // 组合框1
    rt::Timer* busy_ = nullptr;          // 时钟1
};

// Opens the window on its own copy of the context, not modal, without an owner; returns it.
FundDocQueryWindow* openFundDocQueryWindow(const StatisticsContext& ctx);

}  // namespace statistics
