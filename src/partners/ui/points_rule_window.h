#pragma once
// The points rule: money into points and points back into money.

#include "runtime/ui/window.h"

class QLineEdit;

namespace partners {

struct PartnersModule;

class PointsRuleWindow : public rt::Window {
    Q_OBJECT
public:
    explicit PointsRuleWindow(PartnersModule& module, QWidget* parent = nullptr);

    void savePointsRule();

private:
    PartnersModule& module_;
    // 编辑框1 … 编辑框4: the rule's fields 1 to 4.
    QLineEdit* boxes_[4] = {};
};

}  // namespace partners
