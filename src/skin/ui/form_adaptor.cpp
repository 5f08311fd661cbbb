/*
 * Puts the kit's skin on an ordinary QWidget. An event filter turns the form's Qt events into
 * window messages with packed coordinates and sends them to the attached SkinWindow; what the
 * window asks for in return (cursor, move, sizing, region, drawing) is carried out on the widget
 * here. Drawing goes into surfaces_, whose callbacks only schedule an update, and the paint event
 * then copies the finished picture to the form. Messages can nest, so a detach asked for during
 * one waits until the outermost has returned, and commands such as close run later from the event
 * loop.
 */
#include "skin/ui/form_adaptor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include "runtime/ui/keys.h"
#include "skin/core/caption_button_model.h"
#include "skin/core/colour.h"
#include "skin/core/paint_cycle.h"
#include "skin/core/window_messages.h"
#include "skin/core/window_rules.h"
#include "skin/ui/kit.h"
#include "skin/ui/primitives.h"
#include "skin/ui/text_draw.h"
#include "skin/ui/window_paint.h"

namespace skin {

namespace {

constexpr int kKeyF4 = 0x73;
// Windows' numbers for its stock cursors, which setCursor maps to Qt's shapes.
constexpr int kHandCursor = 32649, kBeamCursor = 32513, kWaitCursor = 32514, kSizeAllCursor = 32646;

// The picture of the bytes; empty when they hold none.
ImageClass decodedPicture(const QByteArray& bytes) {
    ImageClass picture;
    picture.loadFromMemory(bytes);
    return picture;
}

}  // namespace

// A vertical gradient, dark for most of the height and light at the foot. The stops at 0.84 and
// 0.88 lie close together to make a narrow edge: in a rectangle 500 high the colour turns from
// dark to light between 420 and 440.
void drawFallbackBackground(QPainter& g, const QRect& r) {
    QLinearGradient gradient(0, r.top(), 0, r.top() + r.height());
    gradient.setColorAt(0, QColor(28, 58, 96));
    gradient.setColorAt(0.84, QColor(12, 28, 52));
    gradient.setColorAt(0.88, QColor(214, 222, 232));
    gradient.setColorAt(1, QColor(236, 240, 245));
    g.fillRect(r, gradient);
}

FormAdaptor::FormAdaptor(QWidget* form, const QByteArray& picture, const AttachOptions& options)
    : FormAdaptor(form, options, decodedPicture(picture)) {}

// Changes the form's flags first, then hooks up the surfaces, the menu and the event filter, and
// attaches last, because attaching calls back into this object and needs all of them in place.
FormAdaptor::FormAdaptor(QWidget* form, const AttachOptions& options, ImageClass picture)
    : QObject(form), form_(form), surfaces_(std::max(1, form->width()), std::max(1, form->height())),
      picture_(std::move(picture)), options_(options) {
    kitStartUp();
    maximiseHint_ = form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
    minimiseHint_ = form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
    // Changing a window flag hides a visible form, so its visibility and state are noted first;
    // the state is set again below and show() comes last.
    const bool wasVisible = form->isVisible();
    const Qt::WindowStates state = form->windowState();
    form->setWindowFlag(Qt::FramelessWindowHint, true);
    form->setWindowState(state);
    // A layerAlpha of -1 means no layer: painting then copies the window surface. With any other
    // value it copies the layer, whose see-through pixels need a translucent form.
    if (options.layerAlpha != -1)
        form->setAttribute(Qt::WA_TranslucentBackground, true);
    // Without tracking Qt reports moves only while a button is held, and the window would get no
    // hover messages.
    form->setMouseTracking(true);
    surfaces_.setOnShow([this](const QRect& r) {
        if (form_)
            form_->update(r);
    });
    surfaces_.setOnPushLayer([this](int, int) {
        if (form_)
            form_->update();
    });
    // Built before attachAgain, which enables or disables the menu through menu_.
    buildSystemMenu();
    form->installEventFilter(this);
    attachAgain();
    if (wasVisible)
        form->show();
}

FormAdaptor::~FormAdaptor() {
    // With the depth at zero, detach acts at once; a postponed one would find no later send to
    // carry it out.
    depth_ = 0;
    detach();
}

// Does nothing while a window is attached, so the constructor and every Show event may call it
// freely.
void FormAdaptor::attachAgain() {
    if (!form_ || attached())
        return;
    AttachOptions o = options_;
    SkinWindow* w = attachWindow(*this, o, &picture_);
    if (!w)
        return;
    const MinMaxInfo mm = w->minMaxInfo();
    // The minimum is only ever raised: a form that asks for 300 keeps it when the window needs
    // 200.
    form_->setMinimumSize(std::max(form_->minimumWidth(), mm.minWidth), std::max(form_->minimumHeight(), mm.minHeight));
    menu_->setEnabled(w->systemMenu);
    if (onAttached_)
        onAttached_();
}

// Looked up from the form on each call and not kept, so callers have to check for null each time.
SkinWindow* FormAdaptor::window() const { return form_ ? skinWindowOf(form_.data()) : nullptr; }

// While a message is being handled (depth_ above 0) this only notes the wish; the outermost send
// carries it out when the handler has returned, so the window is not detached beneath its own
// running code.
void FormAdaptor::detach() {
    if (depth_ > 0) {
        detachPending_ = true;
        return;
    }
    detachPending_ = false;
    if (form_)
        detachWindow(form_.data());
}

// With no window attached the picture is only loaded, ready for the next attachAgain to hand over,
// and the result is false even if it decoded.
bool FormAdaptor::setPicture(const QByteArray& picture, bool fade) {
    if (SkinWindow* w = window())
        return w->paint(picture.toStdString(), std::nullopt, fade);
    loadPicture(picture.toStdString());
    return false;
}

WindowRect FormAdaptor::geometry() const {
    if (!form_)
        return {};
    const QRect g = form_->geometry();
    // Right and bottom lie one past the last pixel, unlike QRect::right(): x 100 with width 300
    // gives 400, not 399.
    return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

WindowRect FormAdaptor::availableGeometry() const {
    QScreen* s = form_ ? form_->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return {};
    const QRect g = s->availableGeometry();
    return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

bool FormAdaptor::isZoomed() const { return form_ && form_->isMaximized(); }
bool FormAdaptor::isIconic() const { return form_ && form_->isMinimized(); }
bool FormAdaptor::isActive() const { return form_ && form_->isActiveWindow(); }

void FormAdaptor::takeFocus() {
    if (form_ && !form_->hasFocus())
        form_->setFocus(Qt::MouseFocusReason);
}

void FormAdaptor::setCursor(int cursorId) {
    if (!form_)
        return;
    switch (cursorId) {
    case kHandCursor: form_->setCursor(Qt::PointingHandCursor); break;
    case kBeamCursor: form_->setCursor(Qt::IBeamCursor); break;
    case kWaitCursor: form_->setCursor(Qt::WaitCursor); break;
    case kSizeAllCursor: form_->setCursor(Qt::SizeAllCursor); break;
    case kCursorSizeNwse: form_->setCursor(Qt::SizeFDiagCursor); break;
    case kCursorSizeNesw: form_->setCursor(Qt::SizeBDiagCursor); break;
    case kCursorSizeWe: form_->setCursor(Qt::SizeHorCursor); break;
    case kCursorSizeNs: form_->setCursor(Qt::SizeVerCursor); break;
    // An id not listed takes away the form's own cursor, which leaves the inherited or default
    // one.
    default: form_->unsetCursor(); break;
    }
}

void FormAdaptor::startSystemMove() {
    ++moveRequests_;
    if (!form_)
        return;
    QWindow* handle = form_->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    // The platform moves no window (offscreen, some window managers): follow the mouse ourselves
    // until the button is released.
    dragging_ = true;
    // lastGlobal_ is the position of the latest mouse event the form got, so a move asked for by a
    // press starts with an offset of zero and the form does not jump.
    dragStartGlobal_ = lastGlobal_;
    dragStartPos_ = form_->pos();
}

// A zone that matches no case yields no edges, and startSystemResize then does nothing beyond
// recording the request.
Qt::Edges FormAdaptor::edgesOf(int zone) {
    switch (static_cast<BorderZone>(zone)) {
    case BorderZone::Left: return Qt::LeftEdge;
    case BorderZone::Right: return Qt::RightEdge;
    case BorderZone::Top: return Qt::TopEdge;
    case BorderZone::TopLeft: return Qt::TopEdge | Qt::LeftEdge;
    case BorderZone::TopRight: return Qt::TopEdge | Qt::RightEdge;
    case BorderZone::Bottom: return Qt::BottomEdge;
    case BorderZone::BottomLeft: return Qt::BottomEdge | Qt::LeftEdge;
    case BorderZone::BottomRight: return Qt::BottomEdge | Qt::RightEdge;
    case BorderZone::None: break;
    }
    return {};
}

void FormAdaptor::startSystemResize(int zone) {
    const Qt::Edges edges = edgesOf(zone);
    resizeRequests_.push_back(edges);
    if (!form_ || !edges)
        return;
    QWindow* handle = form_->windowHandle();
    if (handle && handle->startSystemResize(edges))
        return;
    // The platform sizes no window: follow the mouse until the button is released.
    resizing_ = edges;
    dragStartGlobal_ = lastGlobal_;
    resizeStart_ = form_->geometry();
}

// Works from the rectangle and mouse position at the start, not from the current size, so a limit
// reached on the way leaves no lasting offset. The edge opposite the dragged one stays put.
void FormAdaptor::followResize() {
    const QPoint d = lastGlobal_ - dragStartGlobal_;
    QRect g = resizeStart_;
    // At least 1 x 1, so a form without a minimum size cannot be dragged inside out.
    const QSize least = form_->minimumSize().expandedTo(QSize(1, 1));
    // Example: a form at x 100, 300 wide, has its right edge at 399. With a least width of 200,
    // dragging the left edge 150 to the right gives min(250, 200), so the form stops at x 200 with
    // a width of 200.
    if (resizing_ & Qt::LeftEdge)
        g.setLeft(std::min(g.left() + d.x(), g.right() + 1 - least.width()));
    if (resizing_ & Qt::RightEdge)
        g.setRight(std::max(g.right() + d.x(), g.left() + least.width() - 1));
    if (resizing_ & Qt::TopEdge)
        g.setTop(std::min(g.top() + d.y(), g.bottom() + 1 - least.height()));
    if (resizing_ & Qt::BottomEdge)
        g.setBottom(std::max(g.bottom() + d.y(), g.top() + least.height() - 1));
    form_->setGeometry(g);
}

void FormAdaptor::windowCommand(WindowCommand command) {
    // Two guards for the delay: the timer is dropped if the adaptor goes first, and this pointer
    // turns null if the form does.
    QPointer<QWidget> f = form_;
    // Carried out from the event loop, as a posted message is: the handler that asked has
    // finished by then, whatever the command does to the form.
    QTimer::singleShot(0, this, [f, command] {
        if (!f)
            return;
        switch (command) {
        case WindowCommand::Close: f->close(); break;
        case WindowCommand::Maximise: f->showMaximized(); break;
        case WindowCommand::Restore: f->showNormal(); break;
        case WindowCommand::Minimise: f->showMinimized(); break;
        }
    });
}

void FormAdaptor::buildSystemMenu() {
    menu_ = new QMenu(form_);
    menu_->setObjectName(QString::fromLatin1(kSystemMenuName));
    menu_->setProperty(kSystemMenuName, true);
    struct Entry {
        const char* text;
        std::function<void()> run;
    };
    const Entry entries[] = {
        {"还原(&R)", [this] { windowCommand(WindowCommand::Restore); }},
        {"移动(&M)", [this] { startSystemMove(); }},
        {"大小(&S)",
         [this] {
             if (form_ && form_->windowHandle())
                 form_->windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
         }},
        {"最小化(&N)", [this] { windowCommand(WindowCommand::Minimise); }},
        {"最大化(&X)", [this] { windowCommand(WindowCommand::Maximise); }},
        {"关闭(&C)", [this] { windowCommand(WindowCommand::Close); }},
    };
    for (const Entry& e : entries) {
        if (QString::fromUtf8(e.text).startsWith(QStringLiteral("关闭")))
            menu_->addSeparator();
        QAction* a = menu_->addAction(QString::fromUtf8(e.text));
        connect(a, &QAction::triggered, this, e.run);
    }
    // Set anew on each opening, since the zoom and the caption mask may have changed. The entries
    // are recognised by the start of their text, so a caption altered in the table above must be
    // altered here too.
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        const QList<QAction*> acts = menu_->actions();
        const bool zoomed = isZoomed();
        for (QAction* a : acts) {
            if (a->text().startsWith(QStringLiteral("还原")))
                a->setEnabled(zoomed);
            else if (a->text().startsWith(QStringLiteral("最大化")))
                a->setEnabled(!zoomed && window() && (window()->captionMask & CaptionMaximise));
            else if (a->text().startsWith(QStringLiteral("移动")) || a->text().startsWith(QStringLiteral("大小")))
                a->setEnabled(!zoomed);
        }
    });
}

void FormAdaptor::popSystemMenu(int x, int y) {
    menuPops_.push_back({x, y});
    if (menu_)
        menu_->popup(QPoint(x, y));
}

void FormAdaptor::drawBackground(SkinWindow& window) {
    BackgroundLook look;
    look.width = window.width;
    look.height = window.height;
    look.inset = frameInset(window.zoomed);
    look.cornerSize = window.frameStyle;
    look.colour = window.themeColour;
    look.layerAlpha = window.record.layeredAlpha;
    look.stretch = window.stretchBackground != 0;
    look.fadeEdges = window.edgeGradient != 0;
    drawWindowBackground(surfaces_.background(), look, picture_, &stretched_);
}

void FormAdaptor::loadPicture(const std::string& bytes) {
    // Bytes that do not decode release the picture, so an earlier one does not stay behind the new
    // setting.
    if (!picture_.loadFromMemory(QByteArray::fromStdString(bytes)))
        picture_.release();
}

const KitImage* FormAdaptor::backgroundPicture() const { return picture_.isNull() ? nullptr : &picture_; }

void FormAdaptor::drawIcon(int x, int y) {
    const QIcon icon = windowIcon(form_);
    if (icon.isNull())
        return;
    QPainter g(&surfaces_.background());
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    icon.paint(&g, QRect(x, y, 16, 16));
}

// Goes onto the composition, whereas drawIcon paints into the background. Nothing is drawn for an
// empty text or when the kit found no default font.
void FormAdaptor::drawCaptionText(const RectF& rect, const std::string& text, std::uint32_t colour) {
    if (text.empty() || !kit().defaultFont)
        return;
    // One line, left and centred in its height, an ellipsis when too long, with the soft halo.
    const StringFormatCodes codes{.alignment = 3, .trimming = 3, .hotkeyPrefix = 0, .flags = 0};
    drawTextInRect(rect, surfaces_.compositionPainter(), QString::fromStdString(text), *kit().defaultFont, colour,
                   codes, 3);
}

void FormAdaptor::setWindowRegion(const PixelRect& rect, int cornerSize) {
    if (!form_)
        return;
    if (region_ && region_->first == rect && region_->second == cornerSize)
        return;  // the same region again: the platform need not cut the window anew
    region_ = {rect, cornerSize};
    form_->setMask(roundedRegion(rect, cornerSize));
}

void FormAdaptor::drawShadow(const std::vector<ShadowRing>& rings) {
    QPainter& g = surfaces_.compositionPainter();
    // Painted in the order given, so a later ring covers an earlier one where they overlap.
    for (const ShadowRing& ring : rings)
        drawRoundedRect(g, ring.rect, ring.corner, std::nullopt, ring.colour);
}

// Setter and getter in one: a handle passed in replaces the picture's own, and in both cases the
// handle now held is returned.
ImageClass::Handle FormAdaptor::backgroundImageHandle(std::optional<ImageClass::Handle> handle) {
    if (handle)
        picture_.setHandle(std::move(*handle));
    return picture_.handle();
}

// A side of zero or less becomes 1, as in the constructor, so the surfaces are never asked for an
// empty size.
void FormAdaptor::resizeBuffers(int width, int height) { surfaces_.resize(std::max(1, width), std::max(1, height)); }

void FormAdaptor::showAll() {
    if (form_)
        form_->update();
}

// Returns true when the window took the message, which the event filter passes to Qt to swallow
// the event. A handler may move or resize the form, and those events come back through the filter
// into a nested send; depth_ counts the levels.
bool FormAdaptor::send(int message, int wParam, int lParam) {
    SkinWindow* w = window();
    if (!w)
        return false;
    ++depth_;
    const MessageResult r = w->handleMessage(message, wParam, lParam);
    --depth_;
    // Only the outermost call gets here with depth 0. The result is held by value, so it can still
    // be read after the detach.
    if (depth_ == 0 && detachPending_)
        detach();
    return !r.passOn;
}

bool FormAdaptor::mouseEvent(QEvent* event) {
    auto* e = static_cast<QMouseEvent*>(event);
    const QPoint p = e->position().toPoint();
    // Stored before any message goes out, because a handler may call startSystemMove or
    // startSystemResize, which take it as their starting point.
    lastGlobal_ = e->globalPosition().toPoint();
    const int at = packPoint(p.x(), p.y());
    switch (event->type()) {
    case QEvent::MouseMove:
        // While the form follows the mouse by itself, moves are used up here and the window gets
        // no hover messages.
        if (dragging_ && form_) {
            form_->move(dragStartPos_ + (lastGlobal_ - dragStartGlobal_));
            return true;
        }
        if (resizing_ && form_) {
            followResize();
            return true;
        }
        return send(WindowMouseMoveMessage, 0, at);
    case QEvent::MouseButtonPress:
        if (e->button() == Qt::LeftButton)
            return send(WindowLeftDownMessage, 0, at);
        if (e->button() == Qt::RightButton)
            return send(WindowRightDownMessage, 0, at);
        return false;
    case QEvent::MouseButtonRelease:
        if (e->button() == Qt::LeftButton) {
            // The release that ends such a drag is used up too, so the window gets no button-up
            // message for it.
            if (dragging_ || resizing_) {
                dragging_ = false;
                resizing_ = {};
                return true;
            }
            return send(WindowLeftUpMessage, 0, at);
        }
        if (e->button() == Qt::RightButton)
            return send(WindowRightUpMessage, 0, at);
        return false;
    case QEvent::MouseButtonDblClick:
        if (e->button() == Qt::LeftButton)
            return send(WindowLeftDoubleClickMessage, 0, at);
        return false;
    default:
        return false;
    }
}

bool FormAdaptor::keyEvent(QEvent* event) {
    // A key one of the form's own widgets left unused comes up to the form; it was not typed on
    // the form, so the kit's focused control must not take it (Enter in an edit box would click it).
    if (QWidget* focus = QApplication::focusWidget(); focus && focus != form_ && form_->isAncestorOf(focus))
        return false;
    auto* e = static_cast<QKeyEvent*>(event);
    modifiers_ = e->modifiers();
    // Qt reports Shift+Tab as a key of its own; it is turned back into Tab, with the Shift to be
    // read from modifiers_. A code of 0 means the key has no counterpart, and no key message is
    // sent for it.
    const int vk = e->key() == Qt::Key_Backtab ? KeyTab : rt::vkFromEvent(e);
    if (event->type() == QEvent::KeyRelease)
        return vk != 0 && send(WindowKeyUpMessage, vk, 0);
    // The Alt key pressed alone is left out, so it goes on as a plain key-down and not as a system
    // key.
    const bool alt = (e->modifiers() & Qt::AltModifier) && e->key() != Qt::Key_Alt;
    if (alt) {
        if (vk == 0 || send(WindowSysKeyDownMessage, vk, 0))
            return vk != 0;
        // What the system does with Alt+F4 left unanswered: the form closes, as its close button
        // would close it.
        if (vk == kKeyF4) {
            windowCommand(WindowCommand::Close);
            return true;
        }
        return false;
    }
    // The character message follows only if the key-down was not taken and the text is printable.
    // An unclaimed "a" is sent a second time as character 97, while Enter, whose text is a control
    // character, ends with the key-down.
    bool done = vk != 0 && send(WindowKeyDownMessage, vk, 0);
    const QString text = e->text();
    if (!done && !text.isEmpty() && text.at(0).isPrint())
        done = send(WindowCharMessage, text.at(0).unicode(), 0);
    return done;
}

// Returning true keeps the event from the form. Move, resize, focus, leave, close, show and state
// changes return false whatever the window answers, because the widget needs them as well.
bool FormAdaptor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != form_ || !form_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Move:
        send(WindowMoveMessage, 0, packPoint(form_->x(), form_->y()));
        return false;
    case QEvent::Resize:
        // The window manager's restore of a form first shown maximised brings the screen's size
        // back: the form takes the size it had before instead.
        // Only the platform's sizes count here: the size set for the restore reports itself too.
        if (restoreTo_.isValid() && event->spontaneous()) {
            // At most three corrections: sizes that differ for the first three times each schedule
            // one, and the fourth brings the counter to 4 and gives up, so the form cannot
            // struggle with the window manager forever.
            if (form_->isMaximized() || form_->size() == restoreTo_.size() || ++restoreTries_ > 3) {
                restoreTo_ = {};
            } else {
                // Copied for the timer, since restoreTo_ may be cleared or replaced before it
                // runs.
                const QRect normal = restoreTo_;
                QTimer::singleShot(0, this, [this, normal] {
                    if (form_ && !form_->isMaximized()) form_->setGeometry(normal);
                });
            }
        }
        // Never swallowed: the form's own layout follows its size too.
        send(WindowSizeMessage, 0, packPoint(form_->width(), form_->height()));
        if (zoomResizePending_) {
            // The size a maximise or restore brings is followed by the form's layout moving its
            // items one by one; the whole form is drawn again once that is done, so it shows
            // composed at once rather than item by item.
            zoomResizePending_ = false;
            QTimer::singleShot(0, this, [this] {
                if (SkinWindow* w = window())
                    w->paint({}, w->themeColour);
            });
        }
        return false;
    case QEvent::FocusOut:
        send(WindowKillFocusMessage, 0, 0);
        return false;
    case QEvent::WindowTitleChange:
        // The title is updated before the message goes out, so its handler finds the new text.
        if (SkinWindow* w = window())
            w->title = windowText();
        return send(WindowSetTextMessage, 0, 0);
    case QEvent::Paint: {
        if (!attached())
            return false;
        auto* pe = static_cast<QPaintEvent*>(event);
        QPainter g(form_);
        // Source mode replaces the pixels, alpha included. Blending would leave old content
        // showing through the see-through parts of a layered form.
        g.setCompositionMode(QPainter::CompositionMode_Source);
        const QImage& src = options_.layerAlpha == -1 ? surfaces_.windowSurface() : surfaces_.layer();
        g.drawImage(pe->rect(), src, pe->rect());
        send(WindowPaintMessage, 0, 0);
        // Swallowed, so the form's own paintEvent does not draw over the skin.
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return keyEvent(event);
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return mouseEvent(event);
    case QEvent::Wheel: {
        auto* e = static_cast<QWheelEvent*>(event);
        const QPoint g = e->globalPosition().toPoint();
        // The turn goes into the high 16 bits, so one notch of 120 is sent as 7864320. The point
        // is in screen coordinates, unlike the form coordinates of the other mouse messages.
        return send(WindowWheelMessage, e->angleDelta().y() << 16, packPoint(g.x(), g.y()));
    }
    case QEvent::Leave:
        send(WindowMouseLeaveMessage, 0, 0);
        return false;
    case QEvent::Close: {
        // The form goes when the close was taken; a close refused keeps it skinned.
        QPointer<QWidget> f = form_;
        // At this point the form's closeEvent has not run yet and may still refuse. One turn of
        // the event loop later, a form that did close is no longer visible.
        QTimer::singleShot(0, this, [this, f] {
            if (f && !f->isVisible())
                detach();
        });
        return false;
    }
    case QEvent::Show:
        // A form closed earlier was detached, so showing it again needs a new window.
        attachAgain();
        return false;
    case QEvent::WindowStateChange:
        // Maximised, the form covers the screen's available area, not the area under the panels.
        // Only a form not yet shown is given that area here, so it opens at its maximised size.
        // A shown form is the window manager's to size: it maximises the window after this
        // change, and a geometry of our own set meanwhile is taken for a move of the user's,
        // which drops the maximised state and leaves a screen-sized window free to drag away.
        if (form_->isMaximized() && !form_->isVisible()) {
            const WindowRect a = availableGeometry();
            const QRect area(a.left, a.top, a.width(), a.height());
            if (area.isValid() && form_->geometry() != area) {
                // Noted only once: a second state change before the form is shown must not replace
                // it with the maximised size.
                if (!sizeBeforeMaximise_.isValid()) sizeBeforeMaximise_ = form_->size();
                form_->setGeometry(area);
            }
        } else if (form_->isMaximized()) {
            // Maximised again, so a restore still being corrected is called off.
            restoreTo_ = {};
        } else if (!form_->isMinimized() && form_->isVisible() && sizeBeforeMaximise_.isValid()) {
            const WindowRect a = availableGeometry();
            const QRect area(a.left, a.top, a.width(), a.height());
            // The noted size, cut to the available area and centred in it: 800 x 600 in an area of
            // 1920 x 1040 at the origin lands at (560, 220).
            QRect normal(QPoint(0, 0), sizeBeforeMaximise_.boundedTo(area.size()));
            normal.moveCenter(area.center());
            // Cleared so that this runs once for each noted size. restoreTo_ stays set, and the
            // Resize case checks the platform's later sizes against it.
            sizeBeforeMaximise_ = {};
            restoreTo_ = normal;
            restoreTries_ = 0;
            form_->setGeometry(normal);
        }
        // The inset, region and icon follow the zoom even where the size did not change with it.
        if (SkinWindow* w = window(); w && w->zoomed != isZoomed()) {
            w->paint({}, w->themeColour);
            // Asks the next Resize to draw the form once more after its layout has settled; that
            // case clears the flag.
            zoomResizePending_ = form_->isVisible();
        }
        return false;
    default:
        return false;
    }
}

}  // namespace skin
