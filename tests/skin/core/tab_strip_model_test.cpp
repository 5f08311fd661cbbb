// The tab control's rules without pixels: strip and page, headers measured from caption widths,
// overflow and the bar's place, the hit test, the selection step and removal, and the figures of
// the headers and the page's edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/core/tab_strip_model.h"

namespace skin {
namespace {

// Builds small tab strips from given caption widths and compares the rectangles, offsets and
// callback order they yield with worked figures. Tabs count from 1, with 0 for none, while the
// list of header rectangles is indexed from 0. Header rectangles are positions along the run; the
// strip's origin and the scroll offset turn them into painted places and hit results. Bounds start
// at (10, 10) and lose one pixel on each side, so strips and pages are worked out from (11, 11).
constexpr int kThickness = 24;

// Caption widths are handed in rather than measured, so the figures do not depend on installed
// fonts. The 16 is the text height, from which a vertical strip gets its header length.
TabStripModel stripOf(const RectF& bounds, const std::vector<float>& widths, int side = 1) {
    TabStripModel m;
    m.tabSide = side;
    m.stripThickness = kThickness;
    for (std::size_t i = 0; i < widths.size(); ++i)
        m.appendTab("tab" + std::to_string(i + 1));
    m.layoutTabs(bounds);
    m.measureTabs(widths, 16);
    return m;
}

// Inside the one-pixel border, bounds of 200 x 100 leave 198 x 98 to share. Side 1 gives the strip
// 24 rows and the page the other 74, from y 11 + 24 = 35; side 2 puts the strip at 11 + 98 - 24 =
// 85. Side 0 has no strip, and the page takes everything.
TEST(TabStripModel, LayoutSplitsStripAndPageBySide) {
    const RectF bounds{10, 10, 200, 100};
    const struct {
        int side;
        RectF strip, page;
    } cases[] = {
        {1, {11, 11, 198, 24}, {11, 35, 198, 74}},
        {2, {11, 85, 198, 24}, {11, 11, 198, 74}},
        {3, {11, 11, 24, 98}, {35, 11, 174, 98}},
        {4, {185, 11, 24, 98}, {11, 11, 174, 98}},
        {0, {11, 11, 0, 0}, {11, 11, 198, 98}},
    };
    for (const auto& c : cases) {
        TabStripModel m;
        m.tabSide = c.side;
        m.stripThickness = kThickness;
        m.layoutTabs(bounds);
        EXPECT_EQ(m.stripRect, c.strip) << c.side;
        EXPECT_EQ(m.pageRect, c.page) << c.side;
    }
}

// A header is its caption width rounded up plus 10: 25.7 gives 26 + 10 = 36. One pixel separates
// neighbours, so the second starts at 37 and the third at 37 + 67 + 1 = 105. The run ends with the
// last header, 105 + 26 = 131, with no gap after it.
TEST(TabStripModel, HeadersAreMeasuredFromTheirCaptions) {
    const struct {
        std::vector<float> widths;
        std::vector<RectF> headers;
        int length;
    } cases[] = {
        {{25.7f, 56.2f, 16.0f}, {{0, 0, 36, kThickness}, {37, 0, 67, kThickness}, {105, 0, 26, kThickness}}, 131},
        {{43.3f, 47.9f}, {{0, 0, 54, kThickness}, {55, 0, 58, kThickness}}, 113},
    };
    for (const auto& c : cases) {
        const TabStripModel m = stripOf({10, 10, 400, 100}, c.widths);
        EXPECT_EQ(m.tabRects, c.headers);
        // Each caption's box, inside the header's frame line and padding, holds the whole caption.
        for (int t = 1; t <= m.tabCount(); ++t) {
            const RectF box = m.captionTextRect(t, 0);
            const RectF& header = m.tabRects[static_cast<std::size_t>(t - 1)];
            EXPECT_GE(box.width, c.widths[static_cast<std::size_t>(t - 1)]) << t;
            EXPECT_GE(box.left, header.left + 2) << t;
            EXPECT_LE(box.left + box.width, header.left + header.width - 2) << t;
        }
        EXPECT_EQ(m.stripLength, c.length);
        // The cast is needed because a non-constant int may not narrow to float inside braces;
        // kThickness may, being a constant that float holds exactly.
        EXPECT_EQ(m.contentRect, (RectF{0, 0, static_cast<float>(c.length), kThickness}));
    }
    // A vertical strip: every header the strip's thickness wide and the text height + 8 long.
    const TabStripModel v = stripOf({10, 10, 200, 100}, {30, 40}, 3);
    // The widths 30 and 40 leave no trace here: both headers are 24 long, and the one-pixel gap
    // puts the second at 25 and the run's end at 49.
    EXPECT_EQ(v.tabRects, (std::vector<RectF>{{0, 0, kThickness, 24}, {0, 25, kThickness, 24}}));
    EXPECT_EQ(v.stripLength, 49);
}

// The run is 131 long. Bounds 133 wide leave a strip of exactly 131, which still counts as
// fitting; at 132 the strip is 130 and one pixel of overflow is enough to bring the bar.
TEST(TabStripModel, ARunLongerThanTheStripGetsABarAtItsFarEnd) {
    const std::vector<float> widths{25.7f, 56.2f, 16.0f};
    const TabStripModel fits = stripOf({10, 10, 133, 100}, widths);
    EXPECT_EQ(fits.scrollMode, 0);
    EXPECT_FALSE(fits.stripBarPlace());
    const TabStripModel over = stripOf({10, 10, 132, 100}, widths);
    EXPECT_EQ(over.scrollMode, 1);
    // The strip spans x 11 to 141, so a bar 28 wide at 111 ends at 139, two pixels short of the
    // strip's end.
    EXPECT_EQ(over.stripBarPlace(), (StripBarPlace{{111, 15, 28, 14}, 1, 26}));
    TabStripModel bottom = stripOf({10, 10, 132, 100}, widths, 2);
    // The bar keeps 4 pixels from the strip's outer edge on both sides: 15 - 11 at the top, and
    // 109 - (91 + 14) at the bottom.
    EXPECT_EQ(bottom.stripBarPlace()->rect, (RectF{111, 91, 28, 14}));

    // The bar's whole range scrolls the run from its start to its end.
    TabStripModel m = over;
    const struct {
        int position, offset;
    } cases[] = {{0, 0}, {65, 0}, {131, 1}};
    // Positions run over the length of the run, 131, but only 131 - 130 = 1 pixel is hidden. The
    // offset is a whole number, so halfway, at 65, it is still 0 and reaches 1 only at the end.
    for (const auto& c : cases) {
        m.scrollOffset(c.position);
        EXPECT_EQ(m.stripOffset, c.offset) << c.position;
    }
    EXPECT_EQ(m.scrollToEnd(), 131);
    EXPECT_EQ(m.stripOffset, 1);
    // With no tabs the run's length is 0, and a scroll request must still leave the offset at 0.
    TabStripModel empty = stripOf({10, 10, 132, 100}, {});
    empty.scrollOffset(50);
    EXPECT_EQ(empty.stripOffset, 0);
}

// Right and bottom edges are exclusive. Header 1 covers x 11 to 46, 47 is the gap, and 48 is
// already header 2; y 35 is the page's first row, so it misses.
TEST(TabStripModel, TheHitTestFindsHeadersOnly) {
    TabStripModel m = stripOf({10, 10, 400, 100}, {25.7f, 56.2f, 16.0f});
    // The strip starts at (11, 11); headers at 0..35, 37..103, 105..130 of the run.
    const struct {
        int x, y, tab;
    } cases[] = {{11, 11, 1}, {46, 30, 1}, {47, 20, 0}, {48, 20, 2}, {115, 20, 0}, {116, 20, 3},
                 {142, 20, 0}, {200, 20, 0}, {20, 35, 0}, {10, 20, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(m.tabAt(c.x, c.y), c.tab) << c.x << "," << c.y;
    // The offset is added to the pointer's place in the strip: 40 - 11 + 20 = 49, which falls in
    // header 2 (37 to 103).
    m.stripOffset = 20;
    EXPECT_EQ(m.tabAt(40, 20), 2);
    // (20, 20) would still lie on a header by the stored rectangles, so the answer 0 comes from
    // the side alone.
    m.tabSide = 0;
    EXPECT_EQ(m.tabAt(20, 20), 0);
}

// The strip is 98 wide, from x 11 to 109. Scrolled by 20, header 1 keeps 36 - 20 = 16 pixels,
// header 2 starts at 11 + 37 - 20 = 28, and header 3 starts at 96 and keeps 13 of its 26.
TEST(TabStripModel, HeadersAreClippedToTheStrip) {
    TabStripModel m = stripOf({10, 10, 100, 100}, {25.7f, 56.2f, 16.0f});
    m.stripOffset = 20;
    const std::optional<TabPaintRects> first = m.tabPaintRects(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->placed, (RectF{11, 11, 16, kThickness}));
    EXPECT_EQ(first->fill, (RectF{11, 11, 16, kThickness + 1}));
    EXPECT_EQ(first->shade, (RectF{12, 12, 14, kThickness - 2}));
    // The copy must start at the first visible column of the run, 20, or a header cut on the left
    // would show the start of its caption instead of the rest.
    const CaptionCopy copy = m.captionCopy(first->placed);
    EXPECT_EQ(copy.source, (PointF{20, 0}));
    EXPECT_EQ(copy.dest, (PointF{11, 11}));
    // The last header runs past the strip's end and is cut there; beyond it nothing is painted.
    EXPECT_EQ(m.tabPaintRects(2)->placed, (RectF{28, 11, 67, kThickness}));
    EXPECT_EQ(m.tabPaintRects(3)->placed, (RectF{96, 11, 13, kThickness}));
    // An offset of 200 puts the whole 131-pixel run before the strip. Tab 4 does not exist and
    // gives the same empty result.
    m.stripOffset = 200;
    EXPECT_FALSE(m.tabPaintRects(1));
    EXPECT_FALSE(m.tabPaintRects(4));
}

// The fill reaches one pixel into the page so that no edge line is left between header and page:
// on side 1 it covers y 11 to 35, and on side 4 it starts at 184, the page's last column. The
// header opens toward the page and the page opens back toward the header.
TEST(TabStripModel, EachSideShapesItsHeadersTowardThePage) {
    const struct {
        int side;
        RectF placed, outline, fill, shade;
        PointF dest, source;
        OpenSide header, page;
    } cases[] = {
        {1, {11, 11, 36, 24}, {11, 11, 36, 24}, {11, 11, 36, 25}, {12, 12, 34, 22}, {11, 11}, {0, 0}, OpenSide::Bottom,
         OpenSide::Top},
        {2, {11, 86, 36, 23}, {11, 85, 36, 24}, {11, 84, 36, 24}, {11, 86, 36, 23}, {11, 84}, {0, 0}, OpenSide::Top,
         OpenSide::Bottom},
        {3, {11, 11, 24, 24}, {11, 11, 25, 24}, {11, 11, 25, 24}, {12, 12, 22, 22}, {11, 11}, {0, 1}, OpenSide::Right,
         OpenSide::Left},
        {4, {185, 11, 24, 24}, {184, 11, 25, 24}, {184, 11, 25, 24}, {186, 12, 22, 22}, {185, 11}, {0, 1},
         OpenSide::Left, OpenSide::Right},
    };
    for (const auto& c : cases) {
        const TabStripModel m = stripOf({10, 10, 200, 100}, {26, 26}, c.side);
        const TabPaintRects r = m.tabPaintRects(1).value();
        EXPECT_EQ(r.placed, c.placed) << c.side;
        EXPECT_EQ(r.outline, c.outline) << c.side;
        EXPECT_EQ(r.fill, c.fill) << c.side;
        EXPECT_EQ(r.shade, c.shade) << c.side;
        const CaptionCopy copy = m.captionCopy(r.placed);
        EXPECT_EQ(copy.dest, c.dest) << c.side;
        EXPECT_EQ(copy.source, c.source) << c.side;
        EXPECT_EQ(m.headerOpenSide(), c.header);
        EXPECT_EQ(m.pageOpenSide(), c.page);
    }
    // The shade lies on the header's outer edge and fades toward the page.
    TabStripModel m = stripOf({10, 10, 200, 100}, {30}, 4);
    // On side 4 the page lies to the left, so the nearly clear colour comes first and the full
    // hover colour second, at the right. The normal state must not pick up the hover colour.
    m.hoverShade = 0x50FFFFFF;
    const TabShade shade = m.shadeOf(TabHover);
    EXPECT_EQ(shade.first, 0x01000000u);
    EXPECT_EQ(shade.second, 0x50FFFFFFu);
    EXPECT_EQ(shade.mode, 0);
    EXPECT_EQ(m.shadeOf(TabNormal).second, 0u);
}

TEST(TabStripModel, ThePageEdgeLeavesAGapUnderTheSelectedHeaderInView) {
    TabStripModel m = stripOf({10, 10, 300, 100}, {25.7f, 56.2f, 16.0f});
    m.selectedTab = 2;
    // The placed rectangle is stored by hand because nothing here paints. It spans x 48 to 114,
    // where the outer lines stop; the inner lines go one pixel further, to 49 and 113.
    m.selectedTabRect = m.tabPaintRects(2)->placed;
    // Page (11, 35, 298, 74); header 2 at x 48, 67 wide.
    const std::vector<FrameLine> gap{
        {11, 35, 48, 35, false}, {12, 36, 49, 36, true}, {114, 35, 308, 35, false}, {113, 36, 307, 36, true}};
    EXPECT_EQ(m.pageEdgeLines(), gap);
    // The stored rectangle is now stale, yet the edge comes out unbroken, so a header scrolled
    // away must not leave a gap.
    m.stripOffset = 500;
    EXPECT_TRUE(m.selectedOutOfView());
    EXPECT_EQ(m.pageEdgeLines(), (std::vector<FrameLine>{{12, 35, 307, 35, false}, {12, 36, 307, 36, true}}));
}

// A frame with one open side has three outer lines followed by three inner ones. Lines along the
// closed top stop at the last column, 10 + 20 - 1 = 29, while the sides run on to y 34, the open
// end.
TEST(TabStripModel, OpenFramesRoundTheClosedCornersOnly) {
    const OpenFrameFigure square = openFrameFigure({10, 10, 20, 24}, OpenSide::Bottom, 0);
    EXPECT_TRUE(square.arcs.empty());
    ASSERT_EQ(square.lines.size(), 6u);
    EXPECT_EQ(square.lines[0], (FrameLine{10, 10, 10, 34, false}));
    EXPECT_EQ(square.lines[2], (FrameLine{10, 10, 29, 10, false}));
    // The inner figure, open at the bottom, reaches the open side too.
    EXPECT_EQ(square.lines[3], (FrameLine{11, 11, 11, 34, true}));
    const OpenFrameFigure round = openFrameFigure({10, 10, 20, 24}, OpenSide::Bottom, 7);
    ASSERT_EQ(round.arcs.size(), 4u);
    // The 7 is the size of the arc's square, not its radius. The right arc starts at 29 - 7 = 22,
    // and the top line runs between the arcs' middles, 10 + 3.5 to 29 - 3.5.
    EXPECT_EQ(round.arcs[0], (FrameArc{{10, 10, 7, 7}, 180, 90, false}));
    EXPECT_EQ(round.arcs[1], (FrameArc{{22, 10, 7, 7}, 270, 90, false}));
    EXPECT_EQ(round.arcs[2].square.width, 4);
    EXPECT_EQ(round.lines[2], (FrameLine{13.5f, 10, 25.5f, 10, false}));
    // A width of 3 is too narrow for a frame open at the top but enough for one open at the left,
    // so the size limit depends on the open side.
    EXPECT_TRUE(openFrameFigure({10, 10, 3, 24}, OpenSide::Top, 0).lines.empty());
    EXPECT_FALSE(openFrameFigure({10, 10, 3, 24}, OpenSide::Left, 0).lines.empty());
}

// The callbacks hold a pointer to this log, so it must outlive the effects made from it.
struct SelectionLog {
    std::vector<std::string> lines;
    TabStripModel::SelectionEffects effects() {
        return {[this](int tab, bool show) { lines.push_back((show ? "show " : "hide ") + std::to_string(tab)); },
                [this] { lines.push_back("repaint"); }};
    }
};

// The first tab is selected without being asked for, which is why tab 1 is hidden. The question
// comes before any change, and the listener is told last, when pages and selection are already
// settled.
TEST(TabStripModel, TheSelectionStepAsksHidesShowsRepaintsAndTells) {
    TabStripModel m = stripOf({10, 10, 400, 100}, {30, 30, 30});
    SelectionLog log;
    m.changing = [&] {
        log.lines.push_back("ask");
        return 1;
    };
    m.changed = [&](int tab) { log.lines.push_back("told " + std::to_string(tab)); };
    EXPECT_TRUE(m.select(3, log.effects()));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"ask", "hide 1", "show 3", "repaint", "told 3"}));
    EXPECT_EQ(m.nextTab(), 1);  // Ctrl+Tab on the last tab wraps

