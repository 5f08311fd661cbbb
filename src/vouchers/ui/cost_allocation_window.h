#pragma once
// The cost-allocation dialog a multi-column voucher line is handed to. Until the ledgers bring
// their own, this one keeps the line's record of the allocation work table with the whole signed
// amount in the account's first column.

#include <string>

#include "runtime/ui/window.h"
#include "vouchers/core/voucher_allocation.h"

class QLineEdit;

namespace rt {
class TableSession;
}

namespace vouchers {

inline constexpr const char* kCostAllocationTitle = "多栏账簿费用分摊";

class CostAllocationWindow : public rt::Window {
    Q_OBJECT
public:
    CostAllocationWindow(rt::TableSession& session, std::string password, AllocationRequest request,
                         QWidget* parent = nullptr);

    // Writes the line's record and closes; a failed write says why and keeps the window open.
    void saveAllocation();

private:
    rt::TableSession& session_;
    std::string password_;
    AllocationRequest request_;
    QLineEdit* amountBox_ = nullptr;
};

}  // namespace vouchers
