#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/ui/module_wiring.h"
#include "bills/bills_windows.h"
#include "goods/goods_windows.h"
#include "vouchers/vouchers_windows.h"

namespace {

template <class Slot>
std::pair<std::string, bool> filled(const Slot& slot) {
    return {slot.name(), static_cast<bool>(slot)};
}

// Every slot through which an area opens a later area's window, listed with whether it is filled.
std::vector<std::pair<std::string, bool>> upwardSlots() {
    const goods::StockWindowSlots& stock = goods::stockWindows();
    const bills::BillModuleSlots& bills = bills::billModuleSlots();
    return {filled(stock.stockNavigator), filled(stock.basicStock),    filled(stock.bundle),
            filled(stock.stockSheet),     filled(stock.stockSheetFollow), filled(goods::detailImportSlot()),
            filled(goods::heldBillsOfGoodsSlot()),
            filled(vouchers::financeDocSlots().printSettings),
            filled(bills.openCheckout),   filled(bills.printBill),     filled(bills.printReceipt)};
}

TEST(ModuleWiring, StartUpFillsEveryUpwardSlot) {
    // Emptied first, so what start-up leaves out shows here and not only in a later window test.
    goods::stockWindows() = goods::StockWindowSlots{};
    goods::detailImportSlot() = nullptr;
    goods::heldBillsOfGoodsSlot() = nullptr;
    vouchers::financeDocSlots() = vouchers::FinanceDocSlots{};
    bills::resetBillModuleSlots();
    for (const auto& [name, isFilled] : upwardSlots()) EXPECT_FALSE(isFilled) << name;

    app::connectModules();
    for (const auto& [name, isFilled] : upwardSlots()) EXPECT_TRUE(isFilled) << name;

    goods::stockWindows() = goods::StockWindowSlots{};
    goods::detailImportSlot() = nullptr;
    goods::heldBillsOfGoodsSlot() = nullptr;
    vouchers::financeDocSlots() = vouchers::FinanceDocSlots{};
    bills::resetBillModuleSlots();
}

}  // namespace
