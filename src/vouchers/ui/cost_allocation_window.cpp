/*
 * Shows the signed amount of one multi-column voucher line and, on 保存, writes it as that line's
 * allocation record. The amount is worked out from the stored request both for the box and for the
 * write, so the read-only box is never parsed back. Saving closes the window only after the write
 * has succeeded.
 */
#include "vouchers/ui/cost_allocation_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "runtime/data/text_helpers.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/make_control.h"

namespace vouchers {

// The session is held by reference, so it has to outlive the window.
CostAllocationWindow::CostAllocationWindow(rt::TableSession& session, std::string password, AllocationRequest request,
                                           QWidget* parent)
    : rt::Window(parent), session_(session), password_(std::move(password)), request_(std::move(request)) {
    setCaption(kCostAllocationTitle);
    resize(360, 120);
    rt::makeControl<QLabel>(this, "标签1", {16, 20, 60, 22}, "分摊额");
    amountBox_ = rt::makeControl<QLineEdit>(this, "编辑框1", {80, 20, 160, 22});
    amountBox_->setText(QString::fromStdString(rt::numberText(signedAllocationAmount(request_))));
    amountBox_->setReadOnly(true);
    auto* save = rt::makeControl<QPushButton>(this, "保存按钮", {250, 70, 80, 26}, "保存");
    connect(save, &QPushButton::clicked, this, [this] { saveAllocation(); });
}

void CostAllocationWindow::saveAllocation() {
    std::string error;
    if (!writeAllocationRecord(session_, password_, request_, {signedAllocationAmount(request_)}, &error)) {
        // A failed write may leave no reason behind; the general text then stands in for it.
        rt::messageBox(error.empty() ? "保存失败" : error, "", rt::kIconError);
        return;
    }
    close();
}

}  // namespace vouchers
