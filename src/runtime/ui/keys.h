#pragma once
// Keys at the API are Windows virtual-key codes (13 Enter, 37-40 arrows, 46 Delete, 112-123 F1-F12)
// and character codes. One table serves key events, hotkeys and key capture.

#include <Qt>

class QKeyEvent;

namespace rt {

constexpr int kVkBack = 8, kVkTab = 9, kVkReturn = 13, kVkEscape = 27, kVkSpace = 32, kVkPrior = 33,
              kVkNext = 34, kVkEnd = 35, kVkHome = 36, kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40,
              kVkInsert = 45, kVkDelete = 46, kVkF1 = 112, kVkF12 = 123;

int qtKeyFromVk(int vk);     // Qt::Key_unknown when the code has no key
int vkFromQtKey(int qtKey);  // 0 when the key has no code
int vkFromEvent(const QKeyEvent* event);
// The character code a key press types (13 for Enter, 8 for Backspace, the Unicode value of a
// typed character), 0 when it types none.
int charCodeFromEvent(const QKeyEvent* event);

}  // namespace rt
