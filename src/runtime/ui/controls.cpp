/*
 * Wraps Qt widgets behind std::string text and 0-based indexes, where a bad index gives false, 0
 * or an empty string instead of an access out of range. User actions come back as signals: a click
 * triggers a QAction, and a lambda holding its index emits the wrapper's own signal. The
 * programmatic click and choose calls trigger the same action, so they take the same path. Boxes
 * that draw something derived, such as the link and the picture, store the source value and
 * rebuild what is shown through a refresh step.
 */
#include "runtime/ui/controls.h"

#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QToolTip>

#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/app_runtime.h"

namespace rt {

namespace {
// Strings at this API are UTF-8: fromStdString decodes them as such, and toStdString encodes them
// the same way on the way out.
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// Tries one widget class after another. A null pointer fails each qobject_cast and so ends at the
// empty string, as does a QSpinBox, whose line edit is a child and not a base class.
std::string textOf(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text().toStdString();
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return e->toPlainText().toStdString();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return e->toPlainText().toStdString();
    if (auto* e = qobject_cast<const QLabel*>(w))
        return e->text().toStdString();
    if (auto* e = qobject_cast<const QAbstractButton*>(w))
        return e->text().toStdString();
    if (auto* e = qobject_cast<const QComboBox*>(w))
        return e->currentText().toStdString();
    if (auto* e = qobject_cast<const QGroupBox*>(w))
        return e->title().toStdString();
    return {};
}

bool setTextOf(QWidget* w, const std::string& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(q(text));
    else if (auto* e = qobject_cast<QTextEdit*>(w))
        e->setPlainText(q(text));
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        e->setPlainText(q(text));
    else if (auto* e = qobject_cast<QLabel*>(w))
        e->setText(q(text));
    else if (auto* e = qobject_cast<QAbstractButton*>(w))
        e->setText(q(text));
    else if (auto* e = qobject_cast<QComboBox*>(w)) {
        // An editable combo box takes whatever text it is given. A fixed list can only move to an
        // item that matches exactly, so unknown text returns false and leaves the selection as it
        // was.
        if (e->isEditable())
            e->setEditText(q(text));
        else if (const int i = e->findText(q(text)); i >= 0)
            e->setCurrentIndex(i);
        else
            return false;
    } else if (auto* e = qobject_cast<QGroupBox*>(w))
        e->setTitle(q(text));
    else
        return false;
    return true;
}

// ---- ToolBar -----------------------------------------------------------------------------

ToolBar::ToolBar(QWidget* parent) : QToolBar(parent) {
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setMovable(false);
}

// The action, state and letter go into three vectors that share one index. All three must be
// filled before showCaption, which reads the action and the letter at that index.
int ToolBar::addButton(const std::string& caption, const QIcon& icon) {
    const int index = static_cast<int>(items_.size());
    QAction* a = addAction(icon, q(caption));
    items_.push_back(a);
    states_.push_back(kStateEnabled);
    letters_.push_back(0);
    showCaption(index);
    // The index is captured by value. It stays right because items are only ever appended, so
    // removing or inserting one would make the later buttons report wrong numbers.
    connect(a, &QAction::triggered, this, [this, index] { emit buttonClicked(index); });
    if (QWidget* button = widgetForAction(a)) {
        // Right clicks do not trigger an action, so eventFilter picks them up on the button itself
        // and finds the item through this property.
        button->installEventFilter(this);
        button->setProperty("rtToolIndex", index);
        button->setFocusPolicy(Qt::TabFocus);   // a keyboard path to every button: Tab, then Space
    }
    return index;
}

int ToolBar::addSeparatorItem() {
    items_.push_back(addSeparator());
    // Filler entries keep the three vectors the same length, so the next button's index fits all
    // of them.
    states_.push_back(0);
    letters_.push_back(0);
    return static_cast<int>(items_.size()) - 1;
}

int ToolBar::itemCount() const { return static_cast<int>(items_.size()); }

QAction* ToolBar::actionAt(int index) const {
    return index >= 0 && index < itemCount() ? items_[index] : nullptr;
}

bool ToolBar::isSeparatorAt(int index) const {
    const QAction* a = actionAt(index);
    return a && a->isSeparator();
}

std::string ToolBar::caption(int index) const {
    const QAction* a = actionAt(index);
    return a && !a->isSeparator() ? a->text().toStdString() : std::string();
}

bool ToolBar::setCaption(int index, const std::string& caption) {
    QAction* a = actionAt(index);
    if (!a || a->isSeparator())
        return false;
    a->setText(q(caption));
    // The new text must already be set, since the marked letter is read from it again here.
    showCaption(index);
    return true;
}

bool ToolBar::setShortcutLetter(int index, char letter) {
    QAction* a = actionAt(index);
    if (!a || a->isSeparator())
        return false;
    // Folding to upper case comes first, so 'x' is stored as 'X' and the range test needs to know
    // capitals only. A refused character leaves the former letter in place.
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    if (letter != 0 && (letter < 'A' || letter > 'Z'))
        return false;
    letters_[size_t(index)] = letter;
    showCaption(index);
    return true;
}

namespace {
// The letter or digit a caption marks with "&" ("保存(&B)"), upper case; 0 for none.
char captionMnemonic(const QString& caption) {
    // Stops one short of the end, so a trailing "&" marks nothing. In "R&&D(&S)" the pair is
    // skipped and the result is 'S'.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        const QChar c = caption[i + 1];
        if (c == QLatin1Char('&')) {
            ++i;   // "&&" is a plain "&"
            continue;
        }
        // isDigit and isLetter also accept characters beyond ASCII, such as full-width digits,
        // which would not fit the char result. The first single "&" decides: if no ASCII letter or
        // digit follows it, the answer is 0 and later marks are not looked at.
        if (c.isDigit() && c.unicode() < 0x80) return static_cast<char>(c.unicode());
        if (c.isLetter() && c.unicode() < 0x80) return static_cast<char>(c.toUpper().unicode());
        return 0;
    }
    return 0;
}
}  // namespace

char ToolBar::shortcutLetter(int index) const {
    const QAction* a = actionAt(index);
    if (!a || a->isSeparator()) return 0;
    // A letter given through setShortcutLetter wins over the one marked in the caption.
    return letters_[size_t(index)] ? letters_[size_t(index)] : captionMnemonic(a->text());
}

// A button shows its action's icon text: the caption with its "&" taken out, and a letter given
// apart from it after it. Alt with the letter clicks it, as it clicks a push button.
void ToolBar::showCaption(int index) {
    QAction* a = items_[size_t(index)];
    const char given = letters_[size_t(index)];
    // With an empty icon text, QAction falls back to its text with the "&" marks stripped, which
    // is the wanted display when no letter was given.
    a->setIconText(given ? a->text() + QStringLiteral("(%1)").arg(QChar(given)) : QString());
    const char letter = shortcutLetter(index);
    // 'X' is 23 past 'A' and gives Key_X; '5' gives Key_5. For 0 the computed key means nothing,
    // and the next line sets an empty shortcut instead, which also removes an earlier one.
    const Qt::Key key = letter >= 'A' ? Qt::Key(Qt::Key_A + (letter - 'A')) : Qt::Key(Qt::Key_0 + (letter - '0'));
    a->setShortcut(letter ? QKeySequence(QKeyCombination(Qt::AltModifier, key)) : QKeySequence());
    // The bar's window, not the whole program: a letter means one thing in each window.
    a->setShortcutContext(Qt::WindowShortcut);
}

int ToolBar::state(int index) const {
    const QAction* a = actionAt(index);
    if (!a || a->isSeparator())
        return 0;
    // The enabled, checked and hidden bits are read from the action, because clicks and enableAll
    // change it without touching states_. The other bits come from the stored value: after
    // setState with 21 (16 + 4 + 1), disabling the action makes this return 17.
    int s = states_[index] & ~(kStateChecked | kStateEnabled | kStateHidden);
    if (a->isEnabled())
        s |= kStateEnabled;
    if (a->isChecked())
        s |= kStateChecked;
    if (!a->isVisible())
        s |= kStateHidden;
    return s;
}

bool ToolBar::setState(int index, int state) {
    QAction* a = actionAt(index);
    if (!a || a->isSeparator())
        return false;
    states_[index] = state;
    a->setEnabled((state & kStateEnabled) != 0);
    // Must come before setChecked, as only a checkable action can be checked. Once checkable, a
    // button stays so, and later clicks toggle its checked bit.
    a->setCheckable((state & kStateChecked) != 0 || a->isCheckable());
    a->setChecked((state & kStateChecked) != 0);
    a->setVisible((state & kStateHidden) == 0);
    return true;
}

bool ToolBar::click(int index) {
    QAction* a = actionAt(index);
    if (!a || a->isSeparator() || !a->isEnabled())
        return false;
    // Emits buttonClicked before returning, and toggles a checkable button just as the mouse
    // would.
    a->trigger();
    return true;
}

bool ToolBar::rightClick(int index, int x, int y) {
    QAction* a = actionAt(index);
    if (!a || a->isSeparator())
        return false;
    emit buttonRightClicked(index, x, y);
    return true;
}

// Works on the actions directly; state() still answers correctly because it reads the enabled bit
// from there. Hidden buttons stay hidden.
void ToolBar::enableAll() {
    for (int i = 0; i < itemCount(); ++i)
        if (!items_[i]->isSeparator())
            items_[i]->setEnabled(true);
}

// The bar's layout ignores contents margins, so the indent is an empty item of that width in
// front of the first button. It is no item of the bar's own: indexes do not count it.
void ToolBar::setIndent(int px) {
    px = std::max(0, px);
    if (!indent_) {
        if (px == 0)
            return;
        indent_ = new QWidget(this);
        indent_->setFocusPolicy(Qt::NoFocus);
        const QList<QAction*> all = actions();
        // insertWidget with a null action appends, which is right for an empty bar: buttons added
        // later land behind the indent.
        insertWidget(all.isEmpty() ? nullptr : all.front(), indent_);
    }
    indent_->setFixedSize(px, 1);
    // A tool bar shows and hides its widgets through their actions, so hiding the widget itself
    // would not work. The action is found by searching, since it is not in items_.
    for (QAction* a : actions())
        if (widgetForAction(a) == indent_) a->setVisible(px > 0);   // no spacing is left for none
}

// isVisibleTo ignores whether the bar itself is on screen, so the indent is reported before the
// window is first shown.
int ToolBar::indent() const { return indent_ && indent_->isVisibleTo(this) ? indent_->width() : 0; }

void ToolBar::mousePressEvent(QMouseEvent* event) { QToolBar::mousePressEvent(event); }

bool ToolBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        const QVariant index = watched->property("rtToolIndex");
        if (m->button() == Qt::RightButton && index.isValid()) {
            // The position is relative to the button, not to the bar.
            const QPoint p = m->position().toPoint();
            emit buttonRightClicked(index.toInt(), p.x(), p.y());
            // Swallows the press, so the button does not handle it as well.
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

// ---- StatusBar ---------------------------------------------------------------------------

StatusBar::StatusBar(QWidget* parent, int parts) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    setPartCount(parts);
}

// Shrinking deletes labels from the end and growing appends empty ones, so the parts that remain
// keep their index and text. A negative count is taken as 0.
void StatusBar::setPartCount(int n) {
    n = std::max(0, n);
    while (partCount() > n) {
        delete parts_.back();
        parts_.pop_back();
    }
    while (partCount() < n) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("part%1").arg(partCount()));
        // Equal stretch shares the width among the parts; setPartWidth sets only a minimum, and a
        // part may still grow beyond it.
        addWidget(label, 1);
        parts_.push_back(label);
    }
}

