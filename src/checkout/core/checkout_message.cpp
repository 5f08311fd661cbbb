/*
 * Composes the settlement note as one text. The print layout of the bill's group decides by its
 * switches which pieces go in, and balanceAfter supplies the new balance from the old one and the
 * credit part.
 */
#include "checkout/core/checkout_message.h"

namespace checkout {

common::Fen balanceAfter(const CheckoutMessageInputs& in) {
    // With 5000 分 before and 2000 分 of credit, types 4 and 9 give 3000, others 7000.
    const bool deducts = in.billType == 4 || in.billType == 9;
    return deducts ? in.balanceBefore - in.credit : in.balanceBefore + in.credit;
}

std::string buildCheckoutMessage(const printing::PrintSettingsFile& file, const CheckoutMessageInputs& in) {
    // The message keys do not depend on the group's layout defaults.
    const auto layout = file.billLayout(in.salesGroup ? printing::BillPrintGroup::sales : printing::BillPrintGroup::other);
    std::string middle;
    if (layout.showLastNumber().isOn()) middle += "上次单据号：" + in.lastBillNumber;
    if (layout.showLastBalance().isOn())
        middle += std::string(in.salesGroup ? "，上次应收账：" : "，上次应付账：") + common::fenText(in.balanceBefore) + "元，";
    if (layout.showNewBalance().isOn())
        middle += std::string(in.salesGroup ? "应收账累计：" : "应付账累计：") + common::fenText(balanceAfter(in)) + "元，";
    // Both line breaks stand even with all three switches off.
    return layout.messageTitle().text() + "\r\n" + middle + "\r\n" + layout.messageEnd().text();
}

}  // namespace checkout
