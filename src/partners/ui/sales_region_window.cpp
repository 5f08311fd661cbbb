/*
 * Lists the sales regions in a grid and adds, changes or deletes them through two boxes below it.
 * Moving the cursor to a data row copies it into the boxes, and each button hands the box texts or
 * the row's code to the region rules, touching the grid only after they succeed. Whenever the
 * window itself sets the boxes it notes their texts as at rest, so that closing can tell typed
 * input from shown data.
 */
#include "partners/ui/sales_region_window.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/gbk_length_limit.h"
#include "common/ui/show_result.h"
#include "goods/goods.h"
#include "partners/core/partners_module_state.h"
#include "partners/core/region_rules.h"
#include "partners/ui/partner_lists.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"

namespace partners {

SalesRegionWindow::SalesRegionWindow(PartnersModule& module, QWidget* parent) : rt::Window(parent), module_(module) {
    setCaption(kSalesRegionCaption);
    resize(400, 330);
    grid_ = new rt::Grid(this, "区域设置高级表");
    grid_->setGeometry(8, 8, 384, 220);
    grid_->setEditable(false);
    rt::makeControl<QLabel>(this, "标签1", {16, 240, 60, 22}, "区域编号");
    codeBox_ = rt::makeControl<QLineEdit>(this, "编号框", {80, 240, 100, 22}, "*");
    rt::makeControl<QLabel>(this, "标签2", {196, 240, 60, 22}, "区域名称");
    nameBox_ = rt::makeControl<QLineEdit>(this, "名称框", {260, 240, 124, 22});
    common::capGbkLength(nameBox_, goods::kSalesRegionNameWidth);
    nameBox_->installEventFilter(this);
    connect(rt::makeControl<QPushButton>(this, "按钮1", {104, 284, 64, 24}, "新建"), &QPushButton::clicked, this,
            [this] { newRegion(); });
    connect(rt::makeControl<QPushButton>(this, "按钮2", {176, 284, 64, 24}, "保存"), &QPushButton::clicked, this,
            [this] { saveRegion(); });
    connect(rt::makeControl<QPushButton>(this, "按钮6", {248, 284, 64, 24}, "修改"), &QPushButton::clicked, this,
            [this] { modifyRegion(); });
    connect(rt::makeControl<QPushButton>(this, "按钮4", {320, 284, 64, 24}, "删除"), &QPushButton::clicked, this,
            [this] { deleteRegion(); });
    connect(grid_, &rt::Grid::cursorMoved, this, [this](int row, int) {
        // The header and the cursor position -1 set while the grid is refilled hold no region, so
        // the boxes keep their texts.
        if (row < 1) return;
        codeBox_->setText(QString::fromStdString(grid_->text(row, 0)));
        nameBox_->setText(QString::fromStdString(grid_->text(row, 1)));
        noteBoxesAtRest();
    });

    grid_->setFixedRows(1);
    grid_->setColCount(2);
    fillRegionGrid();
    setColumnShares();
    // Taken last, so the "*" the code box starts with does not count as typed input.
    noteBoxesAtRest();
}

std::vector<std::string> SalesRegionWindow::boxTexts() const {
    return {codeBox_->text().toStdString(), nameBox_->text().toStdString()};
}

void SalesRegionWindow::noteBoxesAtRest() { boxesAtRest_ = boxTexts(); }

bool SalesRegionWindow::holdsUnsavedInput() const { return boxTexts() != boxesAtRest_; }

bool SalesRegionWindow::queryClose() { return common::unsavedInputMayGo(*this, "关闭"); }

void SalesRegionWindow::fillRegionGrid() {
    // The cursor is taken off the grid before the rows are cut, so it does not point at a row that
    // is about to go.
    grid_->setCursor(-1, -1);
    grid_->setRowCount(1);
    grid_->setRowTexts(0, {"区域编号", "区域名称"});
    styleListHeader(*grid_);
    std::string error;
    // Records that were read are listed even when an error is reported; the message comes after
    // the loop.
    for (const SalesRegionRecord& r : salesRegions(module_, &error)) {
        const int row = grid_->appendRow();
        grid_->setRowTexts(row, {regionCodeText(r.code), r.name});
    }
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
}

void SalesRegionWindow::setColumnShares() {
    const int w = grid_->width();
    // The cast drops the fraction: a grid 384 wide gives 153 and 192 pixels, and the remaining
    // tenth is left free.
    grid_->setColumnWidth(0, static_cast<int>(w * 0.4));
    grid_->setColumnWidth(1, static_cast<int>(w * 0.5));
}

void SalesRegionWindow::newRegion() {
    // While this is set, focus entering the name box does not start another new region, be it from
    // setFocus below or after a message from showResult.
    preparing_ = true;
    codeBox_->clear();
    nameBox_->clear();
    const common::CodeProposal next = nextFreeRegionCode(module_);
    common::showResult(next.result);
    codeBox_->setText(QString::fromStdString(next.code));
    // The proposed code is part of the resting state; only what the user changes from here on
    // counts as unsaved.
    noteBoxesAtRest();
    nameBox_->setFocus(Qt::OtherFocusReason);
    preparing_ = false;
}

void SalesRegionWindow::saveRegion() {
    // Both texts are copied first, because newRegion below clears the boxes. The new row is
    // appended at the end of the list, whatever its code.
    const std::string code = codeBox_->text().toStdString(), name = nameBox_->text().toStdString();
    if (!common::showResult(addSalesRegion(module_, code, name))) return;
    const int row = grid_->appendRow();
    grid_->setRowTexts(row, {code, name});
    newRegion();
}

void SalesRegionWindow::modifyRegion() {
    const int row = grid_->cursorRow();
    if (row < 1) {
        rt::messageBox(kNoRegionModifyTarget);
        return;
    }
    const std::string code = codeBox_->text().toStdString(), name = nameBox_->text().toStdString();
    // The code in the grid row still is the stored one and tells which region to change; the box
    // may already hold a different, new code. The row is therefore rewritten only after success.
    if (!common::showResult(modifySalesRegion(module_, grid_->text(row, 0), code, name))) return;
    grid_->setText(row, 0, code);
    grid_->setText(row, 1, name);
    noteBoxesAtRest();
}

void SalesRegionWindow::deleteRegion() {
    const int row = grid_->cursorRow();
    if (!common::showResult(deleteSalesRegion(module_, row < 1 ? 0 : row, row < 1 ? "" : grid_->text(row, 0)))) return;
    grid_->deleteRow(row);
    // Clearing comes after the row's removal, so the boxes end up empty even if the removal moves
    // the cursor and its handler fills them.
    nameBox_->clear();
    codeBox_->clear();
    noteBoxesAtRest();
}

void SalesRegionWindow::onResized(int, int) {
    // The resize in the constructor comes before the grid is created, so a size report may find no
    // grid yet.
    if (grid_) setColumnShares();
}

// Closes all tables of the module's session, not just one opened for the regions.
void SalesRegionWindow::onDestroying() { module_.session.closeAll(); }

bool SalesRegionWindow::eventFilter(QObject* watched, QEvent* event) {
    // Entering the name box starts a new region with a fresh code. Focus coming back after a
    // message box or from another window is no entry of the user's.
    if (watched == nameBox_ && event->type() == QEvent::FocusIn && !preparing_) {
        // Clicking into the box or reaching it with Tab or Shift+Tab counts as entry; a return by
        // window activation has another reason and leaves the typed text alone. The cast is valid
        // because the type was checked to be FocusIn.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            newRegion();
    }
    return rt::Window::eventFilter(watched, event);
}

}  // namespace partners