    log.lines.clear();
    // An answer of 0 refuses the change: nothing is hidden, shown or repainted, and tab 3 stays
    // selected.
    m.changing = [&] {
        log.lines.push_back("ask");
        return 0;
    };
    EXPECT_FALSE(m.select(2, log.effects()));
    EXPECT_EQ(log.lines, std::vector<std::string>{"ask"});
    EXPECT_EQ(m.selectedTab, 3);

    TabStripModel none;
    EXPECT_EQ(none.nextTab(), 0);
}

// The selection is a position, so it must shift when an earlier tab goes. The flag reports only
// that another tab took over the selection, not that its number changed: removing 1 while 3 is
// selected gives 2 and false.
TEST(TabStripModel, RemovingATabKeepsTheSameTabSelected) {
    const struct {
        int selected, removed, after;
        bool moved;
    } cases[] = {
        {3, 1, 2, false},  // an earlier tab goes: the same tab, one place up
        {2, 3, 2, false},
        {3, 3, 2, true},   // the selected last tab goes: the new last
        {2, 2, 2, true},   // the selected tab goes: the one now in its place
    };
    for (const auto& c : cases) {
        TabStripModel m = stripOf({10, 10, 400, 100}, {30, 30, 30});
        m.selectedTab = c.selected;
        bool moved = false;
        const std::optional<TabRecord> gone = m.takeTab(c.removed, &moved);
        ASSERT_TRUE(gone);
        EXPECT_EQ(gone->caption, "tab" + std::to_string(c.removed));
        EXPECT_EQ(m.selectedTab, c.after) << c.selected << " " << c.removed;
        EXPECT_EQ(moved, c.moved) << c.selected << " " << c.removed;
    }
    // A number past the last tab removes nothing. Taking the only tab leaves 0, meaning no
    // selection.
    TabStripModel m = stripOf({10, 10, 400, 100}, {30});
    EXPECT_FALSE(m.takeTab(2));
    EXPECT_TRUE(m.takeTab(1));
    EXPECT_EQ(m.selectedTab, 0);
}

}  // namespace
}  // namespace skin
