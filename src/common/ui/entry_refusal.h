#pragma once
// The one way a settings window shows a typed value its rule refused (common/core/setting_entry.h):
// the message once, then the user is back on what was typed, so it can be mended; nothing is
// written.

#include <string>

#include "common/core/setting_entry.h"

class QLineEdit;

namespace rt {
class Grid;
class Tree;
}  // namespace rt

namespace common {

// Each puts the refused place before the user as the message shows, and opens it for mending
// once the message is gone.
// The box gets the focus with its text kept and selected.
void refuseEntry(const std::string& message, QLineEdit* box);
// The cursor goes to the cell and, where the cell takes input, its editor opens on the cell's text.
void refuseEntry(const std::string& message, rt::Grid& grid, int row, int column);
// The item becomes the current one and its title editor opens on it.
void refuseEntry(const std::string& message, rt::Tree& tree, int item);

}  // namespace common
