// The first run: the template folder copied into a new data folder, the sample books redated, the
// chart and the operator tables written. Beside it, two floors: the same template files copied
// with std::filesystem, and the administrator's password hash alone, which is slow on purpose
// (it is worked out on a worker thread while the copy runs, so the setup can't beat it).
//
// And what the user waits for: from starting the program to its login window shown and painted,
// on a new data folder (the first run with the password hash inside it) and on one set up
// already. Each start is a process of its own (this program, started again with a start mode, on
// the offscreen platform unless the caller chose another), timed from the spawn to the end of the
// login window's first paint; its floor is a bare Qt window of the login's size started and
// painted the same way.
// Each of these shows as "flushes" the flushes to disk it asked for (fsync, fdatasync and syncfs
// calls, SQLite's among them), per run: a first run should flush once for all it writes.
// Repetitions come from --benchmark_repetitions; the summary gives medians.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/first_run.h"
#include "app/core/main_context.h"
#include "app/core/operator_records.h"
#include "app/core/password_source.h"
#include "app/core/tables.h"
#include "app/ui/launchers.h"
#include "app/ui/login_window.h"
#include "app/ui/startup.h"
#include "bench_medians.h"
#include "common/core/template_tables.h"
#include "runtime/data/paths.h"
#include "support/cheap_flushes.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string freshFolder() {
    std::string pattern = (fs::temp_directory_path() / "shopdesk-first-run-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// The template folder as the build writes it beside the program, made once for the whole run
// and removed at its end.
class TemplateFolder {
public:
    TemplateFolder() {
        app::addEveryAreaTemplateTables();
        const auto source = app::builtInPasswordSource();
        const std::string password = app::decipherPiece(source.pieces.at(1), source.key);
        std::string error;
        if (!root_.empty() && common::writeTemplateFolder(root_ + "/ys", password, &error)) ys_ = root_ + "/ys";
    }
    ~TemplateFolder() {
        std::error_code ec;
        if (!root_.empty()) fs::remove_all(root_, ec);
    }
    TemplateFolder(const TemplateFolder&) = delete;
    TemplateFolder& operator=(const TemplateFolder&) = delete;
    const std::string& ys() const { return ys_; }  // "" when the folder could not be written

private:
    std::string root_ = freshFolder(), ys_;
};

const std::string& templates() {
    static const TemplateFolder folder;
    return folder.ys();
}

int filesUnder(const std::string& folder) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec)) n += e.is_regular_file();
    return n;
}

// The rows check of a set-up folder: the login offers the one administrator, yyy.
bool offersTheAdministrator(const app::MainContext& ctx) {
    const std::vector<app::OperatorGroupRecord> groups =
        app::listOperatorGroups(app::operatorTablesOf(app::makeLoginContext(ctx, nullptr)), nullptr);
    return groups.size() == 1 && groups[0].names == std::vector<std::string>{"yyy"};
}

void BM_FirstRunSetup(benchmark::State& state) {
    if (templates().empty()) {
        state.SkipWithError("the template folder could not be written");
        return;
    }
    app::setTemplateFolder(templates());
    long flushes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string root = freshFolder();
        rt::setDataRoot(root);
        app::MainContext ctx;
        app::fillDataFolders(ctx);
        app::prepareTablePasswordSource(ctx);
        state.ResumeTiming();
        std::string error;
        const long before = cheapflush::flushCalls();
        const bool setUp = app::firstRunSetup(ctx, &error);
        flushes += cheapflush::flushCalls() - before;
        state.PauseTiming();
        if (setUp && !offersTheAdministrator(ctx)) error = "the set-up folder does not offer yyy alone";
        rt::setDataRoot("");
        fs::remove_all(root);
        // A benchmark stopped with an error may not resume its timing.
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["flushes"] = benchmark::Counter(static_cast<double>(flushes), benchmark::Counter::kAvgIterations);
    app::setTemplateFolder("");
}
BENCHMARK(BM_FirstRunSetup)->Unit(benchmark::kMillisecond)->Iterations(5);

