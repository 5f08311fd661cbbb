#pragma once
// The customer quick query: a search by shortcut and the classification queries that narrow the
// customer list.

#include <string>

#include "runtime/ui/window.h"

class QLineEdit;
class QPushButton;
class QLabel;

namespace rt {
class ComboBox;
class DateBox;
class Grid;
}  // namespace rt

namespace partners {

struct PartnersModule;
class CustomerWindow;

class CustomerQueryWindow : public rt::Window {
    Q_OBJECT
public:
    // Not modal, with the customer window as its parent; it stays until the user closes it.
    CustomerQueryWindow(PartnersModule& module, CustomerWindow& customers);

    // The search box's text changed: the customers whose shortcut begins with it.
    void quickSearch();
    // A result picked: the customer window shows that customer alone.
    void pickCustomer(int row);
    // A classification chosen: its values go into the value list.
    void chooseClass(int index);
    // A value chosen: the customer window lists the customers of that class value.
    void queryClass(int valueIndex);

private:
    void listRegion(const std::string& region);

    PartnersModule& module_;
    CustomerWindow& customers_;
    rt::Grid* results_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    rt::ComboBox* classBox_ = nullptr;
    rt::ComboBox* valueBox_ = nullptr;
    QWidget* timeControls_[5] = {};
};

}  // namespace partners
