#include "skin/ui/text_draw.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QPainter>

#include "skin/core/colour.h"
#include "skin/ui/buffers.h"
#include "skin/ui/primitives.h"

namespace skin {

namespace {

TextSeams realSeams() {
    return TextSeams{measureTextReal, drawTextReal,
                     [](QPainter& g, const QString& text, const QFont& font, const StringFormat& f, const QRectF& r,
                        std::uint32_t c) { drawTextGlow(g, text, font, f, r, c); }};
}

TextSeams& currentSeams() {
    static TextSeams seams = realSeams();
    return seams;
}

QRectF unbounded(const QRectF& layout) {
    constexpr double kFar = 1e6;
    return QRectF(layout.left(), layout.top(), layout.width() > 0 ? layout.width() : kFar,
                  layout.height() > 0 ? layout.height() : kFar);
}

}  // namespace

StringFormat stringFormat(const StringFormatCodes& codes) {
    const FormatPlan plan = planFormat(codes);
    StringFormat f;
    f.flags = Qt::AlignTop;
    f.flags |= plan.horizontal == HorizontalAlign::Centre  ? Qt::AlignHCenter
               : plan.horizontal == HorizontalAlign::Right ? Qt::AlignRight
                                                           : Qt::AlignLeft;
    if (plan.hotkey == Hotkey::Underlined) f.flags |= Qt::TextShowMnemonic;
    if (plan.hotkey == Hotkey::Hidden) f.flags |= Qt::TextHideMnemonic;
    // Without wrapping a line still ends at each line break in the text, as a caption of two
    // lines expects; only the wrapping at the box's width goes.
    if (plan.wrap) f.flags |= Qt::TextWordWrap;
    f.elide = plan.elide == Elide::Right ? Qt::ElideRight : plan.elide == Elide::Middle ? Qt::ElideMiddle : Qt::ElideNone;
    return f;
}

QString shownText(const QString& text, const QFont& font, const StringFormat& format, const QRectF& box) {
    if (format.elide == Qt::ElideNone || box.width() <= 0) return text;
    const int mnemonic = format.flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic);
    const QFontMetricsF metrics(font);
    if (!(format.flags & Qt::TextWordWrap)) {
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString& line : lines) line = metrics.elidedText(line, format.elide, box.width(), mnemonic);
        return lines.join(QLatin1Char('\n'));
    }
    if (box.height() <= 0) return text;  // unbounded downwards: every line fits
    // The lines that fit the height stay as they are; the last of them takes the rest, elided.
    QTextLayout layout(text, font);
    layout.beginLayout();
    double y = 0;
    int lastStart = 0;
    bool more = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        if (y > 0 && y + line.height() > box.height()) {
            more = true;
            break;
        }
        lastStart = line.textStart();
        y += line.height();
    }
    layout.endLayout();
    if (!more) return text;
    return text.left(lastStart) + metrics.elidedText(text.mid(lastStart), format.elide, box.width(), mnemonic);
}

const TextSeams& textSeams() { return currentSeams(); }

TextSeams setTextSeams(TextSeams seams) {
    const TextSeams real = realSeams();
    if (!seams.measure) seams.measure = real.measure;
    if (!seams.draw) seams.draw = real.draw;
    if (!seams.glow) seams.glow = real.glow;
    TextSeams old = std::move(currentSeams());
    currentSeams() = std::move(seams);
    return old;
}

QRectF measureTextReal(QPainter&, const QString& text, const QFont& font, const StringFormat& format,
                       const QRectF& layout) {
    const QRectF area = unbounded(layout);
    const QRectF box = QFontMetricsF(font).boundingRect(area, format.flags, shownText(text, font, format, layout));
    return QRectF(box.left(), box.top(), box.width(), box.height());
}

void drawTextReal(QPainter& g, const QString& text, const QFont& font, const StringFormat& format, const QRectF& rect,
                  std::uint32_t colour) {
    g.save();
    g.setFont(font);
    g.setPen(toQColor(colour));
    // A zero height lays the text out from the top downwards without a bound.
    g.drawText(unbounded(rect), format.flags, shownText(text, font, format, rect));
    g.restore();
}

void drawTextGlow(QPainter& g, const QString& text, const QFont& font, const StringFormat& format, const QRectF& rect,
                  std::uint32_t colour, int scale) {
    if (scale <= 0) scale = 4;
    const int width = truncToInt(rect.width()), height = truncToInt(rect.height());
    const int smallWidth = truncToInt(rect.width() / scale), smallHeight = truncToInt(rect.height() / scale);
    if (width <= 0 || height <= 0 || smallWidth <= 0 || smallHeight <= 0) return;

    // The text as laid out in the rectangle, in the glow colour, widened by a pixel on every side:
    // drawn once, then laid over itself at the eight neighbouring offsets. Drawing the glyphs from
    // the font cache and shifting them costs a small part of stroking the text's outline.
    QImage text1 = makeBuffer(width, height);
    {
        QPainter tp(&text1);
        tp.setFont(font);
        tp.setPen(toQColor(colour | 0xFF000000u));
        tp.drawText(QRectF(0, 0, rect.width(), rect.height()), format.flags,
                    shownText(text, font, format, rect));
    }
    QImage large = makeBuffer(width, height);
    {
        QPainter lp(&large);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) lp.drawImage(QPoint(dx, dy), text1);
    }
    // The pen's own alpha over the widened shape.
    {
        QPainter ap(&large);
        ap.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        ap.fillRect(large.rect(), QColor(0, 0, 0, qAlpha(colour)));
    }
    // Blur by shrinking to a quarter and growing back, smoothly both ways.
    QImage small = large.scaled(smallWidth, smallHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    large = small.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    g.drawImage(QPointF(rect.left(), rect.top()), large);
}

QRectF measureText(QPainter& g, const QString& text, const QFont& font, const StringFormat& format,
                   const QRectF& layout) {
    return textSeams().measure ? textSeams().measure(g, text, font, format, layout) : QRectF();
}

void drawTextInRect(const RectF& rect, QPainter& g, const QString& text, const QFont& font, std::uint32_t textColour,
                    const StringFormatCodes& codes, int effect, std::optional<std::uint32_t> effectColour) {
    const StringFormat format = stringFormat(codes);
    const TextSeams& seams = textSeams();
    float measured = 0;
    if (codes.alignment > 2) measured = static_cast<float>(measureText(g, text, font, format, QRectF()).height());
    const RectF box = textBox(rect, codes.alignment, measured);
    for (const TextStep& step : planTextDraw(box, textColour, effect, effectColour)) {
        const QRectF r = toQRectF(step.rect);
        if (step.kind == TextStepKind::Glow)
            seams.glow(g, text, font, format, r, step.colour);
        else
            seams.draw(g, text, font, format, r, step.colour);
    }
}

}  // namespace skin
