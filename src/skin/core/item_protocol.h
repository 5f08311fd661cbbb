#pragma once
// The messages a skinned form and its controls send a control, with their fixed numbers. A kind's
// handleMessage is correct when it answers these; anything it does not know it ignores. The
// numbers are kept as the controls have always received them (the low ones match the system's own
// window messages), so a kind written against them reads the same everywhere.

namespace skin {

// Control kinds as a record and the click callback carry them. 5, 6, 8 and 12 are not used.
enum ItemKind : int {
    KindCaptionButton = 1,
    KindStyledButton = 2,
    KindTextButton = 3,
    KindPicture = 4,
    KindImageButton = 7,
    KindTextEntry = 9,
    KindCheckBox = 10,
    KindRound = 11,
    KindTab = 13,
};

// The control's record leaves its form: release fonts, images and timers.
inline constexpr int ItemDestroyMessage = 2;
// Paint at the current state; lParam says why (no kind needs to read it).
inline constexpr int ItemPaintMessage = 15;
inline constexpr int PaintCurrentState = -1;  // redraw, shown, moved, restacked, focus by key
inline constexpr int PaintPlain = 0;          // sizing border, page switch, round item unchecked
inline constexpr int PaintMouseLeft = 1;      // the mouse left the control
inline constexpr int PaintFocusLost = 2;      // another control took the focus

inline constexpr int ItemKeyDownMessage = 256;
inline constexpr int ItemKeyUpMessage = 257;
inline constexpr int ItemCharMessage = 258;
// A tick of the control's own timer; wParam is the control's current timer id.
inline constexpr int ItemTimerMessage = 275;
inline constexpr int ItemMouseMoveMessage = 512;
inline constexpr int ItemLeftDownMessage = 513;
inline constexpr int ItemLeftUpMessage = 514;
inline constexpr int ItemLeftDoubleClickMessage = 515;
inline constexpr int ItemRightDownMessage = 516;
inline constexpr int ItemRightUpMessage = 517;
// Sent with present 0; lParam is the screen position as it came.
inline constexpr int ItemWheelMessage = 522;

inline constexpr int ItemClickMessage = 444660;
inline constexpr int ItemGroupMessage = 444661;     // wParam sender's id, lParam its group
inline constexpr int ItemHiddenMessage = 444662;    // sent while the control is still visible
inline constexpr int ItemShownMessage = 444663;     // a paint follows
inline constexpr int ItemNextTabMessage = 444664;   // Ctrl+Tab on a focused tab control

// The form's own whole-window fade timer shares the click message's number.
inline constexpr int WindowFadeTimerId = 444660;

// A control registers (key code), changes or drops (0) its accelerator with its form.
inline constexpr int SetAcceleratorMessage = 0x2800;

// The wParam of the second press of a double click, and the lParam of the editing keys a focused
// text entry gets as characters.
inline constexpr int DoubleClickMark = 10086;
inline constexpr int EditingKeyMark = 10086;

// The last argument of every item message: 1 when the control alone is updated and shows the
// result itself, 0 when it draws inside a larger repaint that presents the area.
inline constexpr int PresentSelf = 1;
inline constexpr int PresentInside = 0;

// The standard arrow cursor; it and 0 leave the form's cursor alone over a control.
inline constexpr int ArrowCursor = 0x7F00;

// The timer id a control's ticks carry: window index low, item index high.
constexpr int itemTimerId(int windowIndex, int itemIndex) {
    return static_cast<int>((static_cast<unsigned>(windowIndex) & 0xFFFFu) |
                            (static_cast<unsigned>(itemIndex) << 16));
}

}  // namespace skin
