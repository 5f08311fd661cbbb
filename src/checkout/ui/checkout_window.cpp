/*
 * Runs the checkout of one bill in a window that belongs to the bill window. Opening it records
 * the bill, divides the total over the payment fields as split_ and disables the bill window's
 * toolbar until the checkout is destroyed. Amounts are typed into one entry box laid over the
 * active field; they go through split_ and back into the fields, whose change signals refresh the
 * cash mirror and the note. Cash handed over is typed into a second box, which drives the received
 * amount and the change. Settling reads the field texts, stores the amounts in the module's
 * document and has the bill module post it.
 */
#include "checkout/ui/checkout_window.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "bills/bills_windows.h"
#include "checkout/checkout_windows.h"
#include "checkout/core/checkout_message.h"
#include "checkout/core/checkout_settlement.h"
#include "checkout/ui/print_bill.h"
#include "common/core/ini_keys.h"
#include "common/core/points_period.h"
#include "common/core/text_items.h"
#include "common/ui/show_result.h"
#include "printing/printing.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/printer_control.h"

namespace checkout {

namespace {

constexpr const char* kDefaultGiftLimit = "10000000";

// Field names and the labels beside them, by payment index; the deposit is shown, never typed.
struct FieldName {
    // Subscript into both fields_ and fieldLabels_, so a payment may have just one row in the
    // table.
    int index;
    const char* field;
    const char* label;
    const char* caption;  // the label's caption where it does not depend on the bill type
};
// The row order is the order on the pane from top to bottom. Empty captions are filled by
// applyCaptions once the bill type is known.
constexpr FieldName kFieldNames[] = {
    {kDeposit, "结账定金金额", "定金标签", "定金抵扣："},
    {kPoints, "结账积分金额", "界分标签", "积分支付："},
    {kCard, "结账储卡金额", "储值标签", "储卡支付："},
    {kCredit, "结账挂账金额", "挂账标签", ""},
    {kGift, "结账赠送金额", "赠送标签", ""},
    {kCash, "结账现收金额", "现收标签", ""},
};

// The entry box walks the typed fields in this order with Up and Down.
constexpr int kEntryOrder[] = {kPoints, kCard, kCredit, kGift, kCash};

// Layout of the two panes, in pixels.
constexpr int kDetailLeft = 310, kDetailWidth = 250, kPaneHeight = 330;
constexpr int kDetailButtonLeft = 280, kDetailButtonWidth = 20;
// Table row n sits at kRowTop + kRowStep * n: the deposit at 40, the cash in row 5 at 220, and the
// compute button below them at 256.
constexpr int kRowTop = 40, kRowStep = 36;

// Qt tells the main Return key and the keypad's Enter apart; both count here.
bool isEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

std::string textOf(const QWidget* w) { return rt::textOf(w); }

}  // namespace

// One function shared by all checkout windows, returned by reference so that a caller can put
// another in its place.
std::function<void(CheckoutWindow&)>& CheckoutWindow::receiptPrinter() {
    static std::function<void(CheckoutWindow&)> printer = printCheckoutReceipt;
    return printer;
}

CheckoutWindow::CheckoutWindow(bills::BillWindow& billWindow)
    : rt::Window(&bills::billWindowWidget(billWindow)),
      billWindow_(billWindow),
      module_(bills::billModuleOf(billWindow)),
      billWidget_(&bills::billWindowWidget(billWindow)) {
    setWindowFlag(Qt::Window, true);
    // A checkout the user closes is gone: its destruction gives the bill window its toolbar back.
    setAttribute(Qt::WA_DeleteOnClose, true);
    setCaption("结账");
    // Controls and signal connections must exist before the bill is loaded, because loading writes
    // into the fields and relies on the signals to fill the cash mirror.
    buildControls();
    onCheckoutCreated();
}

CheckoutWindow::~CheckoutWindow() {
    if (billWidget_) bills::setBillToolbarEnabled(billWindow_, true);
}

CheckoutWindow::AmountTexts CheckoutWindow::amountTexts() const {
    // Filled by position: due, cash, credit, card, points, gift. SettlementFields in
    // settleCheckout uses another order, so the two lists cannot be copied from each other.
    return {textOf(dueBox_),          textOf(field(kCash)),   textOf(field(kCredit)),
            textOf(field(kCard)),     textOf(field(kPoints)), textOf(field(kGift))};
}

rt::PrinterControl& CheckoutWindow::printer() {
    // Created on first use and owned by this window as its Qt parent.
    if (!printer_) {
        printer_ = new rt::PrinterControl(this);
        printer_->setObjectName("打印机1");
    }
    return *printer_;
}

void CheckoutWindow::buildControls() {
    QFont big = font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);

