/*
 * Runs a tabbed control in which a TabStripModel holds the tabs, geometry and selection, while the
 * code here measures text, paints, and shows or hides what is attached. A change of the tabs runs
 * layoutTabs and then, on a form, measureTabs, which renders the captions into stripBitmap and
 * brings the scroll bar into line. Selection passes from a click or currentTab through the model,
 * which gets showTabWindows and redraw as its effects. A full paint draws headers and page in one
 * cycle, while hovering repaints single headers in cycles of their own. Item indexes are looked up
 * again from ids around steps that can run other code.
 */
#include "skin/ui/kinds/tab_control_item.h"

#include <QFontMetricsF>
#include <QPainter>
#include <vector>

#include "skin/core/colour.h"
#include "skin/core/item_protocol.h"
#include "skin/core/paint_cycle.h"
#include "skin/core/window_table.h"
#include "skin/ui/kit.h"
#include "skin/ui/primitives.h"
#include "skin/ui/qimage_surfaces.h"
#include "skin/ui/text_draw.h"

namespace skin {

namespace {

const std::uint32_t kHighlight = argb(0xFFFFFF, 80);

QPen onePixelPen(std::uint32_t colour) { return createPen(colour, 1.0f); }

// The painter is saved and restored because the pen, the shift and antialiasing would otherwise
// carry over into whatever is drawn next. Angles go to Qt in sixteenths of a degree: a start of
// 180 and a sweep of 90 become -2880 and -1440.
void drawArc(QPainter& g, const QPen& pen, const FrameArc& a) {
    g.save();
    g.setRenderHint(QPainter::Antialiasing, true);
    // Half a pixel puts the one-pixel pen on pixel centres; at whole coordinates an antialiased
    // arc would smear over two pixels.
    g.translate(0.5, 0.5);
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);
    // The kit's arcs run clockwise from their start angle; Qt counts counter-clockwise.
    g.drawArc(toQRectF(a.square), static_cast<int>(-a.start * 16), static_cast<int>(-a.sweep * 16));
    g.restore();
}

// Three sides of rect in colour, with its highlight inside, open on one side.
void drawOpenFrame(QPainter& g, const RectF& rect, std::uint32_t colour, int diameter, OpenSide open) {
    const OpenFrameFigure f = openFrameFigure(rect, open, diameter);
    const QPen border = onePixelPen(colour), light = onePixelPen(kHighlight);
    for (const FrameLine& l : f.lines)
        drawGlyphLine(g, l.highlight ? kHighlight : colour, l.x1, l.y1, l.x2, l.y2);
    for (const FrameArc& a : f.arcs)
        drawArc(g, a.highlight ? light : border, a);
}

}  // namespace

TabControlItem::TabControlItem() = default;

int TabControlItem::itemIndex() const { return findItemIndex(fields.windowIndex, fields.id); }

// The font comes first because the strip thickness is taken from it. The frame style and the
// layout are read through fields, so both wait until addToWindow has run.
int TabControlItem::create(FormHandle hwnd, int left, int top, int width, int height,
                           const TabControlOptions& options) {
    font = ItemFont::forControl(options.fontFace, options.fontSize, options.fontStyle);
    // The callbacks may have been given before the control was made.
    TabStripModel fresh;
    fresh.changed = std::move(model.changed);
    fresh.changing = std::move(model.changing);
    // Everything but the two callbacks is replaced, so calling create again starts with no tabs
    // and no hover.
    model = std::move(fresh);
    model.textColour = options.textColour.value_or(argb(0x000000, 210));
    // Alignment is kept as 3 to 5: a given 0, 1 or 2 becomes 3, 4 or 5, and larger values pass
    // unchanged.
    model.alignment = options.alignment < 3 ? options.alignment + 3 : options.alignment;
    model.backgroundColour = options.backgroundColour.value_or(argb(0xFFFFFF, 60));
    // One colour fills all three states, so until setStyle changes that they differ only by their
    // shades.
    model.normalFill = model.hoverFill = model.selectedFill = model.backgroundColour;
    model.borderColour = argb(0x000000, 90);
    model.hoverShade = argb(0xFFFFFF, 80);
    model.selectedShade = argb(0x000000, 60);
    model.tabSide = 1;
    model.tabGap = 1;
    // No tab exists yet; 1 is the number the first appended tab will get.
    model.selectedTab = 1;
    addToWindow(hwnd, {static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                       static_cast<float>(height)},
                KindTab, options.visible, 1);
    // Eight pixels are added to the font height and the fraction is dropped, so a height of 15.4
    // gives a strip of 23.
    model.stripThickness = truncToInt(QFontMetricsF(font.font()).height() + 8);
    const SkinWindow* w = windowAt(fields.windowIndex);
    // A corner that is given wins even when it is 0, which makes square headers on a form whose
    // frame style is nonzero.
    const int corner = options.corner ? *options.corner : (w ? w->frameStyle : 0);
    model.cornerDiameter = corner != 0 ? 7 : 0;
    layoutTabs();
    if (options.visible != 0)
        redraw();
    return id();
}

