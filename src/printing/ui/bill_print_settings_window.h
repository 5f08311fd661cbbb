#pragma once
// BillPrintSettingsWindow ("打印设置"): how bills and receipts print and how the bill and goods
// detail windows behave, one page per topic, each saving only its own keys to the bill group's
// print settings file. Nothing is written when the window closes; closing applies the first
// column choice to the open bill window and gives its hotkeys back.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "printing/core/bill_print_settings.h"
#include "runtime/ui/window.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace rt {
class CheckedListBox;
class ComboBox;
class Grid;
class SpinEdit;
class TabControl;
}  // namespace rt

namespace printing {

class BillWindowLink;

inline constexpr const char* kBillPrintSettingsCaption = "打印设置";

// The lines of 纸张组合框: every paper of the platform's table, as the paper list writes it.
std::vector<std::string> paperList();

class BillPrintSettingsWindow : public rt::Window {
    Q_OBJECT
public:
    BillPrintSettingsWindow(BillPrintSettingsContext ctx, std::unique_ptr<BillWindowLink> link,
                            QWidget* parent = nullptr);
    ~BillPrintSettingsWindow() override;

    // Page handlers, as the buttons and lists run them.
    void onColumnChosen(int position);
    void applyDefaultColumns();
    void saveBillContentPage();
    void savePrintPageSettings();
    void saveShopHeaderPage();
    void saveReceiptPage();
    void chooseFont(QLineEdit* box, const char* fallback, bool whenFewerThanTwo);
    void captureKey(int slot, int code);  // slot 1 … 16
    void saveHotkeyPage();
    void restoreHotkeyDefaults();
    void saveDiscountPage();
    void saveDisplayPage();
    void saveOtherPage();

protected:
    void onDestroying() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildContentPage(QWidget* page);
    void buildPrintPage(QWidget* page);
    void buildReconcilePage(QWidget* page);
    void buildShopHeaderPage(QWidget* page);
    void buildReceiptPage(QWidget* page);
    void buildHotkeyPage(QWidget* page);
    void buildDiscountPage(QWidget* page);
    void buildDisplayPage(QWidget* page);
    void buildOtherPage(QWidget* page);
    void loadAll();
    void showColumns(const std::vector<std::string>& widths);
    void showColumn(int position, const std::string& width);
    void relayHeaderPreview();
    void relayFooterPreview();
    void showHotkeys();
    DisplayPage displayChoice() const;
    void finish();

    PrintSettingsFile file() const;

    BillPrintSettingsContext ctx_;
    std::unique_ptr<BillWindowLink> link_;
    bool finished_ = false;

    std::vector<std::string> columnWidthMemory_;
    HotkeyPage hotkeys_;

    rt::TabControl* tabs_ = nullptr;
    // 单据内容
    rt::SpinEdit* headerGap_ = nullptr;
    rt::SpinEdit* footerGap_ = nullptr;
    QLineEdit* headerLine1_ = nullptr;
    QLineEdit* headerLine2_ = nullptr;
    QLineEdit* footerLine_ = nullptr;
    rt::Grid* columnPreview_ = nullptr;  // 高级表格1
    rt::CheckedListBox* columnList_ = nullptr;
    rt::Grid* columnWidths_ = nullptr;   // 高级表格2
    // 打印页面 and 对账信息
    rt::ComboBox* paper_ = nullptr;
    rt::ComboBox* orientation_ = nullptr;
    QLineEdit* titleFont_ = nullptr;
    QLineEdit* tableFont_ = nullptr;
    QLineEdit* rows_ = nullptr;
    QLineEdit* copies_ = nullptr;
    QLineEdit* rowHeight_ = nullptr;
    QCheckBox* printAtOnce_ = nullptr;
    QRadioButton* wholeBill_ = nullptr;
    QRadioButton* paged_ = nullptr;
    QRadioButton* continuous_ = nullptr;
    std::array<QLineEdit*, 4> margins_{};  // 上, 下, 左, 右
    QCheckBox* reconcile_ = nullptr;
    QLineEdit* reconcileTitle_ = nullptr;
    QLineEdit* reconcileFont_ = nullptr;
    QCheckBox* lastNumber_ = nullptr;
    QCheckBox* lastBalance_ = nullptr;
    QCheckBox* newBalance_ = nullptr;
    // 用户信息
    std::array<QCheckBox*, 10> headerFlags_{};
    std::array<QLineEdit*, 10> headerTexts_{};
    // 小票打印
    QLineEdit* receiptTitle_ = nullptr;
    rt::ComboBox* receiptOrientation_ = nullptr;
    QLineEdit* receiptCopies_ = nullptr;
    QLineEdit* receiptFooter1_ = nullptr;
    QLineEdit* receiptFooter2_ = nullptr;
    rt::ComboBox* receiptPaper_ = nullptr;
    QWidget* customPaper_ = nullptr;  // 图片框2
    std::array<QLineEdit*, 6> receiptSizes_{};  // 宽, 高, 上, 下, 左, 右
    rt::CheckedListBox* receiptItems_ = nullptr;
    QLineEdit* receiptHidden_ = nullptr;
    // 快捷方式
    std::array<QLineEdit*, 16> keyBoxes_{};
    // 常用折扣表
    rt::Grid* discounts_ = nullptr;
    // 显示布局 and 其他: each pair is one choice
    std::array<QRadioButton*, 10> display_{};
    QLineEdit* approvalLabel_ = nullptr;
    rt::ComboBox* approvalItem_ = nullptr;
};

}  // namespace printing