    totalLabel_ = rt::makeControl<QLabel>(this, "应收标签", {8, 14, 90, 24}, "应收金额");
    totalBox_ = rt::makeControl<QLineEdit>(this, "实际金额", {100, 10, 170, 30});
    rt::makeControl<QLabel>(this, "应收标签2", {8, 50, 90, 24}, "现收金额：");
    cashMirror_ = rt::makeControl<QLineEdit>(this, "实际金额1", {100, 46, 170, 30});
    rt::makeControl<QLabel>(this, "结账应收标签", {8, 86, 90, 24}, "结账应收：");
    dueBox_ = rt::makeControl<QLineEdit>(this, "结账应收金额", {100, 82, 170, 30});
    for (QLineEdit* box : {totalBox_, cashMirror_, dueBox_}) {
        box->setReadOnly(true);
        box->setFont(big);
        box->setFocusPolicy(Qt::NoFocus);
    }

    cashFrame_ = rt::makeControl<QFrame>(this, "外形框1", {8, 120, 264, 84});
    cashFrame_->setFrameShape(QFrame::StyledPanel);
    tenderLabel_ = rt::makeControl<QLabel>(cashFrame_, "收现标签", {8, 10, 76, 24}, "收现");
    // receivedBox_ and tenderBox_ share one rectangle. The user types in tenderBox_ on top,
    // showCashChange copies its text into receivedBox_, and focus landing on receivedBox_ is
    // passed on by overlayCashBox.
    receivedBox_ = rt::makeControl<QLineEdit>(cashFrame_, "实收框", {90, 6, 160, 30});
    tenderBox_ = rt::makeControl<QLineEdit>(cashFrame_, "收现框", {90, 6, 160, 30});
    rt::makeControl<QLabel>(cashFrame_, "标签26", {8, 48, 76, 24}, "找零：");
    changeBox_ = rt::makeControl<QLabel>(cashFrame_, "找零框", {90, 44, 160, 30});
    for (QWidget* w : {static_cast<QWidget*>(receivedBox_), static_cast<QWidget*>(tenderBox_),
                       static_cast<QWidget*>(changeBox_)})
        w->setFont(big);
    tenderBox_->raise();
    // ASCII digits only: the pattern's "\d" would also let through digits of other scripts that
    // no reader takes, while the full-width ones are turned to ASCII as they are typed.
    auto* decimal = new rt::TypedNumberValidator(QRegularExpression(R"(-?[0-9]{0,13}(\.[0-9]{0,2})?)"), this);
    tenderBox_->setValidator(decimal);
    receivedBox_->setValidator(decimal);

