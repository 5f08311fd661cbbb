// Windows and the run time: modal windows driven by test hooks, close veto, pending events,
// launches and help pages, hidden copies, lookup by name.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <optional>

#include "runtime/data/paths.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"
#include "runtime/ui/window.h"
#include "support/temp_dir.h"
#include "support/captured_failures.h"
#include "support/ui_drive.h"
#include "support/ui_test.h"

namespace {

// A small window like the program's own: a quantity box and an OK button that asks before saving.
class QuantityWindow : public rt::Window {
    Q_OBJECT
public:
    QuantityWindow() {
        setCaption("输入数量");
        auto* layout = new QVBoxLayout(this);
        box = new QLineEdit(this);
        box->setObjectName("数量");
        auto* ok = new QPushButton("确定", this);
        ok->setObjectName("确定");
        layout->addWidget(box);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, [this] {
            if (box->text().isEmpty()) {
                rt::messageBox("请输入数量", "提示", rt::kIconWarning);
                return;
            }
            if (rt::messageBox("确定保存数量 " + box->text().toStdString() + " 吗？", "提示", rt::kButtonsYesNo) != rt::kYes)
                return;
            saved = box->text().toStdString();
            close();
        });
    }
    QLineEdit* box = nullptr;
    std::string saved;
};

// The routine a window of the program would call: open modally, then read the result.
std::string askQuantity(QWidget* owner) {
    QuantityWindow w;
    w.loadWindow(owner, true);
    return w.saved;
}

class VetoWindow : public rt::Window {
    Q_OBJECT
public:
    bool allowClose = false;
    int asked = 0;

protected:
    bool queryClose() override {
        ++asked;
        return allowClose;
    }
};

using testsupport::capturedFailures;

TEST(ModalWindow, HookTypesClosesAndTheRoutineReadsTheValueBack) {
    rt::Window owner;
    owner.setCaption("主窗口");
    owner.showWindow();

    rt::DialogScript script;
    script.answerMessage(rt::kNo, "保存数量").answerMessage(rt::kYes, "保存数量");
    bool ownerWasDisabled = false;
    int hookRuns = 0;
    rt::onModalShown("QuantityWindow", [&](QWidget* w) {
        ++hookRuns;
        ownerWasDisabled = !owner.isEnabled();
        auto* ok = rt::find<QPushButton>(w, "确定");
        ASSERT_NE(ok, nullptr);
        drive::click(ok, Qt::LeftButton);  // empty box: a warning, the window stays
        drive::type(rt::find<QLineEdit>(w, "数量"), "15");
        drive::click(ok, Qt::LeftButton);  // answered No: stays open
        EXPECT_TRUE(w->isVisible());
        drive::click(ok, Qt::LeftButton);  // answered Yes: saves and closes
    });

    EXPECT_EQ(askQuantity(&owner), "15");
    EXPECT_EQ(hookRuns, 1);
    EXPECT_TRUE(ownerWasDisabled);
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_EQ(script.shownTexts(),
              (std::vector<std::string>{"请输入数量", "确定保存数量 15 吗？", "确定保存数量 15 吗？"}));
    EXPECT_EQ(script.shown()[0].icon, rt::kIconWarning);
}

TEST(ModalWindow, HookFoundByCaptionAndNestedModalWindows) {
    std::vector<std::string> order;
    rt::onModalShown("输入数量", [&](QWidget* w) {
        order.push_back("outer");
        // The hook opens a second modal window from inside the first one.
        VetoWindow inner;
        inner.allowClose = true;
        inner.setCaption("内层");
        inner.loadWindow(w, true);
        order.push_back("after inner");
        static_cast<QuantityWindow*>(w)->box->setText("3");
        w->close();
    });
    rt::onModalShown("内层", [&](QWidget* w) {
        order.push_back("inner");
        w->close();
    });
    QuantityWindow w;
    w.loadWindow(nullptr, true);
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner", "after inner"}));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.box->text(), "3");
}

