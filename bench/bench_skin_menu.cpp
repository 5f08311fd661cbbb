// A popup menu of 20 items painted into its double buffer as the kit takes it over: background,
// frame, strips and every item in both looks, then the shown half; against it, moving the
// highlight, which only copies pixels. Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <string>

#include "skin/skin.h"

#include "offscreen_main.h"

namespace {

// An item without text stands for a separator and takes the separator height instead of 24.
skin::MenuModel twentyItems() {
    const char* labels[] = {"新建(&N)\tCtrl+N", "打开(&O)...\tCtrl+O", "保存(&S)\tCtrl+S", "另存为(&A)...", "",
                            "打印预览(&V)", "打印(&P)...\tCtrl+P", "页面设置(&U)...", "", "商品资料",
                            "库存查询\tF5", "盘点录入", "调拨单", "", "重新登陆", "检查并升级版本", "帮助\tF1",
                            "关于", "", "退出(&X)\tAlt+F4"};
    skin::MenuModel model;
    model.width = 220;
    float y = skin::kMenuVerticalMargin;
    // The bound must match the number of labels, since the array is indexed without a check.
    for (int i = 0; i < 20; ++i) {
        skin::MenuItem item;
        item.text = labels[i];
        const float h = item.text.empty() ? skin::kMenuSeparatorHeight : 24;
        // Each item starts where the one before it ended, so the rectangles stack without gaps.
        item.rect = {skin::kMenuFrameWidth, y, 218, h};
        // Checked, grayed, default and submenu each fall on a different item, so one paint meets
        // all four states.
        item.checked = i == 10;
        item.grayed = i == 7;
        item.isDefault = i == 1;
        item.submenu = i == 9;
        y += h;
        model.items.push_back(item);
    }
    // Here y is the bottom edge of the last item, so the height can only be set after the loop.
    model.height = static_cast<int>(y) + skin::kMenuVerticalMargin + skin::kMenuFrameWidth;
    return model;
}

// Starts the kit before reading its default font, and falls back to Qt's own when the kit has
// none.
QFont menuFont() {
    skin::kitStartUp();
    return skin::kit().defaultFont.value_or(QFont());
}

void BM_PaintMenuOfTwentyItems(benchmark::State& state) {
    const skin::MenuModel model = twentyItems();
    const QFont font = menuFont();
    for (auto _ : state) {
        skin::MenuBuffers buffers = skin::paintMenu(model, font);
        benchmark::DoNotOptimize(buffers.shown.constBits());
    }
}
BENCHMARK(BM_PaintMenuOfTwentyItems)->Unit(benchmark::kMillisecond);

// Paints the buffers once before timing; the loop then only shows items from them.
void BM_MoveTheHighlight(benchmark::State& state) {
    const skin::MenuModel model = twentyItems();
    skin::MenuBuffers buffers = skin::paintMenu(model, menuFont());
    int i = 0;
    for (auto _ : state) {
        // Walks the items in order and wraps round: the 21st round is back at item 0. Separators
        // get their turn too.
        const skin::RectF& r = model.items[static_cast<std::size_t>(i++ % 20)].rect;
        skin::showMenuItem(buffers, QRect(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.width),
                                          static_cast<int>(r.height)));
        // Makes the compiler treat the copied pixels as used, so the writes stay in the loop.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MoveTheHighlight)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
