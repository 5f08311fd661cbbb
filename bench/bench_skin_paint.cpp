// The drawn-control kit's paint cycle: one control repainted on an 800 x 600 form with QImage
// surfaces while ten neighbours overlap it, fades off, so each repaint restores the area from the
// background, redraws the neighbours under the control's clip and shows the area at once.
#include <benchmark/benchmark.h>

#include <QColor>
#include <memory>
#include <vector>

#include "skin/skin.h"
#include "skin/support/fill_item.h"
#include "skin/support/form_fixture.h"

#include "offscreen_main.h"

namespace {

void BM_RepaintUnderTenNeighbours(benchmark::State& state) {
    skin::QImageSurfaces surfaces(800, 600);
    skin::testing::FormFixture form(skin::testing::FormSetup{.width = 800, .height = 600, .surfaces = &surfaces});
    surfaces.background().fill(QColor(40, 80, 160));
    skin::testing::FillItem control(QColor(200, 30, 30));
    control.addToWindow(form.handle(), {250, 200, 300, 200}, skin::KindStyledButton, 1, 1);
    std::vector<std::unique_ptr<skin::testing::FillItem>> neighbours;
    for (int n = 0; n < 10; ++n) {
        neighbours.push_back(std::make_unique<skin::testing::FillItem>(QColor(20 * n, 200, 255 - 20 * n)));
        const float x = 200.0f + 35.0f * static_cast<float>(n), y = 170.0f + 20.0f * static_cast<float>(n % 5);
        neighbours.back()->addToWindow(form.handle(), {x, y, 90, 70}, skin::KindStyledButton, 1, 1);
    }
    skin::presentRect(form.index(), {0, 0, 800, 600}, 1);
    for (auto _ : state) {
        control.redraw();
        benchmark::DoNotOptimize(surfaces.pixel(skin::Surface::Window, 400, 300));
    }
}
BENCHMARK(BM_RepaintUnderTenNeighbours)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
