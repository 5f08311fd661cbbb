// The kit's tab control with a run of twelve headers longer than its strip: one wheel notch on the
// strip's scroll bar, which repaints the bar and, through the bound tab control, the whole strip
// (every header in view filled, shaded and given its caption from the strip bitmap, and the
// page), fades off, on an 800 x 600 form with QImage surfaces.
#include <benchmark/benchmark.h>

#include <QColor>
#include <string>

#include "skin/skin.h"
#include "skin/support/form_fixture.h"

#include "offscreen_main.h"

namespace {

void BM_WheelNotchOnTheStripBar(benchmark::State& state) {
    skin::kitStartUp();
    skin::QImageSurfaces surfaces(800, 600);
    skin::testing::FormFixture form(skin::testing::FormSetup{.width = 800, .height = 600, .surfaces = &surfaces});
    surfaces.background().fill(QColor(40, 80, 160));
    skin::TabControlItem tabs;
    tabs.create(form.handle(), 16, 56, 400, 160);
    for (int n = 1; n <= 12; ++n)
        tabs.addTab("数据页" + std::to_string(n));
    skin::presentRect(form.index(), {0, 0, 800, 600}, 1);
    skin::ScrollBarItem& bar = tabs.scrollBar;
    if (!bar.isAdded()) {
        state.SkipWithError("the strip does not overflow");
        return;
    }
    bar.position(0);
    int notches = 0;
    for (auto _ : state) {
        // Back and forth along the run, so every notch moves the strip.
        const int delta = (notches++ / 8) % 2 == 0 ? -120 : 120;
        skin::sendItemMessage(form.index(), form.window().itemIndexOf(&bar), skin::ItemWheelMessage, delta << 16, 0,
                              skin::PresentInside);
        benchmark::DoNotOptimize(surfaces.pixel(skin::Surface::Window, 100, 70));
    }
    state.counters["offset"] = tabs.model.stripOffset;
}
BENCHMARK(BM_WheelNotchOnTheStripBar)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