// A window built as a child of its owner must stay usable while it runs: disabling the owner
// would disable it too, and every control of the modal window would be greyed out.
TEST(ModalWindow, AChildOfItsOwnerStaysEnabled) {
    rt::Window owner;
    owner.setCaption("导航");
    owner.showWindow();
    bool childEnabled = false, buttonEnabled = false;
    rt::onModalShown("分类", [&](QWidget* w) {
        childEnabled = w->isEnabled();
        buttonEnabled = rt::find<QPushButton>(w, "保存")->isEnabled();
        w->close();
    });
    auto* child = new rt::Window(&owner);
    child->setCaption("分类");
    new QPushButton(QStringLiteral("保存"), child);
    child->findChild<QPushButton*>()->setObjectName(QStringLiteral("保存"));
    child->loadWindow(&owner, true);
    EXPECT_TRUE(childEnabled);
    EXPECT_TRUE(buttonEnabled);
    EXPECT_TRUE(owner.isEnabled());
    delete child;
}

TEST(ModalWindow, WithoutAHookItClosesAtOnceAndTheTestFails) {
    const auto failures = capturedFailures([] {
        QuantityWindow w;
        w.loadWindow(nullptr, true);
        EXPECT_FALSE(w.isVisible());
    });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("QuantityWindow"), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("no test hook"), std::string::npos) << failures[0];
}

