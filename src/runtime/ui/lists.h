#pragma once
// List box, combo box and checked list. Items count from 0, -1 means none. Making an item current
// from code raises no event; a user's choice raises chosen(i), even for the item already current.
// Each item can carry a text of its own (itemData), which stays with the item when others are
// inserted or removed, so parallel lists need no separate bookkeeping.

#include <QComboBox>
#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

#include "runtime/ui/app_runtime.h"

namespace rt {

class ListBox : public QListWidget, public HiddenClonable {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    int add(const std::string& text);             // returns the new index
    bool insert(int index, const std::string& text);  // index == count() appends
    bool remove(int index);
    std::string itemText(int index) const;
    bool setItemText(int index, const std::string& text);
    std::string itemData(int index) const;
    bool setItemData(int index, const std::string& data);
    std::vector<std::string> items() const;
    int current() const;
    void setCurrent(int index);  // no event

    // Asked before a user's click or key chooses an item, also the item already current (both
    // raise chosen; a press of another button chooses only another item): the current item (-1 for
    // none) and the one chosen. False refuses the choice:
    // the current item stays as it was and nothing is raised. A window whose boxes hold what the
    // choice would refill asks its question here. Choices from code (setCurrent) are not asked.
    using ChoiceGuard = std::function<bool(int fromIndex, int toIndex)>;
    void setChoiceGuard(ChoiceGuard guard);

    QWidget* makeHiddenClone(QWidget* parent) const override;

signals:
    void chosen(int index);
    void doubleClickedAt(int index);
    void charTyped(int code);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void copyInto(ListBox& other) const;

private:
    // False when the guard refuses, or the list went away while it asked.
    bool userMayChoose(int from, int to);

    ChoiceGuard choiceGuard_;
    bool pressRefused_ = false;  // the press of the button now down was refused: its drag is too
};

class CheckedListBox : public ListBox {
    Q_OBJECT
public:
    explicit CheckedListBox(QWidget* parent = nullptr);

    int add(const std::string& text);  // unticked
    bool insert(int index, const std::string& text);
    bool checked(int index) const;
    bool setChecked(int index, bool on);
    void checkAll(bool on = true);
    int removeChecked();  // returns how many were removed
    std::vector<int> checkedIndexes() const;

    QWidget* makeHiddenClone(QWidget* parent) const override;

signals:
    void clickedAt(int index);  // after a click, with the new check state in place

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class ComboBox : public QComboBox, public HiddenClonable {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    int add(const std::string& text);
    bool insert(int index, const std::string& text);
    bool remove(int index);
    std::string itemText(int index) const;
    bool setItemText(int index, const std::string& text);
    std::string itemData(int index) const;
    bool setItemData(int index, const std::string& data);
    std::vector<std::string> items() const;
    void clearItems();
    int current() const;
    void setCurrent(int index);  // no chosen event; textChanged fires when the text changes

    // The edit text of an editable combo, or the current item's text.
    std::string text() const;
    void setText(const std::string& text);  // fires textChanged, also from code

    QWidget* makeHiddenClone(QWidget* parent) const override;
    void showPopup() override;

signals:
    void chosen(int index);
    void textChanged(const std::string& text);
    void dropDownAboutToOpen();
    void charTyped(int code);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string lastText_;
    bool startShown_ = false;   // the cursor was put at the start for the view, not by the user
    void announceText();
    void showTextStart();
};

// Shows w just below rect (in anchor's coordinates), e.g. a drop-down list under a grid cell.
void placeBelow(QWidget* w, QWidget* anchor, const QRect& rect);

}  // namespace rt
