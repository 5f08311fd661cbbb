#pragma once
// Standard controls: tool bar, status bar, tab pages, balloon tips, rich edit, date box, hyperlink,
// picture box, spin edit, popup menus, and text access for plain Qt widgets.

#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/data/date_time.h"

namespace rt {

// Text of a QLineEdit, QTextEdit, QPlainTextEdit, QLabel, QAbstractButton, QComboBox or QGroupBox.
// Setting it goes through the widget's own setter, so its text-changed signal fires as for typing.
std::string textOf(const QWidget* w);
bool setTextOf(QWidget* w, const std::string& text);

// Buttons and separators share one 0-based index, so separators count.
class ToolBar : public QToolBar {
    Q_OBJECT
public:
    // Button states: 4 enabled, 1 checked, 8 hidden (other bits are kept as given).
    static constexpr int kStateChecked = 1, kStateEnabled = 4, kStateHidden = 8;

    explicit ToolBar(QWidget* parent = nullptr);

    int addButton(const std::string& caption, const QIcon& icon = QIcon());  // returns the index
    int addSeparatorItem();
    int itemCount() const;
    bool isSeparatorAt(int index) const;
    std::string caption(int index) const;
    bool setCaption(int index, const std::string& caption);
    int state(int index) const;  // 0 for a separator or a bad index
    bool setState(int index, int state);
    bool click(int index);        // as a user's click; false for a separator or a disabled button
    bool rightClick(int index, int x, int y);
    void enableAll();
    // A keyboard road to the button: Alt with its letter clicks it while its window is the active
    // one. The letter is the one its caption marks with "&" ("保存(&B)" shows as "保存(B)"), or
    // one given here (A to Z), which shows after the caption, "修改(X)"; caption() and setCaption
    // keep to the caption alone, so a given letter stays whatever the caption becomes. 0 takes a
    // given letter away.
    bool setShortcutLetter(int index, char letter);
    char shortcutLetter(int index) const;
    // Empty space in front of the first button, in pixels (0 removes it).
    void setIndent(int px);
    int indent() const;
    QAction* actionAt(int index) const;

signals:
    void buttonClicked(int index);
    void buttonRightClicked(int index, int x, int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCaption(int index);

    std::vector<QAction*> items_;
    std::vector<int> states_;
    std::vector<char> letters_;
    QWidget* indent_ = nullptr;
};

// Parts 0..n-1 as labels on the bar.
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr, int parts = 4);
    int partCount() const { return static_cast<int>(parts_.size()); }
    void setPartCount(int n);
    std::string partText(int index) const;
    bool setPartText(int index, const std::string& text);
    bool setPartWidth(int index, int px);

private:
    std::vector<QLabel*> parts_;
};

// Tab pages by 0-based index. pageChanged fires for every change of the current page.
class TabControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);
    int addPage(const std::string& title, QWidget* page = nullptr);  // a blank page when none is given
    int pageCount() const { return count(); }
    std::string pageTitle(int index) const;
    bool setPageTitle(int index, const std::string& title);
    int currentPage() const { return currentIndex(); }
    bool setCurrentPage(int index);
    bool setPageEnabled(int index, bool on);
    bool setPageVisible(int index, bool on);
    QWidget* page(int index) const { return widget(index); }

signals:
    void pageChanged(int index);
};

// A tip bubble next to anchor, gone after ms milliseconds.
void showBalloon(QWidget* anchor, const std::string& title, const std::string& text, int ms = 5000);

class RichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichEdit(QWidget* parent = nullptr);
    std::string text() const;
    void setText(const std::string& text);

signals:
    void focusLost();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// A date editor; changed fires for changes by the user and by the program.
class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    DateTime value() const;
    void setValue(const DateTime& date);  // a null date leaves the box unchanged

signals:
    void changed(const rt::DateTime& date);
};

// A clickable address, opened through the run time's launcher.
class HyperlinkBox : public QLabel {
    Q_OBJECT
public:
    explicit HyperlinkBox(QWidget* parent = nullptr);
    std::string address() const { return address_; }
    void setAddress(const std::string& address);
    void setCaption(const std::string& caption);
    bool open();  // as a click

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();
    std::string address_;
    std::string caption_;
};

// Shows a picture scaled into the box. GIF, JPG, BMP and PNG are read.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    bool loadFile(const std::string& path);  // a program path; false keeps the box empty
    bool loadBytes(std::string_view bytes);
    void clearPicture();
    bool hasPicture() const { return !image_.isNull(); }
    QImage picture() const { return image_; }
    void setStretch(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    QImage image_;
    bool stretch_ = true;
};

// A whole number typed in an input method's full-width forms is taken as its ASCII one.
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr, int minimum = 0, int maximum = 999999);
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
};

// A box's pattern over what the user types, with the full-width digits, signs and point of an
// input method turned to ASCII as they are typed (rt::asciiNumberChars): the box then holds the
// number every reader takes.
class TypedNumberValidator : public QRegularExpressionValidator {
    Q_OBJECT
public:
    TypedNumberValidator(const QRegularExpression& pattern, QObject* parent);
    State validate(QString& input, int& pos) const override;
};

// A popup menu that never blocks: showAt pops it up and returns; a choice raises chosenItem.
class PopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget* parent = nullptr);
    int addItem(const std::string& caption);  // separators count in the indexes too
    int addSeparatorItem();
    int itemCount() const { return static_cast<int>(items_.size()); }
    bool setItemEnabled(int index, bool on);
    void showAt(const QPoint& globalPos);
    bool choose(int index);  // as a user's choice

signals:
    void chosenItem(int index);

private:
    std::vector<QAction*> items_;
};

}  // namespace rt
