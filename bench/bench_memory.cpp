// The memory a day's use leaves behind: the goods statistics of a year of 100,000 sales lines
// ("商品统计", "全部商品"), then beside them the first-level and the detail ledger of a year of
// 100,000 voucher lines, a manual backup of the data while they stand, and then every window
// closed. Each case runs the day in a process of its own, started afresh, its heap set up one way:
// as the program's start sets it up (and gives memory back as windows close), with the C library's
// own settings, with the settings the program once kept all day without giving anything back, or
// with the library's settings and memory given back. Before the day the same windows run once
// over a shop of a few lines and what that left free goes back, so the baseline holds the
// windows' code, fonts and first caches, as a program whose main window is open does.
// Its figures, in MiB: what the process held resident before the day, at its busiest and after
// the last window closed, what the day left (left_resident_mb; left_anon_mb of it the heap and the
// other private memory, left_in_use_mb what the heap still hands out), and the day's time, its
// processor time and the pages it touched afresh (a fault each). The rows check: as the program
// sets it up, the day leaves no more than 16 MiB resident.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "accounting/accounting_windows.h"
#include "accounting/ledgers/ui/detail_ledger_window.h"
#include "accounting/ledgers/ui/first_level_ledger_window.h"
#include "app/core/process_memory.h"
#include "app/ui/startup.h"
#include "bench_books.h"
#include "bench_shop.h"
#include "bills/bills.h"
#include "common/core/module_context.h"
#include "common/core/year_letters.h"
#include "maintenance/maintenance.h"
#include "runtime/data/data_cipher.h"
#include "runtime/data/file_ops.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/tree.h"
#include "runtime/ui/window.h"
#include "statistics/statistics_windows.h"
#include "statistics/ui/goods_statistics_window.h"
#include "statistics/ui/statistics_panel_window.h"

