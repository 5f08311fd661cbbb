/*
 * Sends synthetic mouse, key and input-method events to widgets through QTest and the Qt event
 * system. Nearly every entry point passes its widget through one null check first, which records a
 * test failure and skips the event, so the test goes on to its next statement. Typing into a grid
 * cell is the one sequence with state: it depends on where the keyboard focus moves after the
 * first key.
 */
#include "support/ui_drive.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>

#include "runtime/ui/grid.h"

namespace drive {

namespace {

bool present(QWidget* control, const char* what) {
    if (control) return true;
    ADD_FAILURE() << what << ": no control";
    return false;
}

}  // namespace

void click(QWidget* control, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos) {
    if (present(control, "click")) QTest::mouseClick(control, button, modifiers, pos);
}

void click(QWidget* root, const std::string& objectName) {
    QWidget* control = find<QWidget>(root, objectName);
    // Checked here and not by present(), so the failure can give the name that was looked up.
    if (!control) {
        ADD_FAILURE() << "click: no control named " << objectName;
        return;
    }
    QTest::mouseClick(control, Qt::LeftButton);
}

void doubleClick(QWidget* control, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos) {
    if (present(control, "double-click")) QTest::mouseDClick(control, button, modifiers, pos);
}

void key(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    if (present(control, "key")) QTest::keyClick(control, key, modifiers);
}

void key(QWidget* control, char key, Qt::KeyboardModifiers modifiers) {
    if (present(control, "key")) QTest::keyClick(control, key, modifiers);
}

void type(QWidget* control, const QString& text) {
    if (present(control, "type")) QTest::keyClicks(control, text);
}

void typeWithInputMethod(QWidget* control, const QString& text) {
    if (!present(control, "type with an input method")) return;
    for (const QChar c : text) {
        // A fresh event for each character, so "１２" reaches the control as two commits, as if
        // entered one after the other.
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(control, &commit);
    }
}

void typeIntoCell(rt::Grid* grid, int row, int col, const QString& text) {
    if (!present(grid, "type into cell") || text.isEmpty()) return;
    grid->setFocus();
    grid->setCursor(row, col);
    // Only the first character goes to the grid, since that key opens the editor. For "125" the
    // grid gets "1" and the editor gets "25".
    QTest::keyClicks(grid, text.left(1));
    // The editor is found by focus, so this must be read after the first key and before the rest
    // are sent.
    QWidget* editor = QApplication::focusWidget();
    // No editor opened: the cell is not to be typed, and the keys stay with the grid.
    if (!editor || editor == grid) return;
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's editor hands a Return-ended edit over on the next turn of the event loop.
    QApplication::processEvents();
}

void wait(int ms) { QTest::qWait(ms); }

// A null window returns false with its failure recorded, and the wait is never started.
bool waitForExposed(QWidget* window) { return present(window, "wait for exposed") && QTest::qWaitForWindowExposed(window); }

bool waitForActive(QWidget* window) { return present(window, "wait for active") && QTest::qWaitForWindowActive(window); }

}  // namespace drive