std::string StatusBar::partText(int index) const {
    return index >= 0 && index < partCount() ? parts_[index]->text().toStdString() : std::string();
}

bool StatusBar::setPartText(int index, const std::string& text) {
    if (index < 0 || index >= partCount())
        return false;
    parts_[index]->setText(q(text));
    return true;
}

bool StatusBar::setPartWidth(int index, int px) {
    if (index < 0 || index >= partCount())
        return false;
    parts_[index]->setMinimumWidth(px);
    return true;
}

// ---- TabControl --------------------------------------------------------------------------

TabControl::TabControl(QWidget* parent) : QTabWidget(parent) {
    connect(this, &QTabWidget::currentChanged, this, &TabControl::pageChanged);
}

int TabControl::addPage(const std::string& title, QWidget* page) {
    // The tab widget takes the page over as its child, so the blank one needs no other owner.
    return addTab(page ? page : new QWidget, q(title));
}

std::string TabControl::pageTitle(int index) const {
    return index >= 0 && index < count() ? tabText(index).toStdString() : std::string();
}

bool TabControl::setPageTitle(int index, const std::string& title) {
    if (index < 0 || index >= count())
        return false;
    setTabText(index, q(title));
    return true;
}

bool TabControl::setCurrentPage(int index) {
    if (index < 0 || index >= count())
        return false;
    setCurrentIndex(index);
    // pageChanged handlers run inside setCurrentIndex and may switch again, so the result is
    // checked and not assumed.
    return currentIndex() == index;
}

