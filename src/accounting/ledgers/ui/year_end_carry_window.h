#pragma once
// 年末余额结转: recomputes the balance rows of one period of the current unit and writes them into
// the balance tables.

#include "accounting/core/accounting_context.h"
#include "runtime/ui/window.h"

class QLineEdit;
class QPushButton;

namespace rt {
class Timer;
}  // namespace rt

namespace accounting {

inline constexpr const char* kYearEndCarryTitle = "年末余额结转";
inline constexpr int kYearEndCarryHelpTopic = 75;

class YearEndCarryWindow : public rt::Window {
    Q_OBJECT
public:
    explicit YearEndCarryWindow(AccountingContext ctx, QWidget* parent = nullptr);

    // 开始结转: checks the period, asks before replacing its rows, and runs the carry forward.
    void carryBalancesForward();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    AccountingContext ctx_;
    QLineEdit *yearBox_ = nullptr, *monthBox_ = nullptr;
    QPushButton* startButton_ = nullptr;
    rt::Timer* clock_ = nullptr;
};

}  // namespace accounting
