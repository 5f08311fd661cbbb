#pragma once
// 多栏账簿费用分摊: spreads one voucher line of a multi-column account over the account's columns,
// by a scheme or by typed shares, and saves them into the line's row of the work table.

#include <string>
#include <vector>

#include "accounting/ledgers/core/allocation_schemes.h"
#include "accounting/ledgers/core/cost_allocation.h"
#include "runtime/ui/window.h"

class QLineEdit;

namespace rt {
class ComboBox;
class Grid;
}  // namespace rt

namespace accounting {

class CostAllocationWindow : public rt::Window {
    Q_OBJECT
public:
    CostAllocationWindow(rt::TableSession& session, std::string acctFolder, std::string password,
                         AllocationRequest request, QWidget* parent = nullptr);

    // What reading the line's row gave: not ok when the work table could not be read, and then
    // the window is not to be shown.
    const common::RuleResult& loadResult() const { return loaded_; }

    // 分摊: the scheme's shares, or the typed ones checked when no scheme is named.
    void applyAllocationScheme();
    // 保存: checks the shares, writes the line's row and closes; a failed write keeps it open.
    void saveAllocation();
    // 比例编辑: the account's schemes, modal.
    void editSchemes();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showAllocationRow(const AllocationLine& line);
    void listAllocationSchemes();
    double amount() const;
    std::vector<double> shownShares() const;
    void showShares(const std::vector<double>& shares);
    // Typed shares against the amount: says so and corrects them when they differ.
    void checkAllocationTotal();
    SchemePlace place() const { return {session_, acctFolder_, password_}; }

    rt::TableSession& session_;
    std::string acctFolder_, password_;
    AllocationRequest request_;
    common::RuleResult loaded_;
    std::vector<std::string> columns_;
    QLineEdit* amountBox_ = nullptr;
    rt::ComboBox* schemeBox_ = nullptr;
    rt::Grid* grid_ = nullptr;
};

}  // namespace accounting
