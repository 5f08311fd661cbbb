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
#include <optional>
#include <string>
#include <vector>

#include "skin/core/form_host.h"
#include "skin/core/geometry.h"
#include "skin/core/timer_service.h"

namespace skin {

class SkinItem;
class SkinSurfaces;
class TimerService;
class CaptionButtonModel;
class PictureModel;
class KitImage;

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

// A handler's answer: passed on to the form's own handling, or the message's result.
struct MessageResult {
    bool passOn = true;
    int value = 0;
    static MessageResult passed() { return {}; }
    static MessageResult result(int v) { return {false, v}; }
    bool operator==(const MessageResult&) const = default;
};

// The program's hooks on a skinned form. Control callbacks get (form, control id, the control,
// its kind); key and char callbacks (form, focused control's id, key or character, lParam) and
// answer -1 to let the kit go on; the message callback answers -1 to let a message through.
using ItemCallback = std::function<void(FormHandle, int, SkinItem*, int)>;
using KeyCallback = std::function<int(FormHandle, int, int, int)>;
using MessageCallback = std::function<int(FormHandle, int, int, int)>;
using SizeCallback = std::function<void(FormHandle, int, int)>;

struct SkinCallbacks {
    ItemCallback mouseEnter, mouseLeave, mouseDown, mouseUp, click, rightDown, rightUp, doubleClick;
    SizeCallback resize;
    KeyCallback keyDown;
    SizeCallback backgroundPaint;
    MessageCallback message;
    ItemCallback focusGained, focusLost;
    KeyCallback keyUp, character;
    SizeCallback paintDone;
};

struct MinMaxInfo {
    int maxLeft = 0, maxTop = 0, maxWidth = 0, maxHeight = 0;
    int minWidth = 0, minHeight = 0;
};

class SkinWindow {
public:
    explicit SkinWindow(FormHandle hwnd);
    ~SkinWindow();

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

    // Set at attach.
    FormHost* host = nullptr;                // not owned; outlives the window object
    int captionMask = 0;                     // 1 icon, 2 title, then the caption-button flags
    std::uint32_t themeColour = 0;           // 0x00BBGGRR
    int stretchBackground = 0;
    int sizingDisabled = 0;
    int dragDisabled = 0;
    int edgeGradient = 1;
    int width = 0;                           // the form's size as last set up or resized
    int height = 0;
    bool systemMenu = false;                 // the form has the kit's system menu
    int mouseTracking = 0;                   // 1 while a leave is awaited, per form
    bool sizingCursorShown = false;          // the edge band set the form's cursor
    // The cursor as the controls read it: the window position of the mouse event being handled
    // (or of the last one), far outside the form once the mouse has left it.
    PointF cursor{-32768, -32768};
    std::string title;
    SkinCallbacks callbacks;
    std::vector<std::unique_ptr<CaptionButtonModel>> captionButtons;  // close first
    std::unique_ptr<PictureModel> icon;

    // The form's message handler: what the form gets from its platform, in the kit's numbers.
    // WindowDestroyMessage detaches: the object is gone when it returns.
    MessageResult handleMessage(int message, int wParam, int lParam);
    // The mouse part of it; answers the position of the control hit, 0 for none.
    int handleMouse(int message, int wParam, int lParam);
    // The edge band: sizing cursors on a move or press there, a system resize on a left press.
    // 1 when the band took the message. Off while maximised, not resizable or captured.
    int handleBorderSizing(int message, int lParam);
    void handleKeyDown(int key, int lParam);
    void handleKeyUp(int key, int lParam);
    void handleChar(int character, int lParam);
    // Alt with a letter or digit: clicks the first registered control for it that is still on
    // the form, visible and enabled.
    void handleSysKeyDown(int key, int lParam);
    // Registers (key), replaces or removes (key 0) a control's accelerator; what the form answers
    // to SetAcceleratorMessage: 1 stored or removed, 0 nothing to remove.
    int setAccelerator(int controlId, int key);
    // The wheel (delta in the high word of wParam, screen position in lParam) for the topmost
    // visible control under the pointer.
    void handleMouseWheel(int wParam, int lParam);
    void handleSize(int newWidth, int newHeight);
    MinMaxInfo minMaxInfo() const;
    // A click on the control as the mouse gives it: its click message, then the click callback.
    void clickItem(int itemIndex);