    messageBox_ = rt::makeControl<QLabel>(this, "正式提示信息框", {8, 210, 264, 72});
    messageBox_->setWordWrap(true);
    messageBox_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    settleButton_ = rt::makeControl<QPushButton>(this, "结帐按钮", {8, 290, 80, 30}, "结帐&S");
    printBillButton_ = rt::makeControl<QPushButton>(this, "按钮4", {94, 290, 88, 30}, "打印单据&B");
    printReceiptButton_ = rt::makeControl<QPushButton>(this, "按钮3", {188, 290, 88, 30}, "打印小票&P");
    // The caption doubles as the state of the detail pane: > while it is shown, < while it is not.
    // toggleCheckoutDetail and eventFilter read it back, so changing the caption changes their
    // behaviour.
    detailButton_ = rt::makeControl<QPushButton>(this, "按钮2", {kDetailButtonLeft, 10, kDetailButtonWidth, 90}, ">");
    auto* vertical = rt::makeControl<QLabel>(this, "标签1", {kDetailButtonLeft, 106, kDetailButtonWidth, 110},
                                             "打\n开\n明\n细\n单");
    vertical->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    detailPane_ = rt::makeControl<QFrame>(this, "外形框2", {kDetailLeft, 4, kDetailWidth, kPaneHeight - 8});
    detailPane_->setFrameShape(QFrame::StyledPanel);
    rt::makeControl<QLabel>(detailPane_, "标签2", {8, 8, 72, 24}, "货币单位：");
    currencyBox_ = rt::makeControl<rt::ComboBox>(detailPane_, "货币单位组合框", {80, 6, 100, 26});
    referenceCurrency_ = rt::makeControl<QLabel>(detailPane_, "标签3", {186, 8, 56, 24});
    int row = 0;
    for (const FieldName& f : kFieldNames) {
        const int y = kRowTop + kRowStep * row++;
        fieldLabels_[static_cast<size_t>(f.index)] =
            rt::makeControl<QLabel>(detailPane_, f.label, {8, y + 2, 80, 24}, f.caption);
        auto* box = rt::makeControl<QLineEdit>(detailPane_, f.field, {90, y, 150, 28});
        box->setValidator(decimal);
        fields_[static_cast<size_t>(f.index)] = box;
        box->installEventFilter(this);
    }
    field(kDeposit)->setReadOnly(true);
    field(kDeposit)->setFocusPolicy(Qt::NoFocus);
    entryBox_ = rt::makeControl<QLineEdit>(detailPane_, "填数框", {90, kRowTop, 150, 28});
    entryBox_->setValidator(decimal);
    entryBox_->hide();
    computeButton_ = rt::makeControl<QPushButton>(detailPane_, "按钮1", {90, kRowTop + kRowStep * 6, 80, 28}, "计算");

    for (QObject* o : {static_cast<QObject*>(entryBox_), static_cast<QObject*>(tenderBox_),
                       static_cast<QObject*>(receivedBox_), static_cast<QObject*>(settleButton_)})
        o->installEventFilter(this);

    // textChanged also fires for setText. Code that fills entryBox_ itself therefore raises
    // settingEntryText_ around the call, or its text would be taken as typed.
    connect(entryBox_, &QLineEdit::textChanged, this, [this] { onEntryTextChanged(); });
    connect(tenderBox_, &QLineEdit::textChanged, this, [this] { showCashChange(); });
    connect(field(kCash), &QLineEdit::textChanged, this, [this](const QString& t) { cashMirror_->setText(t); });
    // The note names the balance after this bill, so it follows every change of the credit and the
    // gift, typed or rebalanced, not only a focus change that comes before the typing.
    for (int i : {kCredit, kGift})
        connect(field(i), &QLineEdit::textChanged, this, [this] { buildCheckoutMessage(); });
    connect(currencyBox_, &rt::ComboBox::chosen, this, [this](int) { checkTenderedAmount(); });
    connect(computeButton_, &QPushButton::clicked, this, [this] { applyTypedAmount(); });
    connect(detailButton_, &QPushButton::clicked, this, [this] { toggleCheckoutDetail(); });
    connect(settleButton_, &QPushButton::clicked, this, [this] { settleCheckout(); });
    connect(printBillButton_, &QPushButton::clicked, this, [this] { printCheckoutBill(); });
    connect(printReceiptButton_, &QPushButton::clicked, this, [this] {
        // The window deletes itself when closed. Should that happen while the receipt printer
        // runs, self turns null and the code after the call leaves the window alone.
        QPointer<CheckoutWindow> self(this);
        receiptPrinter()(*this);
        // The receipt's messages are over; the checkout stays the window in front of the bill.
        if (self && self->isVisible()) {
            self->raise();
            self->activateWindow();
        }
    });
}

