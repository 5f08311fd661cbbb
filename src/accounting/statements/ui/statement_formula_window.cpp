/*
 * Edits the text of one statement grid cell at a time and writes it straight back into the grid of
 * the items window. openFormulaEditor has to come first: it sets the target grid, chooses plain or
 * formula mode by the cursor column and loads the cell. The pickers then append terms to the
 * result box, and applyFormulaCell joins that text with the form prefix, stores it and steps one
 * row down. The prefix, sign and letter used for a term sit in one program-wide record, which the
 * combo boxes update.
 */
#include "accounting/statements/ui/statement_formula_window.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "accounting/statements/core/statement_grids.h"
#include "accounting/statements/ui/statement_items_window.h"
#include "common/core/manual.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/qt_text.h"

namespace accounting {

namespace {

// The last choices live as long as the program: the editor reopened on a plain cell keeps the
// sign and the letter the user picked before.
struct FormulaChoices {
    std::string prefix;  // "$", "%" or ""
    std::string sign;    // "+", "-" or ""
    std::string letter;  // "j", "d", "y" or ""
};

// The record is a function-local static handed out by reference, so a caller that keeps the
// reference sees later changes, and two editors would share one set of choices.
FormulaChoices& choices() {
    static FormulaChoices c;
    return c;
}

// The order matters: applyFormChoice takes index 0 as the account form and index 1 as the row
// form.
constexpr const char* kFormChoices[] = {kAccountFormChoice, kRowFormChoice};
constexpr const char* kAmountChoices[] = {"借方数", "贷方数", "余额数"};
// Runs parallel to kAmountChoices: index 2, 余额数, gives the letter "y". A new amount kind needs an
// entry in both arrays and a wider range check in selectAmountKind.
constexpr const char* kAmountLetters[] = {"j", "d", "y"};

void message(const char* text) { rt::messageBox(text); }

}  // namespace

StatementFormulaWindow::StatementFormulaWindow(AccountingContext ctx, QWidget* parent)
    : rt::Window(parent), ctx_(std::move(ctx)) {
    setObjectName("StatementFormulaWindow");
    setCaption("当前设置对象：");
    resize(560, 330);

    resultBox_ = rt::makeControl<QLineEdit>(this, "结果编辑框", {12, 12, 536, 26});
    rt::makeControl<QLabel>(this, "标签1", {12, 48, 60, 24}, "统计形式");
    formBox_ = rt::makeControl<rt::ComboBox>(this, "统计形式框", {76, 48, 120, 24});
    rt::makeControl<QLabel>(this, "标签2", {12, 80, 60, 24}, "加减符号");
    signBox_ = rt::makeControl<rt::ComboBox>(this, "加减符号框", {76, 80, 120, 24});
    rt::makeControl<QLabel>(this, "标签3", {12, 112, 60, 24}, "借贷类型");
    amountBox_ = rt::makeControl<rt::ComboBox>(this, "方向框", {76, 112, 120, 24});
    rt::makeControl<QLabel>(this, "标签4", {12, 144, 60, 24}, "一级科目");
    accountBox_ = rt::makeControl<rt::ComboBox>(this, "一级科目", {76, 144, 120, 24});
    rt::makeControl<QLabel>(this, "标签5", {12, 176, 60, 24}, "二级科目");
    detailBox_ = rt::makeControl<rt::ComboBox>(this, "二级科目", {76, 176, 120, 24});
    rt::makeControl<QLabel>(this, "标签6", {12, 208, 60, 24}, "快捷方式");
    shortcutBox_ = rt::makeControl<QLineEdit>(this, "快捷编辑框", {76, 208, 120, 24});
    itemList_ = rt::makeControl<rt::ListBox>(this, "项目显示列表框", {206, 48, 180, 270});
    detailList_ = rt::makeControl<rt::ListBox>(this, "明细列表框", {392, 48, 156, 150});
    // Stays hidden until pickListedItem fills it with the details of a picked account;
    // addDetailTerm hides it again.
    detailList_->hide();

    auto* moves = rt::makeControl<QGroupBox>(this, "移动光标组", {392, 204, 156, 76}, "移动光标");
    auto* up = rt::makeControl<QPushButton>(moves, "按钮3", {56, 18, 44, 24}, "↑");
    auto* down = rt::makeControl<QPushButton>(moves, "按钮5", {56, 46, 44, 24}, "↓");
    auto* left = rt::makeControl<QPushButton>(moves, "按钮4", {8, 32, 44, 24}, "←");
    auto* right = rt::makeControl<QPushButton>(moves, "按钮6", {104, 32, 44, 24}, "→");
    addButton_ = rt::makeControl<QPushButton>(this, "按钮1", {12, 248, 90, 28}, "添加(F5)");
    auto* reset = rt::makeControl<QPushButton>(this, "按钮2", {108, 248, 88, 28}, "重设");

    for (const char* c : kFormChoices) formBox_->add(c);
    for (const char* c : {"+", "-"}) signBox_->add(c);
    for (const char* c : kAmountChoices) amountBox_->add(c);
    accountBox_->setEditable(true);
    detailBox_->setEditable(true);
    // The first-level accounts are read once, here; the details are read again whenever they are
    // needed, because they depend on the account in the box.
    for (const std::string& a : formulaAccounts(session_, ctx_)) accountBox_->add(a);

    connect(formBox_, &rt::ComboBox::chosen, this, [this](int) { selectFormulaForm(); });
    connect(signBox_, &rt::ComboBox::chosen, this, [this](int) { selectFormulaSign(); });
    connect(amountBox_, &rt::ComboBox::chosen, this, [this](int) { selectAmountKind(); });
    // The detail text belonged to the account chosen before, so it is emptied when another one is
    // picked.
    connect(accountBox_, &rt::ComboBox::chosen, this, [this](int) {
        detailBox_->setEnabled(true);
        detailBox_->setText("");
    });
    connect(detailBox_, &rt::ComboBox::dropDownAboutToOpen, this, [this] { fillDetailAccountCombo(); });
    connect(detailBox_, &rt::ComboBox::chosen, this, [this](int i) { addAccountTerm(i); });
    connect(shortcutBox_, &QLineEdit::textChanged, this, [this] { searchAccountsByShortcut(); });
    connect(itemList_, &rt::ListBox::doubleClickedAt, this, [this](int i) { pickListedItem(i, false); });
    // Code 13 is the Enter key. The true flag tells pickListedItem to ask for a missing sign at
    // once, which a double-click does not.
    connect(itemList_, &rt::ListBox::charTyped, this, [this](int code) {
        if (code == 13) pickListedItem(itemList_->current(), true);
    });
    connect(detailList_, &rt::ListBox::doubleClickedAt, this, [this](int i) { addDetailTerm(i); });
    connect(detailList_, &rt::ListBox::charTyped, this, [this](int code) {
        if (code == 13) addDetailTerm(detailList_->current());
    });
    connect(addButton_, &QPushButton::clicked, this, [this] { applyFormulaCell(); });
    connect(reset, &QPushButton::clicked, this, [this] { resetFormulaCell(); });
    connect(up, &QPushButton::clicked, this, [this] { moveFormulaCursor(FormulaCursorMove::Up); });
    connect(down, &QPushButton::clicked, this, [this] { moveFormulaCursor(FormulaCursorMove::Down); });
    connect(left, &QPushButton::clicked, this, [this] { moveFormulaCursor(FormulaCursorMove::Left); });
    connect(right, &QPushButton::clicked, this, [this] { moveFormulaCursor(FormulaCursorMove::Right); });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WindowShortcut);
    // The focus moves to the button first. When applyFormulaCell writes a cell it moves the focus
    // on to an edit box; when it returns early the focus stays on the button.
    connect(f5, &QShortcut::activated, this, [this] {
        addButton_->setFocus();
        applyFormulaCell();
    });
    // Enter in the shortcut box goes on to the accounts it found.
    shortcutBox_->installEventFilter(this);
    // A double-click in the result box does nothing: it must not select a word to type over.
    resultBox_->installEventFilter(this);
}