TEST(ModalWindow, PlainDialogsRunWithExecAreDrivenTheSameWay) {
    QDialog dialog;
    dialog.setWindowTitle("打印预览");
    rt::onModalShown("打印预览", [](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);

    int result = -1;
    const auto failures = capturedFailures([&] {
        QDialog unhooked;
        unhooked.setWindowTitle("无人处理");
        result = unhooked.exec();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("无人处理"), std::string::npos) << failures[0];
}

TEST(ModalWindow, CloseVetoHoldsUntilAllowedAndDestroyBypassesIt) {
    VetoWindow w;
    w.setCaption("单据");
    rt::onModalShown("单据", [&](QWidget*) {
        w.close();
        EXPECT_TRUE(w.isVisible());
        w.allowClose = true;
        w.close();
    });
    w.loadWindow(nullptr, true);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.asked, 2);

    auto* doomed = new VetoWindow;
    bool destroyingSeen = false;
    QObject::connect(doomed, &rt::Window::destroying, [&] { destroyingSeen = true; });
    QPointer<VetoWindow> guard(doomed);
    doomed->showWindow();
    doomed->destroyWindow();
    EXPECT_TRUE(destroyingSeen);
    EXPECT_FALSE(doomed->isVisible());
    EXPECT_EQ(doomed->asked, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// A window that holds a grid beside its box, as the settings windows do.
class GridQuantityWindow : public QuantityWindow {
    Q_OBJECT
public:
    GridQuantityWindow() {
        grid = new rt::Grid(this, "数量表");
        grid->setColCount(2);
        grid->setRowCount(2);
        layout()->addWidget(grid);
    }
    rt::Grid* grid = nullptr;
};

// Escape closes a dialog as it closes a message box, but never one that holds what the user typed.
TEST(ModalWindow, EscapeClosesADialogThatHoldsNothingTyped) {
    const struct {
        const char* name;
        std::function<void(GridQuantityWindow&)> before;
        bool modal;
        bool closes;
    } cases[] = {
        {"nothing typed", [](GridQuantityWindow&) {}, true, true},
        {"a text the window put in its box", [](GridQuantityWindow& w) { w.box->setText("12"); }, true, true},
        {"a number typed in the box", [](GridQuantityWindow& w) { drive::type(w.box, "15"); }, true, false},
        {"a text typed and then deleted", [](GridQuantityWindow& w) {
             drive::type(w.box, "1");
             drive::key(w.box, Qt::Key_Backspace);
         }, true, false},
        {"a cell typed into", [](GridQuantityWindow& w) { drive::typeIntoCell(w.grid, 1, 1, "8"); }, true, false},
        {"a window that is no dialog", [](GridQuantityWindow&) {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridQuantityWindow w;
        w.setCaption("输入数量");
        bool stayed = false;
        const int hook = rt::onModalShown("输入数量", [&](QWidget*) {
            c.before(w);
            w.box->setFocus();
            drive::key(w.box, Qt::Key_Escape);
            stayed = w.isVisible();
            w.close();
        });
        if (c.modal) {
            w.loadWindow(nullptr, true);
        } else {
            w.loadWindow(nullptr, false);
            ASSERT_TRUE(drive::waitForActive(&w));
            w.box->setFocus();
            drive::key(w.box, Qt::Key_Escape);
            stayed = w.isVisible();
            w.close();
        }
        rt::removeModalHook(hook);
        EXPECT_EQ(stayed, !c.closes);
    }
}

TEST(WindowRunTime, NonModalWindowReturnsAtOnceAndIsFoundByTitle) {
    rt::Window owner;
    owner.showWindow();
    auto* w = new rt::Window;
    w->setCaption("收银台");
    int created = 0;
    QObject::connect(w, &rt::Window::created, [&] { ++created; });
    w->loadWindow(&owner, false);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_EQ(created, 1);
    EXPECT_EQ(rt::findTopLevelByTitle("收银台"), w);
    EXPECT_TRUE(rt::closeWindowByTitle("收银台"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(rt::findTopLevelByTitle("收银台"), nullptr);
    EXPECT_FALSE(rt::closeWindowByTitle("收银台"));
    delete w;
}

// However a window is shown, and also when it was made with its owner as parent, it is a window
// of its own whose title is its caption.
TEST(WindowRunTime, ACaptionIsTheTitleOfTheShownWindow) {
    rt::Window owner;
    owner.setCaption("主窗口");
    owner.showWindow();
    struct Case {
        const char* name;
        bool ownerAsParent;
        bool load;
    } cases[] = {
        {"showWindow", false, false},
        {"showWindow, owner as parent", true, false},
        {"loadWindow", false, true},
        {"loadWindow, owner as parent", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = new rt::Window(c.ownerAsParent ? &owner : nullptr);
        w->setCaption("收银台");
        if (c.load)
            w->loadWindow(&owner, false);
        else
            w->showWindow();
        EXPECT_TRUE(w->isWindow());
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->title(), "收银台");
        EXPECT_EQ(rt::findTopLevelByTitle("收银台"), w);
        delete w;
    }
}

// A window asked to open maximised before it is shown (as most windows ask in their constructor)
// opens maximised on the screen however it is shown, also when it was made with its owner as
// parent and so becomes a window of its own only as it opens.
TEST(WindowRunTime, AWindowMaximisedBeforeItOpensOpensMaximised) {
    rt::Window owner;
    owner.showWindow();
    for (const bool ownerAsParent : {false, true})
        for (const bool load : {false, true}) {
            SCOPED_TRACE(std::string(load ? "loadWindow" : "showWindow") + (ownerAsParent ? ", owner as parent" : ""));
            auto* w = new rt::Window(ownerAsParent ? &owner : nullptr);
            w->resize(300, 200);
            w->maximise();
            if (load)
                w->loadWindow(&owner, false);
            else
                w->showWindow();
            ASSERT_NE(w->windowHandle(), nullptr);
            EXPECT_TRUE(w->windowHandle()->windowStates() & Qt::WindowMaximized);
            EXPECT_TRUE(w->isMaximized());
            delete w;
        }
}

TEST(WindowRunTime, FindLooksControlsUpByNameAndType) {
    QuantityWindow w;
    EXPECT_EQ(rt::find<QLineEdit>(&w, "数量"), w.box);
    EXPECT_EQ(rt::find<QPushButton>(&w, "数量"), nullptr);
    EXPECT_EQ(rt::find<QLineEdit>(&w, "没有"), nullptr);
    EXPECT_EQ(rt::find<QLineEdit>(nullptr, "数量"), nullptr);
}

TEST(WindowRunTime, PendingEventsRunTimersAndPostedWorkAndWaitMsWaits) {
    int fired = 0;
    QTimer::singleShot(0, [&] { ++fired; });
    QMetaObject::invokeMethod(qApp, [&] { ++fired; }, Qt::QueuedConnection);
    rt::processPendingEvents();
    EXPECT_EQ(fired, 2);

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    // Never shorter than asked: a timer started before the wait and due before its end has run.
    // Timers fire in the order they fall due, so this holds however slow the machine is.
    bool dueInside = false;
    QTimer::singleShot(100, [&] { dueInside = true; });
    QElapsedTimer clock;
    clock.start();
    rt::waitMs(120);
    EXPECT_TRUE(dueInside);
    EXPECT_GE(ticks, 1);               // a timer due during the wait ran in it
    // A loaded machine may run fewer ticks in 120 ms; the timer keeps ticking in later waits.
    while (ticks < 3 && clock.elapsed() < 10000)
        rt::waitMs(10);
    EXPECT_GE(ticks, 3);
}

TEST(WindowRunTime, LaunchesAreRecordedAndHelpPagesStayInTheirFolder) {
    testsupport::TempDir dir;
    const std::string oldRoot = rt::dataRoot();
    rt::setDataRoot(dir.str());
    QDir().mkpath(QString::fromStdString(dir.file("软件说明/销售")));
    QFile page(QString::fromStdString(dir.file("软件说明/销售/711.htm")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();

    EXPECT_TRUE(rt::runProgram("tools/updater", {"--quiet", "a b; rm -rf /"}));
    EXPECT_TRUE(rt::help("D:\\shop\\销售.chm", 711));
    EXPECT_FALSE(rt::help("销售.chm", 712));         // no such page: nothing opened
    EXPECT_FALSE(rt::help("销售.chm", "../../etc"));  // a topic may not leave the help folder
    EXPECT_FALSE(rt::help("..", "711"));
    EXPECT_TRUE(rt::openUrl("http://example.com/shop"));

    const auto& launched = rt::launchedForTests();
    ASSERT_EQ(launched.size(), 3u);
    EXPECT_EQ(launched[0].kind, rt::LaunchRequest::Program);
    EXPECT_EQ(launched[0].target, "tools/updater");
    EXPECT_EQ(launched[0].args, (std::vector<std::string>{"--quiet", "a b; rm -rf /"}));
    EXPECT_EQ(launched[1].kind, rt::LaunchRequest::Url);
    EXPECT_EQ(QUrl(QString::fromStdString(launched[1].target)).toLocalFile().toStdString(), dir.file("软件说明/销售/711.htm"));
    EXPECT_EQ(launched[2].target, "http://example.com/shop");

    std::vector<std::string> seen;
    rt::setLauncher([&](const rt::LaunchRequest& r) {
        seen.push_back(r.target);
        return false;
    });
    EXPECT_FALSE(rt::runProgram("x"));
    EXPECT_EQ(seen, std::vector<std::string>{"x"});
    rt::setDataRoot(oldRoot);
}

TEST(WindowRunTime, SeededRandomNumbersRepeat) {
    rt::seedRandom(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(rt::randomInt(1, 5));
    rt::seedRandom(42);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(rt::randomInt(1, 5), first[i]);
    for (int v : first) {
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 5);
    }
    const double r = rt::random();
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
}

TEST(WindowRunTime, HiddenCopyHasTheContentButNotTheName) {
    QuantityWindow w;
    auto* tree = new rt::Tree(&w);
    tree->setObjectName("类别树");
    tree->addItem(-1, "食品");
    tree->addItem(0, "饮料");
    tree->setUserData(1, "0101");
    w.layout()->addWidget(tree);
    w.showWindow();

    rt::Tree* copy = rt::cloneHidden(tree);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(copy->parentWidget(), &w);
    EXPECT_EQ(copy->content(), tree->content());
    EXPECT_EQ(copy->userData(1), "0101");
    EXPECT_EQ(rt::find<rt::Tree>(&w, "类别树"), tree);
    EXPECT_EQ(w.layout()->indexOf(copy), -1);
    // The copy is independent of the original.
    copy->setTitle(0, "改");
    EXPECT_EQ(tree->title(0), "食品");
    EXPECT_EQ(rt::cloneHiddenWidget(w.box), nullptr);
}

}  // namespace

#include "window_test.moc"

// A window placed partly off its screen is moved inside it, keeping its size where it fits.
TEST(WindowRunTime, AWindowPlacedPartlyOffTheScreenIsMovedInside) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case { const char* name; QRect placed; bool keepsSize; } cases[] = {
        {"off to the right and below", QRect(area.right() - 100, area.bottom() - 80, 300, 200), true},
        {"off to the left and above", QRect(area.left() - 150, area.top() - 90, 300, 200), true},
        {"larger than the screen", QRect(40, 40, area.width() + 200, area.height() + 100), false},
    };
    for (const auto& c : cases) {
        rt::Window w;
        w.setCaption("仓库设置");
        w.setGeometry(c.placed);
        w.loadWindow(nullptr, false);
        QApplication::processEvents();
        EXPECT_TRUE(area.contains(w.frameGeometry())) << c.name;
        if (c.keepsSize) {
            EXPECT_EQ(w.size(), c.placed.size()) << c.name;
        }
    }
}

// A window that nothing placed opens centred, its frame counted with a window manager's title bar
// and borders on all four sides of the window; one placed by its code stays where it was put; on
// the screen's lower edge the title bar a window manager adds still leaves the whole frame on the
// screen.
TEST(WindowRunTime, AWindowOpensCentredOnItsOwnerOrTheScreenWithRoomForItsTitleBar) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // About what a window manager's theme draws around the inside of a window.
    const auto frameOf = [](const QWidget& w) { return w.geometry().marginsAdded(QMargins(5, 28, 5, 6)); };
    rt::Window owner;
    owner.setCaption("销售单据");
    owner.setGeometry(area.left() + 40, area.top() + 60, 700, 500);
    owner.loadWindow(nullptr, false);
    QApplication::processEvents();
    struct Case { const char* name; bool withOwner; std::optional<QPoint> placed; QPoint centre; } cases[] = {
        {"on its owner", true, std::nullopt, frameOf(owner).center()},
        {"on the screen", false, std::nullopt, area.center()},
        {"placed by its code", true, QPoint(area.left() + 40, area.top() + 60), QPoint()},
        {"placed on the lower edge", false, QPoint(area.left() + 10, area.bottom() - 300), QPoint()},
        {"placed past the left edge", false, QPoint(area.left() - 1, area.top() + 60), QPoint()},
    };
    for (const auto& c : cases) {
        rt::Window w;
        w.setCaption("仓库设置");
        w.resize(300, 300);
        if (c.placed) w.move(*c.placed);
        w.loadWindow(c.withOwner ? &owner : nullptr, false);
        QApplication::processEvents();
        const QRect frame = frameOf(w);
        EXPECT_TRUE(area.contains(frame)) << c.name << ": " << frame.x() << "," << frame.y();
        if (!c.centre.isNull()) {
            EXPECT_LE((frame.center() - c.centre).manhattanLength(), 8) << c.name;
        } else if (c.placed->y() + 400 < area.bottom() && area.contains(QRect(*c.placed, w.frameSize()))) {
            EXPECT_EQ(w.pos(), *c.placed) << c.name;
        }
    }
}