namespace {

using benchshop::kPassword;

constexpr int kYear = 2026;
constexpr int kGoods = 5'000;
constexpr int kAccounts = 20;
constexpr int kDetails = 4;
constexpr double kMiB = 1024.0 * 1024.0;
// What a closed window may leave resident.
constexpr double kLeftAllowedMiB = 16;

// Whether the address sanitizer serves this process's heap. Its allocator keeps freed memory in
// quarantine and gives nothing back to the system, so what a day leaves resident there says
// nothing of the program's heap: the day still runs, unchecked. Asked of the running process, as
// this file may be built plainly and linked with sanitized libraries, whose runtime then serves it.
const bool kSanitizedHeap = ::dlsym(RTLD_DEFAULT, "__asan_init") != nullptr;

// The shop of the day: 100,000 lines of each, 2,000 in a smoke run. Before it, the same day over a
// shop of a few lines of each, so that what stays resident of any first opening (the code, the
// fonts) is there before the day begins, as it is in a program whose main window is open.
int lineCount() { return static_cast<int>(benchprogram::smokeSized(100'000, 2'000)); }
constexpr int kFirstDayLines = 240;

constexpr const char* kPieceKey = "bench-key";
// The first argument of the program started to run one day, and what it is told by so that the
// benchmark program leaves its heap alone.
constexpr const char* kDayChild = "--day-child";
constexpr const char* kOwnHeap = "SHOPDESK_BENCH_OWN_HEAP";

common::ModuleContext shopContext() {
    common::ModuleContext ctx;
    ctx.goodsFolder = "spk";
    ctx.salesDocFolder = "xsk";
    ctx.purchaseDocFolder = "cgk";
    ctx.customerFolder = "khk";
    ctx.supplierFolder = "gyk";
    ctx.financeDocFolder = "cwk";
    ctx.userDataFolder = "lykt";
    ctx.dbPieceKey = kPieceKey;
    ctx.dbKeyPieces = {"", common::bytesToHex(rt::DataCipher::encrypt(kPassword, kPieceKey))};
    return ctx;
}

std::string accountingFolder() { return rt::dataRoot() + "\\" + accounting::kAccountingFolder; }

accounting::AccountingContext accountingContext() {
    accounting::AccountingContext a;
    a.acctDbKeyBytes = common::bytesToHex(rt::DataCipher::encrypt(kPassword, kPieceKey));
    a.acctDbKey = kPieceKey;
    a.acctFolder = accountingFolder();
    a.acctUnitName = "本店";
    a.acctUnitListFolder = accounting::kUnitListFolder;
    a.voucherStorePath = accounting::voucherLineTable().pathIn(accountingFolder());
    return a;
}

std::string goodsCode(int i) {
    std::string n = std::to_string(i);
    return "G" + std::string(5 - n.size(), '0') + n;
}

// A year of sales lines over 5,000 goods: six in ten retail, three wholesale, one a return.
void makeSales(int lines) {
    rt::createFolder("xsk");
    rt::TableSession s;
    const std::string letters = common::yearToLetters(kYear);
    bills::ensureKeptBillTables(s, "xsk", letters, kPassword);
    const std::string path = bills::keptLinePath("xsk", letters);
    s.open(path, kPassword);
    rt::TableBatch batch = s.batch();
    std::mt19937 random(20260101);
    for (int i = 0; i < lines; ++i) {
        const int pick = static_cast<int>(random() % 10);
        const int goods = static_cast<int>(random() % kGoods);
        const int day = static_cast<int>(random() % 365);
        const double quantity = 1 + static_cast<double>(random() % 5);
        const double amount = quantity * (10 + goods % 90);
        s.append({rt::DateTime{kYear, 1 + std::min(11, day / 31), 1 + day % 28, 10, 30, 0}, pick < 6 ? 1 : pick < 9 ? 2 : 3,
                  std::string(pick < 6 ? "LS" : pick < 9 ? "PF" : "XT") + std::to_string(100000 + i),
                  "客户" + std::to_string(i % 300), "一号仓", goodsCode(goods), goodsCode(goods) + "11",
                  "商品" + std::to_string(goods), "红", "M", quantity, "件", amount / quantity, amount, amount * 0.3,
                  "服装\\上衣"});
    }
    batch.commit();
}

// The unit's chart and a year of voucher lines over its 20 accounts of 4 detail accounts each.
void makeBooks(int lines) {
    for (const char* f : {accounting::kAccountingFolder, accounting::kUnitListFolder}) rt::createFolder(f);
    const std::string folder = accountingFolder();
    rt::TableSession s;
    for (const common::TableDef* t :
         {&accounting::firstLevelAccountTable(), &accounting::detailAccountTable(), &accounting::columnAccountTable(),
          &accounting::partnerUnitTable(), &accounting::voucherLineTable(), &accounting::accountBalanceTable(),
          &accounting::detailBalanceTable(), &accounting::allocationSchemeTable()})
        benchshop::makeTable(s, t->pathIn(folder), t->fields);
    s.closeAll();
    auto fill = [&](const common::TableDef& t, const std::function<void()>& append) {
        s.open(t.pathIn(folder), kPassword);
        rt::TableBatch batch = s.batch();
        append();
        batch.commit();
        s.close(t.pathIn(folder));
    };
    fill(accounting::firstLevelAccountTable(), [&] {
        for (int a = 0; a < kAccounts; ++a)
            s.append(common::RecordCodec<accounting::FirstLevelAccount>::values(
                {"科目" + std::to_string(a), accounting::kDebitSide, "km" + std::to_string(a)}));
    });
    fill(accounting::detailAccountTable(), [&] {
        for (int a = 0; a < kAccounts; ++a)
            for (int d = 0; d < kDetails; ++d) {
                accounting::DetailAccount detail;
                detail.firstLevel = "科目" + std::to_string(a);
                detail.name = "明细" + std::to_string(d);
                detail.direction = accounting::kDebitSide;
                s.append(common::RecordCodec<accounting::DetailAccount>::values(detail));
            }
    });
    fill(accounting::voucherLineTable(), [&] {
        for (int i = 0; i < lines; ++i) {
            s.append(common::RecordCodec<accounting::VoucherLine>::values(
                benchbooks::spreadVoucherLine(i, kAccounts, kDetails, kYear)));
        }
    });
}

// The first day's shop and the day's, each a data root of its own under the run's.
std::string firstDayRoot, dayRoot;

void makeShopIn(const std::string& root, int lines) {
    rt::setDataRoot(root);
    for (const char* f : {"lsk", "spk", "khk", "gyk", "cgk", "cwk", "lykt", "out"}) rt::createFolder(f);
    makeSales(lines);
    makeBooks(lines);
}

void makeShop() {
    const std::string run = rt::dataRoot();
    firstDayRoot = run + "/first";
    dayRoot = run + "/day";
    makeShopIn(firstDayRoot, kFirstDayLines);
    makeShopIn(dayRoot, lineCount());
    ::sync();
}

// What the process holds resident, in MiB: all of it, and the anonymous part (the heap, the
// stacks and the other private memory), from /proc/self/status.
struct Resident {
    double all = 0, anon = 0, file = 0;
};

Resident resident() {
    Resident r;
    std::ifstream in("/proc/self/status");
    std::string key;
    long kib = 0;
    while (in >> key) {
        if (key == "VmRSS:" && in >> kib) r.all = static_cast<double>(kib) / 1024.0;
        else if (key == "RssAnon:" && in >> kib) r.anon = static_cast<double>(kib) / 1024.0;
        else if (key == "RssFile:" && in >> kib) r.file = static_cast<double>(kib) / 1024.0;
        else in.ignore(1 << 12, '\n');
    }
    return r;
}

// What a day's run tells: resident memory before, at the busiest and after, and its time.
struct DayFigures {
    Resident cold, before, busiest, after;
    double dayMs = 0, cpuMs = 0;
    // MiB the heap had handed out and not got back, before the day and when it ended.
    double heapInUseBefore = 0, heapInUse = 0;
    long faults = 0;  // the pages the day touched afresh
    bool ran = false;
};

// What the heap has handed out and not got back, in MiB, its mapped blocks included.
double heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / kMiB;
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void closeEveryWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* g = qobject_cast<statistics::GoodsStatisticsWindow*>(w)) g->destroyWindow();
    }
    settle();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->close();
    settle();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget()) w->deleteLater();
    settle();
}

