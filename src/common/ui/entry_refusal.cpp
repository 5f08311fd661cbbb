#include "common/ui/entry_refusal.h"

#include <QLineEdit>

#include "common/ui/show_result.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"

namespace common {

void refuseEntry(const std::string& message, QLineEdit* box) {
    showResult(refusalResult(message));
    if (!box) return;
    box->setFocus();
    box->selectAll();
}

void refuseEntry(const std::string& message, rt::Grid& grid, int row, int column) {
    showResult(refusalResult(message));
    grid.setCursor(row, column);
    grid.setFocus();
    // The view's own edit slot: the grid's edit override is the one the view calls on a key or click.
    if (grid.cellEditable(row, column)) static_cast<QAbstractItemView&>(grid).edit(grid.model()->index(row, column));
}

void refuseEntry(const std::string& message, rt::Tree& tree, int item) {
    showResult(refusalResult(message));
    tree.setCurrent(item);
    tree.setFocus();
    tree.beginEdit(item);
}

}  // namespace common