void TabControlItem::setStyle(const TabControlStyle& s) {
    // Tests whether a value was given, not whether it is nonzero, so an explicit 0 is stored and
    // can switch a colour off.
    auto put = [](auto& field, const auto& value) {
        if (value)
            field = *value;
    };
    put(model.tabSide, s.tabSide);
    put(model.stripThickness, s.stripThickness);
    put(model.tabGap, s.tabGap);
    put(model.imageList, s.imageList);
    put(model.normalFill, s.normalFill);
    put(model.hoverFill, s.hoverFill);
    put(model.selectedFill, s.selectedFill);
    put(model.normalShade, s.normalShade);
    put(model.hoverShade, s.hoverShade);
    put(model.selectedShade, s.selectedShade);
    redraw();
}

// The callbacks capture this, so they must not outlive the control; select builds a new pair for
// each call.
TabStripModel::SelectionEffects TabControlItem::effects() {
    return {[this](int tab, bool show) { showTabWindows(tab, show); }, [this] { redraw(); }};
}

bool TabControlItem::select(int tab) { return model.select(tab, effects()); }

int TabControlItem::addTab(const std::string& caption, int image) {
    // Measuring needs the form the control is on.
    if (!isAdded())
        return 0;
    // Must be read before the append. On an empty strip selectedTab is already 1, and once the
    // first tab is in, that number would pass as valid.
    const bool noneSelected = !model.isValidTab(model.selectedTab);
    model.appendTab(caption, image);
    const int n = tabCount();
    // Nothing is selected yet to be hidden; a refusing callback then leaves the new tab selected.
    if (noneSelected)
        model.selectedTab = n;
    layoutTabs();
    // Measuring may create the scroll bar, so the test for one comes after it.
    measureTabs(fields.windowIndex, itemIndex());
    if (scrollBar.isAdded()) {
        // The run scrolled to its end, so the new tab is in view.
        scrollBar.position(model.scrollToEnd());
    } else {
        redraw();
    }
    // Goes through the normal selection step, so the changing callback can refuse; the returned
    // tab is then not necessarily n.
    currentTab(n);
    return model.selectedTab;
}

int TabControlItem::removeTab(int tab, bool destroyAttachments) {
    if (!model.isValidTab(tab))
        return 0;
    const int wi = fields.windowIndex;
    // Tab numbers start at 1 and the vector at 0, so tab 3 is tabs[2]. The list is copied because
    // takeTab removes the record that owns it.
    const std::vector<TabAttachment> attached = model.tabs[static_cast<std::size_t>(tab - 1)].attachments;
    bool selectionMoved = false;
    model.takeTab(tab, &selectionMoved);
    for (const TabAttachment& a : attached) {
        if (destroyAttachments) {
            if (a.isControl)
                removeItemRecord(wi, a.controlId);
            else
                destroyWindow(a.window);
        } else if (a.isControl) {
            // Back with its messages and a repaint, so it shows again as it should.
            if (SkinItemRecord* r = itemRecord(wi, findItemIndex(wi, a.controlId)); r && r->control)
                r->control->visible(1);
        } else {
            showWindow(a.window, true);
        }
    }
    // The removed tab's attachments were dealt with in the loop, so only those of the newly
    // selected tab still need showing.
    if (selectionMoved)
        showTabWindows(model.selectedTab, true);
    layoutTabs();
    // The control's own index is asked for after the loop, not before it, because removeItemRecord
    // may have changed the table meanwhile.
    if (isAdded())
        measureTabs(wi, itemIndex());
    redraw();
    return 1;
}

