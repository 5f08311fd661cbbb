/*
 * Paints every menu item in both looks in one pass, so that a later change of highlight needs only
 * pixel copies. Text, boxes and colours for both looks come from the plan functions, and drawLook
 * and drawMark put them on the painter. paintMenu has to run before showMenuItem, which takes the
 * menu's width, and so the place of the highlighted half, from the shown buffer.
 */
#include "skin/ui/menu_paint.h"

#include <QPainter>
#include <algorithm>
#include <vector>

#include "skin/ui/buffers.h"
#include "skin/ui/image_class.h"
#include "skin/ui/primitives.h"
#include "skin/ui/text_draw.h"

namespace skin {

namespace {

// Left-aligned and centred by the measured height, the character after "&" underlined, one line.
constexpr StringFormatCodes kLabelFormat{3, 0, 1, 0x1800};
constexpr StringFormatCodes kShortcutFormat{5, 0, 1, 0x1800};

// Serves both halves, as each look carries its own text box, arrow points and colours.
void drawLook(QPainter& g, const MenuItem& item, const MenuItemPlan& plan, const MenuLookPlan& look,
              const QFont& font) {
    drawTextInRect(look.textBox, g, QString::fromStdString(plan.text.label), font, look.textColour, kLabelFormat);
    if (!plan.text.shortcut.empty())
        drawTextInRect(look.textBox, g, QString::fromStdString(plan.text.shortcut), font, look.textColour,
                       kShortcutFormat);
    if (item.submenu)
        drawPolygon(g, std::vector<PointF>(look.arrow.begin(), look.arrow.end()), look.arrowColour, look.arrowColour);
}

void drawMark(QPainter& g, const MenuItem& item, const MenuItemPlan& plan, const MenuLookPlan& look) {
    if (plan.mark == MenuMark::Dot) {
        fillEllipse(g, look.dot, look.dotColour);
    } else if (plan.mark == MenuMark::Bitmap) {
        // A missing picture, one of another class or an empty one draws nothing. The picture is
        // centred, not scaled: 16 px in a 20 px box leaves 2 px on each side.
        if (const auto* bitmap = dynamic_cast<const ImageClass*>(item.checkBitmap.get()); bitmap && !bitmap->isNull())
            drawImageInRect(g, bitmap->image(), look.iconBox.left, look.iconBox.top, look.iconBox.width,
                            look.iconBox.height, true);
    }
}

}  // namespace

MenuBuffers paintMenu(const MenuModel& model, const QFont& font) {
    const int w = std::max(model.width, 0), h = std::max(model.height, 0);
    MenuBuffers buffers{makeBuffer(2 * w, h), makeBuffer(w, h)};
    if (w == 0 || h == 0) return buffers;
    buffers.doubleBuffer.fill(toQColor(kMenuBackground));
    {
        // The block closes the painter before the double buffer is copied from below.
        QPainter g(&buffers.doubleBuffer);
        const MenuFramePlan frame = planMenuFrame(w, h);
        drawBorderStyle(g, frame.frame, kMenuFrame);
        for (const RectF& strip : frame.strips) fillGradientRect(g, strip, kMenuStrip, kMenuStrip, 0);
        QFont bold = font;
        bold.setBold(true);
        bold.setPixelSize(static_cast<int>(kMenuFontSize));
        const float dx = static_cast<float>(w);
        for (const MenuItem& item : model.items) {
            const MenuItemPlan plan = planMenuItem(item, w);
            if (plan.separator) {
                // A separator looks the same in both halves: with a width of 150, a line starting
                // at x 4 is drawn again at 154.
                for (float shift : {0.0f, dx})
                    drawGlyphLine(g, kMenuSeparator, plan.line[0].x + shift, plan.line[0].y, plan.line[1].x + shift,
                                  plan.line[1].y);
                continue;
            }
            const QFont& itemFont = plan.bold ? bold : font;
            drawLook(g, item, plan, plan.normal, itemFont);
            // The bar goes under the highlighted text, so it has to be drawn first.
            fillRect(g, plan.bar, kMenuBar);
            // The colour is passed as the style, which makes it a plain outline. It covers the
            // last column and row that fillRect leaves out.
            drawBorderStyle(g, plan.bar, kMenuBar);
            drawLook(g, item, plan, plan.highlighted, itemFont);
            // The highlighted half's mark lies over the bar.
            drawMark(g, item, plan, plan.normal);
            drawMark(g, item, plan, plan.highlighted);
        }
    }
    copyRect(buffers.shown, 0, 0, buffers.doubleBuffer, QRect(0, 0, w, h));
    return buffers;
}

void showMenuItem(MenuBuffers& buffers, const QRect& item) {
    const int w = buffers.shown.width(), h = buffers.shown.height();
    // Restoring the whole plain half removes the previous highlight without having to know which
    // item had it.
    copyRect(buffers.shown, 0, 0, buffers.doubleBuffer, QRect(0, 0, w, h));
    if (!item.isEmpty()) copyRect(buffers.shown, item.x(), item.y(), buffers.doubleBuffer, item.translated(w, 0));
}

}  // namespace skin
