#pragma once
// Page 3 "往来单位信息设置": the information kept on the units under the receivable and payable
// accounts (dwxx.edb): the account combo 组合框3, the partner accounts 往来列表, their units
// 往来明细表框 and the information boxes.

#include <array>
#include <string>
#include <vector>

#include <QObject>

#include "accounting/ui/shown_input.h"

class QLineEdit;
class QWidget;

namespace rt {
class ComboBox;
class ListBox;
}  // namespace rt

namespace accounting {

class AccountingSettingsWindow;
struct PartnerUnitFields;

class PartnerUnitPage : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls on its page widget.
    PartnerUnitPage(AccountingSettingsWindow& window, QWidget* page);

    // Fills 组合框3 with the first-level accounts of slkm.edb and 往来列表 with those of
    // dwxx.edb, each name once, in order of first occurrence; empties 往来明细表框.
    // Run at the window's creation and on every switch to this page.
    void loadPartnerAccountLists();
    // Called after the user switched to this page and the right check let the switch stand
    // (after loadPartnerAccountLists).
    void onShown() {}
    // The information of a unit typed over and not saved.
    bool holdsUnsavedInput() const { return infoInput_.changed(); }

    void addPartnerAccount();
    void removePartnerAccount();
    void showPartnerUnits();
    void showPartnerUnitInfo();
    void savePartnerUnitInfo();
    void deletePartnerUnitInfo();
    void queryPartnerUnitInfo();

private:
    // False after "你没有操作权限" in rights mode 1 without the page's right.
    bool rightGranted();
    void clearInfoBoxes();
    void fillPartnerUnitBoxes(const PartnerUnitFields& fields);
    std::string currentPartnerAccount() const;
    std::string currentUnit() const;

    AccountingSettingsWindow& window_;
    QWidget* page_ = nullptr;
    rt::ComboBox* accountCombo_ = nullptr;  // 组合框3
    rt::ListBox* partnerAccounts_ = nullptr;  // 往来列表
    rt::ListBox* partnerUnits_ = nullptr;     // 往来明细表框
    // 编辑框15 and 编辑框17 to 编辑框25: fields 2 and 4 to 12 of the unit's record.
    std::array<QLineEdit*, 10> infoBoxes_{};
    rt::ComboBox* queryField1_ = nullptr;  // 组合框1
    rt::ComboBox* queryField2_ = nullptr;  // 组合框2
    QLineEdit* queryValue1_ = nullptr;     // 编辑框26
    QLineEdit* queryValue2_ = nullptr;     // 编辑框27
    // The information boxes, at rest as the unit chosen or found filled them, or as saved.
    ShownInput infoInput_;
};

}  // namespace accounting