// Floor: the template files copied as they are (the setup copies the sales folder twice).
void BM_RawTemplateCopy(benchmark::State& state) {
    if (templates().empty()) {
        state.SkipWithError("the template folder could not be written");
        return;
    }
    // Every template file, and the sales files the purchase folder does not hold already.
    int expected = filesUnder(templates());
    const fs::path sales = templates() + "/xsk", purchases = templates() + "/cgk";
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(sales, ec))
        expected += e.is_regular_file() && !fs::exists(purchases / fs::relative(e.path(), sales));
    for (auto _ : state) {
        state.PauseTiming();
        const std::string root = freshFolder();
        state.ResumeTiming();
        fs::copy(templates(), root, fs::copy_options::recursive);
        fs::copy(templates() + "/xsk", root + "/cgk", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        state.PauseTiming();
        const bool whole = filesUnder(root) == expected;
        fs::remove_all(root);
        if (!whole) {
            state.SkipWithError("the copy does not hold every template file");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RawTemplateCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AdminPasswordHash(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(app::hashOperatorPassword(app::initialAdminPassword()));
}
BENCHMARK(BM_AdminPasswordHash)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- Start to the painted login window ---------------------------------------------------------

constexpr const char* kStartToLogin = "--start-to-login";
constexpr const char* kBareWindow = "--bare-window";

// In a started process: once a widget of the watched window has painted and the paint is done
// (the events of that paint handled), writes what `report` says and the flushes to disk the
// process asked for ("… flushes=N") to the pipe and ends the process: what comes after the first
// paint is not timed.
class FirstPaint : public QObject {
public:
    FirstPaint(int fd, std::function<bool(QWidget*)> watched, std::function<std::string()> report)
        : fd_(fd), watched_(std::move(watched)), report_(std::move(report)) {}

    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!painted_ && event->type() == QEvent::Paint && widget && watched_(widget->window())) {
            painted_ = true;
            QTimer::singleShot(0, [this] {
                const std::string text = report_() + " flushes=" + std::to_string(cheapflush::flushCalls()) + "\n";
                if (::write(fd_, text.data(), text.size()) < 0) ::_exit(3);
                ::_exit(0);
            });
        }
        return false;
    }

private:
    int fd_;
    std::function<bool(QWidget*)> watched_;
    std::function<std::string()> report_;
    bool painted_ = false;
};

// The program's own start on the data folder, its templates taken from `templateFolder`, up to
// the login window's first paint. The report names the groups and the names the login offers.
int startToLogin(const char* program, const std::string& templateFolder, const std::string& data, int fd) {
    app::setTemplateFolder(templateFolder);
    app::launchers().runLoginWindow = [fd](app::LoginContext& login) {
        auto isLogin = [](QWidget* w) { return w->objectName() == QLatin1String("OperatorLoginWindow"); };
        auto report = [] {
            std::string text;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("OperatorLoginWindow"))
                    for (const char* box : {"用户组框", "姓名框"})
                        if (auto* c = w->findChild<QComboBox*>(QString::fromUtf8(box))) {
                            text += std::to_string(c->count()) + ":";
                            for (int i = 0; i < c->count(); ++i) text += c->itemText(i).toStdString() + ",";
                            text += " ";
                        }
            return text;
        };
        qApp->installEventFilter(new FirstPaint(fd, isLogin, report));
        app::runOperatorLogin(login);
    };
    std::string dataOption = "--data=" + data;
    std::string name = program;
    char* args[] = {name.data(), dataOption.data(), nullptr};
    return app::startProgram(2, args);
}

// The floor: a bare Qt window of the login window's size, started and painted.
int bareWindow(int argc, char** argv, int fd) {
    QApplication qtApp(argc, argv);
    QWidget w;
    w.resize(490, 286);
    qtApp.installEventFilter(new FirstPaint(fd, [&w](QWidget* painted) { return painted == &w; },
                                            [] { return std::string("painted"); }));
    w.show();
    return qtApp.exec();
}

