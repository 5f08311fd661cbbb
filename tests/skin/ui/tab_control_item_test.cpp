// The tab control on a form: headers measured through the text seam, its scroll bar as the run
// overflows and fits again, the selection by press, Ctrl+Tab and call with what is attached to each
// tab, and the looks of hover, the page's edge and the header corners, read as pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <map>
#include <string>
#include <vector>

#include "skin/skin.h"
#include "skin/support/form_fixture.h"
#include "skin/support/spy_item.h"

namespace skin {
namespace {

using testing::FormFixture;
using testing::FormSetup;

// Captions measure as wide as the table says.
struct CaptionWidths {
    explicit CaptionWidths(std::map<QString, double> widths) : widths_(std::move(widths)) {
        TextSeams seams;
        seams.measure = [this](QPainter&, const QString& text, const QFont&, const StringFormat&, const QRectF&) {
            auto it = widths_.find(text);
            return QRectF(0, 0, it == widths_.end() ? 10.0 : it->second, 14);
        };
        old_ = setTextSeams(seams);
    }
    ~CaptionWidths() { setTextSeams(old_); }

private:
    std::map<QString, double> widths_;
    TextSeams old_;
};

struct TabForm {
    explicit TabForm(int frameStyle = 5, std::map<QString, double> captions = {{"a", 25.7}, {"b", 56.2}, {"c", 16.0}})
        : widths(std::move(captions)) {
        form.window().frameStyle = frameStyle;
    }
    void mouse(int message, int x, int y) { form.window().handleMessage(message, 0, packPoint(x, y)); }
    void press(int x, int y) {
        mouse(WindowLeftDownMessage, x, y);
        mouse(WindowLeftUpMessage, x, y);
    }
    // The centre of header t on the window.
    std::pair<int, int> header(int t) const {
        const RectF r = tabs.model.tabPaintRects(t).value().placed;
        return {truncToInt(r.left + r.width / 2), truncToInt(r.top + r.height / 2)};
    }
    QRgb shown(int x, int y) const { return surfaces.windowSurface().pixel(x, y); }
    int indexOf(const SkinItem& c) { return form.window().itemIndexOf(&c); }

