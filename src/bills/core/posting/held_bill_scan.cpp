#include "bills/core/posting/held_bill_scan.h"

#include <cmath>

#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"

namespace bills {

namespace {

bool isPurchaseNumber(const std::string& number) { return number.rfind("CG", 0) == 0 || number.rfind("CD", 0) == 0; }

}  // namespace

std::vector<HeldBillRecord> listHeldBills(BillModule& module, const std::string& path, std::string* error) {
    return common::recordsIfAny<HeldBillRecord>(module.session, path, module.context.billDbPassword, error);
}

std::string newestHeldBillInEntry(BillModule& module, std::string* error) {
    const auto held = listHeldBills(module, module.state.heldBillTablePath, error);
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        if (std::fabs(it->state - static_cast<double>(HeldBillState::InEntry)) > 1e-7) continue;
        switch (module.context.billGroup) {
        case BillGroup::Sales:
            return it->number;
        case BillGroup::Purchases:
            if (isPurchaseNumber(it->number)) return it->number;
            break;
        case BillGroup::Warehouse:
            if (!isPurchaseNumber(it->number)) return it->number;
            break;
        }
    }
    return "";
}

std::optional<HeldBillRecord> findHeldBill(BillModule& module, const std::string& path, const std::string& number) {
    if (!rt::exists(path)) return std::nullopt;
    common::TableStore<HeldBillRecord> store(module.session, path, module.context.billDbPassword);
    return store.find([&](const rt::Row& row) { return row.text(kHeldNumber) == number; });
}

}  // namespace bills