// Starts this program again in a start mode with the arguments, and waits for its report of the
// first paint (at most a minute); "" when none came. The process is ended either way.
std::string startAndWait(const std::vector<std::string>& modeArgs) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    std::vector<std::string> words = {"shopdesk_bench", "bench_first_run"};
    words.insert(words.end(), modeArgs.begin(), modeArgs.end());
    words.push_back(std::to_string(pipeFds[1]));
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // The platform's notes on what it cannot do are no part of the figures.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The child starts as a person starts the program: a caller's test mode (a smoke run under
    // CTest) would have it script its dialogs instead of opening the login.
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SHOPDESK_TEST_MODE=", 19) != 0) env.push_back(*e);
    env.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string report;
    if (spawned == 0) {
        pollfd p{pipeFds[0], POLLIN, 0};
        char buffer[512];
        while (report.find('\n') == std::string::npos && ::poll(&p, 1, 60'000) > 0) {
            const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            report.append(buffer, static_cast<size_t>(n));
        }
        if (report.find('\n') == std::string::npos) {
            ::kill(child, SIGKILL);
            report.clear();
        }
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    ::close(pipeFds[0]);
    return report;
}

// What the login of a set-up folder offers: the one group, 管理员, and its one name, yyy.
bool loginOffersTheAdministrator(const std::string& report) {
    return report.rfind("1:管理员, 1:yyy,", 0) == 0;
}

// The flushes a started process reported, 0 when none were.
long flushesOf(const std::string& report) {
    const auto at = report.rfind("flushes=");
    return at == std::string::npos ? 0 : std::atol(report.c_str() + at + 8);
}

void startToPaintedLogin(benchmark::State& state, bool firstRun) {
    if (templates().empty()) {
        state.SkipWithError("the template folder could not be written");
        return;
    }
    std::string again;
    if (!firstRun) {
        again = freshFolder();
        if (!loginOffersTheAdministrator(startAndWait({kStartToLogin, templates(), again}))) {
            state.SkipWithError("the first start did not end at the login");
            fs::remove_all(again);
            return;
        }
    }
    long flushes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string root = firstRun ? freshFolder() : again;
        state.ResumeTiming();
        const std::string report = startAndWait({kStartToLogin, templates(), root});
        state.PauseTiming();
        flushes += flushesOf(report);
        if (firstRun) fs::remove_all(root);
        if (!loginOffersTheAdministrator(report)) {
            state.SkipWithError(("the login window offered " + report).c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["flushes"] = benchmark::Counter(static_cast<double>(flushes), benchmark::Counter::kAvgIterations);
    if (!again.empty()) fs::remove_all(again);
}

void BM_StartToPaintedLoginFirstRun(benchmark::State& state) { startToPaintedLogin(state, true); }
BENCHMARK(BM_StartToPaintedLoginFirstRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_StartToPaintedLoginAgain(benchmark::State& state) { startToPaintedLogin(state, false); }
BENCHMARK(BM_StartToPaintedLoginAgain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_StartToPaintedBareWindow(benchmark::State& state) {
    long flushes = 0;
    for (auto _ : state) {
        const std::string report = startAndWait({kBareWindow});
        flushes += flushesOf(report);
        if (report.rfind("painted flushes=", 0) != 0) state.SkipWithError("the bare window did not paint");
    }
    state.counters["flushes"] = benchmark::Counter(static_cast<double>(flushes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartToPaintedBareWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // The started processes paint offscreen unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 5 && std::strcmp(argv[1], kStartToLogin) == 0)
        return startToLogin(argv[0], argv[2], argv[3], std::atoi(argv[4]));
    if (argc == 3 && std::strcmp(argv[1], kBareWindow) == 0) {
        int qtArgc = 1;
        return bareWindow(qtArgc, argv, std::atoi(argv[2]));
    }
    return benchmedians::runBesideFloors(
        &argc, argv,
        {{"first-run set-up", "BM_FirstRunSetup", "BM_RawTemplateCopy"},
         {"password hash (floor of the set-up)", "BM_FirstRunSetup", "BM_AdminPasswordHash"},
         {"start to painted login, first run", "BM_StartToPaintedLoginFirstRun", "BM_StartToPaintedBareWindow"},
         {"start to painted login, again", "BM_StartToPaintedLoginAgain", "BM_StartToPaintedBareWindow"}},
        {});
}
