#pragma once
// The points rule: money into points and points back into money.

#include "runtime/ui/window.h"

namespace partners {

struct PartnersModule;

class PointsRuleWindow : public rt::Window {
    Q_OBJECT
public:
    explicit PointsRuleWindow(PartnersModule& module, QWidget* parent = nullptr);

private:
    PartnersModule& module_;
};

}  // namespace partners