void keepBusiest(DayFigures& f) {
    const Resident now = resident();
    f.busiest.all = std::max(f.busiest.all, now.all);
    f.busiest.anon = std::max(f.busiest.anon, now.anon);
}

template <class Window>
Window* topLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Window*>(w); found && found->isVisible()) return found;
    return nullptr;
}

// The year and month typed into a ledger window: the year it opens on.
bool typePeriod(QWidget& w) {
    auto* year = rt::find<QLineEdit>(&w, "编辑框5");
    auto* month = rt::find<QLineEdit>(&w, "编辑框6");
    if (!year || !month) return false;
    year->setText(QString::number(kYear));
    month->setText("4");
    return true;
}

// The first-level ledger of an account, chosen from the window's list.
bool showLedger(accounting::FirstLevelLedgerWindow& w, int account) {
    auto* list = rt::find<rt::ListBox>(&w, "名称列表");
    if (!typePeriod(w) || !list || list->count() <= account) return false;
    list->setCurrent(account);
    w.chooseAccountFromList();
    return true;
}

// The detail ledger of an account's first detail account.
bool showLedger(accounting::SecondLevelLedgerWindow& w, int account) {
    auto* combo = rt::find<rt::ComboBox>(&w, "组合框1");
    auto* list = rt::find<rt::ListBox>(&w, "名称列表");
    if (!typePeriod(w) || !combo || !list || static_cast<int>(combo->items().size()) <= account) return false;
    combo->setCurrent(account);
    w.chooseFirstLevel(account);
    if (list->count() < 1) return false;
    list->setCurrent(0);
    w.chooseDetail(0);
    return true;
}