// Works as getter and setter. An image is stored only together with a caption, and on a control
// that is not added the new text waits for the next measuring.
std::string TabControlItem::tabCaption(int tab, std::optional<std::string> caption, std::optional<int> image) {
    if (!model.isValidTab(tab))
        return {};
    TabRecord& r = model.tabs[static_cast<std::size_t>(tab - 1)];
    if (caption) {
        r.caption = *caption;
        if (image)
            r.image = *image;
        layoutTabs();
        if (isAdded()) {
            measureTabs(fields.windowIndex, itemIndex());
            paintStrip(fields.windowIndex, itemIndex(), PresentSelf);
        }
    }
    return r.caption;
}

// A missing or invalid number changes nothing, so the call then just reports the current
// selection.
int TabControlItem::currentTab(std::optional<int> tab) {
    if (tab && model.isValidTab(*tab))
        select(*tab);
    return model.selectedTab;
}

int TabControlItem::attachControl(int tab, int controlId) {
    if (!model.isValidTab(tab))
        return 0;
    model.tabs[static_cast<std::size_t>(tab - 1)].attachments.push_back({controlId, nullptr, true});
    // A control put on a tab that is not selected disappears at once: its record is marked hidden
    // and its rectangle is presented again to clear it from the form.
    if (tab != model.selectedTab) {
        const int wi = fields.windowIndex;
        if (SkinItemRecord* r = itemRecord(wi, findItemIndex(wi, controlId)); r && r->visible != 0) {
            r->visible = 0;
            presentRect(wi, r->bounds, 1);
        }
    }
    return 1;
}

int TabControlItem::attachWindow(int tab, QWidget* window) {
    if (!model.isValidTab(tab))
        return 0;
    model.tabs[static_cast<std::size_t>(tab - 1)].attachments.push_back({0, window, false});
    // The raw pointer serves only as a key. The QPointer value turns null when the program deletes
    // the widget, so later calls skip it instead of touching freed memory.
    windows_[window] = window;
    if (tab != model.selectedTab && window)
        window->hide();
    return 1;
}

// The handle is only compared, not dereferenced; an unknown handle or a widget already gone is
// ignored.
void TabControlItem::showWindow(const void* handle, bool show) {
    auto it = windows_.find(handle);
    if (it != windows_.end() && it->second)
        it->second->setVisible(show);
}

void TabControlItem::destroyWindow(const void* handle) {
    auto it = windows_.find(handle);
    if (it == windows_.end())
        return;
    // Hiding works at once, while deleteLater waits for the event loop, so a widget whose own
    // signal led here is not deleted under its running code.
    if (QWidget* w = it->second) {
        w->hide();
        w->deleteLater();
    }
    windows_.erase(it);
}

