#pragma once
// A popup menu as the kit paints it, without pixels: its items as read back from the menu once it
// is laid out, the item sizes our style gives the menu to lay out, and where every element of an
// item goes in the menu's double buffer (left half the normal look, right half every item
// highlighted) with its colour.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "skin/core/geometry.h"

namespace skin {

class KitImage;

struct MenuItem {
    std::string text;   // UTF-8: the label, then a tab and the shortcut; "" draws a separator
    bool grayed = false;
    bool checked = false;
    bool isDefault = false;
    bool submenu = false;
    // Drawn in the icon box in place of the check dot, checked or not; null for none.
    std::shared_ptr<const KitImage> checkBitmap;
    RectF rect;         // in the menu's own pixels
};

struct MenuModel {
    int width = 0;      // the menu's size; the double buffer is twice as wide
    int height = 0;
    std::vector<MenuItem> items;
};

// The label and the shortcut of an item's text: the parts before and after its first tab; a third
// part is not drawn.
struct MenuText {
    std::string label;
    std::string shortcut;
    bool operator==(const MenuText&) const = default;
};
MenuText splitMenuText(const std::string& text);

// The layout our style gives a menu: a 1-px frame, the items from the frame inwards, a 28-px icon
// strip before the text, 7 px after it and room for the submenu arrow.
inline constexpr int kMenuFrameWidth = 1;
inline constexpr int kMenuVerticalMargin = 2;
inline constexpr int kMenuTextIndent = 28;      // text box from x + 28
inline constexpr int kMenuTextRightGap = 7;     // text box ends 7 px before the item's right edge
inline constexpr int kMenuArrowRoom = 10;       // the arrow lies in the last 7 px and this much more
inline constexpr int kMenuShortcutGap = 20;     // between the widest label and its shortcut
inline constexpr int kMenuSeparatorHeight = 7;  // its line at y + 3
inline constexpr int kMenuItemMinHeight = 22;
inline constexpr int kMenuItemTextPadding = 8;  // above and below the text, together

struct MenuItemContents {
    bool separator = false;
    int labelWidth = 0;   // measured, in pixels
    int textHeight = 0;
    bool hasShortcut = false;
};

struct MenuItemSize {
    int width = 0;
    int height = 0;
    bool operator==(const MenuItemSize&) const = default;
};

// The size of an item whose label measures as given; the shortcut's width is added by the menu,
// which lines up every shortcut in one column.
MenuItemSize menuItemSize(const MenuItemContents& contents);

// Colours of the look, ARGB.
inline constexpr std::uint32_t kMenuBackground = 0xE6FFFFFF;
inline constexpr std::uint32_t kMenuFrame = 0xE6728091;
inline constexpr std::uint32_t kMenuStrip = 0x50606060;
inline constexpr std::uint32_t kMenuSeparator = 0x50728091;
inline constexpr std::uint32_t kMenuBar = 0xFE3991D1;
inline constexpr float kMenuFontSize = 12.0f;

// The parts drawn once for the whole menu, normal half first.
struct MenuFramePlan {
    RectF frame;                   // outlined in the normal half only
    std::array<RectF, 2> strips;   // one icon strip in each half, filled one pixel short
};
MenuFramePlan planMenuFrame(int width, int height);

// One look of one item; the highlighted look is the same shapes moved right by the menu's width.
struct MenuLookPlan {
    RectF textBox;
    std::uint32_t textColour = 0;
    std::array<PointF, 3> arrow{};  // used when the item opens a submenu
    std::uint32_t arrowColour = 0;
    RectF iconBox;                  // the check bitmap centred in it at its own size
    RectF dot;                      // the check dot of a checked item without bitmap
    std::uint32_t dotColour = 0;
    bool operator==(const MenuLookPlan&) const = default;
};

enum class MenuMark { None, Dot, Bitmap };

struct MenuItemPlan {
    bool separator = false;
    // A separator: one line in each half, from (28, y + 3) to (w, y + 3), moved right by W.
    std::array<PointF, 2> line{};
    MenuText text;
    bool bold = false;              // the default item, when not grayed
    MenuMark mark = MenuMark::None;
    RectF bar;                      // the highlight bar, in the highlighted half only
    MenuLookPlan normal;
    MenuLookPlan highlighted;
    bool operator==(const MenuItemPlan&) const = default;
};

// Where item goes in a menu width pixels wide. The separator line and the arrow are placed by the
// item's width from the buffer's left edge, the text, icon box and dot from the item's left edge.
MenuItemPlan planMenuItem(const MenuItem& item, int width);

}  // namespace skin
