#pragma once
// The customer levels, edited as one grid and saved whole; saving pushes each level's discount to its customers.

#include "runtime/ui/window.h"

namespace partners {

struct PartnersModule;

class CustomerLevelWindow : public rt::Window {
    Q_OBJECT
public:
    explicit CustomerLevelWindow(PartnersModule& module, QWidget* parent = nullptr);

private:
    PartnersModule& module_;
};

}  // namespace partners
