/*
 * Gives Qt's list and combo widgets an interface of plain indexes and UTF-8 strings, in which a
 * bad index does nothing or yields an empty result. A press in the list is put to the guard before
 * Qt handles it, but a key only after Qt has moved the current row, so a refused key has to be
 * undone. The combo turns Qt's activated into chosen and drops repeated texts by comparing with
 * lastText_. Its focus, key and filter handlers share startShown_ to tell a cursor moved for the
 * view from one the user placed.
 */
#include "runtime/ui/lists.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QShowEvent>

#include "runtime/ui/keys.h"

namespace rt {

namespace {
constexpr int kDataRole = Qt::UserRole + 1;

QString q(const std::string& s) { return QString::fromStdString(s); }

// ListBox and ComboBox add and insert items the same way; only their Qt bases differ.
template <class Widget>
int addItemText(Widget& w, const std::string& text) {
    w.addItem(q(text));
    return w.count() - 1;
}

// Qt clamps an index outside the range and inserts anyway, so the check is what makes a refusal
// possible. With 3 items, 0 to 3 are accepted and -1 or 4 returns false.
template <class Widget>
bool insertItemText(Widget& w, int index, const std::string& text) {
    if (index < 0 || index > w.count())
        return false;
    w.insertItem(index, q(text));
    return true;
}

void makeUncheckedBox(QListWidgetItem* it) {
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
}
}  // namespace

// ---- ListBox -----------------------------------------------------------------------------

ListBox::ListBox(QWidget* parent) : QListWidget(parent) { setSelectionMode(QAbstractItemView::SingleSelection); }

int ListBox::add(const std::string& text) { return addItemText(*this, text); }

bool ListBox::insert(int index, const std::string& text) {
    return insertItemText(*this, index, text);
}

bool ListBox::remove(int index) {
    if (index < 0 || index >= count())
        return false;
    // takeItem only detaches the item and hands over its ownership; without the delete it would
    // leak.
    delete takeItem(index);
    return true;
}

std::string ListBox::itemText(int index) const {
    // item() gives null for an index out of range, which serves as the bounds check here and in
    // the item methods below.
    const QListWidgetItem* it = item(index);
    return it ? it->text().toStdString() : std::string();
}

bool ListBox::setItemText(int index, const std::string& text) {
    QListWidgetItem* it = item(index);
    if (!it)
        return false;
    it->setText(q(text));
    return true;
}

std::string ListBox::itemData(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->data(kDataRole).toString().toStdString() : std::string();
}

bool ListBox::setItemData(int index, const std::string& data) {
    QListWidgetItem* it = item(index);
    if (!it)
        return false;
    it->setData(kDataRole, q(data));
    return true;
}

std::vector<std::string> ListBox::items() const {
    std::vector<std::string> out;
    out.reserve(count());
    for (int i = 0; i < count(); ++i)
        out.push_back(item(i)->text().toStdString());
    return out;
}

int ListBox::current() const { return currentRow(); }

void ListBox::setCurrent(int index) {
    if (index < -1 || index >= count())
        return;
    setCurrentRow(index);
    if (index < 0)
        clearSelection();
}

void ListBox::setChoiceGuard(ChoiceGuard guard) { choiceGuard_ = std::move(guard); }

bool ListBox::userMayChoose(int from, int to) {
    if (!choiceGuard_)
        return true;
    // The guard may ask through a modal question; the list outlives it only if nobody closed it.
    QPointer<ListBox> self(this);
    const bool may = choiceGuard_(from, to);
    // Callers get the same false for a refusal and for a destroyed list, so each holds its own
    // QPointer and checks it before touching a member.
    return may && self;
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    const int row = indexAt(event->position().toPoint()).row();
    // The view makes the item pressed current whatever the button, so a press of any button on
    // another item is a choice of it; only the left one chooses the current item again.
    const bool choosing = row >= 0 && (event->button() == Qt::LeftButton || row != currentRow());
    if (choosing && choiceGuard_) {
        QPointer<ListBox> self(this);
        const bool may = userMayChoose(currentRow(), row);
        if (!self)
            return;
        // Asked before Qt sees the press, so a refusal leaves nothing to undo. The flag is written
        // for either answer and makes the move and release handlers swallow the rest of a refused
        // press.
        pressRefused_ = !may;
        if (pressRefused_) {
            event->accept();
            return;
        }
    }
    QListWidget::mousePressEvent(event);
    // Qt doesn't make a disabled item current, so the row is compared before the choice is
    // announced.
    if (choosing && currentRow() == row)
        emit chosen(row);
}

// A drag with the left button moves the view's current item along, which would choose what the
// guard has just refused.
void ListBox::mouseMoveEvent(QMouseEvent* event) {
    if (pressRefused_) {
        event->accept();
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (pressRefused_) {
        pressRefused_ = false;
        event->accept();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}

// Qt sends this in place of the second press. A first click that was let through has made its row
// current by now, so under a guard a row that isn't current is taken as one that was turned down.
void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = indexAt(event->position().toPoint()).row();
    // The second click of a double click on an item whose choice was just refused opens nothing.
    if (choiceGuard_ && row >= 0 && row != currentRow()) {
        event->accept();
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
    if (row >= 0)
        emit doubleClickedAt(row);
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    if (const int code = charCodeFromEvent(event))
        emit charTyped(code);
    // A choice is recognised by comparing the row before and after Qt handles the key, so arrows,
    // Home, End and type-ahead need no cases of their own. Up on the first row changes nothing and
    // asks nothing.
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    const int after = currentRow();
    if (after < 0 || after == before)
        return;
    QPointer<ListBox> self(this);
    // With row 2 current, Down has already made 3 current when the guard is asked about 2 and 3; a
    // refusal sets 2 again. If nothing was current, before is -1 and setCurrent clears the row.
    if (!userMayChoose(before, after)) {
        // The key's move is taken back: the item chosen before stays current.
        if (self)
            setCurrent(before);
        return;
    }
    emit chosen(after);
}

void ListBox::copyInto(ListBox& other) const {
    // clone() copies each item with its data and check state, and addItem passes the copy's
    // ownership to the other list. Items are appended, so the other list must start empty for the
    // row numbers to match.
    for (int i = 0; i < count(); ++i)
        other.addItem(item(i)->clone());
    other.setFont(font());
    other.setEnabled(isEnabled());
    const QSignalBlocker quiet(&other);
    other.setCurrentRow(currentRow());
}

QWidget* ListBox::makeHiddenClone(QWidget* parent) const {
    auto* copy = new ListBox(parent);
    copy->hide();
    copyInto(*copy);
    return copy;
}

// ---- CheckedListBox ----------------------------------------------------------------------

CheckedListBox::CheckedListBox(QWidget* parent) : ListBox(parent) {}

// Not virtual: through a ListBox reference the base add runs and the item gets no box.
int CheckedListBox::add(const std::string& text) {
    const int i = ListBox::add(text);
    makeUncheckedBox(item(i));
    return i;
}

bool CheckedListBox::insert(int index, const std::string& text) {
    if (!ListBox::insert(index, text))
        return false;
    makeUncheckedBox(item(index));
    return true;
}

bool CheckedListBox::checked(int index) const {
    const QListWidgetItem* it = item(index);
    return it && it->checkState() == Qt::Checked;
}

bool CheckedListBox::setChecked(int index, bool on) {
    QListWidgetItem* it = item(index);
    if (!it)
        return false;
    it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return true;
}

void CheckedListBox::checkAll(bool on) {
    for (int i = 0; i < count(); ++i)
        item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

int CheckedListBox::removeChecked() {
    int removed = 0;
    // Runs from the end so that a removal shifts only rows already visited. With 1 and 2 ticked, a
    // forward loop would remove 1, find the old 2 at 1 and step past it.
    for (int i = count() - 1; i >= 0; --i)
        if (checked(i)) {
            remove(i);
            ++removed;
        }
    return removed;
}

std::vector<int> CheckedListBox::checkedIndexes() const {
    std::vector<int> out;
    for (int i = 0; i < count(); ++i)
        if (checked(i))
            out.push_back(i);
    return out;
}

void CheckedListBox::mouseReleaseEvent(QMouseEvent* event) {
    const int row = indexAt(event->position().toPoint()).row();
    ListBox::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && row >= 0)
        emit clickedAt(row);
}

QWidget* CheckedListBox::makeHiddenClone(QWidget* parent) const {
    auto* copy = new CheckedListBox(parent);
    copy->hide();
    copyInto(*copy);
    return copy;
}

// ---- ComboBox ----------------------------------------------------------------------------

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    // Qt emits activated only for a user's choice, also of the item already current, so setCurrent
    // doesn't raise chosen.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int i) { emit chosen(i); });
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString&) {
        announceText();
        showTextStart();
    });
    connect(this, &QComboBox::editTextChanged, this, [this](const QString&) { showTextStart(); });
}

