/*
 * Builds the kit's shared state on first use and fills it in one start-up pass, then hands the
 * core its makers, tooltip display and timers. The order matters: the families are read before the
 * default font is chosen from them. What the core is given is held by plain pointer, so it is
 * either static here or owned by the application.
 */
#include "skin/ui/kit.h"

#include <QCoreApplication>

#include "runtime/ui/fonts.h"
#include "skin/core/kit_state.h"
#include "skin/core/window_table.h"
#include "skin/ui/fonts.h"
#include "skin/ui/kinds/caption_button_item.h"
#include "skin/ui/kinds/picture_item.h"
#include "skin/ui/qt_timer_service.h"
#include "skin/ui/qt_tooltip.h"
#include "skin/ui/skin_style.h"

namespace skin {

// Written at build time by the glyph strip generator.
extern const unsigned char kGlyphStripPngBytes[];
extern const unsigned kGlyphStripPngSize;

namespace {

class UiKinds : public KindFactory {
public:
    std::unique_ptr<CaptionButtonModel> makeCaptionButton() override { return std::make_unique<CaptionButtonItem>(); }
    std::unique_ptr<PictureModel> makeIcon() override { return std::make_unique<PictureItem>(); }
};

}  // namespace

Kit& kit() {
    static Kit k;
    return k;
}

QByteArray glyphStripPng() {
    // Wraps the built-in bytes without copying them, which holds because they live as long as the
    // program.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(kGlyphStripPngBytes),
                                   static_cast<qsizetype>(kGlyphStripPngSize));
}

void kitStartUp() {
    Kit& k = kit();
    if (k.started) return;
    // Set before the work, so a call made during start-up returns at once.
    k.started = true;
    k.windowsMajorVersion = kWindowsMajorVersion;
    // The Chinese faces the kit asks for exist through the runtime's substitutes.
    rt::installFontSubstitutes();
    k.families = systemFamilies();
    k.defaultFont = createDefaultFont(k.families, systemFontFace(k.families, false));
    k.hoverTimerInterval = kHoverTimerInterval;
    k.glyphStrip.loadFromMemory(glyphStripPng());
    static UiKinds kinds;
    kitState().kinds = &kinds;
    static QtTooltipDisplay tooltip;
    kitState().tooltip.setDisplay(&tooltip);
    installSkinStyle();
    // The application object must exist by now: started is already set, so a later call would not
    // make the timers.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        auto* timers = new QtTimerService(app);
        k.timers = timers;
        if (!windowTable().timers())
            windowTable().setTimers(timers);
        // Runs when the application deletes its child; a clock put in the table since then is left
        // alone.
        QObject::connect(timers, &QObject::destroyed, [timers] {
            if (windowTable().timers() == static_cast<TimerService*>(timers))
                windowTable().setTimers(nullptr);
            kit().timers = nullptr;
        });
    }
}

}  // namespace skin
