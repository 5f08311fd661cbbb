#pragma once
// The drawing of a skinned form's whole-window paint on Qt: its background in one of three ways
// (the picture alone, the picture over the colour with faded edges, or a layered form's rounded
// fill with the picture at the layer's opacity), a picture clipped to a rounded rectangle, the
// form's icon and title, and the region an ordinary form is cut to.

#include <QIcon>
#include <QImage>
#include <QRegion>
#include <QString>
#include <cstdint>

#include "skin/core/geometry.h"
#include "skin/core/skin_surfaces.h"

class QPainter;
class QWidget;

namespace skin {

class ImageClass;

// What the background is drawn from.
struct BackgroundLook {
    int width = 0;
    int height = 0;
    int inset = 5;                // 0 while maximised
    int cornerSize = 5;           // 1 the picture alone
    std::uint32_t colour = 0;     // 0x00BBGGRR
    int layerAlpha = -1;          // -1 an ordinary form
    bool stretch = false;
    bool fadeEdges = true;
};

// A picture stretched to a size, kept while the picture and the size stay the same, so repaints
// of a form with a stretched picture scale it once.
class StretchedPicture {
public:
    const QImage& scaled(const QImage& image, const QSize& size);

private:
    qint64 key_ = 0;
    QSize size_;
    QImage scaled_;
};

// The form's background into the buffer's (0, 0, width, height); the rest of it is left alone.
// cache, when given, keeps the stretched picture between paints.
void drawWindowBackground(QImage& buffer, const BackgroundLook& look, const ImageClass& picture,
                          StretchedPicture* cache = nullptr);

// The picture clipped to the rounded rectangle of rect with its outline, at the painter's
// opacity: stretched into rect (less a pixel each side) when stretch is 1, else its top-left part
// of rect's size unscaled. Nothing for an empty picture.
void drawImageRounded(QPainter& g, const RectF& rect, int cornerSize, const ImageClass& picture,
                      std::uint32_t outlineColour, int stretch, qreal opacity = 1.0);

// The form's own icon, or the application's; null when neither has one.
QIcon windowIcon(const QWidget* form);
// The form's title as the caption shows it, whole.
QString windowText(const QWidget* form);

// The region of rect with corners rounded by the corner ellipse (square for 0 and 1): every
// pixel whose centre lies inside the rounded rectangle.
QRegion roundedRegion(const PixelRect& rect, int cornerSize);

}  // namespace skin
