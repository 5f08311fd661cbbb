// Colours, keys and fonts at the API; hotkeys; the busy flag; the single running copy.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/data/paths.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/colors.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/hotkeys.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/single_instance.h"
#include "runtime/ui/timer.h"
#include "runtime/ui/window.h"
#include "support/temp_dir.h"
#include "support/ui_drive.h"
#include "support/ui_test.h"

namespace {

// Values here hold blue in the high byte and red in the low one, the reverse of the usual RRGGBB
// order, so 0x0000FF is pure red. Each case is checked in both directions, so a swap of red and
// blue in either converter shows up.
TEST(Colors, WindowsValuesConvertBothWays) {
    struct Case {
        int bgr;
        QColor color;
    } cases[] = {
        {0x0000FF, QColor(255, 0, 0)},
        {0xFF0000, QColor(0, 0, 255)},
        {14612478, QColor(254, 247, 222)},
        {0xFFFFFF, QColor(255, 255, 255)},
        {0, QColor(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bgr);
        EXPECT_EQ(rt::toQColor(c.bgr), c.color);
        EXPECT_EQ(rt::fromQColor(c.color), c.bgr);
    }
    // 222 * 65536 + 247 * 256 + 254 = 14612478, the same number as in the table above.
    EXPECT_EQ(rt::rgb(254, 247, 222), 14612478);
    EXPECT_FALSE(rt::toQColor(static_cast<int>(0xFF000000u)).isValid());  // the control's default
    // One bit above the low 24 is enough to make the value no colour, even though the colour bytes
    // alone would read as black.
    EXPECT_FALSE(rt::toQColor(0x01000000).isValid());
    // All bits of -1 are set, so its top byte is not zero and the fallback passed by the caller
    // comes back instead of white from the low bytes.
    EXPECT_EQ(rt::toQColor(-1, Qt::white), QColor(Qt::white));
    EXPECT_TRUE(rt::isDefaultColor(rt::fromQColor(QColor())));
}

TEST(Keys, VirtualKeyTableMapsBothWays) {
    struct Case {
        int vk;
        int key;
    } cases[] = {
        {13, Qt::Key_Return}, {37, Qt::Key_Left}, {38, Qt::Key_Up},  {39, Qt::Key_Right}, {40, Qt::Key_Down},
        {46, Qt::Key_Delete}, {112, Qt::Key_F1},  {119, Qt::Key_F8}, {123, Qt::Key_F12},  {65, Qt::Key_A},
        {48, Qt::Key_0},      {27, Qt::Key_Escape}, {8, Qt::Key_Backspace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vk);
        EXPECT_EQ(rt::qtKeyFromVk(c.vk), c.key);
        EXPECT_EQ(rt::vkFromQtKey(c.key), c.vk);
    }
    EXPECT_EQ(rt::qtKeyFromVk(7), Qt::Key_unknown);
    // Return and Enter share code 13, and 13 maps back to Return, so this pair works in one
    // direction only and cannot sit in the table.
    EXPECT_EQ(rt::vkFromQtKey(Qt::Key_Enter), 13);
    // The keypad modifier decides the code: the digit row counts from 48 for 0, while the keypad 5
    // gives 101.
    QKeyEvent pad(QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier, "5");
    EXPECT_EQ(rt::vkFromEvent(&pad), 101);
    // This event carries no text, so the 13 has to come from the key itself.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(rt::charCodeFromEvent(&enter), 13);
    // An input method can deliver a character with no key code, so the result is taken from the
    // text: 货 is U+8D27.
    QKeyEvent han(QEvent::KeyPress, 0, Qt::NoModifier, "货");
    EXPECT_EQ(rt::charCodeFromEvent(&han), 0x8D27);
    QKeyEvent arrow(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(rt::charCodeFromEvent(&arrow), 0);
}

TEST(Fonts, StoredNamesDrawWithTheInstalledCjkFontAndMapBack) {
    // The QFont keeps the requested name, while QFontInfo reports the family that is really drawn.
    // This test needs that font installed.
    const QFont song = rt::makeFont("宋体", 11, true);
    EXPECT_EQ(song.family(), "宋体");  // the name reads back as given
    EXPECT_TRUE(song.bold());
    EXPECT_DOUBLE_EQ(song.pointSizeF(), 11);
    EXPECT_TRUE(QFontInfo(song).family().startsWith("WenQuanYi Micro Hei")) << QFontInfo(song).family().toStdString();
    EXPECT_EQ(rt::fontAlias("WenQuanYi Micro Hei", "黑体"), "黑体");
    // A stored name that is not a Chinese one does not survive for the CJK font; 宋体 stands in for
    // it. Any other real family, as in the next check, is returned unchanged.
    EXPECT_EQ(rt::fontAlias("WenQuanYi Micro Hei", "Arial"), "宋体");
    EXPECT_EQ(rt::fontAlias("DejaVu Sans", "宋体"), "DejaVu Sans");
}

// A bill window with F1 registered, and a modal child window with a focused edit box.
TEST(Hotkeys, RegisteredKeyReachesItsLabelOnceEvenFromAModalChild) {
    rt::Window bill;
    bill.setCaption("开单");
    auto* label = new rt::HotkeyLabel(&bill);
    std::vector<int> feedback;
    QObject::connect(label, &rt::HotkeyLabel::feedback, [&](int id) { feedback.push_back(id); });

    const int id = rt::registerHotkey(&bill, label, 0, rt::kVkF1);
    EXPECT_GT(id, 0);
    rt::Window other;
    // Zero means refused, which is why a granted id must be above zero. A key has one owner across
    // all windows, even when the label is the same.
    EXPECT_EQ(rt::registerHotkey(&other, label, 0, rt::kVkF1), 0);  // already taken
    EXPECT_EQ(rt::registerHotkey(&bill, label, 0, 7), 0);          // no such key
    const int f8 = rt::registerHotkey(&bill, label, 0, 119);
    EXPECT_GT(f8, id);

    bill.showWindow();
    rt::Window child;
    auto* edit = new QLineEdit(&child);
    int keysInChild = 0;
    // Counts the F1 presses that still get through to the edit box. It returns false so that the
    // box goes on to handle them.
    struct Counter : QObject {
        int* n;
        explicit Counter(int* c) : n(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1)
                ++*n;
            return false;
        }
    } counter(&keysInChild);
    edit->installEventFilter(&counter);
    // This has to be set up before loadWindow, because the keys are sent while the child is shown
    // modally; closing the child at the end lets the test go on.
    rt::onModalShown("子窗口", [&](QWidget* w) {
        drive::key(edit, Qt::Key_F1);
        drive::key(edit, Qt::Key_F1, Qt::ShiftModifier);  // other modifiers: not the hotkey
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(edit, &repeat);  // auto-repeat is swallowed without feedback
        w->close();
    });
    child.setCaption("子窗口");
    child.loadWindow(&bill, true);
    // Three F1 presses were sent, and only the plain first one gives feedback.
    EXPECT_EQ(feedback, std::vector<int>{id});
    EXPECT_EQ(keysInChild, 1);  // only the Shift+F1 press got through

    EXPECT_FALSE(rt::unregisterHotkey(&other, id));  // only the owner can give it up
    EXPECT_TRUE(rt::unregisterHotkey(&bill, id));
    // With the key given up, F1 is an ordinary key again: the box's count goes from 1 to 2 and the
    // feedback stays at one.
    drive::key(edit, Qt::Key_F1);
    EXPECT_EQ(feedback.size(), 1u);
    EXPECT_EQ(keysInChild, 2);
    // The key can move to another owner; an owner's end drops its keys.
    {
        rt::Window print;
        EXPECT_GT(rt::registerHotkey(&print, label, 0, rt::kVkF1), 0);
    }
    EXPECT_TRUE(rt::unregisterHotkey(&bill, f8));
    EXPECT_EQ(rt::registeredHotkeyCount(), 0);
}

TEST(BusyFlag, PeriodReadsBackAndGuardsHandlers) {
    rt::Timer timer;
    int ticks = 0, handled = 0;
    QObject::connect(&timer, &rt::Timer::tick, [&] { ++ticks; });
    auto guardedHandler = [&] {
        if (timer.busy())
            return;
        ++handled;
    };
    // A nonzero period is what makes the timer busy, so the handler returns early until the period
    // is back to 0.
    timer.setPeriod(500);
    EXPECT_EQ(timer.period(), 500);
    guardedHandler();
    EXPECT_EQ(handled, 0);
    timer.setPeriod(0);
    guardedHandler();
    EXPECT_EQ(handled, 1);

    timer.setPeriod(10);
    // About six ticks fit into 60 ms; asking for only two leaves room for a slow machine.
    rt::waitMs(60);
    timer.setPeriod(0);
    const int seen = ticks;
    EXPECT_GE(seen, 2);
    rt::waitMs(30);
    EXPECT_EQ(ticks, seen);  // stopped
}

TEST(BusyFlag, BusyWindowClosesSoonAfterThePeriodDropsToZero) {
    // Declared before the window so that it is destroyed after it, as the watch keeps a pointer to
    // this timer.
    rt::Timer work;
    work.setPeriod(1000);
    rt::Window busy;
    busy.showWindow();
    new rt::BusyWatch(&busy, &work);
    rt::waitMs(150);
    EXPECT_TRUE(busy.isVisible());
    work.setPeriod(0);
    // It closes on its own once the period reads 0; the wait only bounds a broken watch.
    QElapsedTimer clock;
    clock.start();
    while (busy.isVisible() && clock.elapsed() < 10000)
        rt::waitMs(5);
    EXPECT_FALSE(busy.isVisible());
}

TEST(SingleInstance, SecondStartIsRefusedAndAStaleLockIsTakenOver) {
    testsupport::TempDir dir;
    const std::string lockPath = dir.file("lykt/instance.lock");
    // The pipe orders the two processes: the parent blocks in read until the child has tried for
    // the lock.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The first copy: takes the lock, says so, then waits to be killed.
        rt::InstanceLock lock(lockPath);
        const char ok = lock.acquire() ? '1' : '0';
        (void)!write(ready[1], &ok, 1);
        // The child must never leave this loop, or it would run the rest of the test and the
        // parent's cleanup a second time.
        for (;;)
            pause();
    }
    // However the test ends, the first copy does not outlive it.
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            // Zero disarms the cleanup. It must not reach kill, where pid 0 means the whole
            // process group.
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    } reaper{child};
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    {
        rt::InstanceLock second(lockPath);
        EXPECT_FALSE(second.acquire());
        EXPECT_FALSE(second.held());
    }
    // SIGKILL cannot be caught, so no destructor in the child gets to remove the lock.
    kill(child, SIGKILL);  // dies holding the lock: the file stays behind
    // Until it is waited for, a killed child remains as a zombie and its pid still exists.
    waitpid(child, nullptr, 0);
    reaper.pid = 0;
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(lockPath)));
    rt::InstanceLock third(lockPath);
    EXPECT_TRUE(third.acquire());
    third.release();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(lockPath)));
}

