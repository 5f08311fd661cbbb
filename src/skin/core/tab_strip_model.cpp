/*
 * Computes the geometry, colours and selection of a strip of tabs beside a page, and hands back
 * rectangles, lines and arcs instead of drawing them. layoutTabs splits the bounds into strip and
 * page; measureTabs then lays the headers end to end in run coordinates, which start at 0 and
 * ignore scrolling. Hit testing and painting convert between the run and the bounds' coordinates
 * through stripRect and stripOffset, so both steps must come first and be repeated when sizes or
 * tabs change. Tabs count from 1, with 0 for none; tabSide is 1 top, 2 bottom, 3 left, 4 right, 0
 * no strip.
 */
#include "skin/core/tab_strip_model.h"

#include <cmath>

#include "skin/core/colour.h"
#include "skin/core/paint_cycle.h"
#include "skin/core/window_table.h"

namespace skin {

namespace {

// Slack for comparing float coordinates in double, so that rounding noise does not count as an
// overflow or a gap.
constexpr double kTabStripTolerance = 1e-7;
const std::uint32_t kHighlight = argb(0xFFFFFF, 80);

// Sums in double and rounds to float once, at the end.
float add(double a, double b) { return static_cast<float>(a + b); }

// Appends three sides of a rectangle and the two corners between them, leaving out the open side.
// Lines sit on the last pixel inside the rectangle, hence the -1 terms. For Top with a rectangle
// at 0,0 of 100 by 20 and d = 6, the left line runs from y 3 to 16, the bottom line lies at y 19
// from x 3 to 96, and the right arc's box starts at 93,13, so its far edges meet x 99 and y 19.
void addFigure(OpenFrameFigure& f, const RectF& rect, OpenSide open, int d, bool highlight) {
    const double x = rect.left, y = rect.top, w = rect.width, h = rect.height;
    // Dividing by 2.0 keeps the half pixel of an odd diameter.
    const double r = d / 2.0;
    auto line = [&](double x1, double y1, double x2, double y2) {
        f.lines.push_back({static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                           static_cast<float>(y2), highlight});
    };
    auto arc = [&](double ax, double ay, float start) {
        // Square corners need no arc; with d = 0 the lines already meet.
        if (d != 0)
            f.arcs.push_back({{static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(d), static_cast<float>(d)},
                              start,
                              90,
                              highlight});
    };
    // Arc boxes start at 0, 90, 180 or 270 for the bottom right, bottom left, top left and top
    // right corner, each sweeping 90 degrees.
    switch (open) {
    case OpenSide::Top:
        line(x, y + r, x, y + h - r - 1);
        line(x + w - 1, y + r, x + w - 1, y + h - r - 1);
        line(x + r, y + h - 1, x + w - r - 1, y + h - 1);
        arc(x + w - d - 1, y + h - d - 1, 0);
        arc(x, y + h - d - 1, 90);
        break;
    case OpenSide::Bottom:
        line(x, y + r, x, y + h);
        line(x + w - 1, y + r, x + w - 1, y + h);
        line(x + r, y, x + w - r - 1, y);
        arc(x, y, 180);
        arc(x + w - d - 1, y, 270);
        break;
    case OpenSide::Left:
        line(x, y, x + w - r - 1, y);
        line(x + w - 1, y + r, x + w - 1, y + h - r - 1);
        line(x, y + h - 1, x + w - r - 1, y + h - 1);
        arc(x + w - d - 1, y, 270);
        arc(x + w - d - 1, y + h - d - 1, 0);
        break;
    case OpenSide::Right:
        line(x, y + r, x, y + h - r - 1);
        line(x + r, y, x + w, y);
        line(x + r, y + h - 1, x + w, y + h - 1);
        arc(x, y, 180);
        arc(x, y + h - d - 1, 90);
        break;
    }
}

}  // namespace

// Builds a dark outer frame and a highlight frame one pixel inside it. The figure stays empty when
// the rectangle measures less than 4 along its open side, too little for both frames.
OpenFrameFigure openFrameFigure(const RectF& rect, OpenSide open, int diameter) {
    OpenFrameFigure f;
    const bool acrossTop = open == OpenSide::Top || open == OpenSide::Bottom;
    if ((acrossTop ? rect.width : rect.height) - 4.0 < -kTabStripTolerance)
        return f;
    addFigure(f, rect, open, diameter, false);
    RectF inner = rect;
    // Open at the bottom, the inner lines reach the open side as the outer ones do.
    makeRectF(inner, 1, 1, -2, open == OpenSide::Bottom ? -1 : -2);
    // The inner corner gets a smaller diameter to follow the outer one from inside; 0 stays 0 so
    // that square frames stay square.
    addFigure(f, inner, open, diameter == 0 ? 0 : diameter - 3, true);
    return f;
}

// Insets the bounds by one pixel all round, then cuts the strip from one side and leaves the rest
// as the page. Bounds 0,0,200,100 with thickness 24 on side 1 give a strip 1,1,198,24 and a page
// 1,25,198,74.
void TabStripModel::layoutTabs(const RectF& bounds) {
    RectF r = bounds;
    makeRectF(r, 1, 1, -2, -2);
    pageRect = r;
    const float t = static_cast<float>(stripThickness);
    switch (tabSide) {
    case 1:
        stripRect = {r.left, r.top, r.width, t};
        makeRectF(pageRect, 0, t, 0, -t);
        break;
    case 2:
        stripRect = {r.left, add(r.top, static_cast<double>(r.height) - t), r.width, t};
        makeRectF(pageRect, 0, 0, 0, -t);
        break;
    case 3:
        stripRect = {r.left, r.top, t, r.height};
        makeRectF(pageRect, t, 0, -t, 0);
        break;
    case 4:
        stripRect = {add(r.left, static_cast<double>(r.width) - t), r.top, t, r.height};
        makeRectF(pageRect, 0, 0, -t, 0);
        break;
    default:
        // Without a strip the page keeps the whole inset area, set before the switch.
        stripRect = {r.left, r.top, 0, 0};
        break;
    }
}

// Room an image takes in a header: its size plus 2, or nothing without an image list.
int TabStripModel::imageSide(int imageSize) const {
    return imageList != 0 ? truncToInt(imageSize + 2.0) : 0;
}

// Rounds the caption up to whole pixels, less the tolerance so that 40.00000001 stays 40. A
// caption of 40.2 with an image side of 18 gives 41 + 18 + 10 = 69.
int TabStripModel::headerLength(double captionWidth, int imageSide) {
    // A header's frame line and caption padding on each side, as captionTextRect takes them off.
    constexpr int kFrameAndPadding = 2 * (1 + 4);
    return static_cast<int>(std::ceil(captionWidth - kTabStripTolerance)) + imageSide + kFrameAndPadding;
}

// Rebuilds the header rectangles and decides whether the run needs scrolling, comparing it with
// the stripRect that layoutTabs set. Horizontal headers are as long as their captions need;
// vertical ones share one height. With tabSide 0 the earlier measurements stay as they are.
void TabStripModel::measureTabs(const std::vector<float>& captionWidths, int textHeight, int imageSize) {
    if (tabSide == 0)
        return;
    tabRects.clear();
    this->captionWidths = captionWidths;
    const int img = imageSide(imageSize);
    const int textH = img > textHeight ? img : textHeight;
    const int tabH = textH + 8;
    const float t = static_cast<float>(stripThickness);
    double pos = 0;
    for (int i = 0; i < tabCount(); ++i) {
        double len = 0;
        if (horizontal()) {
            // A tab without a measured caption counts as width 0, so a short list is allowed.
            const double width = i < static_cast<int>(captionWidths.size()) ? captionWidths[static_cast<std::size_t>(i)] : 0;
            const int w = headerLength(width, tabs[static_cast<std::size_t>(i)].image != 0 ? img : 0);
            tabRects.push_back({static_cast<float>(pos), 0, static_cast<float>(w), t});
            len = w;
        } else {
            tabRects.push_back({0, static_cast<float>(pos), t, static_cast<float>(tabH)});
            len = tabH;
        }
        pos = truncToInt(pos + len + tabGap);
    }
    // The loop adds a gap after the last header too, which is taken off here. Lengths 50, 60 and
    // 40 with gap 2 start at 0, 52 and 114, leave pos at 156 and total 154.
    const int total = truncToInt(pos - tabGap);
    if (horizontal()) {
        contentRect = {0, 0, static_cast<float>(total), t};
        scrollMode = total - static_cast<double>(stripRect.width) > kTabStripTolerance ? 1 : 0;
    } else {
        contentRect = {0, 0, t, static_cast<float>(total)};
        scrollMode = total - static_cast<double>(stripRect.height) > kTabStripTolerance ? 2 : 0;
    }
    stripLength = total;
}

// Places the scroll bar at the far end of the strip, 2 pixels from that end, or returns nothing
// when the run fits. The last value is a fifth of the strip's length: a strip at left 1, width
// 198, puts the bar at x 169 with 39.
std::optional<StripBarPlace> TabStripModel::stripBarPlace() const {
    const RectF& s = stripRect;
    if (scrollMode == 1) {
        // The bar keeps 4 pixels from the outer edge: below the top of a top strip, or 14 + 4 = 18
        // above the bottom of a bottom one.
        const double top = tabSide == 1 ? s.top + 4.0 : s.top + static_cast<double>(s.height) - 18;
        return StripBarPlace{{static_cast<float>(truncToInt(s.left + static_cast<double>(s.width) - 30)),
                              static_cast<float>(truncToInt(top)), 28, 14},
                             1,
                             truncToInt(s.width / 5.0)};
    }
    if (scrollMode == 2) {
        const double left = tabSide == 3 ? s.left + 4.0 : s.left + static_cast<double>(s.width) - 18;
        return StripBarPlace{{static_cast<float>(truncToInt(left)),
                              static_cast<float>(truncToInt(s.top + static_cast<double>(s.height) - 30)), 14, 28},
                             2,
                             truncToInt(s.height / 5.0)};
    }
    return std::nullopt;
}

// Maps a position from 0 to the run's length onto an offset from 0 to the hidden length. With a
// run of 500 in a strip of 200, position 250 gives 150. The position is not clamped.
void TabStripModel::scrollOffset(int position) {
    const double content = horizontal() ? contentRect.width : contentRect.height;
    const double strip = horizontal() ? stripRect.width : stripRect.height;
    // A run with no length has nothing to scroll (and nothing to divide by).
    stripOffset = content > 0 ? truncToInt(position / content * (content - strip)) : 0;
}

// Aligns the run's end with the strip's end and returns the run's length, the position that
// scrollOffset maps to this same offset.
int TabStripModel::scrollToEnd() {
    const double content = horizontal() ? contentRect.width : contentRect.height;
    const double strip = horizontal() ? stripRect.width : stripRect.height;
    stripOffset = truncToInt(content - strip);
    return truncToInt(content);
}

// Finds the tab under a point given in the bounds' coordinates; the gap between two headers gives
// 0.
int TabStripModel::tabAt(int x, int y) const {
    if (tabSide == 0 || !pointInRect(stripRect, x, y))
        return 0;
    // Taking off the strip's origin and adding the offset turns the point into run coordinates,
    // where tabRects lie. With the strip at left 1 and offset 150, x 61 becomes 210.
    int px = truncToInt(x - static_cast<double>(stripRect.left));
    int py = truncToInt(y - static_cast<double>(stripRect.top));
    if (horizontal())
        px += stripOffset;
    else
        py += stripOffset;
    for (std::size_t i = 0; i < tabRects.size(); ++i)
        if (pointInRect(tabRects[i], px, py))
            return static_cast<int>(i) + 1;
    return 0;
}

// Moves a header from the run to its place on screen, clips it to the strip and derives the
// rectangles for its parts. Returns nothing for an unmeasured tab or one scrolled out of the
// strip.
std::optional<TabPaintRects> TabStripModel::tabPaintRects(int tab) const {
    if (tabSide == 0 || tab < 1 || tab > static_cast<int>(tabRects.size()))
        return std::nullopt;
    const RectF& S = stripRect;
    RectF s = tabRects[static_cast<std::size_t>(tab - 1)];
    if (horizontal()) {
        s.left = add(static_cast<double>(s.left) - stripOffset, S.left);
        s.top = S.top;
    } else {
        s.top = add(static_cast<double>(s.top) - stripOffset, S.top);
        s.left = S.left;
    }
    if (rectsOverlap(s, S) == 0)
        return std::nullopt;
    if (horizontal()) {
        // Clip the near end first, since the far end's clip computes the width from the updated
        // left edge. A header at -19 of width 60 in a strip at 1 loses 20 and becomes left 1,
        // width 40.
        if (s.left < S.left) {
            const int k = truncToInt(static_cast<double>(S.left) - s.left);
            s.left = add(s.left, k);
            s.width = add(s.width, -k);
        }
        if (static_cast<double>(s.right()) - S.right() > kTabStripTolerance)
            s.width = static_cast<float>(static_cast<double>(S.right()) - s.left);
    } else {
        if (s.top < S.top) {
            const int k = truncToInt(static_cast<double>(S.top) - s.top);
            s.top = add(s.top, k);
            s.height = add(s.height, -k);
        }
        if (static_cast<double>(s.bottom()) - S.bottom() > kTabStripTolerance)
            s.height = static_cast<float>(static_cast<double>(S.bottom()) - s.top);
    }
    TabPaintRects p;
    p.outline = s;
    p.fill = s;
    p.shade = s;
    makeRectF(p.shade, 1, 1, -2, -2);
    switch (tabSide) {
    case 1:
        makeRectF(p.fill, 0, 0, 0, 1);  // down to the page's closing line
        break;
    case 2:
        // The outline and fill were copied before this, so moving s alters just the shade and the
        // placed rectangle; the fill moves up on its own to reach the page.
        makeRectF(s, 0, 1, 0, -1);
        makeRectF(p.fill, 0, -1, 0, 0);
        p.shade = s;
        break;
    case 3:
        makeRectF(p.fill, 0, 0, 1, 0);
        makeRectF(p.outline, 0, 0, 1, 0);
        break;
    default:
        // The page lies to the left here, so fill and outline grow one pixel that way while their
        // right edges stay put.
        makeRectF(p.fill, -1, 0, 1, 0);
        makeRectF(p.outline, -1, 0, 1, 0);
        break;
    }
    p.placed = s;
    return p;
}

std::uint32_t TabStripModel::fillOf(int state) const {
    switch (state) {
    case TabNormal: return normalFill;
    case TabHover: return hoverFill;
    case TabSelected: return selectedFill;
    default: return 0;
    }
}

// Pairs the state's shade with a clear end, in swapped order for sides 2 and 4 so that opposite
// strips mirror each other. A shade of 0 makes both ends 0. The last value is 1 for horizontal
// strips, 0 for vertical.
TabShade TabStripModel::shadeOf(int state) const {
    std::uint32_t shade = 0;
    switch (state) {
    case TabNormal: shade = normalShade; break;
    case TabHover: shade = hoverShade; break;
    case TabSelected: shade = selectedShade; break;
    default: break;
    }
    const std::uint32_t clear = argb(0x000000, 1);
    switch (tabSide) {
    case 1: return {shade, shade == 0 ? 0 : clear, 1};
    case 2: return {shade == 0 ? 0 : clear, shade, 1};
    case 3: return {shade, shade == 0 ? 0 : clear, 0};
    default: return {shade == 0 ? 0 : clear, shade, 0};
    }
}

// Pairs a header's place on screen with the matching place in the run by undoing the shift of
// tabPaintRects. A header clipped to left 1, in a strip at 1 with offset 150, reads from x 150, so
// its caption is cut where the header is.
CaptionCopy TabStripModel::captionCopy(const RectF& s) const {
    const RectF& S = stripRect;
    CaptionCopy c;
    c.width = s.width;
    c.height = s.height;
    switch (tabSide) {
    case 1:
        c.dest = {s.left, s.top};
        c.source = {static_cast<float>(stripOffset + static_cast<double>(s.left) - S.left), 0};
        break;
    case 2:
        c.dest = {s.left, add(s.top, -2)};
        c.source = {static_cast<float>(stripOffset + static_cast<double>(s.left) - S.left), 0};
        break;
    default:
        c.dest = {s.left, s.top};
        c.source = {0, static_cast<float>(stripOffset + static_cast<double>(s.top) - S.top + 1)};
        break;
    }
    return c;
}

// Gives the caption's room in run coordinates, without the scroll offset. A header of width 69
// whose image side is 18 leaves 69 - 2 - 8 - 18 = 41 from x 23, the rounded width headerLength
// allowed for.
RectF TabStripModel::captionTextRect(int tab, int imageSize) const {
    if (tab < 1 || tab > static_cast<int>(tabRects.size()))
        return {};
    RectF a = tabRects[static_cast<std::size_t>(tab - 1)];
    makeRectF(a, 1, 1, -2, -2);
    RectF text = a;
    makeRectF(text, 4, 4, -8, -4);
    const int img = imageSide(imageSize);
    if (tabs[static_cast<std::size_t>(tab - 1)].image != 0)
        makeRectF(text, static_cast<float>(img), 0, -static_cast<float>(img), 0);
    return text;
}

// A header opens towards the page, and pageOpenSide answers with the opposite side, so the two
// frames join.
OpenSide TabStripModel::headerOpenSide() const {
    switch (tabSide) {
    case 1: return OpenSide::Bottom;
    case 2: return OpenSide::Top;
    case 3: return OpenSide::Right;
    default: return OpenSide::Left;
    }
}

OpenSide TabStripModel::pageOpenSide() const {
    switch (tabSide) {
    case 1: return OpenSide::Top;
    case 2: return OpenSide::Bottom;
    case 3: return OpenSide::Left;
    default: return OpenSide::Right;
    }
}

// True when no measured tab is selected or its header lies wholly beyond either end. A header that
// just touches an end still counts as in view. The page's length serves for the strip's, as
// layoutTabs gives both the same extent along the run.
bool TabStripModel::selectedOutOfView() const {
    if (!isValidTab(selectedTab) || selectedTab > static_cast<int>(tabRects.size()))
        return true;
    const RectF& H = tabRects[static_cast<std::size_t>(selectedTab - 1)];
    const double nearEnd = horizontal() ? H.left : H.top;
    const double length = horizontal() ? H.width : H.height;
    const double page = horizontal() ? pageRect.width : pageRect.height;
    return nearEnd + length - stripOffset < -kTabStripTolerance || nearEnd - stripOffset - page > kTabStripTolerance;
}

// Closes the page frame's open side with a dark line and a highlight one pixel nearer the page's
// middle, broken where the selected header joins. It reads selectedTabRect in the bounds'
// coordinates, so that must match the current scroll offset.
std::vector<FrameLine> TabStripModel::pageEdgeLines() const {
    const RectF &P = pageRect, &S = stripRect, &G = selectedTabRect;
    const double pl = P.left, pt = P.top, pw = P.width, ph = P.height;
    const double sl = S.left, st = S.top, gl = G.left, gt = G.top, gw = G.width, gh = G.height;
    std::vector<FrameLine> out;
    auto line = [&](double x1, double y1, double x2, double y2, bool highlight) {
        out.push_back({static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2),
                       highlight});
    };
    const bool hidden = selectedOutOfView();
    if (tabSide == 1 || tabSide == 2) {
        const double yb = tabSide == 1 ? pt : st, yh = tabSide == 1 ? pt + 1 : st - 1;
        if (hidden) {
            line(pl + 1, yb, pl + pw - 2, yb, false);
            line(pl + 1, yh, pl + pw - 2, yh, true);
        } else {
            // With the page at left 1, width 198, and the header at 51, width 60, the dark parts
            // run from 1 to 51 and 110 to 198. The highlights, 2 to 52 and 109 to 197, reach one
            // pixel further into the opening to meet the header's inner lines.
            line(sl, yb, gl, yb, false);
            line(sl + 1, yh, gl + 1, yh, true);
            line(gl + gw - 1, yb, pl + pw - 1, yb, false);
            line(gl + gw - 2, yh, pl + pw - 2, yh, true);
        }
    } else if (tabSide == 3) {
        if (hidden) {
            line(pl, pt, pl, pt + ph - 2, false);
            line(pl + 1, pt + 1, pl + 1, pt + ph - 2, true);
        } else {
            line(pl, st, pl, gt, false);
            line(pl + 1, st + 1, pl + 1, gt + 1, true);
            line(pl, gt + gh - 1, pl, pt + ph - 1, false);
            line(pl + 1, gt + gh - 2, pl + 1, pt + ph - 2, true);
        }
    } else {
        if (hidden) {
            line(sl - 1, pt, sl - 1, pt + ph - 2, false);
            line(sl - 2, pt + 1, sl - 2, pt + ph - 2, true);
        } else {
            line(gl - 1, st, gl - 1, gt, false);
            line(gl - 2, st + 1, gl - 2, gt + 1, true);
            line(gl - 1, gt + gh - 1, gl - 1, pt + ph - 1, false);
            line(gl - 2, gt + gh - 2, gl - 2, pt + ph - 2, true);
        }
    }
    return out;
}

