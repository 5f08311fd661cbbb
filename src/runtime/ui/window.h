#pragma once
// Base of every program window, and the lookup of controls by their name.

#include <QWidget>
#include <string>

class QEventLoop;

namespace rt {

// A control by its objectName (the control's name in the window, Chinese allowed).
template <class T>
T* find(QWidget* window, const std::string& objectName) {
    if (!window)
        return nullptr;
    const QString name = QString::fromStdString(objectName);
    if (window->objectName() == name)
        if (auto* self = qobject_cast<T*>(window))
            return self;
    return window->findChild<T*>(name);
}

class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    std::string caption() const;
    void setCaption(const std::string& text);

    // Modal: returns when the window has closed; input to every other window is blocked meanwhile.
    // Non-modal: shows the window above its owner (a top-level window without one) and returns.
    // In test mode a modal window runs the hook registered with onModalShown; without one it is
    // closed at once and the test fails.
    void loadWindow(QWidget* owner, bool modal);
    bool isModalRunning() const { return loop_ != nullptr; }

    // Shows the window as a window of its own, its caption as its title, even when it was made
    // with its owner as parent.
    void showWindow();
    void hideWindow();
    // Closes without asking queryClose and deletes the window once control is back in the event loop.
    void destroyWindow();
    void maximise();
    // 0 manual, 1 centred on the owner, 2 centred on the screen, 3 where the system puts it.
    void setStartPosition(int mode);
    // 1 to the top, 2 to the bottom, 4 leaves the order alone.
    void setZOrder(int mode);
    void setStayOnTop(bool on);  // best effort: window managers may ignore it
    // Brings a shown window in front of the others and gives it the keyboard, restored first when
    // it was minimised.
    void bringToFront();

    // True while the window shows something the user typed into it: an edit box or text box whose
    // text the user changed, a grid cell the user edited. Escape closes a window run modally (a
    // dialog) only when this is false, so a stray key never throws typed input away.
    virtual bool holdsTypedInput() const;

signals:
    void created();
    void resized(int width, int height);
    void destroying();

protected:
    // Hooks for the program's windows. queryClose returning false vetoes a close by the user or by close().
    virtual void onCreated() {}
    virtual void onResized(int /*width*/, int /*height*/) {}
    virtual void onDestroying() {}
    virtual bool queryClose() { return true; }

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void becomeTopLevel();
    bool placeAtStart();
    bool placed_ = false;
    void announceCreated();
    bool createdAnnounced_ = false;
    bool destroyAnnounced_ = false;
    bool forceClose_ = false;
    int startPosition_ = 3;
    QWidget* owner_ = nullptr;
    QEventLoop* loop_ = nullptr;
};

// ---- where top-level windows open ----------------------------------------------------------
// A window manager frames a decorated window with a title bar and borders, known only once it has
// framed the window. Every placement counts the frame as at least a common title bar and borders,
// and puts the window's inside where that frame leaves room for it, so the frame a window manager
// draws lies inside the frame placed whatever its real size.

// The frame's margins as placing counts them: the window manager's, or at least a title bar and
// borders (none for an undecorated window).
QMargins frameMarginsAsPlaced(const QWidget* window);
// The frame of a top-level window as placing counts it: its inside grown by those margins on all
// four sides; a maximised window's frame as it stands.
QRect frameAsPlaced(const QWidget* window);
// Places a top-level window about to open: its frame centred on its owner's frame (on the screen's
// free area without a visible owner), then moved, and cut if it is bigger, wholly inside the free
// area of the screen.
void placeCentredOn(QWidget* window, const QWidget* owner);
// Moves, and cuts if need be, a top-level window so that its frame lies wholly inside the free area
// of its screen. A maximised window is left alone.
void keepFrameInsideScreen(QWidget* window);
// Once a window placed before it was shown is mapped and framed: puts it back where it was placed
// (its inside at placed), its real frame then moved in wholly inside the free area of the screen.
// While the window manager frames a window it may report it for a moment where its new frame
// stands before that is moved into place (the screen's corner): read then, the window's position
// says nothing of where it is going, so the place it was given is the one kept. A window placed by
// nobody (the window manager chose its place) is kept inside from where it stands.
void keepPlacedFrameInsideScreen(QWidget* window, const QRect& placed);

// The program window shown last, while the window manager has not activated it yet and the user
// has pressed no key or mouse button since: the window he is about to work in. nullptr otherwise.
QWidget* windowOpeningNow();

// The visible top-level window whose caption is exactly title, or nullptr.
QWidget* findTopLevelByTitle(const std::string& title);
bool closeWindowByTitle(const std::string& title);

}  // namespace rt