    CaptionWidths widths;
    QImageSurfaces surfaces{400, 300};
    FormFixture form{FormSetup{.captionButtons = 0, .captionIcon = false, .surfaces = &surfaces}};
    TabControlItem tabs;
    std::vector<int> told;
};

TEST(TabControlItem, TheScrollBarComesWithAnOverflowAndGoesWhenTheRunFits) {
    {
        TabForm f;
        f.tabs.create(f.form.handle(), 10, 10, 133, 100);
        for (const char* c : {"a", "b", "c"})
            f.tabs.addTab(c);
        EXPECT_EQ(f.tabs.model.tabRects,
                  (std::vector<RectF>{{0, 0, 36, static_cast<float>(f.tabs.model.stripThickness)},
                                      {37, 0, 67, static_cast<float>(f.tabs.model.stripThickness)},
                                      {105, 0, 26, static_cast<float>(f.tabs.model.stripThickness)}}));
        EXPECT_EQ(f.tabs.model.stripLength, 131);
        EXPECT_FALSE(f.tabs.scrollBar.isAdded());
        EXPECT_EQ(f.tabs.stripBitmap.width(), 131);
    }
    TabForm f;
    f.tabs.create(f.form.handle(), 10, 10, 132, 100);
    for (const char* c : {"a", "b", "c"})
        f.tabs.addTab(c);
    ScrollBarItem& bar = f.tabs.scrollBar;
    ASSERT_TRUE(bar.isAdded());
    EXPECT_EQ(bar.bounds(), (RectF{111, 15, 28, 14}));
    EXPECT_EQ(bar.wheelStep(), 26);
    EXPECT_EQ(bar.visible(), 1);
    EXPECT_FALSE(bar.lastParts.thumbExists);  // only its arrows
    EXPECT_EQ(bar.boundControl(), &f.tabs);
    EXPECT_EQ(f.tabs.model.stripOffset, 1);  // scrolled to the last tab

    // The bar's wheel scrolls the strip through the tab control.
    bar.position(0);
    sendItemMessage(f.form.index(), f.indexOf(bar), ItemWheelMessage, 120 << 16, 0, PresentInside);
    EXPECT_EQ(f.tabs.model.stripOffset, 0);

    // Hidden and shown with its tab control.
    f.tabs.visible(0);
    EXPECT_EQ(bar.visible(), 0);
    f.tabs.visible(1);
    EXPECT_EQ(bar.visible(), 1);

    f.tabs.scrollOffset(131);
    EXPECT_EQ(f.tabs.model.stripOffset, 1);
    EXPECT_EQ(f.tabs.removeTab(3), 1);
    EXPECT_FALSE(bar.isAdded());
    EXPECT_EQ(f.tabs.model.stripOffset, 0);
    EXPECT_EQ(f.tabs.model.tabPaintRects(1)->placed.left, f.tabs.model.stripRect.left);
}

TEST(TabControlItem, PressesCtrlTabAndCallsSelectTabs) {
    TabForm f;
    f.tabs.setChangedCallback([&](int t) { f.told.push_back(t); });
    f.tabs.create(f.form.handle(), 10, 10, 300, 100);
    EXPECT_EQ(f.tabs.tabCount(), 0);
    EXPECT_EQ(f.tabs.currentTab(), 1);
    EXPECT_EQ(f.tabs.addTab("a"), 1);
    EXPECT_EQ(f.tabs.addTab("b"), 2);
    EXPECT_EQ(f.told, (std::vector<int>{1, 2}));

    auto [x1, y1] = f.header(1);
    f.press(x1, y1);
    EXPECT_EQ(f.told, (std::vector<int>{1, 2, 1}));
    f.press(x1, y1);  // the selected header: nothing
    EXPECT_EQ(f.told.size(), 3u);
    // Between the headers, and beyond the last: nothing selected, no header under the mouse.
    const int stripTop = truncToInt(f.tabs.model.stripRect.top) + 2;
    for (int x : {11 + 36, 11 + 104 + 20}) {
        f.press(x, stripTop);
        EXPECT_EQ(f.tabs.currentTab(), 1);
        EXPECT_EQ(f.tabs.model.hoverTab, 0);
    }
    EXPECT_EQ(f.told.size(), 3u);

    // Ctrl+Tab on the last tab goes round to the first.
    f.tabs.currentTab(2);
    sendItemMessage(f.form.index(), f.indexOf(f.tabs), ItemNextTabMessage, 0, 0, PresentSelf);
    EXPECT_EQ(f.tabs.currentTab(), 1);
    EXPECT_EQ(f.told, (std::vector<int>{1, 2, 1, 2, 1}));

    // Out of range, nothing; no caption for a tab that is not there.
    EXPECT_EQ(f.tabs.currentTab(3), 1);
    EXPECT_EQ(f.tabs.tabCaption(0), "");
    EXPECT_EQ(f.tabs.tabCaption(3, std::string("x")), "");
    EXPECT_EQ(f.tabs.tabCaption(2), "b");
}

TEST(TabControlItem, ARefusedChangeKeepsTabAndAttachmentsAndPaintsNothing) {
    TabForm f;
    f.tabs.create(f.form.handle(), 10, 10, 300, 100);
    f.tabs.addTab("a");
    f.tabs.addTab("b");
    testing::SpyItem& onA = f.form.addSpy("onA", {30, 60, 40, 20});
    testing::SpyItem& onB = f.form.addSpy("onB", {30, 60, 40, 20});
    f.tabs.attachControl(1, onA.id());
    f.tabs.attachControl(2, onB.id());
    EXPECT_EQ(onA.visible(), 0);
    EXPECT_EQ(onB.visible(), 1);
    auto [x1, y1] = f.header(1);
    f.mouse(WindowMouseMoveMessage, x1, y1);
    const QImage before = f.surfaces.windowSurface();
    f.tabs.setChangingCallback([] { return 0; });
    onB.clear();
    f.press(x1, y1);
    EXPECT_EQ(f.tabs.currentTab(), 2);
    EXPECT_EQ(onA.visible(), 0);
    EXPECT_EQ(onB.visible(), 1);
    EXPECT_TRUE(onB.messages().empty());
    EXPECT_EQ(f.surfaces.windowSurface(), before);

    // Allowed, the press hides B's control and shows A's.
    f.tabs.setChangingCallback([] { return 1; });
    f.press(x1, y1);
    EXPECT_EQ(f.tabs.currentTab(), 1);
    EXPECT_EQ(onA.visible(), 1);
    EXPECT_EQ(onB.visible(), 0);
    EXPECT_EQ(onB.messageNumbers().front(), ItemHiddenMessage);
}

TEST(TabControlItem, AddingHidesWhatThePreviousTabShowedAndARefusalKeepsIt) {
    TabForm f;
    f.tabs.create(f.form.handle(), 10, 10, 300, 100);
    f.tabs.addTab("a");
    testing::SpyItem& onA = f.form.addSpy("onA", {30, 60, 40, 20});
    f.tabs.attachControl(1, onA.id());
    f.tabs.addTab("b");
    EXPECT_EQ(f.tabs.currentTab(), 2);
    EXPECT_EQ(onA.visible(), 0);

    f.tabs.currentTab(1);
    f.tabs.setChangingCallback([] { return 0; });
    EXPECT_EQ(f.tabs.addTab("c"), 1);
    EXPECT_EQ(f.tabs.tabCount(), 3);
    EXPECT_EQ(onA.visible(), 1);
}

TEST(TabControlItem, RemovingKeepsTheSelectedTabAndBringsBackWhatTheRemovedOneHid) {
    TabForm f;
    f.tabs.create(f.form.handle(), 10, 10, 300, 100);
    for (const char* c : {"a", "b", "c"})
        f.tabs.addTab(c);
    testing::SpyItem& onA = f.form.addSpy("onA", {30, 60, 40, 20});
    testing::SpyItem& onC = f.form.addSpy("onC", {90, 60, 40, 20});
    f.tabs.attachControl(1, onA.id());
    f.tabs.attachControl(3, onC.id());
    EXPECT_EQ(onA.visible(), 0);
    onA.clear();
    f.tabs.removeTab(1);
    EXPECT_EQ(f.tabs.currentTab(), 2);
    EXPECT_EQ(f.tabs.tabCaption(2), "c");
    EXPECT_EQ(onC.visible(), 1);
    // The removed tab's control is back, told so and repainted.
    EXPECT_EQ(onA.visible(), 1);
    ASSERT_GE(onA.messageNumbers().size(), 2u);
    EXPECT_EQ(onA.messageNumbers()[0], ItemShownMessage);
    EXPECT_EQ(onA.messageNumbers()[1], ItemPaintMessage);

    // The selected tab goes: the tab now last is selected, with its control shown.
    testing::SpyItem& onB = f.form.addSpy("onB", {150, 60, 40, 20});
    f.tabs.attachControl(1, onB.id());
    EXPECT_EQ(onB.visible(), 0);
    f.tabs.removeTab(2, true);
    EXPECT_EQ(f.tabs.currentTab(), 1);
    EXPECT_EQ(onB.visible(), 1);
    EXPECT_FALSE(onC.isAdded());  // destroyed with its tab
    EXPECT_EQ(f.tabs.removeTab(5), 0);
}

TEST(TabControlItem, HoverPaintsOneHeaderAndNeverShowsInAFullRepaint) {
    TabForm f;
    f.tabs.create(f.form.handle(), 10, 10, 300, 100);
    f.tabs.addTab("a");
    f.tabs.addTab("b");
    auto [x1, y1] = f.header(1);
    auto [x2, y2] = f.header(2);
    const QRgb normal = f.shown(x1, y1 - 4);
    const int paints = f.tabs.headerPaints;
    f.mouse(WindowMouseMoveMessage, x1, y1);
    EXPECT_NE(f.shown(x1, y1 - 4), normal);
    EXPECT_EQ(f.tabs.headerPaints, paints + 1);
    const QRgb hover = f.shown(x1, y1 - 4);
    f.tabs.redraw();
    EXPECT_EQ(f.shown(x1, y1 - 4), normal);
    f.mouse(WindowMouseMoveMessage, x1, y1);
    EXPECT_EQ(f.shown(x1, y1 - 4), hover);
    f.mouse(WindowMouseMoveMessage, x2, y2);  // onto the selected header
    EXPECT_EQ(f.shown(x1, y1 - 4), normal);
    EXPECT_EQ(f.tabs.model.hoverTab, 2);
}

TEST(TabControlItem, ThePageEdgeHasAGapUnderTheSelectedHeaderInViewOnly) {
    TabForm f(0, {{"t", 60}});
    f.tabs.create(f.form.handle(), 10, 10, 132, 100);
    for (int i = 0; i < 6; ++i)
        f.tabs.addTab("t");
    f.tabs.currentTab(6);
    const int edge = truncToInt(f.tabs.model.pageRect.top);
    // Header 6 ends the strip; header 5 lies beside it.
    const int under = f.header(6).first, beside = f.header(5).first;
    EXPECT_NE(f.shown(under, edge), f.shown(beside, edge));

    f.tabs.currentTab(1);
    f.tabs.scrollOffset(f.tabs.model.stripLength);  // header 1 scrolled out of view
    EXPECT_TRUE(f.tabs.model.selectedOutOfView());
    EXPECT_EQ(f.shown(under, edge), f.shown(beside, edge));
}

TEST(TabControlItem, TheFormsFrameRoundsTheHeaderCorners) {
    TabForm round(5), square(0);
    round.tabs.create(round.form.handle(), 10, 10, 300, 100);
    square.tabs.create(square.form.handle(), 10, 10, 300, 100);
    EXPECT_EQ(round.tabs.model.cornerDiameter, 7);
    EXPECT_EQ(square.tabs.model.cornerDiameter, 0);
    round.tabs.addTab("a");
    square.tabs.addTab("a");
    const RectF s = round.tabs.model.stripRect;
    const int x = truncToInt(s.left), y = truncToInt(s.top);
    EXPECT_NE(round.shown(x, y), square.shown(x, y));
    EXPECT_EQ(round.shown(x + 20, y), square.shown(x + 20, y));
}

TEST(TabControlItem, NothingHappensOnAControlNotAdded) {
    TabControlItem tabs;
    EXPECT_EQ(tabs.addTab("a"), 0);
    EXPECT_EQ(tabs.tabCount(), 0);
    tabs.paint(1, 1, PresentSelf);
    tabs.paintStrip(0, 0, PresentSelf);
    EXPECT_EQ(tabs.tabAtCursor(0), 0);
}

// Every header's caption is drawn in a box at least as wide as its measure, clear of the header's
// frame line on each side by its padding, so no caption loses or crowds its last glyph.
TEST(TabControlItem, EachCaptionIsDrawnInRoomAsWideAsItsMeasure) {
    TabForm f;
    std::map<QString, QRectF> drawn;
    TextSeams seams = textSeams();
    seams.draw = [&](QPainter&, const QString& text, const QFont&, const StringFormat&, const QRectF& rect,
                     std::uint32_t) { drawn[text] = rect; };
    const TextSeams old = setTextSeams(seams);
    f.tabs.create(f.form.handle(), 10, 10, 300, 100);
    for (const char* c : {"a", "b", "c"})
        f.tabs.addTab(c);
    setTextSeams(old);
    const std::map<QString, double> measured{{"a", 25.7}, {"b", 56.2}, {"c", 16.0}};
    for (const auto& [text, width] : measured) {
        ASSERT_TRUE(drawn.count(text)) << text.toStdString();
        EXPECT_GE(drawn[text].width(), width) << text.toStdString();
        const int t = text == "a" ? 1 : text == "b" ? 2 : 3;
        const RectF header = f.tabs.model.tabRects[static_cast<std::size_t>(t - 1)];
        EXPECT_GE(drawn[text].left(), header.left + 2) << text.toStdString();
        EXPECT_LE(drawn[text].left() + width, header.right() - 2) << text.toStdString();
    }
}

}  // namespace
}  // namespace skin
