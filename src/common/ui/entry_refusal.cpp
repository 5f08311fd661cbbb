#include "common/ui/entry_refusal.h"

#include <QLineEdit>

#include "common/ui/show_result.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"

namespace common {

// The refused place is the current one while the message is read, so the user sees which value
// it is about; its editor opens once the message is gone (a message box opened over an editor
// would take its focus and end the edit again).

void refuseEntry(const std::string& message, QLineEdit* box) {
    if (box) {
        box->setFocus();
        box->selectAll();
    }
    showResult(refusalResult(message));
    if (!box) return;
    box->setFocus();
    box->selectAll();
}

void refuseEntry(const std::string& message, rt::Grid& grid, int row, int column) {
    grid.setCursor(row, column);
    grid.setFocus();
    showResult(refusalResult(message));
    grid.setCursor(row, column);
    grid.setFocus();
    // The view's own edit slot: the grid's edit override is the one the view calls on a key or click.
    if (grid.cellEditable(row, column)) static_cast<QAbstractItemView&>(grid).edit(grid.model()->index(row, column));
}

void refuseEntry(const std::string& message, rt::Tree& tree, int item) {
    tree.setCurrent(item);
    tree.ensureItemVisible(item);
    tree.setFocus();
    showResult(refusalResult(message));
    tree.setCurrent(item);
    tree.setFocus();
    tree.beginEdit(item);
}

}  // namespace common
