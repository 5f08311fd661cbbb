// Grid speed with the view attached and shown (offscreen): fills, rows appended one by one, a
// live total after one edit, a style over many rows, and scrolling a long grid.
#include "runtime/ui/grid.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "offscreen_main.h"

namespace {

std::unique_ptr<rt::Grid> shownGrid(int cols) {
    auto g = std::make_unique<rt::Grid>(nullptr, "表格");
    g->setColCount(cols);
    g->setRowCount(1);
    g->resize(1000, 700);
    g->show();
    QApplication::processEvents();
    return g;
}

std::vector<std::string> rowTexts(int r, int cols) {
    std::vector<std::string> t;
    t.reserve(size_t(cols));
    for (int c = 0; c < cols; ++c)
        t.push_back(c == 0 ? "商品" + std::to_string(r) : std::to_string(r * 7 % 1000) + "." + std::to_string(c));
    return t;
}

// A shown grid holding rows 1..rows of rowTexts below its title row.
std::unique_ptr<rt::Grid> filledGrid(int rows, int cols) {
    auto g = shownGrid(cols);
    g->setRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r)
        g->setRowTexts(r, rowTexts(r, cols));
    return g;
}

long rssKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The texts of rows 1..rows, made before the clock runs so only the grid's work is timed.
std::vector<std::vector<std::string>> tableTexts(int rows, int cols) {
    std::vector<std::vector<std::string>> data;
    for (int r = 1; r <= rows; ++r)
        data.push_back(rowTexts(r, cols));
    return data;
}

// Times fill(grid, texts) on a fresh shown grid of rows + 1 rows and reports the memory it added.
template <class Fill>
void timeFillWithMemory(benchmark::State& state, Fill fill) {
    const int rows = int(state.range(0)), cols = int(state.range(1));
    double extraMb = 0;   // the first round shows it; later rounds reuse freed memory
    for (auto _ : state) {
        state.PauseTiming();
        auto g = shownGrid(cols);
        const auto data = tableTexts(rows, cols);
        long before = rssKb();
        state.ResumeTiming();
        g->setRowCount(rows + 1);
        fill(*g, data);
        QApplication::processEvents();
        state.PauseTiming();
        extraMb = std::max(extraMb, double(rssKb() - before) / 1024.0);
        state.counters["extra_rss_MB"] = extraMb;
        g.reset();
        state.ResumeTiming();
    }
}

void fillBySetText(benchmark::State& state) {
    timeFillWithMemory(state, [](rt::Grid& g, const std::vector<std::vector<std::string>>& data) {
        for (size_t r = 0; r < data.size(); ++r)
            for (size_t c = 0; c < data[r].size(); ++c)
                g.setText(int(r) + 1, int(c), data[r][c]);
    });
}
BENCHMARK(fillBySetText)->Args({10000, 20})->Args({100000, 6})->Unit(benchmark::kMillisecond)->Iterations(3);

void fillByRowTexts(benchmark::State& state) {
    timeFillWithMemory(state, [](rt::Grid& g, const std::vector<std::vector<std::string>>& data) {
        for (size_t r = 0; r < data.size(); ++r)
            g.setRowTexts(int(r) + 1, data[r]);
    });
}
BENCHMARK(fillByRowTexts)->Args({10000, 20})->Args({50000, 6})->Args({100000, 6})->Unit(benchmark::kMillisecond)->Iterations(3);

// The way most windows fill their lists: a row appended, then its cells set.
void fillByAppendRow(benchmark::State& state) {
    const int rows = int(state.range(0)), cols = int(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto g = shownGrid(cols);
        g->setCursor(0, 0);
        const auto data = tableTexts(rows, cols);
        state.ResumeTiming();
        for (int r = 1; r <= rows; ++r) {
            int row = g->appendRow();
            for (int c = 0; c < cols; ++c)
                g->setText(row, c, data[size_t(r - 1)][size_t(c)]);
        }
        QApplication::processEvents();
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(fillByAppendRow)->Args({10000, 20})->Unit(benchmark::kMillisecond)->Iterations(3);

// Rows appended one at a time, the way a list is filled from a table: each append must cost the
// same however long the grid already is. On the model alone, and on a shown grid.
void appendRowsOneByOneToTheModel(benchmark::State& state) {
    const int rows = int(state.range(0));
    for (auto _ : state) {
        rt::GridModel model;
        model.setCols(6);
        for (int r = 0; r < rows; ++r)
            model.setRows(model.rows() + 1);
        benchmark::DoNotOptimize(model.rows());
    }
}
BENCHMARK(appendRowsOneByOneToTheModel)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void appendRowsOneByOneToAShownGrid(benchmark::State& state) {
    const int rows = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto g = shownGrid(int(state.range(1)));
        state.ResumeTiming();
        for (int r = 0; r < rows; ++r)
            g->appendRow();
        QApplication::processEvents();
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}
// 20 columns is what a real list has.
BENCHMARK(appendRowsOneByOneToAShownGrid)->Args({10000, 6})->Args({40000, 6})->Args({40000, 20})->Unit(benchmark::kMillisecond)->Iterations(3);

// One edit in a 10k-row totalled column, then the total read back.
void totalAfterOneEdit(benchmark::State& state) {
    const int rows = 10000;
    auto g = shownGrid(4);
    g->setRowCount(rows + 2);
    g->setColumnKind(2, rt::CellKind::Numeric, 2);
    for (int r = 1; r <= rows; ++r)
        g->setRowTexts(r, {"商品", "1", std::to_string(r % 97) + ".25", ""});
    g->setColumnTotal(2, 1, rows, rows + 1);
    g->setFormula(3, 1, '+', 2);
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        g->setText(1 + (i * 37) % rows, 2, std::to_string(i % 50));
        benchmark::DoNotOptimize(g->text(rows + 1, 2));
        ++i;
    }
}
BENCHMARK(totalAfterOneEdit)->Unit(benchmark::kMicrosecond);

void rangeStyleOver10kRows(benchmark::State& state) {
    const int rows = 10000, cols = 8;
    auto g = filledGrid(rows, cols);
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        g->setBackColor({1, 0, rows, cols}, (i++ % 2) ? 0x00FFFF : 14612478);
        g->setBold({1, 0, rows, 2}, i % 2 == 0);
    }
}
BENCHMARK(rangeStyleOver10kRows)->Unit(benchmark::kMillisecond);

// One page of scrolling through 50k rows, painted.
void scroll50kRows(benchmark::State& state) {
    const int rows = 50000, cols = 6;
    auto g = filledGrid(rows, cols);
    g->setColumnKind(3, rt::CellKind::Numeric, 2);
    QApplication::processEvents();
    QScrollBar* bar = g->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar->setValue((step += 997) % bar->maximum());
        g->viewport()->repaint();
    }
}
BENCHMARK(scroll50kRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
