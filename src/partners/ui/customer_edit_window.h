#pragma once
// The customer editor, modal over the customer list: adds customers and modifies the list's
// current one, shows the properties of the customer's level, steps through the list, builds the
// shortcut from the name and switches between automatic and typed codes.

#include <string>

#include <vector>

#include "common/ui/unsaved_input.h"
#include "partners/core/customer_rules.h"
#include "runtime/ui/window.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace rt {
class Grid;
class ToolBar;
}  // namespace rt

namespace partners {

class CustomerWindow;

inline constexpr const char* kCustomerEditCaption = "客户资料编辑";
inline constexpr const char* kReplaceQuestion = "数据将被替换且不可修复，确认吗？";
// What the form shows in place of a stored card password.
inline constexpr const char* kHiddenPassword = "******";

enum class CustomerEditButton : int { Previous = 0, Next = 1, NewCustomer = 3, Save = 4, Modify = 5 };

class CustomerEditWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    explicit CustomerEditWindow(CustomerWindow& list, QWidget* parent = nullptr);

    void onToolbar(int index);
    void makeShortcut();
    void addCustomer();
    void modifyCustomer();
    // The form's cell of a customer field (1..14).
    static std::pair<int, int> cellOf(int field1);

    rt::Grid& form() { return *form_; }
    rt::Grid& levelGrid() { return *levelGrid_; }

    // The form differs from the customer loaded, the code proposed, or the last save or modify.
    bool holdsUnsavedInput() const override;

protected:
    void onResized(int width, int height) override;
    bool queryClose() override;

private:
    void loadCurrentCustomer();
    void clearForm();
    void clearLevelValues();
    void showLevelValues();
    void setAutomatic(bool on, bool store);
    void onFormCursor(int row, int col);
    void prepareDropDown(int row, int col);
    CustomerForm formValues() const;
    std::vector<std::string> formTexts() const;
    void noteFormAtRest();
    // 上一条 and 下一条 load another customer over the form.
    bool mayLoadAnother();
    std::vector<std::string> formAtRest_;
    void copyIntoListRow(int row, const CustomerRecord& customer, bool newRow);
    std::string cell(int field1) const;
    void setCell(int field1, const std::string& text);

    CustomerWindow& list_;
    rt::Grid* form_ = nullptr;
    rt::Grid* levelGrid_ = nullptr;
    QCheckBox* autoBox_ = nullptr;
    QLineEdit* codeBox_ = nullptr;
    QPushButton* shortcutButton_ = nullptr;
    rt::ToolBar* toolbar_ = nullptr;
    std::vector<std::string> levelNames_, regionNames_;
    // The list row the form was loaded from: its code and name identify the customer to modify.
    std::string loadedCode_, loadedName_;
    bool loaded_ = false;
};

}  // namespace partners