// Returning true swallows the event, so the watched box does not see it. Everything else goes on
// to the base class.
bool StatementFormulaWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == shortcutBox_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The focus moves even when the search found nothing; the first entry is selected only
            // if there is one, so that a further Enter picks it.
            itemList_->setFocus();
            if (!itemList_->items().empty()) itemList_->setCurrent(0);
            return true;
        }
    }
    if (watched == resultBox_ && event->type() == QEvent::MouseButtonDblClick) return true;
    return rt::Window::eventFilter(watched, event);
}

void StatementFormulaWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        rt::help(common::kManualFile, kStatementItemsHelpTopic);
        return;
    }
    rt::Window::keyPressEvent(event);
}

std::string StatementFormulaWindow::prefix() const { return choices().prefix; }

// items_ is a guarded pointer that turns null when the items window is destroyed, while this
// editor may live on. Callers therefore have to test the result before using it.
rt::Grid* StatementFormulaWindow::grid() const { return items_ ? items_->grid(statement_) : nullptr; }

// The items window must not be null. The statement is taken once, here: turning to another page
// there does not move the editor until this is called again.
void StatementFormulaWindow::openFormulaEditor(StatementItemsWindow* items) {
    items_ = items;
    statement_ = items->currentStatement();
    setCaption("当前设置对象：" + statementName(statement_));
    accountBox_->setText("");
    detailBox_->setText("");
    rt::Grid* g = grid();
    const bool formula = g && isItemsFormulaColumn(statement_, g->cursorCol());
    if (formula) {
        // A formula cell starts from the usual choices: a balance, added, of an account.
        signBox_->setCurrent(0);
        formBox_->setCurrent(0);
        amountBox_->setCurrent(2);
        // Set by hand to match the three boxes above: account form, "+" and the letter of index 2,
        // "y".
        choices() = {kAccountFormulaPrefix, "+", "y"};
    }
    // The mode goes before the load, because loadCursorCell reads formulaMode_ to decide whether
    // the cell is split into form and terms.
    setMode(formula);
    loadCursorCell();
    resultBox_->setFocus();
}

