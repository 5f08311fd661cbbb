#pragma once
// Topping up one card: the amount typed is booked like an opening deposit and added to the
// balance the customer table holds, and a receipt can be printed.

#include <string>

#include "runtime/ui/window.h"

class QLineEdit;
class QPushButton;

namespace rt {
class DateBox;
class PrinterControl;
}  // namespace rt

namespace partners {

class StoredValueCardWindow;

inline constexpr const char* kTopUpWindowCaption = "储值卡充值";

class CardTopUpWindow : public rt::Window {
    Q_OBJECT
public:
    explicit CardTopUpWindow(StoredValueCardWindow& cards, QWidget* parent = nullptr);

    // 充值后金额 = 当前余额 + the amount typed.
    void showBalanceAfter();
    void confirm();  // 确定

    rt::PrinterControl& printer() { return *printer_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    StoredValueCardWindow& cards_;
    rt::DateBox* dateBox_ = nullptr;
    QLineEdit *codeBox_ = nullptr, *cardBox_ = nullptr, *holderBox_ = nullptr, *balanceBox_ = nullptr,
              *amountBox_ = nullptr, *afterBox_ = nullptr;
    QPushButton* okButton_ = nullptr;
    rt::PrinterControl* printer_ = nullptr;
};

}  // namespace partners
