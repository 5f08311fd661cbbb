// A Qt form made a skinned form: frameless with mouse tracking, each kind of event reaching the
// form's handler as its message, the drag where the platform moves no window, the system menu,
// the caption buttons drawn from the glyph strip and acting on the form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <vector>

#include "skin/skin.h"
#include "skin/support/spy_item.h"

namespace skin {
namespace {

struct Sent {
    int message, wParam, lParam;
    bool operator==(const Sent&) const = default;
};

QByteArray png(const QImage& image) { return pngBytes(image); }

// A glyph strip of solid cells: every look of every button its own colour, so a pixel tells which
// cell was drawn.
QImage solidStrip() {
    QImage strip(642, 20, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter g(&strip);
    for (int k = 0; k < 3; ++k)
        g.fillRect(k * 40, 0, 39, 20, QColor(200 + k * 20, 0, 0));          // close
    for (int cell = 0; cell < 18; ++cell)
        g.fillRect(120 + cell * 29, 0, 28, 20, QColor(0, 10 + cell * 10, 0));  // the 28-px buttons
    return strip;
}

class FormAdaptorTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedTimers = windowTable().timers();
        kitStartUp();
        savedStrip = kit().glyphStrip;
        kit().glyphStrip.loadFromImage(solidStrip());
        windowTable().setTimers(&clock);
        form = std::make_unique<QWidget>();
        form->setWindowTitle(QStringLiteral("测试"));
        form->setGeometry(100, 50, 400, 300);
    }
    void TearDown() override {
        adaptor = nullptr;
        form.reset();
        windowTable().setTimers(savedTimers);
        kit().glyphStrip = savedStrip;
    }
    void attach(const AttachOptions& options, const QByteArray& picture = {}) {
        adaptor = new FormAdaptor(form.get(), picture, options);
        adaptor->window()->callbacks.message = [this](FormHandle, int m, int w, int l) {
            sent.push_back({m, w, l});
            return -1;
        };
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QMouseEvent e(type, QPointF(at), QPointF(form->mapToGlobal(at)), button,
                      type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button,
                      Qt::NoModifier);
        QApplication::sendEvent(form.get(), &e);
    }
    // A click on the second caption button, the one that maximises and restores.
    void clickMaximiseButton(FormAdaptor& a) {
        ASSERT_GE(a.window()->captionButtons.size(), 2u);
        CaptionButtonModel& button = *a.window()->captionButtons[1];
        const QPoint at(button.left() + 8, 12);
        mouse(QEvent::MouseMove, at);
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonRelease, at);
    }
    void key(QEvent::Type type, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent e(type, qtKey, mods, text);
        QApplication::sendEvent(form.get(), &e);
    }
    bool sawMessage(int message) const {
        for (const Sent& s : sent)
            if (s.message == message)
                return true;
        return false;
    }
    QColor shown(int x, int y) { return QColor::fromRgba(adaptor->buffers().windowSurface().pixel(x, y)); }

    ManualClock clock;
    TimerService* savedTimers = nullptr;
    ImageClass savedStrip;
    std::unique_ptr<QWidget> form;
    FormAdaptor* adaptor = nullptr;
    std::vector<Sent> sent;
};

TEST_F(FormAdaptorTest, AttachMakesTheFormFramelessWithMouseTracking) {
    attach({.captionMask = CaptionClose | CaptionMaximise | CaptionMinimise});
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form->hasMouseTracking());
    ASSERT_NE(adaptor->window(), nullptr);
    EXPECT_EQ(adaptor->window()->captionButtons.size(), 3u);
    EXPECT_EQ(form->minimumWidth(), 28 * 3 + 11 + 40);
    auto* menu = form->findChild<QMenu*>(QString::fromLatin1(FormAdaptor::kSystemMenuName));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->property(FormAdaptor::kSystemMenuName).toBool());
    EXPECT_EQ(menu->actions().size(), 7);  // six commands and a separator
}

