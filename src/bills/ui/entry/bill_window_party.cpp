// The bill window's party picker and party account panel. A party is always taken by its
// 单位编号, which every list entry carries, so two parties of the same name, or a list that no
// longer matches the table, never bring up the wrong account.
#include <cmath>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "bills/core/entry/bill_lines.h"
#include "bills/core/entry/document_types.h"
#include "bills/core/entry/party_account.h"
#include "bills/ui/entry/bill_window.h"
#include "partners/partners.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"

namespace bills {

namespace {

constexpr const char* kChooseTypeFirst = "请选择单据类别";

// Relies on the supplier types being numbered without a gap from kPurchase to kStockInReturn; a
// type numbered between them would pick from the suppliers too.
bool usesSuppliers(int type) { return type >= kPurchase && type <= kStockInReturn; }
bool usesWarehouses(int type) { return type >= kTransfer && type <= kOverflow; }

// The second test sees the state after the change: a list just opened is raised above its
// neighbours, one just closed is left alone.
void toggle(rt::ListBox* list) {
    list->setVisible(list->isHidden());
    if (!list->isHidden()) list->raise();
}

}  // namespace

// Opens or closes the list that suits the bill type and hides the other first, so the warehouse
// and party lists are never left open together. Retail bills get no list.
void BillWindow::onPartyButton() {
    if (headerGrid_->text(0, 1).empty()) {
        rt::messageBox(kChooseTypeFirst);
        return;
    }
    partyShortcutBox_->hide();
    const int type = module_.state.currentBillType;
    if (type == kRetail) return;
    if (usesWarehouses(type)) {
        partyList_->hide();
        toggle(warehouseList_);
    } else {
        warehouseList_->hide();
        toggle(partyList_);
    }
    partyList_->setFocus();
}

// Also called by loadHeldBill once it has set the current entry, so it must work from the list's
// selection and not from a click. Types that are neither sales nor supplier bills take nothing.
void BillWindow::onPartyListPick() {
    partyShortcutBox_->hide();
    const int type = module_.state.currentBillType;
    if (module_.context.billGroup == BillGroup::Sales) {
        takeListedCustomer();
        // Has to follow the pick, which stores the old discount and then writes the new one; this
        // call compares the two.
        afterPartyDiscountChange();
    } else if (usesSuppliers(type)) {
        const int i = partyList_->current();
        if (i < 0) {
            partyList_->hide();
            return;
        }
        takeSupplier(partyList_->itemText(i), partyList_->itemData(i));
        partyList_->hide();
    }
}

void BillWindow::takeListedCustomer() {
    const int i = partyList_->current();
    if (i < 0 || partyList_->itemText(i).empty()) {
        partyList_->hide();
        return;
    }
    // Name and code are both checked before anything is written, so a refused customer leaves the
    // header and the account panel as they were.
    if (refusePicked(headerGrid_->text(1, 0), partyList_->itemText(i)) ||
        refusePicked(kPartyCodeLabel, partyList_->itemData(i))) {
        partyList_->hide();
        return;
    }
    // The name goes in before the account is loaded, because loadCustomerAccount compares this
    // cell with header cell (2,3) to settle the discount.
    headerGrid_->setText(1, 1, partyList_->itemText(i));
    partyList_->hide();
    warehouseButton_->setFocus();
    loadCustomerAccount(partyList_->itemData(i));
}

void BillWindow::loadCustomerAccount(const std::string& code) {
    BillModuleState& s = module_.state;
    // Must be read before the cell is overwritten below. With 1 in the cell and a new discount of
    // 0.9, the difference of 0.1 makes afterPartyDiscountChange re-price the lines. If no account
    // is found the cell stays, the difference is zero and nothing is re-priced.
    s.lastBillDiscount = rt::textToNumber(footerGrid_->text(1, 3));
    const auto account = bills::loadCustomerAccount(module_.session, module_.context.billCustomerFolder,
                                                    module_.context.billDbPassword, code);
    if (!account) return;
    for (const PanelCell& c : account->cells) partyPanel_->setText(c.row, c.column, c.text);
    addOnRatioLabel_->setText(QString::fromStdString(account->addOnRatio));
    const bool associate = headerGrid_->text(1, 1) == headerGrid_->text(2, 3);
    footerGrid_->setText(1, 3, billDiscountText(account->levelDiscount, account->addOnRatio, associate));
    if (account->pointsAllowed) {
        // The order of the labels must match the order of the values in pointsRule.
        QLabel* labels[] = {pointsMoneyLabel_, pointsEarnedLabel_, pointsPayMoneyLabel_, pointsPayPointsLabel_};
        for (int k = 0; k < 4; ++k) labels[k]->setText(QString::fromStdString(account->pointsRule[k]));
    }
    // The partner hint of the footer reads these, so they follow the customer too.
    lastBillBox_->setText(QString::fromStdString(account->lastBillNo));
    hungAmountLabel_->setText(QString::fromStdString(account->credit));
}

void BillWindow::afterPartyDiscountChange() {
    const BillModuleState& s = module_.state;
    // A bill without lines has nothing to re-price or store; the new discount simply waits in the
    // footer.
    if (lineGrid_->rowCount() < 2) return;
    if (std::fabs(s.lastBillDiscount - rt::textToNumber(footerGrid_->text(1, 3))) <= 1e-7) return;
    // The prices come first, then the totals drawn from them, and last the update of the held
    // bill, so that it follows the finished figures.
    recomputeAllBillLines();
    computeBillTotals();
    updateHeldBill();
}

// The account is looked up by code; the name is only checked and shown. An unknown code or a
// refusal returns before any cell is changed.
void BillWindow::takeSupplier(const std::string& name, const std::string& code) {
    const BillModuleContext& c = module_.context;
    if (supplierTableEmpty(module_.session, c.billSupplierFolder, c.billDbPassword)) {
        // The default party has no code.
        partyPanel_->setText(0, 1, "");
        return;
    }
    const auto supplier = loadSupplierAccount(module_.session, c.billSupplierFolder, c.billDbPassword, code);
    if (!supplier) return;
    if (refusePicked(headerGrid_->text(1, 0), name) || refusePicked(kPartyCodeLabel, supplier->code)) return;
    phoneLabel_->setText(QString::fromStdString(supplier->phone));
    lastBillBox_->setText(QString::fromStdString(supplier->lastBillNo));
    hungAmountLabel_->setText(QString::fromStdString(supplier->credit));
    partyPanel_->setText(0, 1, supplier->code);
    // Every supplier pick sets the factor to 1, so a held bill's own discount has to be written
    // after the pick, as loadHeldBill does.
    footerGrid_->setText(1, 3, "1");
    headerGrid_->setText(1, 1, name);
}

// Rebuilds the pick list from the typed shortcut, in the place of the party list. Empty text
// leaves the list as it is.
void BillWindow::onPartyShortcutTyped(const std::string& text) {
    if (headerGrid_->text(0, 1).empty()) {
        rt::messageBox(kChooseTypeFirst);
        return;
    }
    if (text.empty()) return;
    changeListMode_ = 1;
    changeList_->clear();
    recordList_->clear();
    changeList_->setGeometry(partyList_->geometry());
    const int type = module_.state.currentBillType;
    // The path stays empty for types that are neither sales nor supplier bills; no table is read
    // and the list opens empty.
    std::string table;
    if (isSalesType(type)) table = partners::customerTable().pathIn(module_.context.billCustomerFolder);
    else if (usesSuppliers(type)) table = partners::supplierTable().pathIn(module_.context.billSupplierFolder);
    if (!table.empty()) {
        for (const PartyEntry& e : partiesByShortcut(module_.session, table, module_.context.billDbPassword, text)) {
            // The code is tied to the entry, where takeTypedParty reads it back. recordList_ gets
            // the same codes in the same order, as both lists are cleared together.
            const int i = changeList_->add(e.name);
            changeList_->setItemData(i, e.code);
            recordList_->add(e.code);
        }
    }
    changeList_->show();
    changeList_->raise();
}

// Takes the party from the shortcut list by the same steps as a pick from the full list. With
// nothing selected, name and code are empty: a sales bill returns at the empty name, and the
// supplier branch is skipped by its index test.
void BillWindow::takeTypedParty() {
    partyShortcutBox_->hide();
    const int i = changeList_->current();
    const std::string name = i >= 0 ? changeList_->itemText(i) : std::string();
    const std::string code = i >= 0 ? changeList_->itemData(i) : std::string();
    const int type = module_.state.currentBillType;
    if (module_.context.billGroup == BillGroup::Sales) {
        if (name.empty()) {
            changeList_->hide();
            return;
        }
        if (refusePicked(headerGrid_->text(1, 0), name) || refusePicked(kPartyCodeLabel, code)) {
            changeList_->hide();
            return;
        }
        headerGrid_->setText(1, 1, name);
        loadCustomerAccount(code);
        afterPartyDiscountChange();
    } else if (usesSuppliers(type) && i >= 0) {
        takeSupplier(name, code);
    }
    changeList_->hide();
}

}  // namespace bills
