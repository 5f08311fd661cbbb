#pragma once
// The kit's drawing primitives on a QPainter, normally one over a buffer of skin/ui/buffers.h.
//
// Pixel convention: a fill of (l, t, w, h) covers [l, l + w) x [t, t + h), and the kit's rectangle
// fills and outlines are given the width and height less one, so fillRect(2, 2, 10, 6) colours
// columns 2..10 of rows 2..6. Strokes are laid half a pixel right and down, so a 1-px line through
// integer x covers column x exactly. Each primitive keeps no state: it draws with its own pen and
// brush and leaves the painter as it found it. Colours are ARGB (see skin::argb).

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <cstdint>
#include <optional>
#include <vector>

#include "skin/core/geometry.h"

class QPainter;

namespace skin {

QColor toQColor(std::uint32_t argbColour);
// A 0x00BBGGRR colour, opaque.
QColor colourRefToQColor(std::uint32_t colourRef);
QRectF toQRectF(const RectF& r);

// A solid pen of width 1 unless given (unit 0: the painter's own coordinates).
QPen createPen(std::uint32_t colour, float width = 1.0f);
QBrush createSolidBrush(std::uint32_t colour);

// Styles: 1 sunken, 2 raised (two tones of lines), 3 plain grey (or the colour given), 4 dashed
// (black at 160 or the colour given); any other value is itself the outline's ARGB colour.
void drawBorderStyle(QPainter& g, const RectF& rect, std::uint32_t style,
                     std::optional<std::uint32_t> colour = std::nullopt, float width = 1.0f);

// Fills (l, t, w - 1, h - 1).
void fillRect(QPainter& g, const RectF& rect, std::uint32_t colour);
// Fills the ellipse inscribed in the full rectangle.
void fillEllipse(QPainter& g, const RectF& rect, std::uint32_t colour);

// Four arcs in d-by-d squares, the right and bottom ones ending a pixel inside the rectangle, as
// the outlines do.
QPainterPath roundedRectPath(const RectF& rect, float cornerSize);
// A part is drawn when its colour is given, a colour of 0 included.
void drawRoundedRect(QPainter& g, const RectF& rect, float cornerSize, std::optional<std::uint32_t> fill,
                     std::optional<std::uint32_t> outline, float outlineWidth = 1.0f);

void drawPolygon(QPainter& g, const std::vector<PointF>& points, std::optional<std::uint32_t> fill,
                 std::optional<std::uint32_t> outline, float outlineWidth = 1.0f);
void drawGlyphLine(QPainter& g, std::uint32_t colour, float x1, float y1, float x2, float y2, float width = 1.0f);

// Draws the source part of image stretched into dst. Without a source the image's size is written
// into src's width and height. Pixels of a source part outside the image read transparent. False
// when there is nothing to draw (an empty image).
bool drawImageToRect(QPainter& g, const QImage& image, const RectF& dst, RectF& src, bool srcGiven);
// Centred: at its own size around the box's centre (overhanging a smaller box); else stretched to
// the width and height given, its own for one not given.
void drawImageInRect(QPainter& g, const QImage& image, float x, float y, std::optional<float> width = std::nullopt,
                     std::optional<float> height = std::nullopt, bool centre = false);

// Linear gradient spanning the whole rectangle, filling (l, t, w - 1, h - 1); modes 0 horizontal,
// 1 vertical, 2 forward diagonal, 3 backward diagonal; mirrored beyond its ends.
void fillGradientRect(QPainter& g, const RectF& rect, std::uint32_t startColour, std::uint32_t endColour,
                      int mode = 1);

}  // namespace skin