int TabControlItem::showTabWindows(int tab, bool show) {
    if (!model.isValidTab(tab))
        return 0;
    // Works on a copy, since the messages sent below can run code that changes the tab's
    // attachments.
    const std::vector<TabAttachment> attached = model.tabs[static_cast<std::size_t>(tab - 1)].attachments;
    const int wi = fields.windowIndex;
    for (const TabAttachment& a : attached) {
        if (!a.isControl) {
            showWindow(a.window, show);
            continue;
        }
        int i = findItemIndex(wi, a.controlId);
        if (i == 0)
            continue;
        // When showing, the visible flag is set before the messages, so the control already counts
        // as visible while handling them. When hiding, the flag is cleared after the message, and
        // the index is looked up again in case the handler removed the control.
        if (show) {
            itemRecord(wi, i)->visible = 1;
            sendItemMessage(wi, i, ItemShownMessage, 0, 0, PresentSelf);
            sendItemMessage(wi, findItemIndex(wi, a.controlId), ItemPaintMessage, 0, 0, PresentSelf);
        } else {
            sendItemMessage(wi, i, ItemHiddenMessage, 0, 0, PresentSelf);
            i = findItemIndex(wi, a.controlId);
            if (i != 0)
                itemRecord(wi, i)->visible = 0;
        }
    }
    // Counts the attachments, including those whose control is no longer on the form.
    return static_cast<int>(attached.size());
}

int TabControlItem::tabAtCursor(int windowIndex) const {
    const SkinWindow* w = windowAt(windowIndex);
    if (!w)
        return 0;
    return model.tabAt(truncToInt(w->cursor.x), truncToInt(w->cursor.y));
}

// Called from the scroll bar's callback. The captions are already in stripBitmap, so a new offset
// needs only a repaint and no measuring.
void TabControlItem::scrollOffset(int position) {
    model.scrollOffset(position);
    paintStrip(fields.windowIndex, itemIndex(), PresentSelf);
}

// Needs only the control's own bounds, so it also runs while the control is on no form; text
// widths come in with measureTabs.
void TabControlItem::layoutTabs() { model.layoutTabs(fields.bounds); }

