/*
 * Serves the program around its windows: event pumping, hooks that answer modal windows, hidden
 * control copies, Qt's Chinese texts, exit routines, launching and random numbers. Programs,
 * addresses and help pages all pass through launch, which records each request before choosing who
 * carries it out. Exit routines wait in one list that both quit and the application's aboutToQuit
 * signal drain. Parts that attach to the application object, such as the modal guard and the
 * translator, do nothing while none exists.
 */
#include "runtime/ui/app_runtime.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QPointer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include "runtime/ui/test_mode.h"
#include "runtime/ui/window.h"

namespace rt {

// Clicks and keys stay queued until events are next processed without this flag, so timers and
// repaints run here but the user cannot start another action midway.
void processPendingEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void waitMs(int ms) {
    if (ms <= 0) {
        processPendingEvents();
        return;
    }
    // A nested loop rather than a sleep: windows keep repainting and timers keep firing until the
    // single shot ends it.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// ---- Modal hooks -------------------------------------------------------------------------

namespace {
struct HookEntry {
    int id;
    std::string name;
    ModalHook fn;
};
std::vector<HookEntry>& hooks() {
    static std::vector<HookEntry> list;
    return list;
}
int g_nextHookId = 1;

// A hook may name the full class, the class without its namespaces, or the caption. A class
// "a::b::Dlg" answers to "a::b::Dlg" and "Dlg", but not to "b::Dlg". Untitled windows match by
// class only.
bool hookMatches(const std::string& name, const QWidget* w) {
    const std::string cls = w->metaObject()->className();
    if (name == cls)
        return true;
    const auto colons = cls.rfind("::");
    if (colons != std::string::npos && name == cls.substr(colons + 2))
        return true;
    return !w->windowTitle().isEmpty() && name == w->windowTitle().toStdString();
}
}  // namespace

// Ids start at 1 and are not handed out again after a removal or a clear, so an outdated id
// removes nothing.
int onModalShown(const std::string& classNameOrCaption, ModalHook fn) {
    const int id = g_nextHookId++;
    hooks().push_back({id, classNameOrCaption, std::move(fn)});
    return id;
}

void removeModalHook(int id) {
    auto& list = hooks();
    std::erase_if(list, [id](const HookEntry& e) { return e.id == id; });
}

void clearModalHooks() { hooks().clear(); }

// The earliest registered match wins and stays registered, so it answers later windows too. False
// tells the caller that no callable hook took the window.
bool runModalHook(QWidget* window) {
    ModalHook fn;
    for (const auto& e : hooks())
        if (hookMatches(e.name, window)) {
            fn = e.fn;  // a copy: the hook may register or remove hooks while it runs
            break;
        }
    if (!fn)
        return false;
    fn(window);
    return true;
}

namespace {
// In test mode, answers modal windows not derived from Window, such as Qt's own message boxes,
// which would otherwise wait for a user. It only watches: the filter returns false on every path,
// so the Show event still reaches its widget.
class ForeignModalGuard : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || !w->isModal() || qobject_cast<Window*>(w) || !testMode())
            return false;
        QPointer<QWidget> guard(w);
        // Deferred until control is back in an event loop, so the hook meets a window that has
        // finished showing. By then it may already be hidden or gone, hence the check.
        QTimer::singleShot(0, w, [guard] {
            if (!guard || !guard->isVisible())
                return;
            if (runModalHook(guard))
                return;
            reportTestFailure(std::string("modal window ") + guard->metaObject()->className() + " \"" +
                              guard->windowTitle().toStdString() + "\" was opened with no test hook");
            // Rejecting ends a dialog's exec, so the code that opened it carries on instead of
            // hanging the test run.
            if (auto* dialog = qobject_cast<QDialog*>(guard.data()))
                dialog->reject();
            else
                guard->close();
        });
        return false;
    }
};
}  // namespace

void guardForeignModalWindows() {
    static ForeignModalGuard* guard = nullptr;
    // Without an application the pointer stays null, so a later call can still install the filter.
    if (guard || !qApp)
        return;
    guard = new ForeignModalGuard;
    qApp->installEventFilter(guard);
}

// ---- Hidden copies -----------------------------------------------------------------------

QWidget* cloneHiddenWidget(QWidget* control) {
    auto* clonable = dynamic_cast<HiddenClonable*>(control);
    if (!clonable)
        return nullptr;
    // A control that is itself a top-level window has no enclosing window to offer, so its copy
    // gets a null parent.
    QWidget* parent = control->window() != control ? control->window() : nullptr;
    QWidget* copy = clonable->makeHiddenClone(parent);
    if (copy) {
        copy->hide();
        // The copy keeps no name, so looking a control up by name always finds the original.
        copy->setObjectName(QString());
    }
    return copy;
}