// Switches tabs in a fixed order: ask, hide the old, store, show the new, repaint, report. A 0
// from changing stops it before anything is altered. A number that is no valid tab is still stored
// and reported, but shows nothing.
bool TabStripModel::select(int tab, const SelectionEffects& effects) {
    // The callbacks may be replaced by what they run; each call runs a copy.
    if (changing) {
        const auto ask = changing;
        if (ask() == 0)
            return false;
    }
    // Checked after asking, because the callback may have changed the tabs or the selection.
    if (isValidTab(selectedTab) && effects.showTab)
        effects.showTab(selectedTab, false);
    selectedTab = tab;
    if (isValidTab(tab) && effects.showTab)
        effects.showTab(tab, true);
    if (effects.repaint)
        effects.repaint();
    if (changed) {
        const auto tell = changed;
        tell(tab);
    }
    return true;
}

// Tells which tab follows the selected one without selecting it; after the last it wraps to 1, and
// with no tabs it gives 0.
int TabStripModel::nextTab() const {
    if (tabCount() == 0)
        return 0;
    const int t = selectedTab + 1;
    return isValidTab(t) ? t : 1;
}

// Adds the record alone; the new tab has no header rectangle until measureTabs runs again.
void TabStripModel::appendTab(const std::string& caption, int image) {
    tabs.push_back(TabRecord{caption, image, {}});
}

// Removes a tab and returns its record, keeping selectedTab on the same tab where possible.
// selectionMoved may be null; it becomes true when the selected tab went and another took its
// place. No callback runs, so showing the replacement is left to the caller.
std::optional<TabRecord> TabStripModel::takeTab(int tab, bool* selectionMoved) {
    if (selectionMoved)
        *selectionMoved = false;
    if (!isValidTab(tab))
        return std::nullopt;
    // Move the record out before erase destroys its slot.
    TabRecord gone = std::move(tabs[static_cast<std::size_t>(tab - 1)]);
    tabs.erase(tabs.begin() + (tab - 1));
    if (tab < selectedTab) {
        --selectedTab;  // the same tab, one place further up
    } else if (tab == selectedTab) {
        // Taking selected tab 2 of 3 leaves the number 2, now the following tab; taking 3 of 3
        // falls back to 2; taking the sole tab leaves 0 and the flag false.
        if (selectedTab > tabCount())
            selectedTab = tabCount();
        if (selectionMoved)
            *selectionMoved = isValidTab(selectedTab);
    }
    return gone;
}

}  // namespace skin
