#pragma once
// The tab control's rules without pixels: its tabs with what is attached to each, the selection
// step that hides one tab's attachments and shows the next one's, the split of the control into a
// strip of headers and a page, the headers measured from their caption widths, the decision that
// the run overflows and where its scroll bar goes, the scrolled offset, the hit test, and the
// figures the headers and the page's edge are drawn with. The ui's TabControlItem keeps one.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "skin/core/geometry.h"

namespace skin {

// Something shown only while its tab is selected: a control of the same form, by id, or a window
// of the program, by handle.
struct TabAttachment {
    int controlId = 0;
    const void* window = nullptr;
    bool isControl = false;
    bool operator==(const TabAttachment&) const = default;
};

struct TabRecord {
    std::string caption;
    int image = 0;  // image number in the control's image list; 0 none
    std::vector<TabAttachment> attachments;
};

enum TabState : int { TabNormal = 0, TabHover = 1, TabSelected = 2 };

// Where the bar of an overflowing strip goes.
struct StripBarPlace {
    RectF rect;
    int orientation = 1;
    int wheelStep = 0;
    bool operator==(const StripBarPlace&) const = default;
};

// A one-pixel line of a frame, in the border colour or the white highlight just inside it.
struct FrameLine {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool highlight = false;
    bool operator==(const FrameLine&) const = default;
};

struct FrameArc {
    RectF square;
    float start = 0;
    float sweep = 0;
    bool highlight = false;
    bool operator==(const FrameArc&) const = default;
};

enum class OpenSide { Top, Bottom, Left, Right };

// Three sides of a rectangle with the two corners of the closed side rounded by diameter, then the
// same once more a pixel inside as the highlight. Nothing when the rectangle is too small.
struct OpenFrameFigure {
    std::vector<FrameLine> lines;
    std::vector<FrameArc> arcs;
};
OpenFrameFigure openFrameFigure(const RectF& rect, OpenSide open, int diameter);

// The rectangles of one header on the window: placed is where it lies clipped to the strip (the
// paint cycle's area and the caption's place), outline, fill and shade what those draw in.
struct TabPaintRects {
    RectF placed;
    RectF outline;
    RectF fill;
    RectF shade;
};

// The shade laid over a header: the first colour on the header's outer edge.
struct TabShade {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    int mode = 1;  // 1 vertical, 0 horizontal
};

// The part of the strip bitmap a header shows and where it goes.
struct CaptionCopy {
    PointF dest;
    PointF source;
    float width = 0;
    float height = 0;
};

class TabStripModel {
public:
    // Look. Colours are ARGB; 0 paints nothing.
    int tabSide = 1;  // 1 top, 2 bottom, 3 left, 4 right, 0 no strip
    int imageList = 0;
    int textEffect = 0;
    int alignment = 3;
    std::uint32_t textColour = 0;
    std::uint32_t backgroundColour = 0;
    std::uint32_t borderColour = 0;
    std::uint32_t normalFill = 0, hoverFill = 0, selectedFill = 0;
    std::uint32_t normalShade = 0, hoverShade = 0, selectedShade = 0;
    int tabGap = 1;
    int cornerDiameter = 0;
    int stripThickness = 0;

    std::vector<TabRecord> tabs;
    std::vector<RectF> tabRects;  // relative to the start of the run
    std::vector<float> captionWidths;  // as the headers were measured from
    RectF stripRect, pageRect, contentRect, selectedTabRect;
    int selectedTab = 1;
    int stripLength = 0;
    int scrollMode = 0;  // 0 fits, 1 a horizontal run overflows, 2 a vertical one
    int stripOffset = 0;
    int hoverTab = 0;

    // Told the new tab after a change; asked before one, 0 refusing it.
    std::function<void(int)> changed;
    std::function<int()> changing;

    // What a selection does outside the model: show or hide a tab's attachments, repaint.
    struct SelectionEffects {
        std::function<void(int tab, bool show)> showTab;
        std::function<void()> repaint;
    };

    bool horizontal() const { return tabSide == 1 || tabSide == 2; }
    int tabCount() const { return static_cast<int>(tabs.size()); }
    bool isValidTab(int tab) const { return tab >= 1 && tab <= tabCount(); }

    // Strip and page from the control's bounds.
    void layoutTabs(const RectF& bounds);
    // The headers from one caption width per tab (horizontal strips), or from the text height
    // (vertical ones, each header textHeight + 8 long); imageSize is the image list's, 0 none.
    void measureTabs(const std::vector<float>& captionWidths, int textHeight, int imageSize = 0);
    // A horizontal header's length: the caption's width rounded up, the image square, and on each
    // side the frame line and the caption's padding, so the whole caption shows inside its frame.
    static int headerLength(double captionWidth, int imageSide);
    // The width and height of the image square of a header, 0 without an image list.
    int imageSide(int imageSize) const;
    // Where the bar of an overflowing run goes; nothing when the run fits.
    std::optional<StripBarPlace> stripBarPlace() const;
    // The bar's new position (0 .. stripLength) as the offset of the run.
    void scrollOffset(int position);
    // The run scrolled to its end; the bar's position that goes with it.
    int scrollToEnd();

    // The tab whose header holds the window point, 0 for none (outside the strip or in a gap).
    int tabAt(int x, int y) const;
    // Header t on the window, clipped to the strip; nothing when it lies outside the strip.
    std::optional<TabPaintRects> tabPaintRects(int tab) const;
    std::uint32_t fillOf(int state) const;
    TabShade shadeOf(int state) const;
    CaptionCopy captionCopy(const RectF& placed) const;
    // The text rectangle of header i inside the strip bitmap, after the image square.
    RectF captionTextRect(int tab, int imageSize) const;
    // The side a header stays open on (toward the page) and the side the page does (toward the strip).
    OpenSide headerOpenSide() const;
    OpenSide pageOpenSide() const;
    // Whether the selected header lies out of view along the page.
    bool selectedOutOfView() const;
    // The lines that close the page's open side, with a gap under the selected header in view.
    std::vector<FrameLine> pageEdgeLines() const;

    // The selection step: asks the changing callback (0 stops everything), hides the selected
    // tab's attachments, selects t, shows t's, repaints and tells the changed callback. False
    // when refused.
    bool select(int tab, const SelectionEffects& effects);
    // The tab Ctrl+Tab goes to: the next one, the first after the last; 0 without tabs.
    int nextTab() const;
    // Appends a tab (the selection is the caller's next step).
    void appendTab(const std::string& caption, int image = 0);
    // Takes tab t out; the same tab stays selected when an earlier one goes, and when the selected
    // one goes the one now in its place (or the new last) is selected. Answers the record, and
    // whether the selected tab changed.
    std::optional<TabRecord> takeTab(int tab, bool* selectionMoved = nullptr);
};

}  // namespace skin
