/*
 * Translates between integer key codes and Qt keys, and reads a key code or a character code from
 * a key event. Both directions try the contiguous ranges and special cases first, then search one
 * shared table. Several codes can share a Qt key, so a round trip may change the code; only the
 * event reader, which sees the keypad modifier, can tell number-pad digits from the main ones.
 * Nothing here keeps state.
 */
#include "runtime/ui/keys.h"

#include <QKeyEvent>
#include <array>
#include <utility>

namespace rt {
namespace {

struct KeyPair {
    int vk;
    int key;
};

// Codes with one key each. Letters, digits, the number pad and F1-F24 are ranges handled below.
// Where two codes share a Qt key (the main and the number-pad minus), the first entry wins when
// mapping back; the keypad modifier picks the number-pad code in vkFromEvent.
constexpr std::array<KeyPair, 37> kTable{{
    {8, Qt::Key_Backspace},     {9, Qt::Key_Tab},          {13, Qt::Key_Return},     {16, Qt::Key_Shift},
    {17, Qt::Key_Control},      {18, Qt::Key_Alt},         {19, Qt::Key_Pause},      {20, Qt::Key_CapsLock},
    {27, Qt::Key_Escape},       {32, Qt::Key_Space},       {33, Qt::Key_PageUp},     {34, Qt::Key_PageDown},
    {35, Qt::Key_End},          {36, Qt::Key_Home},        {37, Qt::Key_Left},       {38, Qt::Key_Up},
    {39, Qt::Key_Right},        {40, Qt::Key_Down},        {44, Qt::Key_Print},      {45, Qt::Key_Insert},
    {46, Qt::Key_Delete},       {93, Qt::Key_Menu},        {106, Qt::Key_Asterisk},  {107, Qt::Key_Plus},
    {144, Qt::Key_NumLock},     {145, Qt::Key_ScrollLock}, {186, Qt::Key_Semicolon}, {187, Qt::Key_Equal},
    {188, Qt::Key_Comma},       {189, Qt::Key_Minus},      {190, Qt::Key_Period},    {191, Qt::Key_Slash},
    {192, Qt::Key_QuoteLeft},   {219, Qt::Key_BracketLeft}, {220, Qt::Key_Backslash}, {221, Qt::Key_BracketRight},
    {222, Qt::Key_Apostrophe},
}};

}  // namespace

int qtKeyFromVk(int vk) {
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + (vk - '0');
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + (vk - 'A');
    // Number-pad digits share Qt keys with the main row: 97 gives Key_1, which vkFromQtKey turns
    // into 49. Letters must therefore come in as upper-case codes, since 97 is also 'a'.
    if (vk >= 96 && vk <= 105)
        return Qt::Key_0 + (vk - 96);
    if (vk >= 112 && vk <= 135)
        return Qt::Key_F1 + (vk - 112);
    if (vk == 109)
        return Qt::Key_Minus;
    if (vk == 110)
        return Qt::Key_Period;
    if (vk == 111)
        return Qt::Key_Slash;
    for (const auto& p : kTable)
        if (p.vk == vk)
            return p.key;
    return Qt::Key_unknown;
}

int vkFromQtKey(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    // Qt has separate keys for Return and the number-pad Enter; both become 13.
    if (qtKey == Qt::Key_Enter)
        return 13;
    // Qt reports Shift+Tab as Backtab, which the table lacks.
    if (qtKey == Qt::Key_Backtab)
        return 9;
    for (const auto& p : kTable)
        if (p.key == qtKey)
            return p.vk;
    return 0;
}

int vkFromEvent(const QKeyEvent* event) {
    if (!event)
        return 0;
    const int key = event->key();
    // Must run before the general mapping, which would turn keypad 5 into 53 instead of 101. Other
    // keypad keys, such as arrows or Enter, fall through to it.
    if (event->modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return 96 + (key - Qt::Key_0);
        if (key == Qt::Key_Minus)
            return 109;
        if (key == Qt::Key_Period)
            return 110;
        if (key == Qt::Key_Slash)
            return 111;
    }
    return vkFromQtKey(key);
}

int charCodeFromEvent(const QKeyEvent* event) {
    if (!event)
        return 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return 0;
    // Decoding to UTF-32 keeps a character outside the 16-bit range whole instead of returning
    // half a surrogate pair.
    const char32_t c = text.toUcs4().value(0);
    // Control characters below 32 count as no character; the switch has already handled the four
    // that matter.
    return c >= 32 ? static_cast<int>(c) : 0;
}

}  // namespace rt