    // A colour argument that counts as none.
    static constexpr std::uint32_t kNoColour = 0xFFFFFFFFu;
    // The frame style of a form that shows its picture only: no icon, caption, frame or shadow.
    static constexpr int kPictureOnly = 1;

    // The full repaint: new picture bytes loaded (ones that do not decode leave no picture), the
    // colour given or sampled from the picture, the background with its icon, the caption, the
    // caption buttons placed, every control, the region, the frame and a layered form's shadow,
    // then shown at once or faded in. False when the form is not set up.
    bool paint(const std::optional<std::string>& pictureBytes = {}, std::optional<std::uint32_t> colour = {},
               bool fade = false);
    // The title in the caption bar, white or black with a halo to suit the background under it.
    // restoreBackground wipes the old text first; present shows the rectangle.
    void drawCaption(const std::string& text, bool restoreBackground = false, bool present = false);
    // All three samples of the background under the rectangle are dark.
    bool backgroundIsDark(const RectF& rect) const;
    // One tick of the form's fade-in; false (and nothing done) for any timer but a running fade.
    bool handleTimer(int timerId, int lParam);
    bool fadeRunning() const;
    int fadeLevel = 0;                       // the alpha of this form's last fade step
    void layoutCaptionButtons(int margin);
    void paintItems(std::optional<int> id = {}, std::optional<int> present = {});
    int layerAlpha(std::optional<int> alpha = {});
    int styleValue(std::optional<int> stretch = {});
    int setCaptionButton(int flag, int what, int value, const std::string& text = {},
                         const RectF& rect = {});
    int captionButtonFlag(int id) const;
    int captionButtonId(int flag) const;
    int resizable(std::optional<int> value = {});
    int movable(std::optional<int> value = {});
    void setFocusItem(int id);
    int iconId() const;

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
    TimerKey fadeTimerKey() const;
    void startFade();
    void stopFade();
    // The composition onto the window surface (or through the layer), and the paint is done.
    void presentComposition();
    SkinItem* controlAt(int i) const;
    void refreshRect();
    void callItem(const ItemCallback& cb, int itemIndex);
    MessageResult finish(int message, int wParam, int lParam, std::optional<int> result);
    void popMenuAt(int lParam);
    void takeKeyboardFocus();
    // Hands the focus to next, a control of this form. The control that had it repaints without it
    // and, with notify, hears focusLost; then next repaints (with paintNext) and, with notify,
    // hears focusGained. Positions are looked up again after every message and callback, which may
    // remove or restack controls. Answers next's position now, 0 when it is gone.
    int moveFocus(SkinItem* next, bool notify, bool paintNext);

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

// Makes the form a skinned form: its window object in the table, caption buttons and icon, the
// first paint. Attaching an attached form changes nothing and answers its object. background, when
// given, is the picture the colour is sampled from when none is given.
SkinWindow* attachWindow(FormHost& host, const AttachOptions& options, const KitImage* background = nullptr);
// Takes the form out of the table: its controls leave, the others renumber, its object is gone.
void detachWindow(FormHandle hwnd);
SkinWindow* skinWindowOf(FormHandle hwnd);

// left <= x < left + width and top <= y < top + height, each with a tolerance of 1e-7.
bool pointInRect(const RectF& rect, int x, int y);
// The topmost visible record holding the point, 0 for none; outId gets its id when given.
int itemAtPoint(int windowIndex, int x, int y, int* outId = nullptr);

}  // namespace skin
