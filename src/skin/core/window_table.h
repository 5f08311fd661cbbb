#pragma once
// The kit's one window table and the forms in it. A form keeps its controls as an ordered list of
// records: list order is stacking order (the first lies lowest and is painted first, the last is on
// top and hit first). Positions count from 1 everywhere, 0 meaning none, and every lookup checks
// its positions and answers 0, false or nothing instead of failing.
//
// The input state of a form (focused, hovered, pressed) names controls, not positions: a position
// is answered from the control on each call, so removing an earlier record or restacking the list
// never leaves the focus or the capture on a neighbour.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "skin/core/geometry.h"

namespace skin {

class SkinItem;
class SkinSurfaces;
class TimerService;

// Identifies a form to the kit, its timers and its controls; the kit only compares it.
using FormHandle = const void*;

// One control of a form.
struct SkinItemRecord {
    FormHandle hwnd = nullptr;
    RectF bounds;              // the record's own copy; the control keeps a second one
    int id = 0;                // 1 or more, unique within the form
    SkinItem* control = nullptr;
    int kind = 0;              // ItemKind
    int visible = 0;           // hidden controls are neither painted, hit nor given messages
    int tabStop = 0;           // can take the focus and the capture
};

// The form's rectangle in screen pixels, as the form keeps it current.
struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

struct SkinWindowRecord {
    FormHandle hwnd = nullptr;
    WindowRect windowRect;
    int fadeEnabled = 1;       // not 0: control repaints that ask for it fade in on their timers
    int layeredAlpha = -1;     // -1 an ordinary form, else presented through the layer
    std::vector<SkinItemRecord> itemList;
};

// A key code (its low byte the key's character) and the control it clicks.
struct AcceleratorEntry {
    int keyCode = 0;
    int controlId = 0;
};

class SkinWindow {
public:
    explicit SkinWindow(FormHandle hwnd);

    SkinWindowRecord record;
    int windowIndex = 0;       // kept equal to the form's position in the window table
    int fullPaintBusy = 0;     // 1 while the whole form is painted (and faded in)
    int captureFlag = 0;       // 1 while a control holds the mouse capture
    int frameStyle = 5;        // 0 square frame, 1 none, anything else rounded
    int focusCue = 0;          // 1 when the focus last moved by the keyboard
    bool zoomed = false;       // the form is maximised: the frame lies at the very edge
    std::vector<AcceleratorEntry> accelerators;
    SkinSurfaces* surfaces = nullptr;        // the form's buffers; not owned
    std::function<void()> releaseCapture;    // hands the mouse back; set by the form

    FormHandle hwnd() const { return record.hwnd; }
    int itemCount() const { return static_cast<int>(record.itemList.size()); }
    // The record at position i (1-based), or null.
    SkinItemRecord* item(int i);
    const SkinItemRecord* item(int i) const;
    // The position of the control's record, 0 when the control is not in this form.
    int itemIndexOf(const SkinItem* control) const;

    // Positions of the focused, hovered and pressed controls, 0 for none (also while the control
    // is not in the list). Setting a position stores the control found there, 0 clears.
    int focusedItem() const { return itemIndexOf(focused_); }
    int hoveredItem() const { return itemIndexOf(hovered_); }
    int pressedItem() const { return itemIndexOf(pressed_); }
    void setFocusedItem(int i) { focused_ = controlAt(i); }
    void setHoveredItem(int i) { hovered_ = controlAt(i); }
    void setPressedItem(int i) { pressed_ = controlAt(i); }
    SkinItem* focusedControl() const { return focused_; }
    SkinItem* hoveredControl() const { return hovered_; }
    SkinItem* pressedControl() const { return pressed_; }

    // The control leaves the form: nothing of the input state names it any more. The capture is
    // released only when this control holds it.
    void forgetControl(const SkinItem* control);

private:
    SkinItem* controlAt(int i) const;

    SkinItem* focused_ = nullptr;
    SkinItem* hovered_ = nullptr;
    SkinItem* pressed_ = nullptr;
};

class WindowTable {
public:
    int count() const { return static_cast<int>(windows_.size()); }
    // The form at position index (1-based), or null.
    SkinWindow* window(int index) const;
    // Appends the form and returns its position.
    int openWindow(std::unique_ptr<SkinWindow> window);
    // Removes every control of the form, last record first (each gets its leaving message), then
    // the form; later forms and their controls move down by one and learn their new position.
    void closeWindow(int index);

    // The clock control timers run on; null leaves controls without timers.
    TimerService* timers() const { return timers_; }
    void setTimers(TimerService* timers) { timers_ = timers; }

private:
    std::vector<std::unique_ptr<SkinWindow>> windows_;
    TimerService* timers_ = nullptr;
};

// The kit's one table.
WindowTable& windowTable();

// The form at that position, or null.
SkinWindow* windowAt(int windowIndex);

// Lookups (0 for none).
int windowIndexOfHwnd(FormHandle hwnd);
int findItemIndex(int windowIndex, int id);
int findItemIndexByHwnd(FormHandle hwnd, int id);
// The smallest id from 1 up that no record of the form carries; 1 for a handle of no form.
int nextFreeId(FormHandle hwnd);
bool isValidIndex(int windowIndex, int itemIndex, bool checkItem);
// The record at (window, item), or null.
SkinItemRecord* itemRecord(int windowIndex, int itemIndex);

// Gives the record the next free id of its form and appends it on top. Returns the window index,
// 0 (and outId unchanged) when no form has the record's handle.
int insertItemRecord(const SkinItemRecord& record, int& outId);
// Takes the control with that id out of its form: its timer stops, the form forgets it, it gets
// the leaving message (hidden and deactivated controls too), its window index and id become 0 and
// its old area is shown without it. False when the id is not in the form.
bool removeItemRecord(int windowIndex, int id);

// The one way to deliver an item message: only to valid positions whose control is active and
// visible. Returns the handler's answer, 0 when nothing was delivered.
int sendItemMessage(int windowIndex, int itemIndex, int message, int wParam, int lParam, int present);

// left <= x < left + width and top <= y < top + height, each with a tolerance of 1e-7.
bool pointInRect(const RectF& rect, int x, int y);
// The topmost visible record holding the point, 0 for none; outId gets its id when given.
int itemAtPoint(int windowIndex, int x, int y, int* outId = nullptr);

}  // namespace skin
