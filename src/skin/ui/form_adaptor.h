#pragma once
// A Qt form made a skinned form: frameless, with mouse tracking, its events turned into the kit's
// window messages for its window object, its paint showing only the window surface the kit
// composed, and the window commands, system moves, cursor and system menu the kit asks for carried
// out on the form. The adaptor lives as the form's child; the form's window object goes when the
// form is closed for good or the adaptor goes, whichever comes first.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "skin/core/form_host.h"
#include "skin/core/window_table.h"
#include "skin/ui/image_class.h"
#include "skin/ui/qimage_surfaces.h"

class QMenu;
class QPainter;
class QWidget;

namespace skin {

// The stand-in for a missing or unreadable background picture: a vertical gradient, dark over most
// of the form (light text stays readable on it) and light along the bottom (dark text does).
void drawFallbackBackground(QPainter& g, const QRect& r);

class FormAdaptor : public QObject, public FormHost {
    Q_OBJECT
public:
    // The object name and the property the system menu carries, so a menu takeover leaves it plain.
    static constexpr const char* kSystemMenuName = "skinSystemMenu";

    FormAdaptor(QWidget* form, const QByteArray& picture, const AttachOptions& options);
    ~FormAdaptor() override;

    QWidget* form() const { return form_; }
    // The form's window object; null once detached.
    SkinWindow* window() const;
    void detach();
    bool attached() const { return window() != nullptr; }
    // A new background picture, drawn at once.
    void setPicture(const QByteArray& picture);
    const ImageClass& picture() const { return picture_; }
    QImageSurfaces& buffers() { return surfaces_; }
    QMenu* systemMenu() const { return menu_; }
    // Called each time the form is skinned again (shown after a close): the new window object
    // needs the caller's callbacks and controls.
    void setOnAttached(std::function<void()> hook) { onAttached_ = std::move(hook); }
    // Drawn where the picture is missing or unreadable.
    void setFallbackBackground(std::function<void(QPainter&, const QRect&)> draw) { fallback_ = std::move(draw); }

    // What the kit asked for, as tests read it.
    int moveRequests() const { return moveRequests_; }
    // The edges of each resize asked for.
    const std::vector<Qt::Edges>& resizeRequests() const { return resizeRequests_; }
    const std::vector<QPoint>& menuPops() const { return menuPops_; }

    const void* formHandle() const override { return form_; }
    WindowRect geometry() const override;
    WindowRect availableGeometry() const override;
    bool isZoomed() const override;
    bool isIconic() const override;
    bool isActive() const override;
    bool hasMaximiseHint() const override { return maximiseHint_; }
    bool hasMinimiseHint() const override { return minimiseHint_; }
    bool controlKeyDown() const override { return (modifiers_ & Qt::ControlModifier) != 0; }
    void takeFocus() override;
    void captureMouse() override { captured_ = true; }
    void releaseMouse() override { captured_ = false; }
    void setCursor(int cursorId) override;
    void startSystemMove() override;
    void startSystemResize(int zone) override;
    void windowCommand(WindowCommand command) override;
    void popSystemMenu(int x, int y) override;
    SkinSurfaces* surfaces() override { return &surfaces_; }
    void drawBackground(SkinWindow& window) override;
    void resizeBuffers(int width, int height) override;
    void showAll() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Sends one message; answers whether the event is done with (not passed on).
    bool send(int message, int wParam, int lParam);
    bool mouseEvent(QEvent* event);
    bool keyEvent(QEvent* event);
    void buildSystemMenu();
    void attachAgain();
    static Qt::Edges edgesOf(int zone);
    // The kit's own resize: the dragged edges follow the mouse, never below the minimum size.
    void followResize();

    QPointer<QWidget> form_;
    QImageSurfaces surfaces_;
    ImageClass picture_;
    AttachOptions options_;
    QMenu* menu_ = nullptr;
    std::function<void(QPainter&, const QRect&)> fallback_;
    std::function<void()> onAttached_;
    bool maximiseHint_ = false;
    bool minimiseHint_ = false;
    bool captured_ = false;
    Qt::KeyboardModifiers modifiers_;
    int depth_ = 0;              // handlers running now; a detach asked for meanwhile waits for them
    bool detachPending_ = false;
    int moveRequests_ = 0;
    std::vector<QPoint> menuPops_;
    // The kit's own drag where the platform moves no window.
    bool dragging_ = false;
    QPoint dragStartGlobal_;
    QPoint dragStartPos_;
    QPoint lastGlobal_;
    std::vector<Qt::Edges> resizeRequests_;
    Qt::Edges resizing_;   // the edges the kit's own resize moves; none while no resize runs
    QRect resizeStart_;
};

}  // namespace skin