TEST_F(FormAdaptorTest, EachEventKindBecomesItsMessage) {
    attach({.captionMask = 0});
    form->show();  // a hidden form is resized without an event
    adaptor->window()->movable(1);  // a press on the background starts no drag here
    struct Case {
        std::function<void()> send;
        Sent expected;
    };
    const std::vector<Case> cases = {
        {[&] { mouse(QEvent::MouseMove, {30, 40}); }, {WindowMouseMoveMessage, 0, packPoint(30, 40)}},
        {[&] { mouse(QEvent::MouseButtonPress, {30, 40}, Qt::RightButton); }, {WindowRightDownMessage, 0, packPoint(30, 40)}},
        {[&] { mouse(QEvent::MouseButtonRelease, {30, 40}, Qt::RightButton); }, {WindowRightUpMessage, 0, packPoint(30, 40)}},
        {[&] { key(QEvent::KeyPress, Qt::Key_Return); }, {WindowKeyDownMessage, KeyEnter, 0}},
        {[&] { key(QEvent::KeyRelease, Qt::Key_Backtab, Qt::ShiftModifier); }, {WindowKeyUpMessage, KeyTab, 0}},
        {[&] { key(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, QStringLiteral("f")); }, {WindowSysKeyDownMessage, 'F', 0}},
        {[&] {
             QEvent e(QEvent::Leave);
             QApplication::sendEvent(form.get(), &e);
         },
         {WindowMouseLeaveMessage, 0, 0}},
        {[&] { form->setWindowTitle(QStringLiteral("新标题")); }, {WindowSetTextMessage, 0, 0}},
        {[&] { form->resize(420, 310); }, {WindowSizeMessage, 0, packPoint(420, 310)}},
        {[&] { form->move(130, 70); }, {WindowMoveMessage, 0, packPoint(130, 70)}},
        {[&] { mouse(QEvent::MouseButtonPress, {30, 40}); }, {WindowLeftDownMessage, 0, packPoint(30, 40)}},
        {[&] { mouse(QEvent::MouseButtonRelease, {30, 40}); }, {WindowLeftUpMessage, 0, packPoint(30, 40)}},
        // The second press of a double click reaches the message callback as a marked press.
        {[&] { mouse(QEvent::MouseButtonDblClick, {30, 40}); }, {WindowLeftDownMessage, DoubleClickMark, packPoint(30, 40)}},
        {[&] {
             QFocusEvent e(QEvent::FocusOut);
             QApplication::sendEvent(form.get(), &e);
         },
         {WindowKillFocusMessage, 0, 0}},
        {[&] {
             QWheelEvent e(QPointF(30, 40), QPointF(form->mapToGlobal(QPoint(30, 40))), QPoint(), QPoint(0, 120),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(form.get(), &e);
         },
         // The screen point, the form having moved to (130, 70) above.
         {WindowWheelMessage, 120 << 16, packPoint(160, 110)}},
    };
    for (const Case& c : cases) {
        sent.clear();
        c.send();
        ASSERT_FALSE(sent.empty()) << c.expected.message;
        EXPECT_EQ(sent.front(), c.expected) << c.expected.message;
    }
    // A typed character follows its key.
    sent.clear();
    key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(sent, (std::vector<Sent>{{WindowKeyDownMessage, 'A', 0}, {WindowCharMessage, 'a', 0}}));
    EXPECT_EQ(adaptor->window()->title, "新标题");
    EXPECT_EQ(adaptor->window()->width, 420);
}

TEST_F(FormAdaptorTest, KeysLeftOverByTheFormsOwnWidgetsAreNotTheKits) {
    auto* edit = new QLineEdit(form.get());
    attach({.captionMask = CaptionClose});
    form->show();
    QApplication::setActiveWindow(form.get());
    edit->setFocus();
    QApplication::processEvents();
    if (QApplication::focusWidget() != edit)
        GTEST_SKIP() << "the platform gives no focus here";
    sent.clear();
    key(QEvent::KeyPress, Qt::Key_Return);
    EXPECT_FALSE(sawMessage(WindowKeyDownMessage));
    edit->clearFocus();
    form->setFocus();
    key(QEvent::KeyPress, Qt::Key_Return);
    EXPECT_TRUE(sawMessage(WindowKeyDownMessage));
}

TEST_F(FormAdaptorTest, MaximisedTheFormFillsTheAvailableArea) {
    attach({.captionMask = CaptionClose | CaptionMaximise});
    form->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(form->geometry(), form->screen()->availableGeometry());
    const MinMaxInfo mm = adaptor->window()->minMaxInfo();
    EXPECT_EQ(QRect(mm.maxLeft, mm.maxTop, mm.maxWidth, mm.maxHeight), form->screen()->availableGeometry());
}

// Records the sizes and moves the form is given by the program itself (sent events), as against
// those the platform reports (spontaneous ones).
class OwnGeometryRecorder : public QObject {
public:
    int own = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && !event->spontaneous())
            ++own;
        return false;
    }
};