bool TabControl::setPageEnabled(int index, bool on) {
    if (index < 0 || index >= count())
        return false;
    setTabEnabled(index, on);
    return true;
}

bool TabControl::setPageVisible(int index, bool on) {
    if (index < 0 || index >= count())
        return false;
    setTabVisible(index, on);
    return true;
}

// ---- BalloonTip --------------------------------------------------------------------------

void showBalloon(QWidget* anchor, const std::string& title, const std::string& text, int ms) {
    if (!anchor)
        return;
    // Escaping has to come before the line breaks go in, or the <br> tags would be escaped too and
    // show as text.
    QString html = q(text).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // The two-argument arg fills both places in one pass, so a "%2" inside the title stays plain
    // text.
    if (!title.empty())
        html = QStringLiteral("<b>%1</b><br>%2").arg(q(title).toHtmlEscaped(), html);
    // The middle of the anchor's lower edge: a 100 by 30 widget gives (50, 30), then turned into
    // screen coordinates.
    const QPoint at = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
    QToolTip::showText(at, html, anchor, QRect(), ms);
}

// ---- RichEdit ----------------------------------------------------------------------------

RichEdit::RichEdit(QWidget* parent) : QTextEdit(parent) { setAcceptRichText(false); }

std::string RichEdit::text() const { return toPlainText().toStdString(); }

