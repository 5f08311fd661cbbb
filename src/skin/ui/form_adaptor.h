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
#include <string>
#include <utility>
#include <vector>

#include "skin/core/form_host.h"
#include "skin/core/window_rules.h"
#include "skin/core/window_table.h"
#include "skin/ui/image_class.h"
#include "skin/ui/qimage_surfaces.h"
#include "skin/ui/window_paint.h"

class QMenu;
class QPainter;
class QWidget;

namespace skin {

// The picture a form shows when its own is missing or unreadable: a vertical gradient, dark over
// most of the form (light text stays readable on it) and light along the bottom (dark text does).
void drawFallbackBackground(QPainter& g, const QRect& r);

class FormAdaptor : public QObject, public FormHost {
    Q_OBJECT
public:
    // The object name and the property the system menu carries, so a menu takeover leaves it plain.
    static constexpr const char* kSystemMenuName = "skinSystemMenu";

    FormAdaptor(QWidget* form, const QByteArray& picture, const AttachOptions& options);
    // The same over a picture already decoded, which the form then holds as its own.
    FormAdaptor(QWidget* form, const AttachOptions& options, ImageClass picture);
    ~FormAdaptor() override;

    QWidget* form() const { return form_; }
    // The form's window object; null once detached.
    SkinWindow* window() const;
    void detach();
    bool attached() const { return window() != nullptr; }
    // A new background picture, its colour sampled from it, drawn at once or faded in. False when
    // the form is not skinned now (the picture is kept for the next attach).
    bool setPicture(const QByteArray& picture, bool fade = false);
    // The picture's handle; a handle given replaces the picture, the old one released.
    ImageClass::Handle backgroundImageHandle(std::optional<ImageClass::Handle> handle = std::nullopt);
    const ImageClass& picture() const { return picture_; }
    QImageSurfaces& buffers() { return surfaces_; }
    QMenu* systemMenu() const { return menu_; }
    // Called each time the form is skinned again (shown after a close): the new window object
    // needs the caller's callbacks and controls.
    void setOnAttached(std::function<void()> hook) { onAttached_ = std::move(hook); }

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
    void loadPicture(const std::string& bytes) override;
    const KitImage* backgroundPicture() const override;
    std::string windowText() const override { return form_ ? form_->windowTitle().toStdString() : std::string(); }
    void drawIcon(int x, int y) override;
    void drawCaptionText(const RectF& rect, const std::string& text, std::uint32_t colour) override;
    void setWindowRegion(const PixelRect& rect, int cornerSize) override;
    void drawShadow(const std::vector<ShadowRing>& rings) override;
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
    StretchedPicture stretched_;
    std::optional<std::pair<PixelRect, int>> region_;  // the mask last set: rectangle and corner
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
    // A shown form's zoom changed and the window manager's resize for it is still to come.
    bool zoomResizePending_ = false;
    // A form maximised before it was first shown opened at the screen's area, which the window
    // manager then takes for its normal size too: the size it had before goes back on a restore.
    QSize sizeBeforeMaximise_;
    QRect restoreTo_;   // where that restore puts it, kept until the window manager's resize is in
    int restoreTries_ = 0;
    bool dragging_ = false;
    QPoint dragStartGlobal_;
    QPoint dragStartPos_;
    QPoint lastGlobal_;
    std::vector<Qt::Edges> resizeRequests_;
    Qt::Edges resizing_;   // the edges the kit's own resize moves; none while no resize runs
    QRect resizeStart_;
};

}  // namespace skin
