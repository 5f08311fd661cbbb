/*
 * Fills one column of a salary sheet that belongs to the host window. A press of the button
 * reaches runFill, which asks the host for its sheet and goes on to the plain fill or the
 * commission fill by the chosen mode. A plain fill moves column_ on to the next column and keeps
 * the window open until nextFillColumn reports the end; a commission fill closes it after one
 * column. The host's sheetChanged is called only after a fill has gone through.
 */
#include "payroll/ui/salary_fill_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/show_result.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace payroll {

SalaryFillWindow::SalaryFillWindow(PayrollContext ctx, SalarySheetHost host, int fillColumn, QWidget* parent)
    : rt::Window(parent), ctx_(std::move(ctx)), host_(std::move(host)), column_(fillColumn) {
    setObjectName("SalaryFillWindow");
    setCaption(kFillCaption);
    resize(320, 200);
    rt::makeControl<QLabel>(this, "标签4", {16, 8, 288, 28}, kFillCaption);
    rt::makeControl<QLabel>(this, "标签1", {16, 44, 70, 24}, "增减类型");
    mode_ = rt::makeControl<rt::ComboBox>(this, "组合框1", {92, 44, 200, 24});
    // With commission disabled the last mode name is left out. runFill casts the box's index
    // straight to FillMode, so kFillModeNames must keep the order of that enum, with the optional
    // mode at the end.
    const int modes = ctx_.commissionEnabled ? kFillModeCount : kFillModeCount - 1;
    for (int i = 0; i < modes; ++i) mode_->add(kFillModeNames[i]);
    mode_->setCurrent(-1);
    rt::makeControl<QLabel>(this, "标签2", {16, 78, 70, 24}, "项目名称");
    caption_ = rt::makeControl<QLineEdit>(this, "编辑框1", {92, 78, 200, 24});
    caption_->setReadOnly(true);
    rt::makeControl<QLabel>(this, "标签3", {16, 112, 70, 24}, kFillAmountLabel);
    amount_ = rt::makeControl<QLineEdit>(this, "金额编辑框", {92, 112, 200, 24});
    run_ = rt::makeControl<QPushButton>(this, "按钮1", {212, 150, 80, 30}, "输入");

    // Both the host callback and the sheet it returns may be missing; the caption box then stays
    // empty.
    const SalarySheet* sheet = host_.sheet ? host_.sheet() : nullptr;
    if (sheet) caption_->setText(QString::fromStdString(sheet->cellText(1, column_)));
    // Read once here, so a later commission fill uses the settings as they stood when the window
    // opened.
    settings_ = loadCommissionSettings(session_, ctx_);

    connect(mode_, &rt::ComboBox::chosen, this, [this](int index) { modeChosen(index); });
    connect(run_, &QPushButton::clicked, this, [this] { runFill(); });
    amount_->setFocus();
}

SalaryFillWindow::~SalaryFillWindow() { session_.closeAll(); }

void SalaryFillWindow::modeChosen(int index) {
    // The commission fill never reads the amount box, so the box is disabled for that mode.
    amount_->setEnabled(index != static_cast<int>(FillMode::Commission));
}

void SalaryFillWindow::runFill() {
    const int index = mode_->current();
    if (index < 0) {
        rt::messageBox(kChooseFillMode);
        return;
    }
    // Fetched again at each press rather than kept, since the host may no longer have a sheet.
    SalarySheet* sheet = host_.sheet ? host_.sheet() : nullptr;
    if (!sheet) {
        rt::messageBox(kPutCursorInColumn);
        return;
    }
    const auto mode = static_cast<FillMode>(index);
    if (mode == FillMode::Commission) {
        runCommissionFill(*sheet);
    } else {
        runPlainFill(*sheet, mode);
    }
}

void SalaryFillWindow::runPlainFill(SalarySheet& sheet, FillMode mode) {
    // A refused amount returns before column_ moves, so the same column can be tried again with
    // the text still in the box.
    if (!common::showResult(fillSalaryColumn(sheet, column_, mode, amount_->text().toStdString()))) return;
    const FillStep step = nextFillColumn(sheet, column_);
    column_ = step.column;
    if (host_.sheetChanged) host_.sheetChanged(step.column);
    if (step.done) {
        close();
        return;
    }
    caption_->setText(QString::fromStdString(step.caption));
    amount_->clear();
    amount_->setFocus();
}

void SalaryFillWindow::runCommissionFill(SalarySheet& sheet) {
    // The column is checked before the question, so nobody confirms replacing a column that cannot
    // be filled.
    if (auto r = checkFillColumn(column_, sheet.columnCount()); !common::showResult(r)) return;
    if (rt::messageBox(kCommissionReplaceQuestion, "", rt::kButtonsOkCancel) != rt::kOk) return;
    // The sheet's own month: the window's boxes may show another by now.
    const double year = rt::textToNumber(sheet.year);
    const int month = sheet.month;
    bool filled = false;
    if (!common::showResult(fillCommissionColumn(session_, ctx_, settings_, sheet, column_,
                                                 static_cast<int>(year), month, &filled)))
        return;
    // The call can succeed without filling anything; the window then stays open and the host is
    // not told of a change.
    if (!filled) return;
    if (host_.sheetChanged) host_.sheetChanged(column_);
    close();
}

}  // namespace payroll