void TabControlItem::measureTabs(int windowIndex, int itemIndex) {
    if (model.tabSide == 0)
        return;
    SkinWindow* w = windowAt(windowIndex);
    QImage scratch;
    QPainter* g = w ? compositionPainterOf(*w) : nullptr;
    // Without a form's painter, text is measured on a one-pixel image that is never shown.
    // Declared after scratch, this painter is destroyed before the image it paints on.
    std::optional<QPainter> own;
    if (!g) {
        scratch = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        own.emplace(&scratch);
        g = &*own;
    }
    std::vector<float> widths;
    // Caption widths matter only when headers run side by side; for a vertical strip the list
    // stays empty.
    if (model.horizontal())
        for (const TabRecord& t : model.tabs)
            widths.push_back(static_cast<float>(
                measureText(*g, QString::fromStdString(t.caption), font.font(), StringFormat{}, QRectF()).width()));
    own.reset();
    // Nothing registers image lists, so a header has no image square.
    model.measureTabs(widths, truncToInt(QFontMetricsF(font.font()).height()), 0);
    const int bw = truncToInt(model.contentRect.width), bh = truncToInt(model.contentRect.height);
    // Cleared first, so a run without any area leaves a null image, which paintTab takes as
    // nothing to copy.
    stripBitmap = QImage();
    if (bw > 0 && bh > 0) {
        stripBitmap = QImage(bw, bh, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; it must start transparent for the header fills to
        // show around the letters.
        stripBitmap.fill(Qt::transparent);
        QPainter p(&stripBitmap);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        const StringFormatCodes codes{model.alignment, 0, 0, kFormatNoWrap};
        for (int i = 1; i <= model.tabCount(); ++i) {
            const RectF box = model.captionTextRect(i, 0);
            drawTextInRect(box, p, QString::fromStdString(model.tabs[static_cast<std::size_t>(i - 1)].caption), font.font(),
                           model.textColour, codes, model.textEffect);
        }
    }
    // Comes last because it reads the scroll mode and strip length from the model.
    createScrollBar(windowIndex, itemIndex);
}

int TabControlItem::createScrollBar(int windowIndex, int itemIndex) {
    if (model.scrollMode == 0) {
        // The run fits: its first header goes back to the strip's start.
        model.stripOffset = 0;
        if (scrollBar.isAdded())
            scrollBar.remove();
        return 0;
    }
    SkinWindow* w = windowAt(windowIndex);
    if (!w)
        return 0;
    // The bar is created once; later measurings only pass it the new length, so it follows tabs
    // that are added, removed or renamed.
    if (!scrollBar.isAdded()) {
        const std::optional<StripBarPlace> place = model.stripBarPlace();
        const RectF& r = place->rect;
        scrollBar.create(w->hwnd(), truncToInt(r.left), truncToInt(r.top), truncToInt(r.width), truncToInt(r.height),
                         place->orientation, 0, 0, 0);
        scrollBar.wheelStep(place->wheelStep);
        if (SkinItemRecord* rec = itemRecord(windowIndex, findItemIndex(windowIndex, scrollBar.id())))
            rec->visible = 1;
        scrollBar.redraw();
        // Captures nothing and finds its tab control through the item it is handed; the cast gives
        // null for any other kind, and then nothing scrolls.
        scrollBar.setChangeCallback([](SkinItem* bound, int position) {
            if (auto* tabs = dynamic_cast<TabControlItem*>(bound))
                tabs->scrollOffset(position);
        });
    }
    return scrollBar.setRange(windowIndex, itemIndex, model.stripLength);
}

void TabControlItem::paint(int windowIndex, int itemIndex, int present) {
    if (beginItemPaint(windowIndex, itemIndex, fields.bounds, 0, present) == 0)
        return;
    // PresentInside makes paintStrip draw into the cycle opened here instead of starting a second
    // one.
    paintStrip(windowIndex, itemIndex, PresentInside);
    endItemPaint(windowIndex, itemIndex, fields.bounds, 0, present, 1);
}

void TabControlItem::paintStrip(int windowIndex, int itemIndex, int present) {
    if (model.tabSide == 0 || !isValidIndex(windowIndex, itemIndex, true))
        return;
    SkinWindow* w = windowAt(windowIndex);
    RectF around = model.stripRect;
    // Grows the area by two pixels on each side: a left of 10 and a width of 100 become 8 and 104.
    makeRectF(around, -2, -2, 4, 4);
    if (present == PresentSelf && beginItemPaint(windowIndex, itemIndex, around, 0, PresentSelf) == 0)
        return;
    // Headers other than the selected one are drawn in the normal look, even under the cursor; the
    // next mouse move brings the hover look back.
    for (int i = 1; i <= static_cast<int>(model.tabRects.size()); ++i)
        paintTab(windowIndex, itemIndex, i, i == model.selectedTab ? TabSelected : TabNormal, true);
    if (QPainter* g = compositionPainterOf(*w))
        paintPage(*g);
    if (present == PresentSelf)
        endItemPaint(windowIndex, itemIndex, around, 0, PresentSelf, 1);
}

void TabControlItem::paintPage(QPainter& g) {
    const RectF& P = model.pageRect;
    // A colour of 0 means none, for the fill here and for the border below.
    if (model.backgroundColour != 0)
        fillRect(g, P, model.backgroundColour);
    if (model.borderColour == 0)
        return;
    // Without headers the frame is closed on all sides, with the highlight one pixel inside: a
    // page 100 wide gets an inner frame 98 wide.
    if (model.tabRects.empty()) {
        drawBorderStyle(g, P, model.borderColour);
        RectF inner = P;
        makeRectF(inner, 1, 1, -2, -2);
        drawBorderStyle(g, inner, kHighlight);
        return;
    }
    // The page keeps square corners (diameter 0) even when the headers are rounded.
    drawOpenFrame(g, P, model.borderColour, 0, model.pageOpenSide());
    for (const FrameLine& l : model.pageEdgeLines())
        drawGlyphLine(g, l.highlight ? kHighlight : model.borderColour, l.x1, l.y1, l.x2, l.y2);
}

void TabControlItem::paintTab(int windowIndex, int itemIndex, int tab, int state, bool inside) {
    const std::optional<TabPaintRects> rects = model.tabPaintRects(tab);
    SkinWindow* w = windowAt(windowIndex);
    if (!rects || !w)
        return;
    const RectF& s = rects->placed;
    // Painting also records where the selected header lies. paintStrip does this before paintPage
    // asks the model for its edge lines, so keep that order.
    if (state == TabSelected)
        model.selectedTabRect = s;
    // A header painted alone needs its own cycle, limited to its rectangle; with inside set, the
    // caller's cycle is already open.
    if (!inside) {
        if (beginItemPaint(windowIndex, itemIndex, s, 0, PresentSelf) == 0)
            return;
        ++headerPaints;
    }
    if (QPainter* g = compositionPainterOf(*w)) {
        const std::uint32_t fill = model.fillOf(state);
        if (fill != 0) {
            if (model.cornerDiameter != 0)
                drawRoundedRect(*g, rects->fill, 7.0f, fill, std::nullopt);
            else
                fillRect(*g, rects->fill, fill);
        }
        const TabShade shade = model.shadeOf(state);
        // The shade is a gradient and needs both colours; if either is 0 it is left out.
        if (shade.first != 0 && shade.second != 0)
            fillGradientRect(*g, rects->shade, shade.first, shade.second, shade.mode);
        if (!stripBitmap.isNull()) {
            // Source and destination share one width and height, so the caption is copied without
            // scaling.
            const CaptionCopy c = model.captionCopy(s);
            RectF src{c.source.x, c.source.y, c.width, c.height};
            drawImageToRect(*g, stripBitmap, {c.dest.x, c.dest.y, c.width, c.height}, src, true);
        }
        // The outline goes on last, so neither fill nor caption covers it.
        if (model.borderColour != 0)
            drawOpenFrame(*g, rects->outline, model.borderColour, model.cornerDiameter, model.headerOpenSide());
    }
    if (!inside)
        endItemPaint(windowIndex, itemIndex, s, 0, PresentSelf, 1);
}

int TabControlItem::handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex,
                                  int itemIndex, int present) {
    (void)lParam;
    switch (message) {
    case ItemDestroyMessage:
        // Resets the strip but leaves the changed and changing callbacks, which create also
        // carries over. Clearing windows_ only forgets the widgets; it does not delete them.
        model.selectedTab = model.hoverTab = model.stripThickness = model.stripLength = model.stripOffset = 0;
        model.scrollMode = 0;
        model.tabs.clear();
        model.tabRects.clear();
        windows_.clear();
        // The bar scrolls nothing any more; it leaves with its control.
        if (scrollBar.isAdded())
            scrollBar.remove();
        break;
    case ItemPaintMessage:
        paint(windowIndex, itemIndex, present);
        break;
    case ItemTimerMessage:
        (void)wParam;
        stepItemFade(windowIndex, *this, fadeAlpha);
        break;
    case ItemMouseMoveMessage:
    case ItemLeftDownMessage: {
        const int t = tabAtCursor(windowIndex);
        // While the control is the pressed item, only the button going down selects and moves do
        // not change the hover look. Otherwise, with tab 1 selected, going from tab 2 to tab 3
        // paints 2 normal and 3 hovered; leaving the headers gives 0 and only restores the old
        // one.
        if (window.pressedItem() == itemIndex) {
            if (message == ItemLeftDownMessage && t != 0 && t != model.selectedTab)
                select(t);
        } else {
            const int before = model.hoverTab;
            // The tab hovered before may have been removed since, so its number is checked again.
            if (t != before && model.isValidTab(before) && before != model.selectedTab)
                paintTab(windowIndex, itemIndex, before, TabNormal, false);
            if (t != 0 && t != model.selectedTab)
                paintTab(windowIndex, findItemIndex(windowIndex, fields.id), t, TabHover, false);
        }
        model.hoverTab = t;
        break;
    }
    // The scroll bar is an item of its own on the form, so it has to be hidden and shown along
    // with the control.
    case ItemHiddenMessage:
        if (scrollBar.isAdded())
            scrollBar.visible(0);
        break;
    case ItemShownMessage:
        if (scrollBar.isAdded())
            scrollBar.visible(1);
        break;
    case ItemNextTabMessage:
        // A result of 0 leaves the selection as it is.
        if (const int t = model.nextTab(); t != 0)
            currentTab(t);
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace skin
