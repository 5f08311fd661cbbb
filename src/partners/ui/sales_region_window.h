#pragma once
// The sales regions: add, rename and delete, keeping the goods' commission lists in step.

#include "runtime/ui/window.h"

namespace partners {

struct PartnersModule;

class SalesRegionWindow : public rt::Window {
    Q_OBJECT
public:
    explicit SalesRegionWindow(PartnersModule& module, QWidget* parent = nullptr);

private:
    PartnersModule& module_;
};

}  // namespace partners
