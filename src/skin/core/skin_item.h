#pragma once
// The base of every windowless control kind. A control is made unadded (all fields 0, empty
// texts, a zero rectangle); addToWindow makes it a control of a form, and it stays usable after
// remove and can be added again. Every message reaches it through handleMessage, behind the
// delivery gate of sendItemMessage (active and visible only), except the leaving message, which
// every control gets when its record leaves the form, so it can release what it holds.

#include <optional>
#include <string>

#include "skin/core/geometry.h"
#include "skin/core/window_table.h"

namespace skin {

// The base fields, read and written by name by the form and the kinds.
struct SkinItemFields {
    int disabled = 0;      // nonzero: its disabled look; no focus, capture or click
    int windowIndex = 0;   // position of its form in the window table; 0 while not added
    int id = 0;            // its id in the form; 0 while not added
    std::string text;      // tooltip text
    int cursor = 0;        // cursor id over the control; 0 and the arrow leave the form's alone
    std::string tag;       // free text for the program
    RectF bounds;          // kept equal to the record's rectangle by move
    int active = 0;        // nonzero: the control receives item messages
};

class SkinItem {
public:
    SkinItem() = default;
    // A copy would claim the same record and id.
    SkinItem(const SkinItem&) = delete;
    SkinItem& operator=(const SkinItem&) = delete;
    // A control still added when it goes is dropped from its form without messages (its own
    // handler is gone by then) and its timer stops; kinds remove() first when they want the
    // leaving message.
    virtual ~SkinItem();

    // Every item message of the protocol. windowIndex and itemIndex address the control's own
    // record at the time of the call; present 1 means the control alone is updated and shows the
    // result itself. The answer is not used by the kit.
    virtual int handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex,
                              int itemIndex, int present) = 0;

    SkinItemFields fields;

    // Registers the control on the form (on top). Does nothing when the control has an id. On a
    // handle of no form the control stays unadded but takes the rectangle, active 1, an empty
    // text and the cursor (the arrow when not given). A visible or tab stop not given is 0.
    void addToWindow(FormHandle window, const RectF& rect, int kind, std::optional<int> visible = {},
                     std::optional<int> tabStop = {}, std::optional<int> cursor = {});

    int windowIndex() const { return fields.windowIndex; }
    RectF bounds() const { return fields.bounds; }
    int id() const { return fields.id; }
    // Setting stores the value and repaints, also when the value did not change.
    int disabled(std::optional<int> value = {});
    // Setting moves by that one coordinate with a repaint; the answer is cut toward zero.
    int left(std::optional<int> value = {});
    int top(std::optional<int> value = {});
    int width(std::optional<int> value = {});
    int height(std::optional<int> value = {});
    // The record's visible flag, 0 when not added. Hiding tells the control first, then shows its
    // area without it; showing tells it, then repaints it. Hiding a hidden control does nothing.
    int visible(std::optional<int> value = {});
    // Writes the given coordinates into the record (negative sizes become 0). With repaint 1 or
    // not given (and no full paint running) the old area is shown without the control, which then
    // paints itself at the new place.
    void move(std::optional<int> left, std::optional<int> top, std::optional<int> width = {},
              std::optional<int> height = {}, std::optional<int> repaint = {});
    // A complete paint cycle of the control, when it is active and added.
    void redraw();
    // Position 1 (or none) puts the control on top; any other value puts it lowest, behind only
    // the form's leading caption buttons. The form's input state keeps naming the same controls.
    void changeZOrder(std::optional<int> position = {});
    std::string text(std::optional<std::string> value = {});
    bool isFocused() const;
    // The record's tab stop, 0 when not added; setting repaints nothing.
    int tabStop(std::optional<int> value = {});
    // Takes the control off its form (true also when it was not added) and zeroes its rectangle.
    bool remove();
    int cursor(std::optional<int> value = {});
    std::string tag(std::optional<std::string> value = {});
    bool isAdded() const { return fields.windowIndex >= 1 && fields.id >= 1; }
    // 0 makes the control deaf to every item message until it is set again; nothing repaints.
    int active(std::optional<int> value = {});
    void deactivate() { fields.active = 0; }
    void activate() { fields.active = 1; }

    // The control's own timer: ticks arrive as ItemTimerMessage wherever the control stands in
    // its list; starting again restarts the interval. A kind stops its own timer.
    bool startTimer(int intervalMs = 0);
    void killTimer();
};

}  // namespace skin
