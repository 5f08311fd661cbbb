#pragma once
// Paints a popup menu's model in the kit's look, once, into its two buffers: the double buffer
// (left half the menu with nothing highlighted, right half every item highlighted at its own place
// moved right by the menu's width) and the shown buffer, which starts as the left half. Moving the
// highlight afterwards only copies pixels between them (showMenuItem).

#include <QFont>
#include <QImage>

#include "skin/core/menu_model.h"

namespace skin {

struct MenuBuffers {
    QImage doubleBuffer;  // 2W x H
    QImage shown;         // W x H: what the menu shows
    bool isNull() const { return shown.isNull(); }
};

// Makes both buffers at the model's size and paints them. font is the items' font; a default item
// that is not grayed is drawn in its family, bold, at 12 px.
MenuBuffers paintMenu(const MenuModel& model, const QFont& font);

// The shown buffer with nothing highlighted, then item (its rectangle in menu pixels) in its
// highlighted look; an empty rectangle highlights nothing.
void showMenuItem(MenuBuffers& buffers, const QRect& item);

}  // namespace skin
