#pragma once
// The program's run time: pending events, waits, program lifetime, external programs and help,
// hidden copies of controls, the modal-window test hook, and the injectable clock and random numbers.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "runtime/data/date_time.h"
#include "runtime/data/paths.h"

namespace rt {

// Runs repaints, timers and posted events, but no clicks or keys, so a loop that calls it cannot be
// re-entered by the user.
void processPendingEvents();
// Does the same for ms milliseconds.
void waitMs(int ms);

// ---- Modal test hook ---------------------------------------------------------------------
// Runs fn inside the nested loop of every modal window whose class name (with or without its
// namespace) or caption is classNameOrCaption. The hook acts on the window and closes it.
using ModalHook = std::function<void(QWidget* window)>;
int onModalShown(const std::string& classNameOrCaption, ModalHook fn);  // returns an id for removeModalHook
void removeModalHook(int id);
void clearModalHooks();
// Used by Window::loadWindow: runs the hook for window, false when none matches.
bool runModalHook(QWidget* window);
// In test mode, modal windows that are not program windows (a QDialog run with exec(), a print
// preview) get the same treatment once this is on: their hook runs, and without one they are
// closed at once and the test fails. The window-test support turns it on.
void guardForeignModalWindows();

// ---- Hidden copies -----------------------------------------------------------------------
// Controls that can be copied implement this. The copy has the same type, properties and content,
// is invisible and sits outside any layout.
class HiddenClonable {
public:
    virtual ~HiddenClonable() = default;
    virtual QWidget* makeHiddenClone(QWidget* parent) const = 0;
};
// The copy is a hidden child of the control's window (deleted with it); nullptr when the control
// cannot be copied.
QWidget* cloneHiddenWidget(QWidget* control);
template <class T>
T* cloneHidden(T* control) {
    return static_cast<T*>(cloneHiddenWidget(control));
}

// ---- Language ----------------------------------------------------------------------------
// Loads Qt's own Chinese texts (qtbase_zh_CN: context menus, file and font dialogs, standard
// buttons) into the running application; call it once the QApplication exists. Once per
// application. False when there is no QApplication or the translation is not installed, and
// then nothing changes: Qt keeps its English texts.
bool installChineseTranslation();

// ---- Program lifetime --------------------------------------------------------------------
void onExit(std::function<void()> routine);  // run once, in order, when the program quits
void quit(int code = 0);
void visualStyles(bool on);                  // kept for callers; the Qt style is always on

// ---- External programs, help and addresses -----------------------------------------------
struct LaunchRequest {
    enum Kind { Program, Url } kind = Program;
    std::string target;             // program path, or the address
    std::vector<std::string> args;  // passed as they are, never through a shell
};
using Launcher = std::function<bool(const LaunchRequest&)>;
// nullptr restores the real launcher (QProcess::startDetached / QDesktopServices). In test mode the
// default launcher only records.
void setLauncher(Launcher launcher);
const std::vector<LaunchRequest>& launchedForTests();
void clearLaunchedForTests();

bool runProgram(const std::string& program, const std::vector<std::string>& args = {});  // never waits
bool openUrl(const std::string& url);
// Opens <run>/软件说明/<stem of file>/<topic>.htm. False when the page does not exist.
bool help(const std::string& file, const std::string& topic);
bool help(const std::string& file, int topic);
std::string helpPagePath(const std::string& file, const std::string& topic);

// ---- Injectable services -----------------------------------------------------------------
// now() and today() come from date_time.h (setClockForTests).
std::mt19937& randomEngine();
void seedRandom(std::uint32_t seed);
double random();                 // [0, 1)
int randomInt(int low, int high);  // low..high inclusive

}  // namespace rt
