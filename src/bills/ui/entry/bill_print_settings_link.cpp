/*
 * Fills the printing module's context from the bill module and passes it on with a link object
 * that forwards the settings window's requests to the bill window. The link goes over as a
 * unique_ptr, so the settings side owns it and may keep it as long as it needs.
 */
#include "bills/ui/entry/bill_print_settings_link.h"

#include <QPointer>

#include "bills/bills_windows.h"
#include "bills/ui/entry/bill_window.h"
#include "printing/printing_windows.h"

namespace bills {

namespace {

// The settings window may outlive the bill window it was opened from: every call checks that
// the bill window is still there.
class BillWindowLinkImpl : public printing::BillWindowLink {
public:
    explicit BillWindowLinkImpl(BillWindow& window) : window_(&window) {}

    void reloadHotkeyCaption() override {
        if (window_) window_->loadBillHotkeyNames();
    }
    void reloadDiscountList() override {
        if (window_) window_->loadDiscountList();
    }
    void showFirstColumn(bool goodsCode) override {
        if (window_) window_->showFirstLineColumn(goodsCode);
    }
    // Sets the owner, the label and the keys together, so the keys answer on the bill window again
    // whoever held them meanwhile.
    void registerHotkeys() override {
        if (window_) window_->restoreHotkeysToBillWindow();
    }
    void printOpenBill() override {
        if (window_) window_->onPrintBillMenu();
    }
    void openStaffPicker(QWidget* owner) override {
        if (window_) billModuleSlots().openStaffPicker(*window_, owner);
    }

private:
    // Qt clears this pointer when the bill window is destroyed; from then on each override returns
    // without doing anything.
    QPointer<BillWindow> window_;
};

}  // namespace

void openBillPrintSettings(BillWindow& window) {
    const BillModule& m = window.module();
    printing::BillPrintSettingsContext ctx;
    ctx.billDocFolder = m.state.billDocFolder;
    ctx.billGroup = m.context.group();
    ctx.billLevel1TitleLayout = m.context.billLevel1TitleLayout;
    ctx.billLevel2TitleLayout = m.context.billLevel2TitleLayout;
    ctx.billDbPassword = m.context.billDbPassword;
    ctx.billHrFolder = m.context.billHrFolder;
    ctx.billOpenFlag = m.context.billOpenFlag;
    printing::openBillPrintSettings(ctx, std::make_unique<BillWindowLinkImpl>(window), &window);
}

}  // namespace bills