// Covers the controls that only account terms need. The sign box is left out because row terms
// carry a sign too.
void StatementFormulaWindow::enableAccountControls(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{accountBox_, detailBox_, shortcutBox_, amountBox_}) w->setEnabled(on);
}

// Switches between typing and composing. In formula mode the result box is read-only, so its text
// grows by whole terms. In plain mode the prefix is emptied, which makes pickListedItem do
// nothing.
void StatementFormulaWindow::setMode(bool formula) {
    formulaMode_ = formula;
    for (QWidget* w : std::initializer_list<QWidget*>{shortcutBox_, accountBox_, detailBox_, signBox_, formBox_, amountBox_})
        w->setEnabled(formula);
    resultBox_->setReadOnly(formula);
    // Has to follow the loop: the loop turns all the boxes on, and the row form then turns the
    // account controls off again.
    if (formula) applyFormChoice(true);
    else choices().prefix.clear();
}

void StatementFormulaWindow::loadCursorCell() {
    rt::Grid* g = grid();
    if (!g || g->cursorRow() < 0 || g->cursorCol() < 0) return;
    const std::string cell = g->text(g->cursorRow(), g->cursorCol());
    if (!formulaMode_) {
        // A plain cell has no form, so its whole text goes into the box unchanged.
        loaded_ = {cell, FormulaForm::None, cell};
        resultBox_->setText(rt::qs(cell));
        return;
    }
    // A cell stored with neither form leaves the form box and the prefix as they were, so the next
    // term uses the form picked last.
    loaded_ = loadFormulaCell(cell);
    // The stored form becomes the form choice, as if the user had picked it, so that a term added
    // goes after the stored ones and the cell gets one form character.
    if (loaded_.form == FormulaForm::Account || loaded_.form == FormulaForm::Row) {
        formBox_->setCurrent(loaded_.form == FormulaForm::Account ? 0 : 1);
        applyFormChoice(true);
    }
    resultBox_->setText(rt::qs(loaded_.box));
}

// Brings the prefix and the enabled controls in line with the form box. With no form chosen the
// index is neither 0 nor 1 and the prefix becomes empty, which addAccountTerm refuses. fillList
// matters for the row form only; addAccountTerm passes false because it just rereads the choice.
void StatementFormulaWindow::applyFormChoice(bool fillList) {
    const int form = formBox_->current();
    if (form == 0) {
        choices().prefix = kAccountFormulaPrefix;
        enableAccountControls(true);
    } else if (form == 1) {
        choices().prefix = kRowFormulaPrefix;
        enableAccountControls(false);
        if (fillList) fillItemList();
    } else {
        choices().prefix.clear();
    }
}

