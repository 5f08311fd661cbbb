#pragma once
// CheckoutWindow ("结账"): settles one bill of the bill window. It splits the payment into
// points, card, credit, gift, deposit and cash, proposes a split when it opens, rebalances it
// while the cashier types amounts, shows the change in any of the shop's currencies, and hands
// the settled amounts to the posting. The bill window's toolbar is off while it is open. A bill
// window has one checkout at a time, and it settles the bill it was opened for or nothing.

#include <QPointer>
#include <array>
#include <functional>
#include <string>

#include "bills/bills.h"
#include "checkout/core/checkout_split.h"
#include "runtime/ui/window.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bills {
class BillWindow;
struct BillModule;
}  // namespace bills

namespace rt {
class ComboBox;
class PrinterControl;
class ToolBar;
}  // namespace rt

namespace checkout {

class CheckoutWindow : public rt::Window {
    Q_OBJECT
public:
    explicit CheckoutWindow(bills::BillWindow& billWindow);
    ~CheckoutWindow() override;

    bills::BillWindow& billWindow() { return billWindow_; }
    // The working split as the entry box left it.
    const CheckoutSplit& split() const { return split_; }

    // 结帐: posts the bill with the split shown, once the parts add up to the total and the bill
    // window still holds the bill this checkout opened on; closes when the posting succeeded and
    // stays open with its values otherwise.
    void settleCheckout();
    // 打印单据: prints the bill with the current settlement note; posts nothing.
    void printCheckoutBill();
    // The note as the print settings and the current credit make it; also shown in the window.
    void buildCheckoutMessage();
    const std::string& settlementNote() const { return note_; }
    // Currency check of the amount received; false when it is short (a warning was shown).
    bool checkTenderedAmount();

    // The six amounts as the checkout shows them: 结账应收金额 and the cash, credit, card, points
    // and gift fields.
    struct AmountTexts {
        std::string due, cash, credit, card, points, gift;
    };
    AmountTexts amountTexts() const;
    // The printer control "打印机1" the checkout's receipt prints on.
    rt::PrinterControl& printer();

    // The routine 打印小票 runs: printCheckoutReceipt; tests swap it for a recorder.
    static std::function<void(CheckoutWindow&)>& receiptPrinter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void onCheckoutCreated();
    void applyCaptions();
    void showPaymentValues();
    void overlayEntryBox(int index);
    void applyTypedAmount();
    void onEntryTextChanged();
    void entryBoxPrevious();
    void entryBoxNext();
    void overlayCashBox();
    void showCashChange();
    void toggleCheckoutDetail();
    void showDetailPane(bool shown);
    int paymentIndexOf(const QObject* field) const;
    QLineEdit* field(int index) const { return fields_[static_cast<size_t>(index)]; }

    bills::BillWindow& billWindow_;
    bills::BillModule& module_;
    QPointer<QWidget> billWidget_;  // the bill window, which may go first
    rt::PrinterControl* printer_ = nullptr;  // 打印机1, made on the first receipt
    // The bill as the checkout opened on it: the split is made for it, and it alone is settled.
    bills::OpenedBill openedBill_;
    CheckoutSplit split_;
    int activeField_ = kCash;
    int balancingField_ = kCredit;
    Fen typedAmount_ = 0;
    bool settingEntryText_ = false;  // the program writes the entry box: no rebalancing
    bool settled_ = false;           // a posting went through; the window is on its way out
    std::string note_;  // the settlement note as last built
    std::string lastBillNumber_;
    Fen balanceBefore_ = 0;

    // Controls, by the names tests find them with.
    QFrame* mainPane_ = nullptr;            // 外形框3
    QFrame* cashFrame_ = nullptr;           // 外形框1
    QFrame* detailPane_ = nullptr;          // 外形框2
    QLabel* totalLabel_ = nullptr;          // 应收标签
    QLineEdit* totalBox_ = nullptr;         // 实际金额
    QLineEdit* cashMirror_ = nullptr;       // 实际金额1
    QLineEdit* dueBox_ = nullptr;           // 结账应收金额
    std::array<QLineEdit*, kPaymentSlots> fields_{};  // 结账积分金额 … 结账现收金额 by index
    std::array<QLabel*, kPaymentSlots> fieldLabels_{};
    QLineEdit* entryBox_ = nullptr;         // 填数框
    QLineEdit* tenderBox_ = nullptr;        // 收现框
    QLabel* tenderLabel_ = nullptr;         // 收现标签
    QLineEdit* receivedBox_ = nullptr;      // 实收框
    QLabel* changeBox_ = nullptr;           // 找零框
    rt::ComboBox* currencyBox_ = nullptr;   // 货币单位组合框
    QLabel* referenceCurrency_ = nullptr;   // 标签3
    QLabel* messageBox_ = nullptr;          // 正式提示信息框
    QPushButton* computeButton_ = nullptr;  // 按钮1
    QPushButton* detailButton_ = nullptr;   // 按钮2
    QPushButton* settleButton_ = nullptr;   // 结帐按钮
    QPushButton* printBillButton_ = nullptr;     // 按钮4
    QPushButton* printReceiptButton_ = nullptr;  // 按钮3
};

}  // namespace checkout
