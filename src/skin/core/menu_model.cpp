/*
 * Turns a menu item's data into sizes, shapes and colours, with no drawing of its own.
 * menuItemSize works from measured text before layout; planMenuItem works from the rectangle the
 * laid-out item has. planMenuItem splits the text, then calls lookAt twice, with shift 0 and with
 * the menu's width, so both looks share one geometry and differ only in position and colour.
 */
#include "skin/core/menu_model.h"

#include <algorithm>

namespace skin {

namespace {

constexpr std::uint32_t kTextEnabled = 0xD2000000, kTextGrayed = 0x6E000000;
constexpr std::uint32_t kBarTextEnabled = 0xE6FFFFFF, kBarTextGrayed = 0x46000000;
constexpr std::uint32_t kArrowEnabled = 0x8C000000;
constexpr std::uint32_t kDotEnabled = 0x8C000000, kDotGrayed = 0x3C000000, kBarDot = 0xD2FFFFFF;

float half(float v) { return static_cast<float>(static_cast<double>(v) / 2.0); }

// dx is 0 for the normal half and the menu's width for the highlighted one. For an item at top 2,
// 100 wide and 22 high, with dx 0, c is 12 and the arrow runs (93, 8), (97, 12), (93, 16).
MenuLookPlan lookAt(const MenuItem& item, float dx) {
    const RectF& r = item.rect;
    const float x = r.left + dx, y = r.top, w = r.width, h = r.height;
    MenuLookPlan look;
    look.textBox = {x + kMenuTextIndent, y, w - kMenuTextIndent - kMenuTextRightGap, h};
    const float c = y + half(h) - 1;
    look.arrow = {PointF{dx + w - 7, c - 4}, PointF{dx + w - 3, c}, PointF{dx + w - 7, c + 4}};
    look.iconBox = {x + 2, y + half(h - 17), 16, 16};
    look.dot = {x + 5, y + half(h - 10), 9, 9};
    return look;
}

}  // namespace

MenuText splitMenuText(const std::string& text) {
    MenuText parts;
    const std::size_t tab = text.find('\t');
    // Without a tab the position is npos, and substr then takes the whole text as the label.
    parts.label = text.substr(0, tab);
    if (tab != std::string::npos) {
        const std::size_t next = text.find('\t', tab + 1);
        // The length leaves out both tabs: in "Open\tCtrl+O\tx" they stand at 4 and 11, giving 6
        // characters.
        parts.shortcut = text.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1);
    }
    return parts;
}

MenuItemSize menuItemSize(const MenuItemContents& contents) {
    if (contents.separator) return {kMenuTextIndent, kMenuSeparatorHeight};
    // A 60-pixel label with a shortcut gives 28 + 60 + 7 + 10 + 20 = 125; a negative measurement
    // counts as 0.
    const int width = kMenuTextIndent + std::max(0, contents.labelWidth) + kMenuTextRightGap + kMenuArrowRoom +
                      (contents.hasShortcut ? kMenuShortcutGap : 0);
    const int height = std::max(kMenuItemMinHeight, contents.textHeight + kMenuItemTextPadding);
    return {width, height};
}

MenuFramePlan planMenuFrame(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    MenuFramePlan plan;
    plan.frame = {0, 0, w, h};
    plan.strips = {RectF{1, 1, 25, h - 2}, RectF{w + 1, 1, 25, h - 2}};
    return plan;
}

MenuItemPlan planMenuItem(const MenuItem& item, int width) {
    MenuItemPlan plan;
    const RectF& r = item.rect;
    const float w = static_cast<float>(width);
    // Empty text alone decides this; the other plan fields keep their defaults.
    if (item.text.empty()) {
        plan.separator = true;
        plan.line = {PointF{kMenuTextIndent, r.top + 3}, PointF{r.width, r.top + 3}};
        return plan;
    }
    plan.text = splitMenuText(item.text);
    plan.bold = item.isDefault && !item.grayed;
    // A bitmap wins over the checked flag.
    plan.mark = item.checkBitmap ? MenuMark::Bitmap : item.checked ? MenuMark::Dot : MenuMark::None;
    plan.bar = {r.left + w, r.top, r.width, r.height};

    plan.normal = lookAt(item, 0);
    plan.normal.textColour = item.grayed ? kTextGrayed : kTextEnabled;
    plan.normal.arrowColour = item.grayed ? kTextGrayed : kArrowEnabled;
    plan.normal.dotColour = item.grayed ? kDotGrayed : kDotEnabled;

    plan.highlighted = lookAt(item, w);
    plan.highlighted.textColour = item.grayed ? kBarTextGrayed : kBarTextEnabled;
    plan.highlighted.arrowColour = plan.highlighted.textColour;
    plan.highlighted.dotColour = kBarDot;
    return plan;
}

}  // namespace skin