void CheckoutWindow::onCheckoutCreated() {
    showDetailPane(true);
    // settleCheckout later holds this record against the bill window's document to notice a bill
    // that changed in the meantime.
    openedBill_ = bills::openedBillOf(module_, bills::billDocumentOf(billWindow_));
    const bills::BillDocument& bill = openedBill_.document;
    const bills::BillModuleState& state = module_.state;
    const bills::BillModuleContext& context = module_.context;

    const CheckoutInputs in = checkoutInputsOf(
        bill, fenOfText(common::readIniKey(context.shopSettingsPath(), context.billMainDbPassword, "金额控制",
                                           "抹尾限额", kDefaultGiftLimit)));
    // Both values must be set before showPaymentValues below: filling the credit and gift fields
    // fires buildCheckoutMessage, which reads them.
    lastBillNumber_ = bill.party.lastBillNumber;
    balanceBefore_ = bill.party.hungAmount;

    std::vector<std::pair<std::string, std::string>> currencies = state.billCurrencies;
    // The fallback goes into the local copy. The module's own list stays empty, which is why
    // checkTenderedAmount has to supply the ratio 1 itself.
    if (currencies.empty()) currencies.emplace_back("元", "1");
    for (const auto& [name, ratio] : currencies) currencyBox_->add(name);
    currencyBox_->setCurrent(0);
    // The first currency is the reference; showCashChange works out the change during typing just
    // while this one is chosen.
    referenceCurrency_->setText(QString::fromStdString(currencies.front().first));

    split_ = openCheckoutSplit(in);
    totalBox_->setText(QString::fromStdString(common::fenText(split_.total)));
    dueBox_->setText(QString::fromStdString(common::fenText(split_.due)));
    applyCaptions();
    for (int i : kEntryOrder) field(i)->setReadOnly(split_.locked[static_cast<size_t>(i)]);
    showPaymentValues();
    // With nothing to pay, the fields and the settle button are disabled, while both print buttons
    // stay usable.
    if (split_.nothingToPay) {
        for (int i : kEntryOrder) field(i)->setEnabled(false);
        settleButton_->setEnabled(false);
    }
    // A field whose text did not change sends no signal, so the note is built once here in any
    // case.
    buildCheckoutMessage();

    bills::setBillToolbarEnabled(billWindow_, false);
}

void CheckoutWindow::applyCaptions() {
    struct Captions {
        const char *total, *gift, *cash, *credit, *tender;
    };
    // This set serves the bill types without a case below. A case assigns the whole struct, so it
    // has to name all five captions.
    Captions c{"应收金额", "赠送金额", "现收金额", "挂账金额", "收现"};
    switch (split_.billType) {
        case 4: c = {"应付金额", "赠送金额", "现付金额", "抵扣挂账", "付现"}; break;
        case 5:
        case 8: c = {"应付金额", "受赠金额", "现付金额", "挂账金额", "付现"}; break;
        case 9: c = {"应退总额", "受赠金额", "现收金额", "抵扣挂账", "付现"}; break;
        default: break;
    }
    totalLabel_->setText(QString::fromUtf8(c.total));
    fieldLabels_[kGift]->setText(QString::fromUtf8(c.gift));
    fieldLabels_[kCash]->setText(QString::fromUtf8(c.cash));
    fieldLabels_[kCredit]->setText(QString::fromUtf8(c.credit));
    tenderLabel_->setText(QString::fromUtf8(c.tender));
}

// The window shows the detail pane when it opens; the first box to type in is the cash tendered.
// A bill window has one checkout: asked again, the one open comes to the front.
void openCheckoutWindow(bills::BillWindow& billWindow) {
    QWidget& owner = bills::billWindowWidget(billWindow);
    // A closed checkout can remain a child until its deletion comes through. It is no longer
    // visible, so it is passed over and a new one opens.
    for (CheckoutWindow* open : owner.findChildren<CheckoutWindow*>(QString(), Qt::FindDirectChildrenOnly))
        if (open->isVisible()) {
            open->bringToFront();
            return;
        }
    auto* w = new CheckoutWindow(billWindow);
    w->loadWindow(&bills::billWindowWidget(billWindow), false);
    // For types other than sales the focus goes to 实收框, whose FocusIn makes overlayCashBox clear
    // it and pass the focus on to 收现框. Sales types focus 收现框 directly.
    if (auto* received = rt::find<QLineEdit>(w, "实收框"); received && !isSalesCheckoutType(w->split().billType))
        received->setFocus();
    else if (auto* tender = rt::find<QLineEdit>(w, "收现框"))
        tender->setFocus();
}