void StatementFormulaWindow::fillItemList() {
    itemList_->clear();
    rt::Grid* g = grid();
    if (!items_ || !g) return;
    // The names as the grid holds them now, so a row inserted or renamed since the last save
    // is offered at its present position.
    const bool right = g->cursorCol() > 2;
    // Entry 0 of the list is grid row 1, below the captions; pickListedItem relies on this when it
    // turns an index into a row number.
    for (const std::string& name : items_->itemNames(statement_, right)) itemList_->add(name);
}

void StatementFormulaWindow::selectFormulaForm() { applyFormChoice(true); }

void StatementFormulaWindow::selectFormulaSign() {
    const int i = signBox_->current();
    // With nothing selected the sign becomes empty, and the methods that add a term ask for one
    // instead of composing it.
    choices().sign = i == 0 ? "+" : i == 1 ? "-" : "";
}

void StatementFormulaWindow::selectAmountKind() {
    const int i = amountBox_->current();
    choices().letter = i >= 0 && i < 3 ? kAmountLetters[i] : "";
}

void StatementFormulaWindow::fillDetailAccountCombo() {
    const std::string account = accountBox_->text();
    if (account.empty()) {
        message(kPickFirstLevelAccount);
        return;
    }
    // The text in the box is put aside and set back after the refill, so refreshing the choices
    // does not lose what the user has typed.
    const std::string typed = detailBox_->text();
    detailBox_->clearItems();
    for (const std::string& d : formulaDetailChoices(session_, ctx_, account)) detailBox_->add(d);
    detailBox_->setText(typed);
}

// Changes the result box only. The grid cell keeps its old text until applyFormulaCell runs.
void StatementFormulaWindow::appendTerm(const std::string& term) {
    resultBox_->setText(rt::qs(appendFormulaTerm(rt::ss(resultBox_->text()), term)));
}

// Reads the form, sign and amount boxes again before composing, so the term follows what the boxes
// show now. Each missing choice has its own message and stops the method before anything is
// appended.
void StatementFormulaWindow::addAccountTerm(int index) {
    applyFormChoice(false);
    selectFormulaSign();
    selectAmountKind();
    const FormulaChoices& c = choices();
    if (c.prefix.empty()) {
        message(kPickFormulaForm);
        return;
    }
    if (c.sign.empty()) {
        message(kPickTermSign);
        return;
    }
    if (c.prefix == kAccountFormulaPrefix && amountBox_->text().empty()) {
        message(kPickSignOrAmount);
        return;
    }
    if (index < 0) return;
    const std::string entry = detailBox_->itemText(index);
    if (entry.empty()) return;
    // Entry 0 stands for the first-level account as a whole. With "+" and "y", index 0 passes an
    // empty detail, while index 3 passes the text of the fourth entry.
    appendTerm(composeAccountTerm(c.sign, accountBox_->text(), index == 0 ? "" : entry, c.letter));
}

void StatementFormulaWindow::searchAccountsByShortcut() {
    const std::string typed = rt::ss(shortcutBox_->text());
    // An empty box leaves the list alone. This matters because the box is also cleared from code
    // after a term or a cell is done, and the list on show should survive that.
    if (typed.empty()) return;
    itemList_->clear();
    for (const std::string& a : formulaAccountsByShortcut(session_, ctx_, typed)) itemList_->add(a);
}

// What an entry means depends on the form. In the account form it is an account, whose details are
// offered next; in the row form it is a statement item, which becomes a term at once.
void StatementFormulaWindow::pickListedItem(int index, bool byEnter) {
    if (index < 0) return;
    const std::string entry = itemList_->itemText(index);
    if (entry.empty()) return;
    const FormulaChoices& c = choices();
    if (c.prefix == kAccountFormulaPrefix) {
        if (byEnter && c.sign.empty()) {
            message(kPickTermSign);
            return;
        }
        // addDetailTerm takes the account from this box, so it has to be set before a detail can
        // be picked.
        accountBox_->setText(entry);
        detailList_->clear();
        for (const std::string& d : formulaDetailChoices(session_, ctx_, entry)) detailList_->add(d);
        detailList_->show();
        detailList_->setFocus();
        // The first entry is the account itself, so pressing Enter again adds it without a detail.
        detailList_->setCurrent(0);
    } else if (c.prefix == kRowFormulaPrefix) {
        if (c.sign.empty()) {
            message(kPickRowSign);
            return;
        }
        std::string refusal;
        // The row number is the list index plus one: the fourth entry, index 3, refers to row 4.
        // An empty term means a refusal, with the reason in refusal if there is one.
        const std::string term = composeRowTerm(c.sign, index + 1, entry, &refusal);
        if (term.empty()) {
            rt::messageBox(refusal.empty() ? kRowOutOfRange : refusal);
            return;
        }
        appendTerm(term);
    }
}

