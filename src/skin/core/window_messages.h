#pragma once
// The window messages a skinned form's handler takes, with the numbers the kit has always used for
// them (the system's own, so a form, its controls and the program's message callback all read the
// same numbers), and the packing of a point into one value.

#include <cstdint>

namespace skin {

inline constexpr int WindowDestroyMessage = 2;
inline constexpr int WindowMoveMessage = 3;
inline constexpr int WindowSizeMessage = 5;
inline constexpr int WindowKillFocusMessage = 8;
inline constexpr int WindowSetTextMessage = 12;
inline constexpr int WindowPaintMessage = 15;
inline constexpr int WindowMinMaxMessage = 36;
inline constexpr int WindowKeyDownMessage = 256;
inline constexpr int WindowKeyUpMessage = 257;
inline constexpr int WindowCharMessage = 258;
inline constexpr int WindowSysKeyDownMessage = 260;
inline constexpr int WindowCommandMessage = 273;
inline constexpr int WindowTimerMessage = 275;
inline constexpr int WindowMouseMoveMessage = 512;
inline constexpr int WindowLeftDownMessage = 513;
inline constexpr int WindowLeftUpMessage = 514;
inline constexpr int WindowLeftDoubleClickMessage = 515;
inline constexpr int WindowRightDownMessage = 516;
inline constexpr int WindowRightUpMessage = 517;
inline constexpr int WindowWheelMessage = 522;
inline constexpr int WindowMouseLeaveMessage = 675;
// 0x2800 registers an accelerator (SetAcceleratorMessage, item_protocol.h); 0x2801 asks whether the
// form has a background picture.
inline constexpr int WindowBackgroundImageMessage = 0x2801;

// Virtual-key codes the handler looks at.
inline constexpr int KeyTab = 9;
inline constexpr int KeyEnter = 13;
inline constexpr int KeySpace = 32;

// The caption bar's height for a double click that maximises.
inline constexpr int CaptionBarHeight = 25;

// x in the low 16 bits, y in the high 16 bits.
constexpr int packPoint(int x, int y) {
    return static_cast<int>((static_cast<std::uint32_t>(y) << 16) | (static_cast<std::uint32_t>(x) & 0xFFFFu));
}
constexpr int loWord(int value) { return static_cast<int>(static_cast<std::uint32_t>(value) & 0xFFFFu); }
// Signed, so a point above or left of the form stays negative.
constexpr int hiWord(int value) { return static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint32_t>(value) >> 16)); }
constexpr int pointX(int value) { return static_cast<int>(static_cast<std::int16_t>(loWord(value))); }

}  // namespace skin