// ---- the split ---------------------------------------------------------------------------

void CheckoutWindow::showPaymentValues() {
    // setText signals each text that differs, which is how the cash mirror and the note follow an
    // amount that was rebalanced and not typed.
    for (int i = kPoints; i <= kCash; ++i) field(i)->setText(QString::fromStdString(split_.fieldText(i)));
}

int CheckoutWindow::paymentIndexOf(const QObject* f) const {
    // eventFilter takes the result 0 as "not a typed field", so the indices looped over here must
    // start above 0.
    for (int i = kPoints; i <= kCash; ++i)
        if (fields_[static_cast<size_t>(i)] == f) return i;
    return 0;
}

void CheckoutWindow::overlayEntryBox(int index) {
    // activeField_ and the field given to beginTypedEntry must name the same payment, because
    // applyTypedAmount sends all later typing to activeField_.
    activeField_ = index;
    balancingField_ = balancingFieldOf(index);
    beginTypedEntry(split_, index);
    entryBox_->setGeometry(field(index)->geometry());
    settingEntryText_ = true;
    entryBox_->setText(field(index)->text());
    settingEntryText_ = false;
    entryBox_->selectAll();
    entryBox_->show();
    entryBox_->raise();
    entryBox_->setFocus();
}

void CheckoutWindow::onEntryTextChanged() {
    if (settingEntryText_) return;
    // An emptied box becomes 0 and is selected, so the next digit replaces it: clearing 120 and
    // typing 5 gives 5, not 05. The 0 is applied to the split like any typed amount.
    if (entryBox_->text().isEmpty()) {
        settingEntryText_ = true;
        entryBox_->setText("0");
        settingEntryText_ = false;
        entryBox_->selectAll();
    }
    applyTypedAmount();
}

void CheckoutWindow::applyTypedAmount() {
    const std::string text = textOf(entryBox_);
    if (text.empty()) return;
    // Only an amount the money reader takes reaches the split; anything else leaves it as it is.
    const std::optional<Fen> fen = common::parseMoney(text);
    if (!fen) return;
    // The qualifier is needed because this member hides the free function of the same name. The
    // result says whether the amount was refused, applied, or cut to a different one.
    const TypedAmount typed = checkout::applyTypedAmount(split_, activeField_, *fen);
    if (typed.refused) {
        // The split is back where the typing began, every field of it; the cash over what is due
        // belongs in 收现 as change.
        showPaymentValues();
        rt::messageBox(checkout::kDepositKeptMessage, "", rt::kIconWarning);
        // The field was restored by showPaymentValues above, so the entry box can take its text
        // from there.
        settingEntryText_ = true;
        entryBox_->setText(field(activeField_)->text());
        settingEntryText_ = false;
        entryBox_->selectAll();
    }
    if (!typed.applied) {
        typedAmount_ = 0;
        return;
    }
    typedAmount_ = typed.amount;
    // The box is rewritten just for a cut amount; doing so on each change would reformat a
    // half-typed number such as 12. under the cursor.
    if (typed.cut) {
        settingEntryText_ = true;
        entryBox_->setText(QString::fromStdString(common::fenText(typed.amount)));
        settingEntryText_ = false;
    }
    showPaymentValues();
}

void CheckoutWindow::entryBoxPrevious() {
    // Starts at the second entry, so Up on the points, the first field, does nothing. From the
    // credit it moves to the card.
    for (size_t i = 1; i < std::size(kEntryOrder); ++i)
        if (kEntryOrder[i] == activeField_) return overlayEntryBox(kEntryOrder[i - 1]);
}

void CheckoutWindow::entryBoxNext() {
    // Stops short of the last entry, so Down on the cash does nothing and the walk does not wrap
    // around.
    for (size_t i = 0; i + 1 < std::size(kEntryOrder); ++i)
        if (kEntryOrder[i] == activeField_) return overlayEntryBox(kEntryOrder[i + 1]);
}

// ---- cash tendered and change --------------------------------------------------------------

