#pragma once
// The four buffers of a skinned form on QImage (ARGB32 premultiplied, pixel ratio 1), and the
// painter the controls draw into the composition with. The composition only grows: it follows the
// largest size the form has had, so a form that shrinks and grows again keeps drawing into the
// same buffer. Showing a rectangle on the window surface asks the form to repaint just it.

#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <optional>

#include "skin/core/skin_surfaces.h"
#include "skin/core/window_table.h"

namespace skin {

class QImageSurfaces : public SkinSurfaces {
public:
    QImageSurfaces(int width, int height);
    ~QImageSurfaces() override;

    // The form's new size: background, layer and window surface take it (keeping what they hold
    // at the top left); the composition grows when it is smaller.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    QImage& background() { return background_; }
    const QImage& composition() const { return composition_; }
    // Made when first asked for: only a layered form draws into it.
    const QImage& layer() const;
    const QImage& windowSurface() const { return window_; }
    // What every control draws with; the paint cycle sets and resets its clip. Ask for it on each
    // draw: a copy into the composition closes it (the next call opens it again, clip kept).
    QPainter& compositionPainter();

    // Called with the rectangle of the window surface that changed, and with the layer's size when
    // it is pushed.
    void setOnShow(std::function<void(const QRect&)> onShow) { onShow_ = std::move(onShow); }
    void setOnPushLayer(std::function<void(int, int)> onPush) { onPush_ = std::move(onPush); }

    void copyRect(Surface from, Surface to, const PixelRect& rect) override;
    void blendRect(Surface to, const PixelRect& rect, int alpha) override;
    void pushLayer(int width, int height) override;
    void setCompositionClip(const RectF& rect) override;
    void resetCompositionClip() override;
    void drawFocusFrame(const RectF& rect) override;
    void drawWindowFrame(int width, int height, int inset, int style) override;
    std::uint32_t pixel(Surface surface, int x, int y) const override;

private:
    QImage& image(Surface s);
    const QImage& image(Surface s) const;
    void endPainter();

    int width_ = 0;
    int height_ = 0;
    QImage background_;
    QImage composition_;
    mutable QImage layer_;  // null until first asked for
    QImage window_;
    std::unique_ptr<QPainter> painter_;
    std::optional<QRectF> clip_;
    std::function<void(const QRect&)> onShow_;
    std::function<void(int, int)> onPush_;
};

// The composition painter of the form, when its buffers are QImage ones; else null.
QPainter* compositionPainterOf(SkinWindow& window);

}  // namespace skin