// Hides QTextEdit::setText, which guesses whether its input is HTML; here "<b>" stays three
// visible characters.
void RichEdit::setText(const std::string& text) { setPlainText(q(text)); }

void RichEdit::focusOutEvent(QFocusEvent* event) {
    // The base class finishes its own focus handling first, so focusLost handlers see the editor
    // in its final state.
    QTextEdit::focusOutEvent(event);
    emit focusLost();
}

// ---- DateBox -----------------------------------------------------------------------------

DateBox::DateBox(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    setDate(QDate::currentDate());
    connect(this, &QDateEdit::dateChanged, this, [this](QDate) { emit changed(value()); });
}

// Fills year, month and day only; the other fields keep what a new DateTime holds.
DateTime DateBox::value() const {
    const QDate d = date();
    DateTime out;
    out.year = d.year();
    out.month = d.month();
    out.day = d.day();
    return out;
}

void DateBox::setValue(const DateTime& date) {
    if (date.isNull())
        return;
    const QDate d(date.year, date.month, date.day);
    // An impossible date such as 31 April is ignored, and the box keeps its former value.
    if (d.isValid())
        setDate(d);
}

// ---- HyperlinkBox ------------------------------------------------------------------------

HyperlinkBox::HyperlinkBox(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::RichText);
}

void HyperlinkBox::setAddress(const std::string& address) {
    address_ = address;
    refresh();
}

void HyperlinkBox::setCaption(const std::string& caption) {
    caption_ = caption;
    refresh();
}

void HyperlinkBox::refresh() {
    // The label renders rich text, so the shown string is escaped. Without a caption the address
    // stands in for it; open() uses the address in both cases.
    const QString shown = q(caption_.empty() ? address_ : caption_).toHtmlEscaped();
    setText(QStringLiteral("<u><font color=\"#0000ff\">%1</font></u>").arg(shown));
}

bool HyperlinkBox::open() { return openUrl(address_); }

