#pragma once
// The stored-value cards: the customers holding a card, opening a card with its deposit, the
// password change, the list narrowed to a level or a region, printing, and the top-up window.

#include <memory>
#include <string>
#include <vector>

#include "partners/core/card_rules.h"
#include "common/ui/unsaved_input.h"
#include "runtime/ui/window.h"

class QLineEdit;
class QPushButton;

namespace rt {
class ComboBox;
class Grid;
class ListBox;
class PrinterControl;
}  // namespace rt

namespace partners {

inline constexpr const char* kCardWindowCaption = "储值卡管理";
inline constexpr const char* kCardPrintTitle = "客户储值一览表";
inline constexpr const char* kNoTopUpTarget = "请选择充值对象";
inline constexpr const char* kChangePasswordCaption = "修改密码";
inline constexpr const char* kSavePasswordCaption = "保存密码";

// Prints the lines on the receipt printer: A5 upright, from (10, 10), one line below the other.
void printCardReceipt(rt::PrinterControl& printer, const std::vector<ReceiptLine>& lines);

class StoredValueCardWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    explicit StoredValueCardWindow(std::shared_ptr<PartnersModule> module, QWidget* parent = nullptr);
    ~StoredValueCardWindow() override;

    void reloadCardList();
    void showCardRow();
    void startOpening();     // 开户
    void saveOpening();      // 保存
    void openTopUp();        // 充值
    void onPasswordButton(); // 修改密码 / 保存密码
    void printList();
    void pickHolder(int index);
    void chooseNarrowing(int index);
    void narrowTo(int index);

    PartnersModule& module() { return *module_; }
    rt::Grid& grid() { return *grid_; }
    rt::PrinterControl& printer() { return *printer_; }
    // The card boxes differ from what the window last put in them: a card being opened, or a new
    // password, typed or picked and not yet saved.
    bool holdsUnsavedInput() const override;

protected:
    void onResized(int width, int height) override;
    bool queryClose() override;

private:
    std::vector<std::string> boxTexts() const;
    void noteBoxesAtRest();
    std::vector<std::string> boxesAtRest_;
    void fillHolders(const std::vector<CustomerRecord>& customers);
    void showHolder(const std::string& name);
    void appendCardRow(const CardRow& row);
    void setEditing(bool on);

    std::shared_ptr<PartnersModule> module_;
    rt::Grid* grid_ = nullptr;
    QLineEdit *codeBox_ = nullptr, *cardBox_ = nullptr, *holderBox_ = nullptr, *passwordBox_ = nullptr,
              *balanceBox_ = nullptr;
    rt::ComboBox* holderPicker_ = nullptr;
    rt::ListBox* holderCodes_ = nullptr;
    rt::ComboBox* narrowKind_ = nullptr;
    rt::ListBox* narrowItems_ = nullptr;
    QPushButton *openButton_ = nullptr, *saveButton_ = nullptr, *topUpButton_ = nullptr, *passwordButton_ = nullptr,
                *printButton_ = nullptr;
    rt::PrinterControl* printer_ = nullptr;
};

}  // namespace partners