void CheckoutWindow::overlayCashBox() {
    // Each return to the cash entry through receivedBox_ starts afresh: the earlier amount goes
    // together with its change, and tenderBox_ then takes over the empty text.
    if (!receivedBox_->text().isEmpty()) {
        receivedBox_->clear();
        changeBox_->clear();
    }
    tenderBox_->setText(receivedBox_->text());
    tenderBox_->show();
    tenderBox_->raise();
    tenderBox_->setFocus();
}

void CheckoutWindow::showCashChange() {
    const std::string tendered = textOf(tenderBox_);
    // The amount received follows the tendered box, also when it is emptied: a check must never
    // run on an amount that is no longer shown.
    receivedBox_->setText(QString::fromStdString(tendered));
    if (tendered.empty()) {
        changeBox_->clear();
        return;
    }
    // In another currency the change needs the ratio, so it is left to checkTenderedAmount, which
    // runs on Enter and when a currency is chosen.
    if (currencyBox_->text() != textOf(referenceCurrency_)) return;
    const auto change = cashChange(fenOfText(tendered), fenOfText(textOf(field(kCash))));
    changeBox_->setText(change ? QString::fromStdString(common::fenText(*change)) : QString());
}

// True means settling may go on. No amount received passes as well, so Enter in an empty cash box
// settles directly. A ratio that cannot be read or too little cash brings a warning and false.
bool CheckoutWindow::checkTenderedAmount() {
    const std::string receivedText = textOf(receivedBox_);
    if (receivedText.empty()) return true;
    const int row = currencyBox_->current();
    const auto& currencies = module_.state.billCurrencies;
    const std::string name = currencyBox_->text();
    // A row outside the module's list gets the ratio 1, which covers the 元 entry added when that
    // list is empty.
    const std::string ratioText =
        row >= 0 && static_cast<size_t>(row) < currencies.size() ? currencies[static_cast<size_t>(row)].second : "1";
    const auto ratio = parseCurrencyRatio(ratioText);
    if (!ratio) {
        rt::messageBox("货币比例有误：" + name, "", rt::kIconWarning);
        return false;
    }
    const TenderCheck check = checkTendered(fenOfText(receivedText), *ratio, fenOfText(textOf(field(kCash))));
    switch (check.outcome) {
        case TenderCheck::Outcome::change:
            changeBox_->setText(QString::fromStdString(common::fenText(check.change)));
            return true;
        case TenderCheck::Outcome::exact: changeBox_->setText("0"); return true;
        case TenderCheck::Outcome::shortfall: break;
    }
    rt::messageBox(shortfallMessage(check.shortfall, name), "", rt::kIconWarning);
    return false;
}

// ---- detail pane ---------------------------------------------------------------------------

void CheckoutWindow::showDetailPane(bool shown) {
    // 568 pixels with the pane, 316 without. The pane is not hidden; the narrower window cuts it
    // off.
    const int width = shown ? kDetailLeft + kDetailWidth + 8 : kDetailButtonLeft + kDetailButtonWidth + 16;
    detailButton_->setText(shown ? ">" : "<");
    setFixedSize(width, kPaneHeight);
}

void CheckoutWindow::toggleCheckoutDetail() { showDetailPane(textOf(detailButton_) == "<"); }

// ---- message, settling and printing --------------------------------------------------------

void CheckoutWindow::buildCheckoutMessage() {
    CheckoutMessageInputs in;
    in.billType = split_.billType;
    in.salesGroup = module_.context.billGroup == bills::BillGroup::Sales;
    in.lastBillNumber = lastBillNumber_;
    in.balanceBefore = balanceBefore_;
    // Taken from the field and not from split_, so the note agrees with the credit on the screen.
    in.credit = fenOfText(textOf(field(kCredit)));
    const std::string note =
        checkout::buildCheckoutMessage(printing::PrintSettingsFile::inFolder(module_.state.billDocFolder), in);
    messageBox_->setText(QString::fromStdString(note));
    // Kept because settling and bill printing both pass this text on.
    note_ = note;
}

