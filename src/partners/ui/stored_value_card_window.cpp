/*
 * Shows card customers in a grid beside five entry boxes, and turns what is typed there into
 * opened cards and changed passwords. A grid row flows into the boxes through showCardRow; the
 * boxes flow to openCard or changeCardPassword, and the outcome comes back as a grid row with a
 * masked password. After filling the boxes itself the window calls noteBoxesAtRest, and queryClose
 * compares against that snapshot, so a new step that fills boxes has to take it again. The holder
 * picker and the hidden code list are filled together and share their indexes.
 */
#include "partners/ui/stored_value_card_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/gbk_length_limit.h"
#include "common/ui/grid_print_settings.h"
#include "common/ui/show_result.h"
#include "partners/core/customer_rules.h"
#include "partners/ui/card_top_up_window.h"
#include "partners/ui/customer_window.h"
#include "partners/ui/partner_lists.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/printer_control.h"

namespace partners {

void printCardReceipt(rt::PrinterControl& printer, const std::vector<ReceiptLine>& lines) {
    // When the job does not start, nothing has been opened, so the function leaves without writing
    // and without calling endJob.
    if (!printer.beginJob(false, false, rt::PrinterControl::kPaperA5, 0)) return;
    printer.setPosition(10, 10);
    for (const ReceiptLine& line : lines) {
        printer.setBold(line.bold);
        printer.writeLine(line.text);
    }
    // Bold stays set until changed, and the control outlives the job, so the last line's setting
    // is not left on it.
    printer.setBold(false);
    printer.endJob();
}

StoredValueCardWindow::StoredValueCardWindow(std::shared_ptr<PartnersModule> module, QWidget* parent)
    : rt::Window(parent), module_(std::move(module)) {
    setCaption(kCardWindowCaption);
    resize(720, 460);
    grid_ = new rt::Grid(this, "储值卡表");
    grid_->setEditable(false);
    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    grid_->setColCount(5);
    grid_->setRowCount(1);
    grid_->setRowTexts(0, {"编号", "卡号", "持卡人", "密码", "当前余额"});
    styleListHeader(*grid_);

    // The label and its box share one row: the label runs from 480 to 540 and the box from 540 to
    // 700, so a caller gives just the height.
    const auto box = [&](const char* name, const char* label, int y, const char* text = "") {
        rt::makeControl<QLabel>(this, "", {480, y, 60, 22}, label);
        return rt::makeControl<QLineEdit>(this, name, {540, y, 160, 22}, text);
    };
    // The star here is real text in the box, unlike the one in the label. The noteBoxesAtRest at
    // the end of the constructor takes in such starting texts, so they do not count as something
    // the user typed.
    codeBox_ = box("储值编号框", "*编号", 10, "*");
    cardBox_ = box("储值卡号框", "*卡号", 38);
    holderBox_ = box("储值卡人框", "*持卡人", 66, "*");
    passwordBox_ = box("密码框", "*密码", 94);
    passwordBox_->setEchoMode(QLineEdit::Password);
    balanceBox_ = box("储值当前余额框", "当前余额", 122);
    common::capGbkLength(cardBox_, 30);
    holderPicker_ = rt::makeControl<rt::ComboBox>(this, "组合框1", {540, 66, 180, 22});
    // Never visible: item i holds the code of the customer whose name is item i of the picker.
    // pickHolder turns a picked name into a code through it.
    holderCodes_ = rt::makeControl<rt::ListBox>(this, "列表框1", {0, 0, 10, 10});
    holderCodes_->hide();
    openButton_ = rt::makeControl<QPushButton>(this, "按钮1", {480, 156, 70, 24}, "开户");
    saveButton_ = rt::makeControl<QPushButton>(this, "按钮3", {556, 156, 70, 24}, "保存");
    topUpButton_ = rt::makeControl<QPushButton>(this, "按钮2", {632, 156, 70, 24}, "充值");
    passwordButton_ = rt::makeControl<QPushButton>(this, "按钮4", {480, 186, 70, 24}, kChangePasswordCaption);
    printButton_ = rt::makeControl<QPushButton>(this, "按钮5", {556, 186, 70, 24}, "打印");
    narrowKind_ = rt::makeControl<rt::ComboBox>(this, "组合框2", {480, 220, 220, 22});
    narrowKind_->add("级别");
    narrowKind_->add("区域");
    narrowKind_->setCurrent(-1);
    narrowKind_->setPlaceholderText("查询");
    narrowItems_ = rt::makeControl<rt::ListBox>(this, "列表框2", {480, 248, 220, 180});
    printer_ = rt::makeControl<rt::PrinterControl>(this, "打印机1");
    // The boxes stay locked until startOpening. Text set from code still reaches a disabled box,
    // so showCardRow works while they are locked; onPasswordButton unlocks the password box alone.
    setEditing(false);

    connect(grid_, &rt::Grid::cursorMoved, this, [this](int, int) { showCardRow(); });
    connect(openButton_, &QPushButton::clicked, this, [this] { startOpening(); });
    connect(saveButton_, &QPushButton::clicked, this, [this] { saveOpening(); });
    connect(topUpButton_, &QPushButton::clicked, this, [this] { openTopUp(); });
    connect(passwordButton_, &QPushButton::clicked, this, [this] { onPasswordButton(); });
    connect(printButton_, &QPushButton::clicked, this, [this] { printList(); });
    connect(holderPicker_, &rt::ComboBox::chosen, this, [this](int i) { pickHolder(i); });
    connect(narrowKind_, &rt::ComboBox::chosen, this, [this](int i) { chooseNarrowing(i); });
    connect(narrowItems_, &rt::ListBox::chosen, this, [this](int i) { narrowTo(i); });

    reloadCardList();
    // The same table as the card list: an unreadable one was reported just now.
    fillHolders(customersWhere(*module_));
    onResized(width(), height());
    noteBoxesAtRest();
}

// The picker is not read here: pickHolder writes its choice into the holder and code boxes, so a
// pick shows up in these texts too. The snapshot and the comparison both come from this function,
// which keeps their order the same.
std::vector<std::string> StoredValueCardWindow::boxTexts() const {
    std::vector<std::string> texts;
    for (const QLineEdit* b : {codeBox_, cardBox_, holderBox_, passwordBox_, balanceBox_}) texts.push_back(b->text().toStdString());
    return texts;
}

void StoredValueCardWindow::noteBoxesAtRest() { boxesAtRest_ = boxTexts(); }

// Compares contents and not keystrokes: text typed and then put back as it was counts as nothing
// unsaved.
bool StoredValueCardWindow::holdsUnsavedInput() const { return boxTexts() != boxesAtRest_; }

bool StoredValueCardWindow::queryClose() { return common::unsavedInputMayGo(*this, "关闭"); }

StoredValueCardWindow::~StoredValueCardWindow() = default;

void StoredValueCardWindow::setEditing(bool on) {
    for (QLineEdit* b : {codeBox_, cardBox_, holderBox_, passwordBox_, balanceBox_}) b->setEnabled(on);
    holderPicker_->setEnabled(on);
}

// Fixes the column order the other methods index by: 0 code, 1 card number, 2 holder, 3 password,
// 4 balance. Moving a column means changing showCardRow and onPasswordButton as well.
void StoredValueCardWindow::appendCardRow(const CardRow& r) {
    const int row = grid_->appendRow();
    grid_->setRowTexts(row, {r.code, r.cardNumber, r.holder, r.password, r.balance});
}

void StoredValueCardWindow::reloadCardList() {
    // One row is the header, which stays. The rows that cardRows returns are listed before its
    // error is reported, so after a failed read the list can be short or empty.
    grid_->setRowCount(1);
    std::string error;
    for (const CardRow& r : cardRows(*module_, {}, &error)) appendCardRow(r);
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
}

void StoredValueCardWindow::fillHolders(const std::vector<CustomerRecord>& customers) {
    holderPicker_->clearItems();
    holderCodes_->clear();
    for (const CustomerRecord& c : customers) {
        holderPicker_->add(c.name);
        holderCodes_->add(c.code);
    }
    // The old items are gone, so the holder in the box is looked up again among the new ones; a
    // narrowed list may no longer contain that name.
    showHolder(holderBox_->text().toStdString());
}

// The picker lies over the holder box and hides it, so it shows what the box holds: the holder's
// item when the list has one, else the box's text with no item chosen.
void StoredValueCardWindow::showHolder(const std::string& name) {
    holderBox_->setText(QString::fromStdString(name));
    const int item = holderPicker_->findText(QString::fromStdString(name));
    holderPicker_->setCurrent(item);
    holderPicker_->setPlaceholderText(item < 0 ? QString::fromStdString(name) : QString());
}

void StoredValueCardWindow::showCardRow() {
    const int row = grid_->cursorRow();
    // Row 0 is the header, so without a card row under the cursor the boxes keep what they hold.
    if (row < 1) return;
    codeBox_->setText(QString::fromStdString(grid_->text(row, 0)));
    cardBox_->setText(QString::fromStdString(grid_->text(row, 1)));
    showHolder(grid_->text(row, 2));
    // The list keeps no password, so the box starts empty for a change.
    passwordBox_->clear();
    balanceBox_->setText(QString::fromStdString(grid_->text(row, 4)));
    noteBoxesAtRest();
}

// The snapshot is taken with the boxes empty, so from here on anything typed or picked makes
// closing ask first.
void StoredValueCardWindow::startOpening() {
    for (QLineEdit* b : {codeBox_, cardBox_, holderBox_, passwordBox_, balanceBox_}) b->clear();
    showHolder("");
    setEditing(true);
    noteBoxesAtRest();
}

void StoredValueCardWindow::pickHolder(int index) {
    // The range is checked against the code list, which has as many items as the picker, so one
    // test covers both lookups below.
    if (index < 0 || index >= holderCodes_->count()) return;
    holderBox_->setText(QString::fromStdString(holderPicker_->itemText(index)));
    holderCodes_->setCurrent(index);
    codeBox_->setText(QString::fromStdString(holderCodes_->itemText(index)));
}

void StoredValueCardWindow::saveOpening() {
    CardOpening o;
    o.code = codeBox_->text().toStdString();
    o.cardNumber = cardBox_->text().toStdString();
    o.holder = holderBox_->text().toStdString();
    o.password = passwordBox_->text().toStdString();
    o.deposit = balanceBox_->text().toStdString();
    o.date = rt::today();
    const CardBooking b = openCard(*module_, o);
    // A refused opening returns with the boxes untouched, so the entry can be corrected and saved
    // again.
    if (!common::showResult(b.result)) return;
    passwordBox_->clear();
    noteBoxesAtRest();
    // The row and the receipt are built from o, not from the boxes, because the password box has
    // just been emptied. The balance is the one openCard returned and not the deposit text as
    // typed.
    appendCardRow({o.code, o.cardNumber, o.holder, kMaskedPassword, rt::numberText(b.balance)});
    if (rt::messageBox(kReceiptQuestion, "", rt::kButtonsOkCancel | rt::kIconQuestion) == rt::kOk)
        printCardReceipt(*printer_, openingReceiptLines(module_->state, rt::now(), o.holder, o.cardNumber,
                                                        rt::numberText(b.balance)));
}

void StoredValueCardWindow::openTopUp() {
    if (grid_->cursorRow() < 1) {
        rt::messageBox(kNoTopUpTarget);
        return;
    }
    // The window is deleted straight after loadWindow, so that call must not return before the
    // top-up is finished.
    auto* w = new CardTopUpWindow(*this);
    w->loadWindow(this, true);
    delete w;
    // Every holder comes back with the balance the top-up left, whatever narrowing was shown.
    reloadCardList();
}

// One button serves both steps, and its caption is the state: the change caption opens the
// password box, the save caption stores what was typed. The right is checked on both clicks.
void StoredValueCardWindow::onPasswordButton() {
    if (!module_->state.partnersSubRights.levels) {
        rt::messageBox(kNoRight);
        return;
    }
    const std::string caption = passwordButton_->text().toStdString();
    if (caption == kChangePasswordCaption) {
        passwordBox_->clear();
        passwordBox_->setEnabled(true);
        passwordButton_->setText(kSavePasswordCaption);
        return;
    }
    if (caption != kSavePasswordCaption) return;
    // Read once, so the card whose password is changed and the rows masked below go by the same
    // code.
    const std::string code = codeBox_->text().toStdString();
    // A refused password keeps the box open for another try.
    if (!common::showResult(changeCardPassword(*module_, code, passwordBox_->text().toStdString()))) return;
    passwordButton_->setText(kChangePasswordCaption);
    passwordBox_->clear();
    passwordBox_->setEnabled(false);
    noteBoxesAtRest();
    // Starts below the header and does not stop at the first match, so each row carrying this code
    // is masked.
    for (int row = 1; row < grid_->rowCount(); ++row)
        if (grid_->text(row, 0) == code) grid_->setText(row, 3, kMaskedPassword);
}

void StoredValueCardWindow::printList() {
    common::setupGridPrintPage(*grid_, kCardPrintTitle, module_->state.customerSettingsPath(), kCardWindowCaption);
}

void StoredValueCardWindow::chooseNarrowing(int index) {
    // Item 0 narrows by level and item 1 by region, in the order the constructor added them;
    // narrowTo relies on the same two numbers.
    if (index != 0 && index != 1) return;
    narrowItems_->clear();
    std::string error;
    for (const std::string& name : index == 0 ? levelNames(*module_, &error) : regionNames(*module_, &error))
        narrowItems_->add(name);
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
}

void StoredValueCardWindow::narrowTo(int index) {
    const int kind = narrowKind_->current();
    if ((kind != 0 && kind != 1) || index < 0) return;
    const std::string picked = narrowItems_->itemText(index);
    // The match is exact: with kind 1, a customer is kept when its region equals the picked text
    // in full.
    const auto keep = [&](const CustomerRecord& c) { return (kind == 0 ? c.level : c.region) == picked; };
    std::string error;
    const std::vector<CustomerRecord> customers = customersWhere(*module_, keep, &error);
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
    fillHolders(customers);
    grid_->setRowCount(1);
    // The picker gets all matching customers, the grid just those with a card number. If five
    // match and two have cards, five holders can be picked and two rows are listed.
    for (const CustomerRecord& c : customers)
        if (!c.cardNumber.empty()) appendCardRow(cardRowOf(c));
}

void StoredValueCardWindow::onResized(int width, int height) {
    // A resize can arrive before the constructor has made the grid.
    if (!grid_) return;
    // 260 pixels are left for the boxes on the right: a width of 720 gives a grid of 460, ending
    // at 464, before the labels at 480. The percentages add up to 97 and the divisions round down,
    // so the columns come to 4 × 82 + 115 = 443 and fit inside it.
    const int gridWidth = std::max(100, width - 260);
    grid_->setGeometry(4, 4, gridWidth, std::max(50, height - 8));
    const int percents[] = {18, 18, 25, 18, 18};
    for (int col = 0; col < 5; ++col) grid_->setColumnWidth(col, gridWidth * percents[col] / 100);
}

}  // namespace partners
