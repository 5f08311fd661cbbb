#pragma once
// The kit's text drawing: one routine for control captions, menu items and plain window captions,
// with the string-format codes of skin/core/text_layout.h, vertical centring by the measured height
// and a shadow or glow under the text.
//
// Measuring and drawing go through seams that tests replace, so a test checks where and in what
// order text goes without comparing glyph pixels.

#include <QFont>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "skin/core/geometry.h"
#include "skin/core/text_layout.h"

class QPainter;

namespace skin {

// A string format on Qt: the text flags for QPainter::drawText and the elision done before it.
struct StringFormat {
    int flags = 0;  // Qt::AlignmentFlag | Qt::TextFlag
    Qt::TextElideMode elide = Qt::ElideNone;
};

// Hotkey 0 draws "&", 1 underlines the character after it, 2 hides it; no wrap with 0x1000.
StringFormat stringFormat(const StringFormatCodes& codes);

// The text as it is drawn in box: with an ellipsis trimming, elided to the width (no wrap) or on
// the last line that fits the height (wrap); unchanged otherwise.
QString shownText(const QString& text, const QFont& font, const StringFormat& format, const QRectF& box);

struct TextSeams {
    // The box the text takes when laid out in layout (width or height 0: unbounded).
    std::function<QRectF(QPainter&, const QString&, const QFont&, const StringFormat&, const QRectF& layout)> measure;
    // Draws text into rect in one colour (ARGB).
    std::function<void(QPainter&, const QString&, const QFont&, const StringFormat&, const QRectF& rect,
                       std::uint32_t colour)>
        draw;
    // Draws the glow of text into rect with a pen colour (ARGB).
    std::function<void(QPainter&, const QString&, const QFont&, const StringFormat&, const QRectF& rect,
                       std::uint32_t colour)>
        glow;
};

// The seams in use; the real ones unless a test put others in.
const TextSeams& textSeams();
// Puts seams in and answers the ones they replace; a seam left empty keeps the real one.
TextSeams setTextSeams(TextSeams seams);

// The real measuring and drawing.
QRectF measureTextReal(QPainter& g, const QString& text, const QFont& font, const StringFormat& format,
                       const QRectF& layout);
void drawTextReal(QPainter& g, const QString& text, const QFont& font, const StringFormat& format, const QRectF& rect,
                  std::uint32_t colour);
// A soft halo: the text's outline widened by a 1-px pen, shrunk to a quarter and grown back. A
// rectangle less than scale pixels wide or high leaves none.
void drawTextGlow(QPainter& g, const QString& text, const QFont& font, const StringFormat& format, const QRectF& rect,
                  std::uint32_t colour, int scale = 4);

// Measures through the seam; the measured box, or an empty one when the seam gives none.
QRectF measureText(QPainter& g, const QString& text, const QFont& font, const StringFormat& format,
                   const QRectF& layout);

// effectColour is a Windows colour 0x00BBGGRR; textColour ARGB. The caller's rectangle is not changed.
void drawTextInRect(const RectF& rect, QPainter& g, const QString& text, const QFont& font, std::uint32_t textColour,
                    const StringFormatCodes& codes, int effect = 0,
                    std::optional<std::uint32_t> effectColour = std::nullopt);

}  // namespace skin