void CheckoutWindow::settleCheckout() {
    // Once a posting has succeeded, a further click or Enter ends here and cannot post the bill
    // again.
    if (settled_) return;
    // The bill window stays usable beside the checkout: a bill posted, deleted or changed there
    // since is not the one this split was made for.
    if (auto refusal = bills::openedBillRefusal(module_, openedBill_, bills::billDocumentOf(billWindow_))) {
        common::showResult(*refusal);
        return;
    }
    buildCheckoutMessage();
    const SettlementFields fields{textOf(field(kPoints)), textOf(field(kCard)),    textOf(field(kCredit)),
                                  textOf(field(kGift)),   textOf(field(kDeposit)), textOf(field(kCash))};
    bills::CheckoutAmounts amounts;
    // A failed result is shown and ends the settlement before the module's document is touched.
    if (!common::showResult(settlementAmounts(fields, split_.total, note_, amounts))) return;
    module_.document.checkout = amounts;
    // Cleared first, so that a 1 left by an earlier operation is not taken for the success of this
    // posting. If it is not 1 afterwards, the window stays open and settled_ stays false, so
    // settling can be tried again.
    module_.state.billOperationOk = 0;
    bills::billModuleSlots().postBill(billWindow_);
    if (module_.state.billOperationOk != 1) return;
    settled_ = true;
    destroyWindow();
}

void CheckoutWindow::printCheckoutBill() {
    buildCheckoutMessage();
    // Printing puts just the note into the document; the payment amounts are stored there by
    // settleCheckout.
    module_.document.checkout.reconcileNote = note_;
    bills::billModuleSlots().printBill(billWindow_);
}

// ---- events --------------------------------------------------------------------------------

bool CheckoutWindow::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the event; whatever is not handled here goes on to the base class.
    const QEvent::Type type = event->type();
    if (const int index = paymentIndexOf(watched)) {
        if (type == QEvent::FocusIn) {
            overlayEntryBox(index);
        } else if (type == QEvent::KeyPress) {
            return true;  // the fields are typed into through the entry box only
        }
        return rt::Window::eventFilter(watched, event);
    }
    if (watched == entryBox_) {
        if (type == QEvent::FocusIn) {
            // Hiding tenderBox_ uncovers receivedBox_, which holds the same amount and leads back
            // to the cash entry when it gets the focus.
            if (tenderBox_->isVisible()) tenderBox_->hide();
            entryBox_->selectAll();
        } else if (type == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Left goes through receivedBox_, whose FocusIn clears the cash typed before. Enter,
            // further down, focuses tenderBox_ directly and keeps that amount, selected for
            // overtyping.
            if (key->key() == Qt::Key_Left) {
                entryBox_->hide();
                tenderBox_->show();
                receivedBox_->setFocus();
                return true;
            }
            if (key->key() == Qt::Key_Up) {
                entryBoxPrevious();
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                entryBoxNext();
                return true;
            }
            if (isEnter(key)) {
                tenderBox_->show();
                entryBox_->hide();
                tenderBox_->raise();
                tenderBox_->setFocus();
                return true;
            }
        }
    } else if (watched == receivedBox_) {
        if (type == QEvent::FocusIn) overlayCashBox();
    } else if (watched == tenderBox_) {
        if (type == QEvent::FocusIn) {
            tenderBox_->selectAll();
        } else if (type == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Right leads to the gift field while the detail pane is shown; otherwise it moves the
            // cursor as usual. The entry box takes the focus before tenderBox_ is hidden, so Qt
            // need not choose the next widget itself.
            if (key->key() == Qt::Key_Right && textOf(detailButton_) != "<") {
                overlayEntryBox(kGift);
                tenderBox_->hide();
                return true;
            }
            if (isEnter(key)) {
                // A short amount received is a warning to act on, not a settlement.
                if (checkTenderedAmount()) settleCheckout();
                return true;
            }
        }
    } else if (watched == settleButton_ && type == QEvent::KeyPress) {
        // Both Enter keys are consumed here, so a press settles once and is not handled a second
        // time by the button.
        if (isEnter(static_cast<QKeyEvent*>(event))) {
            if (settleButton_->isEnabled()) settleCheckout();
            return true;
        }
    }
    return rt::Window::eventFilter(watched, event);
}

}  // namespace checkout
