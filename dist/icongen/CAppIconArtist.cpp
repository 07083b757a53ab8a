/*
 * Builds one list of shapes in the constructor, and both outputs walk that same list in the same
 * order. Render paints each shape onto a transparent square scaled from kDesign units to the pixel
 * size, and Svg writes each shape as an SVG element on a kDesign-unit canvas. List order is paint
 * order, so later shapes cover earlier ones in both outputs. m_shapes is only read after
 * construction.
 */
#include "CAppIconArtist.h"

#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kFrame(0x14, 0x10, 0x18);
const QColor kBody(0x2a, 0x22, 0x30);
const QColor kAccent(0xc0, 0x40, 0xe0);
const QColor kDeep(0x80, 0x15, 0x99);
const QColor kGlow(0xe0, 0x70, 0xff);

// An invalid colour becomes "none", so the SVG leaves out the fill or outline just as Render uses
// Qt::NoBrush or Qt::NoPen.
QByteArray Colour(const QColor& c) {
    return c.isValid() ? c.name(QColor::HexRgb).toLatin1() : QByteArrayLiteral("none");
}

// Six significant digits with trailing zeros dropped, so 256 gives "256" and 0.5 gives "0.5".
QByteArray Num(double v) {
    return QByteArray::number(v, 'g', 6);
}
} // namespace

CAppIconArtist::CAppIconArtist() {
    // Fields are kind, x, y, w, h, radius, fill, stroke, strokeWidth. The frame comes first
    // because every later shape is painted over it.
    m_shapes = {
        // Dark rounded square with a thin frame.
        {Shape::RoundRect, 8, 8, 240, 240, 52, kFrame, kDeep, 6},
        // The mouse body, its two main buttons and the wheel.
        {Shape::RoundRect, 72, 30, 112, 196, 56, kBody, kAccent, 7},
        {Shape::Line, 128, 34, 128, 112, 0, QColor(), kAccent, 6},
        {Shape::Line, 76, 112, 180, 112, 0, QColor(), kAccent, 6},
        {Shape::RoundRect, 117, 56, 22, 40, 11, kGlow, QColor(), 0},
        // Two side buttons.
        {Shape::RoundRect, 58, 128, 16, 28, 7, kDeep, kAccent, 3},
        {Shape::RoundRect, 58, 162, 16, 28, 7, kDeep, kAccent, 3},
        // The light strip.
        {Shape::Ellipse, 100, 186, 56, 14, 0, kGlow, QColor(), 0},
    };
}

QImage CAppIconArtist::Render(int size) const {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // For size 64 the factor is 0.25, so the 240-unit square becomes 60 pixels and a stroke of 6
    // becomes 1.5 pixels, since pens scale too.
    p.scale(double(size) / kDesign, double(size) / kDesign);
    for (const Shape& s : m_shapes) {
        p.setBrush(s.fill.isValid() ? QBrush(s.fill) : QBrush(Qt::NoBrush));
        QPen pen = s.stroke.isValid() ? QPen(s.stroke, s.strokeWidth) : QPen(Qt::NoPen);
        // Round caps extend each line by half its width past both ends, matching
        // stroke-linecap="round" in Svg.
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        switch (s.kind) {
        case Shape::RoundRect:
            p.drawRoundedRect(QRectF(s.x, s.y, s.w, s.h), s.radius, s.radius);
            break;
        case Shape::Line:
            // For a line, w and h hold the end point, not a size.
            p.drawLine(QPointF(s.x, s.y), QPointF(s.w, s.h));
            break;
        case Shape::Ellipse:
            p.drawEllipse(QRectF(s.x, s.y, s.w, s.h));
            break;
        }
    }
    p.end();
    return image;
}

QByteArray CAppIconArtist::Svg() const {
    QByteArray out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kDesign) + "\" height=\"" +
           Num(kDesign) + "\" viewBox=\"0 0 " + Num(kDesign) + ' ' + Num(kDesign) + "\">\n";
    for (const Shape& s : m_shapes) {
        // When there is no outline the width is written as 0, so the element carries no width for
        // a stroke that is not drawn.
        const QByteArray paint =
            " fill=\"" + Colour(s.fill) + "\" stroke=\"" + Colour(s.stroke) + "\" stroke-width=\"" +
            Num(s.stroke.isValid() ? s.strokeWidth : 0) + "\" stroke-linecap=\"round\"/>\n";
        switch (s.kind) {
        case Shape::RoundRect:
            out += "  <rect x=\"" + Num(s.x) + "\" y=\"" + Num(s.y) + "\" width=\"" + Num(s.w) +
                   "\" height=\"" + Num(s.h) + "\" rx=\"" + Num(s.radius) + "\" ry=\"" +
                   Num(s.radius) + '"' + paint;
            break;
        case Shape::Line:
            out += "  <line x1=\"" + Num(s.x) + "\" y1=\"" + Num(s.y) + "\" x2=\"" + Num(s.w) +
                   "\" y2=\"" + Num(s.h) + '"' + paint;
            break;
        case Shape::Ellipse:
            // SVG ellipses take a centre and radii. The light strip at 100, 186 with size 56 x 14
            // becomes cx 128, cy 193, rx 28, ry 7.
            out += "  <ellipse cx=\"" + Num(s.x + s.w / 2) + "\" cy=\"" + Num(s.y + s.h / 2) +
                   "\" rx=\"" + Num(s.w / 2) + "\" ry=\"" + Num(s.h / 2) + '"' + paint;
            break;
        }
    }
    out += "</svg>\n";
    return out;
}