// ---- Language ----------------------------------------------------------------------------

bool installChineseTranslation() {
    if (!qApp)
        return false;
    // The translator is a child of the application, so a later application (tests make one per
    // run) gets its own and this one goes with the first.
    if (qApp->findChild<QTranslator*>(QStringLiteral("qtbase_zh_CN"), Qt::FindDirectChildrenOnly))
        return true;
    auto* translator = new QTranslator(qApp);
    translator->setObjectName(QStringLiteral("qtbase_zh_CN"));
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // Left alive, the failed translator would be found by name on the next call and taken for
        // an installed one.
        delete translator;
        return false;
    }
    return true;
}

// ---- Program lifetime --------------------------------------------------------------------

namespace {
std::vector<std::function<void()>>& exitRoutines() {
    static std::vector<std::function<void()>> list;
    return list;
}
void runExitRoutines() {
    // The list is emptied before anything runs. When quit has run the routines and aboutToQuit
    // follows, the second pass finds nothing, so no routine runs twice. Routines run in
    // registration order.
    auto list = std::move(exitRoutines());
    exitRoutines().clear();
    for (auto& r : list)
        if (r)
            r();
}
}  // namespace

void onExit(std::function<void()> routine) {
    static bool connected = false;
    // A routine registered before the application exists is only stored; the signal is connected
    // by the first later call that finds one.
    if (!connected && qApp) {
        connected = true;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { runExitRoutines(); });
    }
    exitRoutines().push_back(std::move(routine));
}

void quit(int code) {
    runExitRoutines();
    QCoreApplication::exit(code);
}

void visualStyles(bool) {}

// ---- Launcher ----------------------------------------------------------------------------

namespace {
Launcher g_launcher;
std::vector<LaunchRequest>& launched() {
    static std::vector<LaunchRequest> list;
    return list;
}

// An installed launcher takes precedence even in test mode. For a program, true means it was
// started, not that it finished.
bool launch(const LaunchRequest& request) {
    launched().push_back(request);
    if (g_launcher)
        return g_launcher(request);
    if (testMode())
        return true;  // tests only record; nothing outside the program is started
    if (request.kind == LaunchRequest::Url)
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(request.target)));
    QStringList args;
    for (const auto& a : request.args)
        args << QString::fromStdString(a);
    return QProcess::startDetached(QString::fromStdString(nativePath(request.target)), args);
}

// "docs\guide.chm" gives "guide" and "a.b.chm" gives "a.b"; a leading dot is kept, so ".chm" stays
// whole.
std::string fileStem(const std::string& file) {
    std::string name = file;
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name = name.substr(0, dot);
    return name;
}
}  // namespace

void setLauncher(Launcher launcher) { g_launcher = std::move(launcher); }
const std::vector<LaunchRequest>& launchedForTests() { return launched(); }
void clearLaunchedForTests() { launched().clear(); }

bool runProgram(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty())
        return false;
    return launch({LaunchRequest::Program, program, args});
}

bool openUrl(const std::string& url) {
    if (url.empty())
        return false;
    return launch({LaunchRequest::Url, url, {}});
}

// File "guide.chm" with topic "12" gives "软件说明/guide/12.htm", passed through nativePath. An empty
// result means a part was refused.
std::string helpPagePath(const std::string& file, const std::string& topic) {
    const std::string stem = fileStem(file);
    // Both parts come from the caller's words; neither may walk out of the help folder.
    auto unsafe = [](const std::string& s) {
        return s.empty() || s == "." || s == ".." || s.find_first_of("/\\") != std::string::npos;
    };
    if (unsafe(stem) || unsafe(topic))
        return {};
    return nativePath("软件说明/" + stem + "/" + topic + ".htm");
}

bool help(const std::string& file, const std::string& topic) {
    const std::string page = helpPagePath(file, topic);
    if (page.empty() || !QFileInfo(QString::fromStdString(page)).isFile())
        return false;
    return openUrl(QUrl::fromLocalFile(QString::fromStdString(page)).toString().toStdString());
}

bool help(const std::string& file, int topic) { return help(file, std::to_string(topic)); }

// ---- Random numbers ----------------------------------------------------------------------

std::mt19937& randomEngine() {
    // Seeded from the system on first use; the functions below share this engine, so seedRandom
    // makes their following sequence repeatable.
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void seedRandom(std::uint32_t seed) { randomEngine().seed(seed); }

double random() { return std::uniform_real_distribution<double>(0.0, 1.0)(randomEngine()); }

// Both ends can come up: (1, 6) and (6, 1) each give 1 to 6. The swap is needed because the
// distribution requires low <= high.
int randomInt(int low, int high) {
    if (high < low)
        std::swap(low, high);
    return std::uniform_int_distribution<int>(low, high)(randomEngine());
}

}  // namespace rt
