#pragma once
// Drives the kit's drawn items as a user does: by the mouse on the skinned window, at the place the
// item is drawn, so an item covered by another or off its window is not clicked.

#include <string>

class QWidget;

namespace common {
class KitSurface;
}

namespace kittest {

// The drawn surface of the window holding an item of that name (the first surface when name is
// empty), null when none.
common::KitSurface* surfaceOf(QWidget* window, const std::string& name = {});
// The id of the window's item of that name, 0 when none.
int itemId(QWidget* window, const std::string& name);
// A left press and release at the centre of the item, on the window; fails the running test when
// the window has no such item.
void click(QWidget* window, const std::string& name);

}  // namespace kittest
