// Draws the kit's caption-button glyph strip and writes it as a C++ source holding the PNG bytes,
// so the picture is made from this file at build time and nothing is copied in from elsewhere.
//
// 21 cells side by side on a 642 x 20 strip: close in 40-px cells at 0, 40 and 80, then maximise,
// restore, minimise, menu (a window with a down arrow), skin (a shirt) and about (a speech bubble)
// in 29-px cells from 120. Each glyph comes in three looks, left to right: white on transparent,
// on the hover colour, on a darker pressed colour. The last column of every cell is a dark line.

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>
#include <functional>

namespace {

constexpr int kWidth = 642, kHeight = 20;

using Glyph = std::function<void(QPainter&, double cx, double cy)>;

void crossGlyph(QPainter& p, double cx, double cy) {
    p.drawLine(QPointF(cx - 4.5, cy - 4.5), QPointF(cx + 4.5, cy + 4.5));
    p.drawLine(QPointF(cx - 4.5, cy + 4.5), QPointF(cx + 4.5, cy - 4.5));
}

void maximise(QPainter& p, double cx, double cy) {
    p.drawRect(QRectF(cx - 5, cy - 4, 10, 8));
    p.drawLine(QPointF(cx - 5, cy - 3), QPointF(cx + 5, cy - 3));
}

void restore(QPainter& p, double cx, double cy) {
    p.drawRect(QRectF(cx - 5, cy - 2, 8, 6));
    p.drawPolyline(QPolygonF({QPointF(cx - 3, cy - 2), QPointF(cx - 3, cy - 5), QPointF(cx + 5, cy - 5),
                              QPointF(cx + 5, cy + 1), QPointF(cx + 3, cy + 1)}));
}

void minimise(QPainter& p, double cx, double cy) { p.drawLine(QPointF(cx - 5, cy + 3), QPointF(cx + 5, cy + 3)); }

void menu(QPainter& p, double cx, double cy) {
    p.drawRect(QRectF(cx - 5, cy - 6, 10, 7));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(cx - 4, cy + 3), QPointF(cx + 4, cy + 3), QPointF(cx, cy + 7)}));
    p.restore();
}

void shirt(QPainter& p, double cx, double cy) {
    p.drawPolygon(QPolygonF({QPointF(cx - 2, cy - 5), QPointF(cx - 6, cy - 3), QPointF(cx - 4, cy), QPointF(cx - 3, cy - 1),
                             QPointF(cx - 3, cy + 5), QPointF(cx + 3, cy + 5), QPointF(cx + 3, cy - 1), QPointF(cx + 4, cy),
                             QPointF(cx + 6, cy - 3), QPointF(cx + 2, cy - 5), QPointF(cx, cy - 3)}));
}

void bubble(QPainter& p, double cx, double cy) {
    QPainterPath path;
    path.addRoundedRect(QRectF(cx - 6, cy - 5, 12, 8), 2, 2);
    path.moveTo(cx - 2, cy + 3);
    path.lineTo(cx - 3, cy + 6);
    path.lineTo(cx + 1, cy + 3);
    p.drawPath(path);
}

void cell(QPainter& p, int left, int width, const QColor& back, const Glyph& glyph) {
    if (back.alpha() > 0) p.fillRect(QRectF(left, 0, width - 1, kHeight), back);
    p.fillRect(QRectF(left + width - 1, 0, 1, kHeight), QColor(40, 40, 40, 200));
    QPen pen(Qt::white, 1.4);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    glyph(p, left + (width - 1) / 2.0, kHeight / 2.0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.cpp>\n", argv[0]);
        return 2;
    }
    QImage strip(kWidth, kHeight, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    {
        QPainter p(&strip);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QColor red(232, 17, 35), darkRed(160, 10, 20), blue(60, 127, 177), darkBlue(30, 80, 125);
        for (int i = 0; i < 3; ++i)
            cell(p, i * 40, 40, i == 0 ? QColor(Qt::transparent) : i == 1 ? red : darkRed, crossGlyph);
        const Glyph others[] = {maximise, restore, minimise, menu, shirt, bubble};
        int left = 120;
        for (const Glyph& g : others)
            for (int i = 0; i < 3; ++i, left += 29)
                cell(p, left, 29, i == 0 ? QColor(Qt::transparent) : i == 1 ? blue : darkBlue, g);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!strip.save(&buffer, "PNG")) {
        std::fprintf(stderr, "the glyph strip could not be encoded\n");
        return 1;
    }
    QByteArray out = "// Written by glyph_strip_gen at build time: the kit's caption-button glyph strip as PNG.\n"
                     "namespace skin {\nextern const unsigned char kGlyphStripPngBytes[] = {";
    for (int i = 0; i < png.size(); ++i) {
        if (i % 20 == 0) out += "\n   ";
        out += ' ' + QByteArray::number(static_cast<unsigned char>(png[i])) + ',';
    }
    out += "\n};\nextern const unsigned kGlyphStripPngSize = " + QByteArray::number(png.size()) + ";\n}\n";
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
