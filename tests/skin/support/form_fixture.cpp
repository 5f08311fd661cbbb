#include "skin/support/form_fixture.h"

#include "skin/core/item_protocol.h"

namespace skin::testing {

std::vector<std::string> linesOf(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : log)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

FormFixture::FormFixture(const FormSetup& setup) {
    auto window = std::make_unique<SkinWindow>(handle());
    window->record.windowRect = {0, 0, setup.width, setup.height};
    // The size the edge band reads, so a press inside the form is not taken for a sizing press.
    window->width = setup.width, window->height = setup.height;
    window->record.fadeEnabled = setup.fadeEnabled;
    if (setup.surfaces) {
        window->surfaces = setup.surfaces;
    } else {
        recording_ = std::make_unique<RecordingSurfaces>(&log_);
        window->surfaces = recording_.get();
    }
    window_ = window.get();
    windowTable().openWindow(std::move(window));
    // A second form of one test shares the first one's clock, as the kit has one timer service;
    // the kit's real timers, once started, step aside for the test's clock.
    if (!dynamic_cast<ManualClock*>(windowTable().timers())) {
        previousTimers_ = windowTable().timers();
        windowTable().setTimers(&clock_);
    }
    // Stubs log nothing: a test's log holds only the controls it adds.
    const int inset = 5;
    int x = setup.width - inset - 3;
    for (int b = 0; b < setup.captionButtons; ++b) {
        const float w = b == 0 ? 39.0f : 28.0f;
        x -= static_cast<int>(w);
        stubs_.push_back(std::make_unique<SpyItem>("caption" + std::to_string(b + 1)));
        stubs_.back()->addToWindow(handle(), {static_cast<float>(x), inset + 1.0f, w, 19}, KindCaptionButton, 1, 1);
    }
    if (setup.captionIcon) {
        stubs_.push_back(std::make_unique<SpyItem>("icon"));
        stubs_.back()->addToWindow(handle(), {inset + 4.0f, inset + 3.0f, 16, 16}, KindPicture, 1, 0);
    }
}

FormFixture::~FormFixture() {
    const int i = index();
    if (i != 0)
        windowTable().closeWindow(i);
    if (windowTable().timers() == &clock_)
        windowTable().setTimers(previousTimers_);
}

int FormFixture::index() const { return windowIndexOfHwnd(handle()); }

SkinWindow& FormFixture::window() const { return *window_; }

ManualClock& FormFixture::clock() {
    auto* shared = dynamic_cast<ManualClock*>(windowTable().timers());
    return shared ? *shared : clock_;
}

SpyItem& FormFixture::addSpy(const std::string& name, const RectF& rect, int visible, int tabStop, int kind) {
    spies_.push_back(std::make_unique<SpyItem>(name, &log_));
    spies_.back()->addToWindow(handle(), rect, kind, visible, tabStop);
    return *spies_.back();
}

}  // namespace skin::testing
