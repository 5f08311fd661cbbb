#include "skin/ui/text_draw.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTextLayout>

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

// The text as drawn: elided to the width when the format trims with an ellipsis.
QString shownText(const QString& text, const QFont& font, const StringFormat& format, double width) {
    if (format.elide == Qt::ElideNone || width <= 0) return text;
    const int mnemonic = format.flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic);
    return QFontMetricsF(font).elidedText(text, format.elide, width, mnemonic);
}

// The characters that are drawn: with a hotkey prefix shown or hidden, "&" marks the next character
// and "&&" stands for one "&".
QString plainText(const QString& text, const StringFormat& format) {
    if (!(format.flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic))) return text;
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        else if (text[i] == QLatin1Char('&')) continue;
        out += text[i];
    }
    return out;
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
    f.flags |= plan.wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    f.elide = plan.elide == Elide::Right ? Qt::ElideRight : plan.elide == Elide::Middle ? Qt::ElideMiddle : Qt::ElideNone;
    return f;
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
    const QString shown = shownText(text, font, format, layout.width());
    const QRectF box = QFontMetricsF(font).boundingRect(area, format.flags, shown);
    return QRectF(box.left(), box.top(), box.width(), box.height());
}

void drawTextReal(QPainter& g, const QString& text, const QFont& font, const StringFormat& format, const QRectF& rect,
                  std::uint32_t colour) {
    g.save();
    g.setFont(font);
    g.setPen(toQColor(colour));
    // A zero height lays the text out from the top downwards without a bound.
    g.drawText(unbounded(rect), format.flags, shownText(text, font, format, rect.width()));
    g.restore();
}

void drawTextGlow(QPainter& g, const QString& text, const QFont& font, const StringFormat& format, const QRectF& rect,
                  std::uint32_t colour, int scale) {
    if (scale <= 0) scale = 4;
    const int width = truncToInt(rect.width()), height = truncToInt(rect.height());
    const int smallWidth = truncToInt(rect.width() / scale), smallHeight = truncToInt(rect.height() / scale);
    if (width <= 0 || height <= 0 || smallWidth <= 0 || smallHeight <= 0) return;

    // The outline of the text as laid out in the rectangle, widened by the pen and drawn with it.
    QImage large = makeBuffer(width, height);
    {
        QPainter lp(&large);
        lp.setRenderHint(QPainter::Antialiasing, true);
        QTextLayout layout(plainText(shownText(text, font, format, rect.width()), format), font);
        layout.beginLayout();
        double y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            if (format.flags & Qt::TextWordWrap) line.setLineWidth(rect.width());
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        const double ascent = QFontMetricsF(font).ascent();
        QPainterPath path;
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            double x = 0;
            if (format.flags & Qt::AlignHCenter) x = (rect.width() - line.naturalTextWidth()) / 2;
            if (format.flags & Qt::AlignRight) x = rect.width() - line.naturalTextWidth();
            path.addText(QPointF(x, line.y() + ascent), font, layout.text().mid(line.textStart(), line.textLength()));
        }
        const QPen pen = createPen(colour, 1.0f);
        lp.strokePath(QPainterPathStroker(pen).createStroke(path), pen);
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
