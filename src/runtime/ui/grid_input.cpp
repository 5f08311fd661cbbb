// Grid input: the keys and mouse buttons a grid answers, each move of the cursor they make asked of
// the owner's guard first.
#include "runtime/ui/grid.h"

#include "runtime/ui/keys.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace rt {

namespace {

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
    case Qt::Key_Super_L: case Qt::Key_Super_R: case Qt::Key_CapsLock: case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- input events --------------------------------------------------------------------

void Grid::keyPressEvent(QKeyEvent* e) {
    // Open before the key came: the key is one the editor left unused. (A key that opens an edit
    // is passed on to the new editor and reported here as unused too.)
    const bool fromEditor = state() == EditingState;
    if (int vk = rt::vkFromEvent(e))
        emit keyDown(vk);
    if (int code = rt::charCodeFromEvent(e))
        emit charTyped(code);
    if (cursor_.row >= 0 && state() != EditingState) {
        auto kind = cellKind(cursor_.row, cursor_.col);
        if (e->key() == Qt::Key_Space && kind == CellKind::Check) {
            toggleCheck(cursor_.row, cursor_.col);
            e->accept();
            return;
        }
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            (kind == CellKind::Button || kind == CellKind::Activate)) {
            emit cellActivated(cursor_.row, cursor_.col);
            e->accept();
            return;
        }
        if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier && deleteClearsCell_) {
            clearCursorCellByUser();
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
    // A key the editor left unused goes on to the window, whose own keys (F1 and the like) may act
    // on what the grid holds: the edit is handed over first. A modifier pressed alone is part of
    // typing and leaves the edit open.
    // A refused hand-over keeps the key from the window too.
    if (fromEditor && !e->isAccepted() && state() == EditingState && !isModifierKey(e->key()) && !commitEdit() &&
        editRefused())
        e->accept();
}

void Grid::wheelEvent(QWheelEvent* e) {
    emit wheelTurned(e->angleDelta().y());
    QTableView::wheelEvent(e);
}

void Grid::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->position().y() < pinnedCaptionHeight() || pressRefused_) return e->accept();
    if (editRefused()) {
        tellRefusal();
        return e->accept();
    }
    QModelIndex at = indexAt(e->position().toPoint());
    QTableView::mouseDoubleClickEvent(e);
    // A double click that is the first press on its cell goes through the press, which the guard
    // may refuse.
    if (at.isValid() && !pressRefused_)
        emit cellDoubleClicked(at.row(), at.column(), int(e->position().x()), int(e->position().y()));
}

void Grid::mousePressEvent(QMouseEvent* e) {
    // A click on another cell would end an edit the cell refused.
    if (editRefused()) {
        tellRefusal();
        return e->accept();
    }
    // A click on the kept captions is on a caption, not on the row scrolled under it.
    if (e->position().y() < pinnedCaptionHeight()) {
        pressRow_ = pressCol_ = -1;
        return e->accept();
    }
    QModelIndex at = indexAt(e->position().toPoint());
    pressRefused_ = false;
    // The view moves its current cell to the one pressed with any button, so every press is asked
    // about; only the left one also chooses the cursor's own cell again.
    if (!userMayMoveTo(at, e->button() == Qt::LeftButton)) {
        pressRefused_ = true;
        pressRow_ = pressCol_ = -1;
        return e->accept();
    }
    pressRow_ = at.isValid() ? at.row() : -1;
    pressCol_ = at.isValid() ? at.column() : -1;
    const GridCell before = cursor_;
    QTableView::mousePressEvent(e);
    // A click on the cell that already holds the cursor is a choice of that cell all the same:
    // callers refill what belongs to the chosen row just as after a move.
    if (e->button() == Qt::LeftButton && at.isValid() && before == cursor_ &&
        cursor_ == GridCell{at.row(), at.column()})
        emit cursorMoved(cursor_.row, cursor_.col);
}

// The menu a right press opens belongs to the row pressed: once the guard kept the cursor where it
// was, a menu would act on the row the person just declined to leave.
bool Grid::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::ContextMenu && pressRefused_ &&
        static_cast<QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Mouse) {
        e->accept();
        return true;
    }
    return QTableView::viewportEvent(e);
}

void Grid::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() == Qt::NoButton && e->position().y() < pinnedCaptionHeight()) return e->accept();
    // A drag takes the cursor along from cell to cell: each step is a move the guard may refuse,
    // and a refused one ends the drag.
    if (e->buttons() & Qt::LeftButton) {
        if (pressRefused_) return e->accept();
        if (!userMayMoveTo(indexAt(e->position().toPoint()), false)) {
            pressRefused_ = true;
            return e->accept();
        }
    }
    QTableView::mouseMoveEvent(e);
}

void Grid::mouseReleaseEvent(QMouseEvent* e) {
    if (pressRefused_) {
        // The release of a refused press or drag: no click, no tick, no activation.
        if (state() == DragSelectingState) setState(NoState);
        return e->accept();
    }
    if (e->position().y() < pinnedCaptionHeight() && pressRow_ < 0) return e->accept();
    QModelIndex at = indexAt(e->position().toPoint());
    QTableView::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !at.isValid() || at.row() != pressRow_ || at.column() != pressCol_)
        return;
    auto kind = cellKind(at.row(), at.column());
    if (kind == CellKind::Check)
        toggleCheck(at.row(), at.column());
    else if (kind == CellKind::Button || kind == CellKind::Activate)
        emit cellActivated(at.row(), at.column());
}

} // namespace rt
