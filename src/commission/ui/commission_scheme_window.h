#pragma once
// CommissionSchemeWindow (提成方案管理): four radios that store the commission scheme at once.

#include "commission/core/commission_module.h"
#include "runtime/ui/window.h"

class QRadioButton;

namespace commission {

class CommissionSchemeWindow : public rt::Window {
    Q_OBJECT
public:
    explicit CommissionSchemeWindow(CommissionModule& module, QWidget* parent = nullptr);
    // The radio at a position from the top (0 to 3).
    QRadioButton* radio(int position) const { return radios_[position]; }

private:
    void onRadioClicked(int position);

    CommissionModule& module_;
    QRadioButton* radios_[4] = {};
};

void openCommissionSchemeWindow(CommissionModule& module, QWidget* owner);

}  // namespace commission
