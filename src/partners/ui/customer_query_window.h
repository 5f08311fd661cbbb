#pragma once
// The customer quick query: a search by shortcut and the classification queries that narrow the
// customer list.

#include "runtime/ui/window.h"

namespace partners {

struct PartnersModule;
class CustomerWindow;

class CustomerQueryWindow : public rt::Window {
    Q_OBJECT
public:
    // Not modal, with the customer window as its parent; it stays until the user closes it.
    CustomerQueryWindow(PartnersModule& module, CustomerWindow& customers);

private:
    PartnersModule& module_;
    CustomerWindow& customers_;
};

}  // namespace partners
