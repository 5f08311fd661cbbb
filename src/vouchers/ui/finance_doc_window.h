#pragma once
// 财务单据: the form in which receipts, payments, bank transfers, loans and expense claims are
// written up, numbered, printed and posted. The window holds the form; the rules build, check and
// save it.

#include <memory>
#include <string>

#include "common/ui/unsaved_input.h"
#include "runtime/ui/window.h"
#include "vouchers/core/finance_docs.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace common {
class KitSurface;
}

namespace rt {
class ComboBox;
class DateBox;
class ListBox;
}  // namespace rt

namespace vouchers {

inline constexpr const char* kFinanceDocWindowTitle = "财务单据";

class FinanceDocWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    explicit FinanceDocWindow(std::unique_ptr<FinanceDocModule> module, QWidget* parent = nullptr);
    ~FinanceDocWindow() override;

    FinanceDocModule& module() { return *module_; }
    bool autoNumbering() const;
    int autoNumberSwitchId() const { return switchId_; }
    common::KitSurface* surface() const { return kit_; }
    const FinancePartyLists& partyLists() const { return lists_; }

    // The handlers, as the controls run them.
    void chooseType(int index);
    void chooseParty(int row);
    void chooseFund(int index);
    void chooseBalance(int index);
    void changeDate(const rt::DateTime& date);
    void enterSearchMode();
    void leaveSearchMode();
    void searchParty();
    void chooseMatch();
    void issueDocument();                // 开单
    void printDocument(int mode);        // 0 preview, 1 print at once
    void openPrintSettings();            // 打印设置
    void saveDocument();                 // 保存

    FinanceDocForm readForm() const;
    // A form filled in since the window opened or last saved.
    bool holdsUnsavedInput() const override;

protected:
    bool queryClose() override;

private:
    void buildControls();
    void openForm();
    void writeForm(const FinanceDocForm& f);
    void clearFormAfterSave();
    void clearFundChoice();  // 组合框6 and 资金科目框 emptied together
    std::string docTablePath() const;
    // What a person picks or types into the form, as one text.
    std::string enteredTexts() const;
    // The figures and texts typed into the form (or written by 开单), which a type choice clears.
    std::string typedTexts() const;

    std::unique_ptr<FinanceDocModule> module_;
    FinancePartyLists lists_;
    common::KitSurface* kit_ = nullptr;
    int switchId_ = 0;
    std::string printTitle_, printPartyLabel_;
    std::string textsAtRest_;  // enteredTexts() of the blank form
    std::string typedAtRest_;  // typedTexts() of the blank form
    int shownType_ = -1;       // the type the form is set up for, put back when a type choice is refused
    std::string shownTypeText_;

    QLabel *heading_ = nullptr, *partyCaption_ = nullptr, *amountCaption_ = nullptr, *unitLabel_ = nullptr;
    QLabel *expenseUnitLabel_ = nullptr, *expenseCaption_ = nullptr, *expenseAccountCaption_ = nullptr;
    rt::ComboBox* typeBox_ = nullptr;
    QLineEdit *yearBox_ = nullptr, *monthBox_ = nullptr, *dayBox_ = nullptr;
    rt::DateBox* dateBox_ = nullptr;
    QLineEdit* numberBox_ = nullptr;
    QFrame* frame_ = nullptr;
    QWidget *partyPanel_ = nullptr, *fundPanel_ = nullptr, *balancePanel_ = nullptr, *bankPanel_ = nullptr,
            *expensePanel_ = nullptr;
    QLineEdit* amountBox_ = nullptr;
    rt::ComboBox* partyBox_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    rt::ComboBox* fundBox_ = nullptr;
    QLineEdit* fundTextBox_ = nullptr;
    rt::ComboBox* balanceBox_ = nullptr;
    rt::ComboBox* bankBox_ = nullptr;
    QLineEdit* expenseBox_ = nullptr;
    rt::ComboBox* expenseAccountBox_ = nullptr;
    rt::ListBox* matchList_ = nullptr;
    QPlainTextEdit* textBox_ = nullptr;
    rt::ComboBox* handlerBox_ = nullptr;
    QLineEdit *preparerBox_ = nullptr, *remarkBox_ = nullptr;
    QPushButton *issueButton_ = nullptr, *printButton_ = nullptr, *settingsButton_ = nullptr, *saveButton_ = nullptr;
    QLineEdit *partyCodeBox_ = nullptr, *lastDocBox_ = nullptr, *lastBalanceBox_ = nullptr,
              *runningBalanceBox_ = nullptr, *categoryBox_ = nullptr;
};

// Opens the window on the module, not modal, over the host, and returns it.
FinanceDocWindow* openFinanceDocWindow(std::unique_ptr<FinanceDocModule> module, QWidget* host);

}  // namespace vouchers