TEST(SingleInstance, ProgramLockLivesUnderTheDataRoot) {
    testsupport::TempDir dir;
    // The data root is shared by the whole process, so it is put back at the end for the tests
    // that follow.
    const std::string oldRoot = rt::dataRoot();
    rt::setDataRoot(dir.str());
    EXPECT_EQ(rt::instanceLockPath(), dir.file("lykt/instance.lock"));
    EXPECT_TRUE(rt::singleInstance("商店"));
    EXPECT_TRUE(rt::singleInstance("商店"));  // the running copy asking again keeps its lock
    // The lock also excludes a second lock object within the same process, until the program lock
    // is released.
    rt::InstanceLock other(rt::instanceLockPath());
    EXPECT_FALSE(other.acquire());
    rt::releaseSingleInstance();
    EXPECT_TRUE(other.acquire());
    rt::setDataRoot(oldRoot);
}

// Another user who could write the lock or its folder could make a running copy look gone.
TEST(SingleInstance, TheLockAndItsFolderAreTheOwnersAloneWhateverTheUmask) {
    // 022 is a common default; 0 masks nothing, so the exact modes must come from the code that
    // creates the folder and file.
    for (const mode_t umask : {mode_t{022}, mode_t{0}}) {
        SCOPED_TRACE(umask);
        testsupport::TempDir dir;
        const std::string oldRoot = rt::dataRoot();
        rt::setDataRoot(dir.str());
        // The umask belongs to the whole process, so it is restored right after the call, before
        // any check can leave the test early. The loop variable hides the function, hence the
        // leading colons.
        const mode_t was = ::umask(umask);
        const bool locked = rt::singleInstance("商店");
        ::umask(was);
        EXPECT_TRUE(locked);
        struct stat folder {}, lock {};
        ASSERT_EQ(::stat(dir.file("lykt").c_str(), &folder), 0);
        ASSERT_EQ(::stat(dir.file("lykt/instance.lock").c_str(), &lock), 0);
        // The mask drops the file type but keeps the setuid, setgid and sticky bits, so those must
        // be clear as well.
        EXPECT_EQ(folder.st_mode & 07777, 0700u);
        EXPECT_EQ(lock.st_mode & 07777, 0600u);
        // The program lock outlives a pass of the loop unless released, and the next pass needs a
        // new one under its own folder.
        rt::releaseSingleInstance();
        rt::setDataRoot(oldRoot);
    }
}

}  // namespace
