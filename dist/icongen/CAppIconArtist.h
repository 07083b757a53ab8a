#pragma once
// Draws the program's icon (a mouse in the program's colours on a dark
// rounded square) from one list of shapes, both as a PNG of any size and as
// an SVG document, so the scalable icon and the bitmaps always match.
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <vector>

class CAppIconArtist {
public:
    // The icon is designed on a square of kDesign units.
    static constexpr int kDesign = 256;

    CAppIconArtist();

    QImage Render(int size) const;
    QByteArray Svg() const;

private:
    struct Shape {
        enum Kind { RoundRect, Line, Ellipse } kind;
        double x, y, w, h; // a line runs from (x, y) to (w, h)
        double radius;
        QColor fill;   // invalid: no fill
        QColor stroke; // invalid: no outline
        double strokeWidth;
    };

    std::vector<Shape> m_shapes;
};
