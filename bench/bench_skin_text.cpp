// The kit's caption text: drawTextInRect with the glow under it in a 300 x 17 box, against a plain
// QPainter text draw of the same box as the floor. Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QPainter>

#include "skin/skin.h"

#include "offscreen_main.h"

namespace {

const QString kCaption = QStringLiteral("进销存管理 — 商品库存查询与盘点");

QFont captionFont() {
    skin::kitStartUp();
    return skin::kit().defaultFont.value_or(QFont());
}

void BM_SkinTextWithGlow(benchmark::State& state) {
    const QFont font = captionFont();
    QImage surface = skin::makeBuffer(320, 40);
    QPainter painter(&surface);
    const skin::RectF box{10, 10, 300, 17};
    for (auto _ : state) {
        skin::drawTextInRect(box, painter, kCaption, font, 0xFE000000, {3, 3, 0, 0x1000}, 3);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SkinTextWithGlow)->Unit(benchmark::kMicrosecond);

void BM_PlainQPainterText(benchmark::State& state) {
    const QFont font = captionFont();
    QImage surface = skin::makeBuffer(320, 40);
    QPainter painter(&surface);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRectF box(10, 10, 300, 17);
    for (auto _ : state) {
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, kCaption);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainQPainterText)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
