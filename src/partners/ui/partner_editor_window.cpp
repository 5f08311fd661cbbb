/*
 * Keeps typed text in the editor page from being replaced unasked while the list cursor moves.
 * Input counts as unsaved when the box texts differ from the snapshot taken by noteEditorAtRest.
 * watchListRows sets list_ and has the grid ask mayShowRow before a move, then fills the editor
 * after it. Until it has run, stepRecord does nothing.
 */
#include "partners/ui/partner_editor_window.h"

#include "partners/ui/partner_panel.h"
#include "runtime/ui/grid.h"

namespace partners {

PartnerEditorWindow::PartnerEditorWindow(QWidget* parent, std::string otherRowStep)
    : rt::Window(parent), otherRowStep_(std::move(otherRowStep)) {}

bool PartnerEditorWindow::holdsUnsavedInput() const { return editorTexts() != editorAtRest_; }

void PartnerEditorWindow::watchListRows(rt::Grid& list, std::function<void()> onChoice) {
    list_ = &list;
    list.setCursorMoveGuard([this](int, int to) { return mayShowRow(to); });
    connect(&list, &rt::Grid::cursorMoved, this, [this, onChoice = std::move(onChoice)](int row, int) {
        if (row < 1) return;
        if (onChoice) onChoice();
        // Landing on the row already shown leaves typed changes in place; with nothing typed it is
        // simply loaded again.
        if (!(row == shownRow_ && holdsUnsavedInput())) showCursorRow();
    });
}

bool PartnerEditorWindow::mayShowRow(int row) {
    return row == shownRow_ || common::unsavedInputMayGo(*this, otherRowStep_);
}

bool PartnerEditorWindow::mayLetEditorGo(const std::string& step) {
    if (!common::unsavedInputMayGo(*this, step)) return false;
    noteEditorAtRest();
    return true;
}

void PartnerEditorWindow::stepRecord(int delta) {
    // Whether a step is possible is tested before the question, so 下一条 on the last row does not
    // ask about input that would stay anyway.
    if (!list_ || !listCursorCanStep(*list_, delta) || !common::unsavedInputMayGo(*this, otherRowStep_)) return;
    if (stepListCursor(*list_, delta)) showCursorRow();
}

void PartnerEditorWindow::onEditorToolbar(int index) {
    switch (static_cast<PartnerEditorButton>(index)) {
    case PartnerEditorButton::Save:
        addPartner();
        break;
    case PartnerEditorButton::Modify:
        modifyPartner();
        break;
    case PartnerEditorButton::Delete:
        deletePartner();
        break;
    case PartnerEditorButton::Previous:
        stepRecord(-1);
        break;
    case PartnerEditorButton::Next:
        stepRecord(1);
        break;
    }
}

}  // namespace partners