// A shown form is maximised by the window manager; a geometry of the form's own set while that is
// under way is taken for the user's move and drops the maximised state, leaving a screen-sized
// window that drags off the screen. Whether the maximise comes from the program or from the
// form's maximise button, only the platform sizes the form, and it stays maximised.
TEST_F(FormAdaptorTest, AShownFormMaximisedIsSizedByThePlatformAlone) {
    struct Case {
        const char* route;
        std::function<void(FormAdaptor&)> maximise;
    };
    const Case cases[] = {
        {"the program", [&](FormAdaptor&) { form->showMaximized(); }},
        {"the maximise button",
         [&](FormAdaptor& a) {
             ASSERT_GE(a.window()->captionButtons.size(), 2u);
             ASSERT_EQ(a.window()->captionButtons[1]->flag(), CaptionMaximise);
             clickMaximiseButton(a);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        form = std::make_unique<QWidget>();
        form->setGeometry(100, 50, 400, 300);
        attach({.captionMask = CaptionClose | CaptionMaximise, .animateItems = 0});
        form->show();
        QApplication::processEvents();
        OwnGeometryRecorder recorder;
        form->installEventFilter(&recorder);
        c.maximise(*adaptor);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_EQ(recorder.own, 0);
        EXPECT_TRUE(form->isMaximized());
        EXPECT_EQ(form->geometry(), form->screen()->availableGeometry());
        EXPECT_TRUE(adaptor->window()->zoomed);
        form->removeEventFilter(&recorder);
        adaptor = nullptr;
    }
}

// A form maximised before it is first shown opens at the screen's available area, which the window
// manager takes for its normal size; restored, it takes the size it had before, inside the
// screen, not the whole screen it opened at.
TEST_F(FormAdaptorTest, AFormMaximisedBeforeItIsShownRestoresToItsOwnSize) {
    struct Case {
        const char* route;
        std::function<void(FormAdaptor&)> restore;
    };
    const Case cases[] = {
        {"the program", [&](FormAdaptor&) { form->showNormal(); }},
        {"the restore button", [&](FormAdaptor& a) { clickMaximiseButton(a); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        form = std::make_unique<QWidget>();
        form->resize(400, 300);
        attach({.captionMask = CaptionClose | CaptionMaximise, .animateItems = 0});
        form->setWindowState(Qt::WindowMaximized);
        form->show();
        QApplication::processEvents();
        const QRect area = form->screen()->availableGeometry();
        ASSERT_TRUE(form->isMaximized());
        ASSERT_EQ(form->geometry(), area);
        c.restore(*adaptor);
        // The window manager, which saw the form first at the screen's size, restores it to that.
        form->windowHandle()->setGeometry(area);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_FALSE(form->isMaximized());
        EXPECT_EQ(form->size(), QSize(400, 300));
        EXPECT_TRUE(area.contains(form->geometry())) << form->geometry().x() << "," << form->geometry().y();
        adaptor = nullptr;
    }
}

TEST_F(FormAdaptorTest, ABackgroundDragMovesTheFormWhereThePlatformDoesNot) {
    attach({.captionMask = 0});
    form->show();
    const QPoint start = form->pos();
    mouse(QEvent::MouseButtonPress, {200, 100});
    EXPECT_EQ(adaptor->moveRequests(), 1);
    mouse(QEvent::MouseMove, {230, 120});
    EXPECT_EQ(form->pos(), start + QPoint(30, 20));
    mouse(QEvent::MouseButtonRelease, {230, 120});
    mouse(QEvent::MouseMove, {260, 140});
    EXPECT_EQ(form->pos(), start + QPoint(30, 20));
}

TEST_F(FormAdaptorTest, AnEdgePressResizesTheFormWhereThePlatformDoesNot) {
    attach({.captionMask = 0});
    form->show();
    const QRect start = form->geometry();
    mouse(QEvent::MouseMove, {2, 150});
    EXPECT_EQ(form->cursor().shape(), Qt::SizeHorCursor);
    mouse(QEvent::MouseButtonPress, {2, 150});
    ASSERT_EQ(adaptor->resizeRequests(), (std::vector<Qt::Edges>{Qt::LeftEdge}));
    EXPECT_EQ(adaptor->moveRequests(), 0);
    mouse(QEvent::MouseMove, {-18, 170});
    EXPECT_EQ(form->geometry(), start.adjusted(-20, 0, 0, 0));
    mouse(QEvent::MouseButtonRelease, {-18, 170});
    mouse(QEvent::MouseMove, {200, 150});
    EXPECT_EQ(form->geometry(), start.adjusted(-20, 0, 0, 0));
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    // A corner moves two edges; no size goes below the form's minimum.
    const QRect now = form->geometry();
    mouse(QEvent::MouseButtonPress, {form->width() - 2, form->height() - 2});
    EXPECT_EQ(adaptor->resizeRequests().back(), Qt::BottomEdge | Qt::RightEdge);
    mouse(QEvent::MouseMove, {form->width() - 2 - 1000, form->height() - 2 + 10});
    EXPECT_EQ(form->geometry(), QRect(now.topLeft(), QSize(form->minimumWidth(), now.height() + 10)));
    mouse(QEvent::MouseButtonRelease, {0, 0});
}

TEST_F(FormAdaptorTest, AltF4ClosesTheFormAndClicksNoControlRegisteredAsS) {
    attach({.captionMask = CaptionClose});
    form->show();
    int clicks = 0;
    adaptor->window()->callbacks.click = [&](FormHandle, int, SkinItem*, int) { ++clicks; };
    testing::SpyItem spy("S");
    spy.addToWindow(form.get(), {50, 50, 40, 20}, KindStyledButton, 1, 1);
    adaptor->window()->setAccelerator(spy.id(), 's');
    key(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(clicks, 0);
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FormAdaptorTest, CaptionButtonsDrawTheirCellsAndCloseTheForm) {
    attach({.captionMask = CaptionClose | CaptionMinimise, .animateItems = 0});
    form->show();
    SkinWindow* w = adaptor->window();
    CaptionButtonModel& close = *w->captionButtons[0];
    EXPECT_EQ(close.left(), 353);
    EXPECT_EQ(shown(360, 12).red(), 200);   // the close button's normal cell
    EXPECT_EQ(shown(340, 12).green(), 10 + 6 * 10);  // minimise, normal (cell 6 of the 28-px ones)
    mouse(QEvent::MouseMove, {360, 12});
    EXPECT_EQ(shown(360, 12).red(), 220);   // hover
    mouse(QEvent::MouseButtonPress, {360, 12});
    EXPECT_EQ(shown(360, 12).red(), 240);   // pressed
    mouse(QEvent::MouseButtonRelease, {360, 12});
    EXPECT_TRUE(form->isVisible());  // the close is posted
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(adaptor->window(), nullptr);
    EXPECT_EQ(skinnedFormCount(), 0);
}

// A button that shows a modal box, on its press or on its click: while the box is up the form loses
// the mouse, the focus and the activation, and gets them back when the box closes. The next click on
// the close button must close the form at once, whether the box was closed by a key or by a click
// of its own.
TEST_F(FormAdaptorTest, AfterAModalBoxFromAButtonTheFirstCloseClickCloses) {
    attach({.captionMask = CaptionClose | CaptionMenu, .animateItems = 0});
    form->show();
    SkinWindow* w = adaptor->window();
    auto send = [&](QEvent::Type type) {
        QEvent e(type);
        QApplication::sendEvent(form.get(), &e);
    };
    bool closedByClick = false;
    int boxes = 0;
    const ItemCallback box = [&](FormHandle, int, SkinItem*, int) {
        ++boxes;
        send(QEvent::Leave);
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(form.get(), &out);
        send(QEvent::WindowDeactivate);
        if (closedByClick)  // the box's own button takes the press and the release
            send(QEvent::Enter), send(QEvent::Leave);
    };
    for (bool onPress : {false, true}) {
        for (bool byClick : {false, true}) {
            SCOPED_TRACE(std::string(onPress ? "box on the press, " : "box on the click, ") +
                         (byClick ? "closed by its button" : "closed by Return"));
            closedByClick = byClick;
            w->callbacks.mouseDown = onPress ? box : nullptr;
            w->callbacks.click = onPress ? nullptr : box;
            mouse(QEvent::MouseMove, {338, 12});  // the menu button, standing in for a module tile
            mouse(QEvent::MouseButtonPress, {338, 12});
            if (!onPress)  // else the release went to the box
                mouse(QEvent::MouseButtonRelease, {338, 12});
            // The box has gone: the form is active again and the mouse comes back to it.
            send(QEvent::Enter);
            send(QEvent::WindowActivate);
            QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(form.get(), &in);
            EXPECT_EQ(w->captureFlag, 0);
            EXPECT_EQ(w->pressedItem(), 0);
        }
    }
    EXPECT_EQ(boxes, 4);
    w->callbacks.mouseDown = w->callbacks.click = nullptr;
    mouse(QEvent::MouseMove, {372, 12});
    mouse(QEvent::MouseButtonPress, {372, 12});
    mouse(QEvent::MouseButtonRelease, {372, 12});
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FormAdaptorTest, IconClickPopsTheSystemMenuBelowTheCursor) {
    attach({.captionMask = 255});
    form->show();
    const QRect g = form->geometry();
    mouse(QEvent::MouseButtonPress, {14, 12});
    mouse(QEvent::MouseButtonRelease, {14, 12});
    ASSERT_EQ(adaptor->menuPops().size(), 1u);
    EXPECT_EQ(adaptor->menuPops()[0], QPoint(g.x() + 19, g.y() + 22));
    adaptor->systemMenu()->hide();
}

TEST_F(FormAdaptorTest, ARefusedCloseKeepsTheSkinAndAShowAttachesAgain) {
    attach({.captionMask = CaptionClose});
    form->show();
    form->hide();
    QCloseEvent refused;
    refused.ignore();
    QApplication::sendEvent(form.get(), &refused);
    form->show();
    QApplication::processEvents();
    EXPECT_NE(adaptor->window(), nullptr);
    form->close();
    QApplication::processEvents();
    EXPECT_EQ(adaptor->window(), nullptr);
    form->show();
    EXPECT_NE(adaptor->window(), nullptr);
    EXPECT_EQ(windowTable().count(), 1);
}

TEST_F(FormAdaptorTest, PicturesDrawTheirImageStretched) {
    attach({.captionMask = 0, .cornerValue = 1, .animateItems = 0});
    QImage red(10, 5, QImage::Format_ARGB32);
    red.fill(QColor(250, 0, 0));
    PictureItem picture;
    picture.create(form.get(), {20, 40, 100, 50}, png(red));
    EXPECT_EQ(shown(21, 41), QColor(250, 0, 0));
    EXPECT_EQ(shown(118, 88), QColor(250, 0, 0));
    EXPECT_EQ(picture.frameCount, 0);
    adaptor->window()->paint();
    EXPECT_EQ(shown(60, 60), QColor(250, 0, 0));
}

}  // namespace
}  // namespace skin
