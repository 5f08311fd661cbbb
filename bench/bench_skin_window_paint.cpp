// The whole-window paint of the main window's size: a 1024 x 768 skinned form with a stretched
// background picture, its six caption buttons and icon and 34 picture tiles, fades off, painted
// whole each time as a resize or a new setting paints it.
#include <benchmark/benchmark.h>

#include <QLinearGradient>
#include <QPainter>
#include <QWidget>
#include <memory>
#include <vector>

#include "skin/skin.h"

#include "offscreen_main.h"

namespace {

QByteArray png(const QImage& image) { return skin::pngBytes(image); }

QImage gradient(int w, int h, QColor from, QColor to) {
    QImage image(w, h, QImage::Format_ARGB32);
    QPainter g(&image);
    QLinearGradient lg(0, 0, w, h);
    lg.setColorAt(0, from);
    lg.setColorAt(1, to);
    g.fillRect(image.rect(), lg);
    return image;
}

void BM_MainWindowFullPaint(benchmark::State& state) {
    QWidget form;
    form.setWindowTitle(QStringLiteral("立店"));
    form.setGeometry(0, 0, 1024, 768);
    auto* adaptor = new skin::FormAdaptor(&form, png(gradient(800, 600, QColor(20, 50, 90), QColor(200, 210, 230))),
                                          {.colour = 0, .captionMask = 255, .stretchBackground = 1, .cornerValue = 5,
                                           .animateItems = 0});
    // The main window's tiles: a module row, the module's own tiles and the settings panel.
    const QByteArray tile = png(gradient(64, 64, QColor(250, 180, 40), QColor(120, 40, 10)));
    std::vector<std::unique_ptr<skin::PictureItem>> tiles;
    for (int i = 0; i < 34; ++i) {
        tiles.push_back(std::make_unique<skin::PictureItem>());
        const float x = 40.0f + 110.0f * static_cast<float>(i % 9), y = 90.0f + 150.0f * static_cast<float>(i / 9);
        tiles.back()->create(&form, {x, y, 96, 96}, tile);
    }
    skin::SkinWindow* w = adaptor->window();
    for (auto _ : state) {
        w->paint({}, w->themeColour);
        benchmark::DoNotOptimize(adaptor->buffers().windowSurface().constBits());
    }
    tiles.clear();
}
BENCHMARK(BM_MainWindowFullPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
