#pragma once
// The kit's tab control: a strip of tab headers along one side of a framed page. Only the things
// attached to the selected tab are shown, controls of the same form or widgets of the program.
// Captions are rendered once per measuring into the strip bitmap; a header paints by filling,
// shading and copying its part of it. A run of headers longer than the strip scrolls with the
// control's own scroll bar.

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "skin/core/skin_item.h"
#include "skin/core/tab_strip_model.h"
#include "skin/ui/kinds/item_font.h"
#include "skin/ui/kinds/scroll_bar_item.h"

class QPainter;

namespace skin {

// The optional values of create.
struct TabControlOptions {
    std::optional<std::uint32_t> textColour;        // ARGB
    std::optional<std::uint32_t> backgroundColour;  // ARGB
    std::optional<std::string> fontFace;
    std::optional<float> fontSize;
    std::optional<int> fontStyle;
    int alignment = 0;                              // 0 near, 1 centre, 2 far (3 .. 5 the same)
    std::optional<int> corner;                      // nonzero rounds the headers; the form's frame when not given
    int visible = 1;
};

// What setStyle may change; what is not given stays.
struct TabControlStyle {
    std::optional<int> tabSide, stripThickness, tabGap, imageList;
    std::optional<std::uint32_t> normalFill, hoverFill, selectedFill, normalShade, hoverShade, selectedShade;
};

class TabControlItem : public SkinItem {
public:
    TabControlItem();

    // Registers the control (kind 13, a tab stop) with no tabs and tab 1 selected; the id.
    int create(FormHandle hwnd, int left, int top, int width, int height, const TabControlOptions& options = {});
    // A new side, thickness or gap takes effect at the next change of the tabs.
    void setStyle(const TabControlStyle& style);
    // Appends a tab and selects it; the selected tab afterwards. Nothing on a control not added.
    int addTab(const std::string& caption, int image = 0);
    // 1, or 0 for a tab number out of range.
    int removeTab(int tab, bool destroyAttachments = false);
    // The tab's caption ("" for a number out of range); with a caption given, the new one.
    std::string tabCaption(int tab, std::optional<std::string> caption = {}, std::optional<int> image = {});
    int tabCount() const { return model.tabCount(); }
    // With a valid number runs the selection step for it; the selected tab.
    int currentTab(std::optional<int> tab = {});
    int attachControl(int tab, int controlId);
    int attachWindow(int tab, QWidget* window);
    void setChangedCallback(std::function<void(int)> cb) { model.changed = std::move(cb); }
    void setChangingCallback(std::function<int()> cb) { model.changing = std::move(cb); }
    int isValidTab(int tab) const { return model.isValidTab(tab) ? 1 : 0; }

    // The tab under the form's cursor, 0 for none.
    int tabAtCursor(int windowIndex) const;
    // Shows or hides every attachment of the tab; their number.
    int showTabWindows(int tab, bool show);
    // The scroll bar's new position.
    void scrollOffset(int position);

    void layoutTabs();
    void measureTabs(int windowIndex, int itemIndex);
    int createScrollBar(int windowIndex, int itemIndex);
    void paint(int windowIndex, int itemIndex, int present);
    void paintStrip(int windowIndex, int itemIndex, int present);
    void paintPage(QPainter& g);
    void paintTab(int windowIndex, int itemIndex, int tab, int state, bool inside);

    int handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex, int itemIndex,
                      int present) override;

    TabStripModel model;
    ScrollBarItem scrollBar;
    ItemFont font;
    QImage stripBitmap;
    int fadeAlpha = 0;
    // Paint cycles run for single headers, for tests.
    int headerPaints = 0;

private:
    TabStripModel::SelectionEffects effects();
    int itemIndex() const;
    bool select(int tab);
    void showWindow(const void* handle, bool show);
    void destroyWindow(const void* handle);

    std::map<const void*, QPointer<QWidget>> windows_;
};

}  // namespace skin
