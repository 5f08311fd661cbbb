// The kit's picture tiles: one hover repaint of a main-window module tile (its picture and its
// caption over the translucent hover look) on a 1024 x 768 form of 34 controls, fades off, so each
// repaint restores the tile's area from the background, draws the neighbours under its clip and
// shows the area at once.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "skin/skin.h"
#include "skin/support/form_fixture.h"

#include "offscreen_main.h"

namespace {

QByteArray picturePng(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 200, 60));
    p.setPen(QColor(120, 80, 20));
    p.drawEllipse(2, 2, size - 4, size - 4);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void BM_ModuleTileHoverRepaint(benchmark::State& state) {
    skin::kitStartUp();
    constexpr int kWidth = 1024, kHeight = 768;
    skin::QImageSurfaces surfaces(kWidth, kHeight);
    // Three caption buttons and the icon come first: 4 of the 34 controls.
    skin::testing::FormFixture form(
        skin::testing::FormSetup{.width = kWidth, .height = kHeight, .fadeEnabled = 0, .surfaces = &surfaces});
    form.window().width = kWidth;
    form.window().height = kHeight;
    {
        QPainter p(&surfaces.background());
        QLinearGradient sky(0, 0, 0, kHeight);
        sky.setColorAt(0, QColor(20, 60, 120));
        sky.setColorAt(1, QColor(60, 120, 200));
        p.fillRect(0, 0, kWidth, kHeight, sky);
    }
    const QByteArray picture = picturePng(48);
    const std::uint32_t white200 = skin::argb(0xFFFFFF, 200);

    std::vector<std::unique_ptr<skin::ImageButtonItem>> tiles;
    const auto tile = [&](const std::string& caption, int x, int y, int w, int h, const skin::ImageButtonOptions& o) {
        tiles.push_back(std::make_unique<skin::ImageButtonItem>());
        tiles.back()->create(form.handle(), caption, x, y, w, h, o);
    };
    skin::ImageButtonOptions module;
    module.imageBytes = picture;
    module.verticalLayout = 1;
    module.textColour = white200;
    module.fontSize = 16;
    module.formatFlags = 1;
    for (int n = 0; n < 7; ++n)  // the module row
        tile("模块" + std::to_string(n + 1), (kWidth - 560) / 2 + n * 80, 90, 80, 92, module);
    skin::ImageButtonOptions function = module;
    function.formatFlags = {};
    function.textEffect = 1;
    for (int n = 0; n < 4; ++n)  // the function row
        tile("功能" + std::to_string(n + 1), (kWidth - 360) / 2 + n * 90, (kHeight - 80) / 2, 94, 80, function);
    skin::ImageButtonOptions panel;
    panel.textColour = skin::argb(0xFFFFFF, 250);
    panel.fontSize = 16;
    panel.fontStyle = 5;
    panel.alignment = 1;
    for (int n = 0; n < 6; ++n)  // the panel row, without pictures
        tile("面板" + std::to_string(n + 1), 20 + n * 104, kHeight - 120, 100, 58, panel);

    std::vector<std::unique_ptr<skin::TextButtonItem>> labels;
    for (int n = 0; n < 9; ++n) {
        labels.push_back(std::make_unique<skin::TextButtonItem>());
        skin::TextButtonOptions o;
        o.textColour = skin::argb(0xFFFFFF, 230);
        labels.back()->create(form.handle(), "状态栏 " + std::to_string(n), 10 + (n % 3) * 330, 40 + (n / 3) * 600,
                              320, 22, o);
    }
    std::vector<std::unique_ptr<skin::StyledButtonItem>> buttons;
    for (int n = 0; n < 4; ++n) {
        buttons.push_back(std::make_unique<skin::StyledButtonItem>());
        buttons.back()->create(form.handle(), "按钮", kWidth - 400 + n * 90, kHeight - 60, 76, 28);
    }
    if (form.window().itemCount() != 34) {
        state.SkipWithError("the form does not hold 34 controls");
        return;
    }
    skin::presentRect(form.index(), {0, 0, kWidth, kHeight}, 1);

    skin::ImageButtonItem& target = *tiles[3];
    const int item = form.window().itemIndexOf(&target);
    for (auto _ : state) {
        // A repeated move would be dropped by the control's filter; each round is a new hover.
        target.kindFields.lastMessage = 0;
        skin::sendItemMessage(form.index(), item, skin::ItemMouseMoveMessage, 0, 0, skin::PresentSelf);
        benchmark::DoNotOptimize(surfaces.pixel(skin::Surface::Window, 500, 130));
    }
}
BENCHMARK(BM_ModuleTileHoverRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
