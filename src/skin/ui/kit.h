#pragma once
// The kit's one set of globals: its default font, the hover interval, the caption-button glyph
// strip and the families fonts are chosen from. kitStartUp fills them once, before the first
// skinned window; afterwards they are only read.

#include <QByteArray>
#include <QFont>
#include <optional>

#include "skin/core/font_rules.h"
#include "skin/core/timer_service.h"
#include "skin/ui/image_class.h"

namespace skin {

struct Kit {
    bool started = false;
    int windowsMajorVersion = kWindowsMajorVersion;
    int hoverTimerInterval = kHoverTimerInterval;
    FontFamilies families;
    std::optional<QFont> defaultFont;  // 12 px regular; none when no candidate face exists
    ImageClass glyphStrip;
    // The timers every skinned form's controls run on; tests put a manual clock in the window
    // table instead.
    TimerService* timers = nullptr;
};

Kit& kit();

// Runs once: later calls do nothing. Needs a running QGuiApplication for the system's fonts. Also
// gives the window table its timers (unless a test set a clock), the ui's makers of caption
// buttons and icons, the tooltip its QToolTip display, and puts the kit's style over the
// application's (for the popup menus).
void kitStartUp();

// The caption-button glyphs: a 642 x 20 PNG with transparency, cells of 40 px (close: 0, 40, 80)
// and 29 px (maximise from 120, restore 207, minimise 294, menu 381, skin 468, about 555), each in
// its normal, hover and pressed look, the rightmost column of every cell a dark separator.
QByteArray glyphStripPng();

}  // namespace skin