// The day, in the process it is called in: false when a step did not do what it should. Its windows
// stay open until the backup has run, as a user keeps them, and then all of them close.
bool runDay(DayFigures& f, int lines) {
    const auto start = std::chrono::steady_clock::now();
    rt::DialogScript quiet;  // the notices of missing tables the statistics give on opening
    const common::ModuleContext ctx = shopContext();
    statistics::openStatisticsModule(ctx, 1, 0);
    auto* stats = topLevel<statistics::GoodsStatisticsWindow>();
    if (!stats || !stats->panel()) return false;
    stats->resize(1200, 800);
    auto* panel = stats->panel();
    panel->startBox().setValue({kYear, 1, 1});
    panel->endBox().setValue({kYear, 12, 31});
    panel->chooseView(1);
    if (panel->directoryTree().itemCount() < 1) return false;
    panel->chooseDirectoryItem(0);
    settle();
    if (stats->mainGrid().rowCount() < std::min(kGoods, lines) / 2) return false;
    keepBusiest(f);

    // The ledgers open beside it, the backup runs while they stand, and then every window closes.
    const accounting::AccountingContext books = accountingContext();
    for (int type : {accounting::kFirstLevelLedgerWindowType, accounting::kDetailLedgerWindowType}) {
        QWidget* w = accounting::loadAccountingWindow(books, type);
        if (!w) return false;
        w->resize(1100, 700);
        bool shown = false;
        if (auto* first = qobject_cast<accounting::FirstLevelLedgerWindow*>(w)) shown = showLedger(*first, 3);
        else if (auto* detail = qobject_cast<accounting::SecondLevelLedgerWindow*>(w)) shown = showLedger(*detail, 3);
        settle();
        if (!shown) return false;
        keepBusiest(f);
    }

    maintenance::BackupPlace place;
    place.dataRoot = rt::dataRoot();
    place.settingsPassword = kPassword;
    const auto backup = maintenance::runManualBackup(place, rt::dataRoot() + "\\out");
    if (!backup.result.ok) return false;
    keepBusiest(f);
    closeEveryWindow();
    f.dayMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return true;
}

enum class Heap {
    Program,         // as the program's start sets it up
    Library,         // the C library's own settings
    KeptFreed,       // the program's settings, but nothing given back as the windows close
    LibraryGivenBack,  // the library's settings, and what lies free given back as the windows close
};

// The day in this process, a child started afresh for it: the heap set up as `heap`, the first
// day in firstRoot and the day of `lines` lines in dayRoot; the figures written to `out`.
int runDayChild(Heap heap, const std::string& firstRoot, const std::string& root, int lines, int out) {
    if (heap == Heap::Program || heap == Heap::KeptFreed) app::setUpProcessMemory();
    rt::setScratchFolders({common::kWorkTableFolder});
    int argc = 1;
    char name[] = "bench_memory";
    char* argv[] = {name, nullptr};
    DayFigures day;
    {
        QApplication qtApp(argc, argv);
        if (heap != Heap::Library && heap != Heap::KeptFreed) app::giveBackMemoryAsWindowsClose();
        settle();
        day.cold = resident();
        rt::setDataRoot(firstRoot);
        DayFigures first;
        day.ran = runDay(first, kFirstDayLines);
        // What the first day left lying free goes back before the baseline is taken, whatever the
        // heap's settings: the baseline is what the program holds with its windows' code and
        // first caches in, and the day's figures what the day leaves above it.
        malloc_trim(0);
        rt::setDataRoot(root);
        day.before = resident();
        day.heapInUseBefore = heapInUse();
        rusage from{}, to{};
        ::getrusage(RUSAGE_SELF, &from);
        day.ran = day.ran && runDay(day, lines);
        ::getrusage(RUSAGE_SELF, &to);
        day.after = resident();
        day.heapInUse = heapInUse();
        day.faults = to.ru_minflt - from.ru_minflt;
        auto ms = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
        };
        day.cpuMs = ms(to.ru_utime) + ms(to.ru_stime) - ms(from.ru_utime) - ms(from.ru_stime);
    }
    return ::write(out, &day, sizeof day) == static_cast<ssize_t>(sizeof day) ? 0 : 1;
}

