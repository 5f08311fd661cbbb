#pragma once
// Drives controls the way a user does: click, double-click, key, type, and find a control by its
// objectName. Window tests include this instead of <QTest>, which only ui_drive.cpp pulls in, so a
// test file compiles against the few Qt headers it really uses. A null control fails the running
// test instead of aborting the binary.

#include <string>

#include <QPoint>
#include <QString>

#include "runtime/ui/window.h"

class QWidget;

namespace rt {
class Grid;
}

namespace drive {

// The control of type T named objectName in root (root itself included), nullptr when none.
template <class T = QWidget>
T* find(QWidget* root, const std::string& objectName) {
    return rt::find<T>(root, objectName);
}

// A press and release of the button at pos (the centre when pos is null).
void click(QWidget* control, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {},
           QPoint pos = QPoint());
// A left click on the control of root named objectName.
void click(QWidget* root, const std::string& objectName);
void doubleClick(QWidget* control, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {},
                 QPoint pos = QPoint());

// A key press and release on the control.
void key(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void key(QWidget* control, char key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Types the text into the control one key at a time.
void type(QWidget* control, const QString& text);
// Types the text as an input method hands it over, one committed character at a time: how a
// Chinese input method types full-width digits ("１２３"), which no key of type() gives.
void typeWithInputMethod(QWidget* control, const QString& text);

// Types the text into a cell of the grid as a user does: the cursor goes to the cell, the first
// key opens the cell's editor, the other keys go where the keyboard then is, and Return hands the
// edit over. The grid's window must be active; a cell that cannot be edited keeps its text.
void typeIntoCell(rt::Grid* grid, int row, int col, const QString& text);

// Runs the event loop for about ms milliseconds, so queued calls and timers get their turn.
void wait(int ms);
// Waits until the window is shown on the (offscreen) screen, or is the active window.
bool waitForExposed(QWidget* window);
bool waitForActive(QWidget* window);

}  // namespace drive