// A line edit given a text puts its cursor at the end and scrolls there, so a long name showed
// only its tail. Unless the user is typing in it, an editable combo shows the start of its text.
void ComboBox::showTextStart() {
    QLineEdit* edit = lineEdit();
    if (!edit || hasFocus() || edit->hasFocus()) return;
    edit->installEventFilter(this);
    edit->setCursorPosition(0);
    startShown_ = true;
}

bool ComboBox::eventFilter(QObject* watched, QEvent* event) {
    // Keys that reach the box while the start is shown for it are typed on at the end, as they
    // were before: only the view moved, not where typing goes.
    // A text set again unchanged moves the cursor to its end without a word: before the box is
    // drawn, the start is put back in view.
    if (watched == lineEdit() && event->type() == QEvent::Paint && !hasFocus() && !lineEdit()->hasFocus() &&
        lineEdit()->cursorPosition() != 0) {
        lineEdit()->setCursorPosition(0);
        startShown_ = true;
    }
    if (startShown_ && watched == lineEdit()) {
        if (event->type() == QEvent::FocusIn) startShown_ = false;
        else if (event->type() == QEvent::KeyPress && !hasFocus()) {
            startShown_ = false;
            // false means without selecting. With "abc" shown from its start, a typed d gives
            // "abcd", not "dabc".
            lineEdit()->end(false);
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void ComboBox::showEvent(QShowEvent* event) {
    // A text set while signals are blocked, as in makeHiddenClone, doesn't reach showTextStart, so
    // the filter is also installed here, before the first paint.
    if (QLineEdit* edit = lineEdit()) edit->installEventFilter(this);
    QComboBox::showEvent(event);
}

void ComboBox::focusInEvent(QFocusEvent* event) {
    startShown_ = false;
    QComboBox::focusInEvent(event);
}

void ComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // A popup of its own (the drop-down list, a context menu) takes the focus only for a moment.
    if (event->reason() != Qt::PopupFocusReason) showTextStart();
}

void ComboBox::announceText() {
    std::string now = currentText().toStdString();
    if (now == lastText_)
        return;
    // Stored before the emit, so a handler that sets the same text again finds it equal and the
    // signal doesn't recurse.
    lastText_ = std::move(now);
    emit textChanged(lastText_);
}

int ComboBox::add(const std::string& text) { return addItemText(*this, text); }

bool ComboBox::insert(int index, const std::string& text) {
    return insertItemText(*this, index, text);
}

bool ComboBox::remove(int index) {
    if (index < 0 || index >= count())
        return false;
    removeItem(index);
    return true;
}

std::string ComboBox::itemText(int index) const {
    if (index < 0 || index >= count())
        return {};
    return QComboBox::itemText(index).toStdString();
}

bool ComboBox::setItemText(int index, const std::string& text) {
    if (index < 0 || index >= count())
        return false;
    QComboBox::setItemText(index, q(text));
    return true;
}

std::string ComboBox::itemData(int index) const {
    if (index < 0 || index >= count())
        return {};
    return QComboBox::itemData(index, kDataRole).toString().toStdString();
}

bool ComboBox::setItemData(int index, const std::string& data) {
    if (index < 0 || index >= count())
        return false;
    QComboBox::setItemData(index, q(data), kDataRole);
    return true;
}

std::vector<std::string> ComboBox::items() const {
    std::vector<std::string> out;
    out.reserve(count());
    for (int i = 0; i < count(); ++i)
        out.push_back(QComboBox::itemText(i).toStdString());
    return out;
}

void ComboBox::clearItems() { clear(); }

int ComboBox::current() const { return currentIndex(); }

void ComboBox::setCurrent(int index) {
    if (index < -1 || index >= count())
        return;
    setCurrentIndex(index);
}

std::string ComboBox::text() const { return currentText().toStdString(); }

void ComboBox::setText(const std::string& text) {
    if (isEditable()) {
        setEditText(q(text));
        return;
    }
    // Finds only an exact match, case included, and the first of duplicates; a text not in the
    // list is ignored.
    const int i = findText(q(text));
    if (i >= 0)
        setCurrentIndex(i);
}

void ComboBox::showPopup() {
    // Raised first so that a handler can still fill the items before the list opens.
    emit dropDownAboutToOpen();
    QComboBox::showPopup();
}

void ComboBox::keyPressEvent(QKeyEvent* event) {
    // eventFilter acts on keys sent to the line edit; this covers keys sent to the box itself. It
    // must precede the base call, which hands the key to the line edit.
    if (startShown_ && !hasFocus() && lineEdit()) {
        startShown_ = false;
        lineEdit()->end(false);
    }
    if (const int code = charCodeFromEvent(event))
        emit charTyped(code);
    QComboBox::keyPressEvent(event);
}

QWidget* ComboBox::makeHiddenClone(QWidget* parent) const {
    auto* copy = new ComboBox(parent);
    copy->hide();
    copy->setEditable(isEditable());
    for (int i = 0; i < count(); ++i) {
        copy->addItem(QComboBox::itemText(i));
        copy->QComboBox::setItemData(i, QComboBox::itemData(i, kDataRole), kDataRole);
    }
    const QSignalBlocker quiet(copy);
    copy->setCurrentIndex(currentIndex());
    // Comes after the index, since setting that overwrites the edit text and a half-typed word
    // would be lost.
    if (isEditable())
        copy->setEditText(currentText());
    // With signals blocked announceText didn't run, so the text is recorded by hand; otherwise the
    // next change would be compared with a stale one.
    copy->lastText_ = copy->currentText().toStdString();
    return copy;
}

void placeBelow(QWidget* w, QWidget* anchor, const QRect& rect) {
    if (!w || !anchor)
        return;
    // QRect's bottom is its last row of pixels: a rect at y 20 and 10 high ends at 29, so 30 is
    // the first row below it.
    const QPoint below = rect.bottomLeft() + QPoint(0, 1);
    QPoint at = anchor->mapToGlobal(below);
    // move() takes parent coordinates for a child but screen coordinates for a window.
    if (QWidget* p = w->parentWidget(); p && !w->isWindow())
        at = p->mapFromGlobal(at);
    w->move(at);
    if (w->width() < rect.width())
        w->resize(rect.width(), w->height());
    w->show();
    w->raise();
}

}  // namespace rt