void HyperlinkBox::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Releasing outside the label cancels the click, as on a push button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        open();
}

// ---- PictureBox --------------------------------------------------------------------------

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    // An explicit minimum overrides the label's own hint, which follows the pixmap and would keep
    // a layout from shrinking the box below the picture's size.
    setMinimumSize(1, 1);
}

bool PictureBox::loadFile(const std::string& path) {
    QFile f(QString::fromStdString(nativePath(path)));
    if (!f.open(QIODevice::ReadOnly)) {
        // A failed load also removes the picture shown before, so hasPicture() is false after it.
        // loadBytes does the same for data that cannot be decoded.
        clearPicture();
        return false;
    }
    const QByteArray bytes = f.readAll();
    return loadBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool PictureBox::loadBytes(std::string_view bytes) {
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()))) {
        clearPicture();
        return false;
    }
    image_ = image;
    refresh();
    return true;
}

void PictureBox::clearPicture() {
    // Both must go: image_ is the source for redrawing, and clear() wipes the pixmap on the label.
    image_ = QImage();
    clear();
}

void PictureBox::setStretch(bool on) {
    stretch_ = on;
    refresh();
}

void PictureBox::refresh() {
    if (image_.isNull())
        return;
    // Scales from the kept original each time, so shrinking and then enlarging the box loses no
    // detail. A 200 by 100 picture in a 100 by 100 box becomes 100 by 50; with stretch off it is
    // shown at its own size.
    QPixmap pm = QPixmap::fromImage(image_);
    if (stretch_ && width() > 0 && height() > 0)
        pm = pm.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(pm);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    refresh();
}

// ---- SpinEdit ----------------------------------------------------------------------------

SpinEdit::SpinEdit(QWidget* parent, int minimum, int maximum) : QSpinBox(parent) { setRange(minimum, maximum); }

namespace {
// One character for one, so the cursor keeps its place.
QString asciiNumberQString(const QString& text) {
    return QString::fromStdString(asciiNumberChars(text.toStdString()));
}
}  // namespace

QValidator::State SpinEdit::validate(QString& input, int& pos) const {
    // Written back into input, so the editor itself shows the ASCII form. It must precede the base
    // check, which then sees plain digits.
    input = asciiNumberQString(input);
    return QSpinBox::validate(input, pos);
}

// Converts in the same way as validate, so full-width １２ reads as 12 here too.
int SpinEdit::valueFromText(const QString& text) const { return QSpinBox::valueFromText(asciiNumberQString(text)); }

TypedNumberValidator::TypedNumberValidator(const QRegularExpression& pattern, QObject* parent)
    : QRegularExpressionValidator(pattern, parent) {}

QValidator::State TypedNumberValidator::validate(QString& input, int& pos) const {
    // The pattern is matched after the conversion, so it need only describe ASCII characters.
    input = asciiNumberQString(input);
    return QRegularExpressionValidator::validate(input, pos);
}

// ---- PopupMenu ---------------------------------------------------------------------------

PopupMenu::PopupMenu(QWidget* parent) : QMenu(parent) {}

int PopupMenu::addItem(const std::string& caption) {
    const int index = static_cast<int>(items_.size());
    QAction* a = addAction(q(caption));
    items_.push_back(a);
    // Safe to capture because entries are only appended, separators included, so an item's index
    // does not shift.
    connect(a, &QAction::triggered, this, [this, index] { emit chosenItem(index); });
    return index;
}

int PopupMenu::addSeparatorItem() {
    items_.push_back(addSeparator());
    return static_cast<int>(items_.size()) - 1;
}

bool PopupMenu::setItemEnabled(int index, bool on) {
    if (index < 0 || index >= itemCount())
        return false;
    items_[index]->setEnabled(on);
    return true;
}

void PopupMenu::showAt(const QPoint& globalPos) { popup(globalPos); }

bool PopupMenu::choose(int index) {
    if (index < 0 || index >= itemCount() || items_[index]->isSeparator() || !items_[index]->isEnabled())
        return false;
    // chosenItem handlers run inside trigger(), while the menu may still be open; triggering from
    // code does not close it, hence the hide() after it.
    items_[index]->trigger();
    hide();
    return true;
}

}  // namespace rt