// Runs the day in a process of its own started afresh from this program, so that its heap starts
// with nothing of this one's (whose settings the benchmark program fixes), and hands its figures
// back.
DayFigures dayInChild(Heap heap) {
    int fds[2];
    DayFigures f;
    if (::pipe(fds) != 0) return f;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const std::string args[] = {"shopdesk_bench", "bench_memory", kDayChild, std::to_string(static_cast<int>(heap)),
                                    firstDayRoot, dayRoot, std::to_string(lineCount()), std::to_string(fds[1])};
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::setenv(kOwnHeap, "1", 1);
        ::execv("/proc/self/exe", argv.data());
        std::_Exit(127);
    }
    ::close(fds[1]);
    if (child > 0) {
        if (::read(fds[0], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) f = {};
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    ::close(fds[0]);
    return f;
}

void BM_DayOfUse(benchmark::State& state, Heap heap) {
    // The other heaps are only figures to compare with, and under the sanitizer there are none.
    if (kSanitizedHeap && heap != Heap::Program) {
        for (auto _ : state) {
        }
        return;
    }
    DayFigures f;
    for (auto _ : state) f = dayInChild(heap);
    if (!f.ran) {
        state.SkipWithError("the day's windows did not do what they should");
        return;
    }
    state.counters["cold_resident_mb"] = f.cold.all;
    state.counters["before_resident_mb"] = f.before.all;
    state.counters["busiest_resident_mb"] = f.busiest.all;
    state.counters["after_resident_mb"] = f.after.all;
    state.counters["left_resident_mb"] = f.after.all - f.before.all;
    state.counters["left_anon_mb"] = f.after.anon - f.before.anon;
    state.counters["left_file_mb"] = f.after.file - f.before.file;
    // The heap and the other private memory since before the first window, the first day's too.
    state.counters["anon_since_cold_mb"] = f.after.anon - f.cold.anon;
    state.counters["left_in_use_mb"] = f.heapInUse - f.heapInUseBefore;
    state.counters["day_ms"] = f.dayMs;
    state.counters["day_cpu_ms"] = f.cpuMs;
    state.counters["day_page_faults"] = static_cast<double>(f.faults);
    if (heap == Heap::Program && !kSanitizedHeap && f.after.all - f.before.all > kLeftAllowedMiB)
        state.SkipWithError(("the closed windows left " + std::to_string(f.after.all - f.before.all) +
                             " MiB resident, more than " + std::to_string(kLeftAllowedMiB) + " MiB")
                                .c_str());
}
BENCHMARK_CAPTURE(BM_DayOfUse, Program, Heap::Program)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_DayOfUse, Library, Heap::Library)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_DayOfUse, KeptFreed, Heap::KeptFreed)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_DayOfUse, LibraryGivenBack, Heap::LibraryGivenBack)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("SHOPDESK_TEST_MODE", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 7 && std::strcmp(argv[1], kDayChild) == 0)
        return runDayChild(static_cast<Heap>(std::atoi(argv[2])), argv[3], argv[4], std::atoi(argv[5]), std::atoi(argv[6]));
    rt::setScratchFolders({common::kWorkTableFolder});
    benchmark::Initialize(&argc, argv);
    return benchshop::runInScratchShop("bench_memory", makeShop, [] {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
