/*
 * Shows one stored-value card and books a top-up for it. The constructor fills the boxes from the
 * cursor row of the card list; the user enters only the amount and the date. Confirming passes
 * them to topUpCard and then refreshes the boxes from the booking it returns. The path of the
 * year's card document table lives in the shared module state, so the window keeps it in step with
 * the date box from opening on.
 */
#include "partners/ui/card_top_up_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "common/ui/show_result.h"
#include "partners/core/card_rules.h"
#include "partners/core/partner_accounts.h"
#include "partners/ui/stored_value_card_window.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/printer_control.h"

namespace partners {

CardTopUpWindow::CardTopUpWindow(StoredValueCardWindow& cards, QWidget* parent)
    : rt::Window(parent), cards_(cards) {
    setCaption(kTopUpWindowCaption);
    resize(320, 280);
    const auto label = [&](const char* text, int y) { rt::makeControl<QLabel>(this, "", {10, y, 70, 22}, text); };
    label("充值时间", 10);
    dateBox_ = rt::makeControl<rt::DateBox>(this, "日期框1", {90, 10, 200, 22});
    dateBox_->setValue(rt::today());
    // Each entry ties a control name and a caption to the member that receives the box; only 充值金额
    // can be typed into.
    const struct {
        const char* name;
        const char* label;
        QLineEdit** box;
        bool readOnly;
    } boxes[] = {{"充值编号", "编    号", &codeBox_, true},         {"充值卡号", "卡    号", &cardBox_, true},
                 {"充值卡人", "持 卡 人", &holderBox_, true},       {"充值当前余额", "当前余额", &balanceBox_, true},
                 {"编辑框5", "充值金额", &amountBox_, false},        {"充值后金额", "余    额", &afterBox_, true}};
    int y = 38;
    for (const auto& b : boxes) {
        label(b.label, y);
        *b.box = rt::makeControl<QLineEdit>(this, b.name, {90, y, 200, 22});
        (*b.box)->setReadOnly(b.readOnly);
        y += 28;
    }
    // Six rows of 28 starting at 38 leave y at 206, so the button's top is 212.
    okButton_ = rt::makeControl<QPushButton>(this, "按钮1", {120, y + 6, 80, 26}, "确定");
    printer_ = rt::makeControl<rt::PrinterControl>(this, "打印机1");

    connect(amountBox_, &QLineEdit::editingFinished, this, [this] { showBalanceAfter(); });
    connect(okButton_, &QPushButton::clicked, this, [this] { confirm(); });
    connect(dateBox_, &rt::DateBox::changed, this, [this](const rt::DateTime& d) {
        cards_.module().state.partnersYearDocPath =
            cardDocumentTablePath(cards_.module().state.partnersGoodsFolder, d.year);
    });
    // The date was set before the handler was connected, so the path for the opening year is set
    // here once.
    cards_.module().state.partnersYearDocPath =
        cardDocumentTablePath(cards_.module().state.partnersGoodsFolder, dateBox_->value().year);

    const rt::Grid& grid = cards_.grid();
    const int row = grid.cursorRow();
    // Without a card row under the list's cursor the boxes stay empty.
    if (row >= 1) {
        codeBox_->setText(QString::fromStdString(grid.text(row, 0)));
        cardBox_->setText(QString::fromStdString(grid.text(row, 1)));
        holderBox_->setText(QString::fromStdString(grid.text(row, 2)));
        balanceBox_->setText(QString::fromStdString(grid.text(row, 4)));
    }
}

// An amount that readAmount gives no value for counts as 0: a balance of 100 with 50 typed shows
// 150, with an unreadable text it shows 100.
void CardTopUpWindow::showBalanceAfter() {
    const double after = rt::textToNumber(balanceBox_->text().toStdString()) +
                         readAmount(amountBox_->text().toStdString()).value_or(0);
    afterBox_->setText(QString::fromStdString(rt::numberText(after)));
}

void CardTopUpWindow::mousePressEvent(QMouseEvent* event) {
    // A click on the window's own surface takes the focus away from the amount, which shows the
    // balance after the top-up.
    okButton_->setFocus();
    rt::Window::mousePressEvent(event);
}

void CardTopUpWindow::confirm() {
    showBalanceAfter();
    CardTopUp t;
    t.code = codeBox_->text().toStdString();
    t.holder = holderBox_->text().toStdString();
    t.amount = amountBox_->text().toStdString();
    t.date = dateBox_->value();
    const CardBooking b = topUpCard(cards_.module(), t);
    // A refused booking leaves every box as it was, so the amount can be corrected and confirmed
    // again.
    if (!common::showResult(b.result)) return;
    // The balance booked is the stored one plus the amount; the boxes follow it, and the amount
    // box empties so that a second 确定 books nothing.
    const std::string amount = rt::numberText(b.amount);
    const std::string balance = rt::numberText(b.balance);
    balanceBox_->setText(QString::fromStdString(balance));
    afterBox_->setText(QString::fromStdString(balance));
    amountBox_->clear();
    // The top-up is already booked here, so answering no only skips the paper. The amount comes
    // from the text kept above, because its box has just been cleared.
    if (rt::messageBox(kReceiptQuestion, "", rt::kButtonsYesNo | rt::kIconQuestion) == rt::kYes)
        printCardReceipt(*printer_, topUpReceiptLines(cards_.module().state, t.date, holderBox_->text().toStdString(),
                                                      cardBox_->text().toStdString(), amount, balance));
}

}  // namespace partners
