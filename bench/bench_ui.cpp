// Window run time figures: loading a 5,000-item tree, indexed item access, and the cost of letting
// pending events run inside a long loop. Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "runtime/ui/app_runtime.h"
#include "runtime/ui/tree.h"

#include "offscreen_main.h"

namespace {

// A category tree as the program writes it: 50 groups of 99 items, three levels deep.
std::string treeContent(int items) {
    std::vector<rt::TreeEntry> entries;
    entries.reserve(items);
    for (int i = 0; i < items; ++i) {
        const int level = i % 100 == 0 ? 1 : (i % 10 == 0 ? 2 : 3);
        entries.push_back({"类别" + std::to_string(i), 0, 1, i, 0, level});
    }
    return rt::encodeTreeContent(entries);
}

void BM_TreeSetContent5k(benchmark::State& state) {
    const std::string bytes = treeContent(5000);
    rt::Tree tree;
    for (auto _ : state) {
        tree.setContent(bytes);
        benchmark::DoNotOptimize(tree.itemCount());
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_TreeSetContent5k)->Unit(benchmark::kMillisecond);

// Item access by pre-order index once the tree is loaded: constant time per lookup.
void BM_TreeItemByIndex(benchmark::State& state) {
    rt::Tree tree;
    tree.setContent(treeContent(static_cast<int>(state.range(0))));
    tree.itemCount();
    const int n = static_cast<int>(state.range(0));
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree.value(i));
        i = (i + 7919) % n;
    }
}
BENCHMARK(BM_TreeItemByIndex)->Arg(1000)->Arg(5000)->Arg(50000);

// A table loop of 10,000 records that lets pending events run after every record.
void BM_PendingEventsIn10kLoop(benchmark::State& state) {
    rt::Tree tree;
    tree.setContent(treeContent(200));
    tree.show();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            rt::processPendingEvents();
    }
}
BENCHMARK(BM_PendingEventsIn10kLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