// Uses the sign and letter as last recorded, without rereading the boxes as addAccountTerm does.
void StatementFormulaWindow::addDetailTerm(int index) {
    const FormulaChoices& c = choices();
    if (c.sign.empty()) {
        message(kPickTermSign);
        return;
    }
    if (index < 0) return;
    const std::string entry = detailList_->itemText(index);
    if (entry.empty()) return;
    appendTerm(composeAccountTerm(c.sign, accountBox_->text(), index == 0 ? "" : entry, c.letter));
    // Hiding the list and going back to the shortcut box lets the next account be entered from the
    // keyboard.
    detailList_->hide();
    shortcutBox_->clear();
    shortcutBox_->setFocus();
}

// Stores the box in the cell under the cursor and moves on. Row 0 holds the captions and is
// refused. In plain mode an empty prefix is passed, so typed text gets no form character.
void StatementFormulaWindow::applyFormulaCell() {
    rt::Grid* g = grid();
    if (!g || g->cursorRow() < 1 || g->cursorCol() < 0) return;
    const std::string box = rt::ss(resultBox_->text());
    const std::string cell = formulaCellText(loaded_, formulaMode_ ? choices().prefix : "", box);
    resultBox_->setText(rt::qs(cell));
    g->setText(g->cursorRow(), g->cursorCol(), cell);
    // On the last row the cursor stays: with five rows it goes from 3 to 4, but 4 is not below 4.
    // The cell has to be written before this step, since the cursor decides which cell is meant.
    if (g->cursorRow() < g->rowCount() - 1) g->setCursor(g->cursorRow() + 1, g->cursorCol());
    // Comes after the move, so that loaded_ describes the cell the next call will write. The
    // column is unchanged, so the mode still fits.
    loadCursorCell();
    if (!formulaMode_) {
        // The next row starts from an empty box; its cell keeps its text until something is typed.
        loaded_.box.clear();
        resultBox_->clear();
        resultBox_->setFocus();
    } else {
        shortcutBox_->clear();
        shortcutBox_->setFocus();
    }
}

// Empties the grid cell at once, without waiting for 添加, and takes back the form and sign
// selection.
void StatementFormulaWindow::resetFormulaCell() {
    shortcutBox_->clear();
    accountBox_->setText("");
    resultBox_->clear();
    formBox_->setCurrent(-1);
    signBox_->setCurrent(-1);
    // applyFormulaCell hands loaded_ to formulaCellText, so the record of the erased cell must not
    // stay behind.
    loaded_ = {};
    if (rt::Grid* g = grid(); g && g->cursorRow() >= 1 && g->cursorCol() >= 0) g->setText(g->cursorRow(), g->cursorCol(), "");
    shortcutBox_->setFocus();
}

// Moves without storing: terms in the result box that were not applied are replaced by the text of
// the new cell. Up stops at row 1, below the captions, and the other directions stop at the edge
// of the grid.
void StatementFormulaWindow::moveFormulaCursor(FormulaCursorMove move) {
    accountBox_->setText("");
    detailBox_->setText("");
    itemList_->clear();
    rt::Grid* g = grid();
    if (!g || g->cursorRow() < 0 || g->cursorCol() < 0) return;
    int row = g->cursorRow(), col = g->cursorCol();
    switch (move) {
    case FormulaCursorMove::Up: if (row > 1) --row; break;
    case FormulaCursorMove::Down: if (row < g->rowCount() - 1) ++row; break;
    case FormulaCursorMove::Left: if (col > 0) --col; break;
    case FormulaCursorMove::Right: if (col < g->colCount() - 1) ++col; break;
    }
    g->setCursor(row, col);
    // Another column can mean another mode. The cursor has to be set first, because in the row
    // form setMode refills the item list, emptied above, for the side the cursor is now on.
    setMode(isItemsFormulaColumn(statement_, col));
    loadCursorCell();
    resultBox_->setFocus();
}

}  // namespace accounting
