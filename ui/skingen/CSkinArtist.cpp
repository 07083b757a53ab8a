/*
 * Paints skin images from a skin INI file and a colour theme. For each page it draws four state
 * images (normal, hover, pressed, disabled) and a one-bit mask; SharedImages adds the images all
 * pages share. DrawSkinImages reads the file with the local INI helpers and draws the page base,
 * panels, mouse picture, lines and the [ART] element of each button rectangle into every state
 * image. It pairs each image with its [SCREEN] file name, and WriteAll then writes them out.
 * Colours come from a name table that the constructor fills with defaults and the theme's [COLORS]
 * section overrides; every drawing helper reads it through Color. State numbers run 0 normal, 1
 * hover, 2 pressed, 3 disabled throughout.
 */
#include "CSkinArtist.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QStringList>

#include <cmath>
#include <map>

namespace {

// A minimal INI reader: sections of ordered key/value pairs.
using Section = std::vector<std::pair<QString, QString>>;
using Ini = std::map<QString, Section>;

// Reads the whole file as UTF-8 and splits it on newlines; trimming also removes a trailing
// carriage return. Section names are stored upper-cased and keys as written. Every key/value pair
// is kept in file order, duplicates included. Pairs before any section header land under the
// empty-string section. *ok is false only when the file cannot be opened, and the result is then
// empty.
Ini ReadIni(const QString& path, bool* ok) {
    Ini ini;
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    if (!*ok) {
        return ini;
    }
    QString section;
    for (QString line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        // A header needs both brackets on the trimmed line, and its name is trimmed and
        // upper-cased: "[ page ]" becomes PAGE.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toUpper();
            continue;
        }
        // Lines with no '=', or starting with '=' (an empty key), are dropped. The value keeps any
        // further '=' characters.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0) {
            ini[section].emplace_back(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        }
    }
    return ini;
}

// The section must be given upper-cased, as ReadIni stores it, while the key matches
// case-insensitively. The first matching pair wins, and a missing section or key gives an empty
// string.
QString Value(const Ini& ini, const QString& section, const QString& key) {
    const auto it = ini.find(section);
    if (it == ini.end()) {
        return {};
    }
    for (const auto& [k, v] : it->second) {
        if (k.compare(key, Qt::CaseInsensitive) == 0) {
            return v;
        }
    }
    return {};
}

// Keeps only the comma-separated parts that parse as integers and drops the rest without notice,
// so later numbers move up: "10, x, 30" gives [10, 30].
QList<int> Numbers(const QString& text) {
    QList<int> out;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok);
        if (ok) {
            out.append(v);
        }
    }
    return out;
}

// Reads four numbers starting at index from as left, top, right and bottom, with right and bottom
// exclusive, and turns them into QRect's inclusive corner: 10, 20, 30, 40 gives a 20 by 20
// rectangle at (10, 20). Fewer than four numbers from that index give a null rectangle.
QRect RectOf(const QList<int>& n, int from = 0) {
    if (n.size() < from + 4) {
        return {};
    }
    return QRect(QPoint(n[from], n[from + 1]), QPoint(n[from + 2] - 1, n[from + 3] - 1));
}

} // namespace

CSkinArtist::CSkinArtist(const QString& themePath) {
    // Defaults, overridden by the theme file.
    const std::pair<const char*, const char*> defaults[] = {
        {"background", "#010101"},  {"panel", "#0b090d"},      {"panelBorder", "#221b27"},
        {"face", "#17121b"},        {"faceBorder", "#342a3b"}, {"accent", "#801599"},
        {"accentLight", "#b74fd6"}, {"accentDark", "#4a0c59"}, {"text", "#646464"},
        {"glyph", "#7a7a7a"},       {"disabled", "#0a090b"},   {"disabledBorder", "#1c1a1e"},
        {"edit", "#1f1b29"},        {"body", "#26212b"},       {"bodyDark", "#0e0c10"},
        {"bodyEdge", "#4a4052"},    {"leader", "#3d3444"}};
    // Every default name is entered first, so lookups of these names find a colour even when the
    // theme file is missing, unreadable or has no [COLORS] section.
    for (const auto& [k, v] : defaults) {
        m_colors.insert(QLatin1String(k), QColor(QLatin1String(v)));
    }
    bool ok = false;
    const Ini theme = ReadIni(themePath, &ok);
    const auto it = theme.find(QStringLiteral("COLORS"));
    if (it != theme.end()) {
        // Theme entries replace defaults of the same name or add new names, matched exactly as
        // written in the file. Values that QColor cannot parse are skipped, which leaves the
        // default in place.
        for (const auto& [k, v] : it->second) {
            QColor c(v);
            if (c.isValid()) {
                m_colors.insert(k, c);
            }
        }
    }
}

// An unknown name yields magenta, which stands out in the images.
QColor CSkinArtist::Color(const QString& name) const {
    return m_colors.value(name, QColor(255, 0, 255));
}

// Hover uses accentLight, pressed white, disabled a dark grey, and normal or any other state the
// glyph colour.
QColor CSkinArtist::GlyphColor(int state) const {
    switch (state) {
    case 1:
        return Color(QStringLiteral("accentLight"));
    case 2:
        return QColor(255, 255, 255);
    case 3:
        return QColor(48, 46, 50);
    default:
        return Color(QStringLiteral("glyph"));
    }
}

// Fills the whole page with the background colour. Window and dialog styles add a top haze, a
// rounded frame and an accent line, sub fills the page with the panel colour, and any other style
// keeps the plain background.
void CSkinArtist::DrawPageBase(QPainter& p, const QSize& size, const QString& style) {
    const QRect all(QPoint(0, 0), size);
    p.fillRect(all, Color(QStringLiteral("background")));
    if (style == QLatin1String("window") || style == QLatin1String("dialog")) {
        // A faint purple haze at the top, a hairline frame with an accent edge.
        QLinearGradient haze(0, 0, 0, 90);
        // The haze fades from a translucent accentDark to transparent over the top 90 pixels and
        // is filled through the rounded outline, so it follows the corners.
        QColor top = Color(QStringLiteral("accentDark"));
        top.setAlpha(90);
        haze.setColorAt(0, top);
        haze.setColorAt(1, QColor(1, 1, 1, 0));
        p.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath outline;
        // The half-pixel inset centres the 1-pixel pen on the outermost pixels, so the frame stays
        // inside the image.
        outline.addRoundedRect(QRectF(all).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        p.fillPath(outline, haze);
        p.setPen(QPen(Color(QStringLiteral("panelBorder")), 1));
        p.drawPath(outline);
        // A 2-pixel line along the top edge, from 20% to 80% of the width, brightest at the middle
        // and fading to transparent at both ends.
        QLinearGradient edge(0, 0, size.width(), 0);
        QColor a = Color(QStringLiteral("accent"));
        QColor clear = a;
        clear.setAlpha(0);
        edge.setColorAt(0, clear);
        edge.setColorAt(0.5, a);
        edge.setColorAt(1, clear);
        p.setPen(QPen(QBrush(edge), 2));
        p.drawLine(QPointF(size.width() * 0.2, 1), QPointF(size.width() * 0.8, 1));
        p.setRenderHint(QPainter::Antialiasing, false);
    } else if (style == QLatin1String("sub")) {
        p.fillRect(all, Color(QStringLiteral("panel")));
    }
}

// A rounded panel (radius 8) shading from a lighter panel colour at the top to the panel colour at
// the bottom, outlined in panelBorder. save/restore keeps the caller's pen and render hints.
void CSkinArtist::DrawPanel(QPainter& p, const QRect& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, Color(QStringLiteral("panel")).lighter(135));
    g.setColorAt(1, Color(QStringLiteral("panel")));
    p.fillPath(path, g);
    p.setPen(QPen(Color(QStringLiteral("panelBorder")), 1));
    p.drawPath(path);
    p.restore();
}

// The corner radius is at most 5 and at most half the height, so a button 8 pixels high gets fully
// round ends of radius 4. Hover and pressed use purple gradients, disabled a flat fill, and the
// normal face a grey gradient whose border is accent only for a primary button.
void CSkinArtist::DrawButtonFace(QPainter& p, const QRect& r, int state, bool primary) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    const qreal radius = qMin(5.0, r.height() / 2.0);
    path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    QColor border;
    switch (state) {
    case 1:
        g.setColorAt(0, QColor(44, 22, 54));
        g.setColorAt(1, QColor(24, 12, 30));
        border = Color(QStringLiteral("accent")).lighter(130);
        break;
    case 2:
        g.setColorAt(0, Color(QStringLiteral("accent")).lighter(115));
        g.setColorAt(1, Color(QStringLiteral("accent")).darker(140));
        border = Color(QStringLiteral("accentLight"));
        break;
    case 3:
        g.setColorAt(0, Color(QStringLiteral("disabled")));
        g.setColorAt(1, Color(QStringLiteral("disabled")));
        border = Color(QStringLiteral("disabledBorder"));
        break;
    default:
        g.setColorAt(0, Color(QStringLiteral("face")).lighter(125));
        g.setColorAt(1, Color(QStringLiteral("face")));
        border = primary ? Color(QStringLiteral("accent")) : Color(QStringLiteral("faceBorder"));
        break;
    }
    p.fillPath(path, g);
    p.setPen(QPen(border, 1));
    p.drawPath(path);
    if (state == 1 || state == 2) {
        // A soft highlight along the top edge.
        QColor hl(255, 255, 255, state == 2 ? 60 : 28);
        p.setPen(QPen(hl, 1));
        p.drawLine(QPointF(r.left() + radius, r.top() + 1.5),
                   QPointF(r.right() - radius, r.top() + 1.5));
    }
    p.restore();
}

// Glyphs are centred on r and sized from s, which is 0.28 of r's shorter side; the pen is never
// thinner than 1.6. E.g. a 24 by 24 rectangle gives s = 6.72 and a 1.6 pen, since 0.22 × 6.72 is
// only 1.48. An unknown glyph name draws nothing.
void CSkinArtist::DrawGlyph(QPainter& p, const QRect& r, const QString& glyph, const QColor& c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF m = QRectF(r).center();
    const qreal s = qMin(r.width(), r.height()) * 0.28;
    QPen pen(c, qMax(1.6, s * 0.22), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (glyph == QLatin1String("plus")) {
        p.drawLine(m + QPointF(-s, 0), m + QPointF(s, 0));
        p.drawLine(m + QPointF(0, -s), m + QPointF(0, s));
    } else if (glyph == QLatin1String("minus") || glyph == QLatin1String("hide")) {
        p.drawLine(m + QPointF(-s, 0), m + QPointF(s, 0));
    } else if (glyph == QLatin1String("close")) {
        p.drawLine(m + QPointF(-s * 0.8, -s * 0.8), m + QPointF(s * 0.8, s * 0.8));
        p.drawLine(m + QPointF(-s * 0.8, s * 0.8), m + QPointF(s * 0.8, -s * 0.8));
    } else if (glyph == QLatin1String("menu")) {
        for (int i = -1; i <= 1; ++i) {
            p.drawLine(m + QPointF(-s, i * s * 0.6), m + QPointF(s, i * s * 0.6));
        }
    } else if (glyph == QLatin1String("dots")) {
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        for (int i = -1; i <= 1; ++i) {
            p.drawEllipse(m + QPointF(i * s * 0.8, 0), s * 0.2, s * 0.2);
        }
    } else if (glyph == QLatin1String("up") || glyph == QLatin1String("down") ||
               glyph == QLatin1String("chevron")) {
        // up, down and chevron share one polyline. d = -1 points it up and d = 1 points it down,
        // and the chevron is drawn smaller (k = 0.55 against 0.8).
        const qreal d = glyph == QLatin1String("up") ? -1 : 1;
        const qreal k = glyph == QLatin1String("chevron") ? 0.55 : 0.8;
        QPolygonF tri;
        tri << m + QPointF(-s * k, -d * s * k * 0.5) << m + QPointF(0, d * s * k * 0.6)
            << m + QPointF(s * k, -d * s * k * 0.5);
        p.drawPolyline(tri);
    } else if (glyph == QLatin1String("trash")) {
        p.drawLine(m + QPointF(-s, -s * 0.7), m + QPointF(s, -s * 0.7));
        p.drawLine(m + QPointF(-s * 0.3, -s), m + QPointF(s * 0.3, -s));
        QPolygonF bin;
        bin << m + QPointF(-s * 0.75, -s * 0.7) << m + QPointF(-s * 0.55, s)
            << m + QPointF(s * 0.55, s) << m + QPointF(s * 0.75, -s * 0.7);
        p.drawPolyline(bin);
    } else if (glyph == QLatin1String("pencil")) {
        p.drawLine(m + QPointF(-s * 0.8, s * 0.8), m + QPointF(s * 0.7, -s * 0.7));
        p.drawLine(m + QPointF(-s * 0.8, s * 0.8), m + QPointF(-s * 0.9, s * 0.95));
        p.drawLine(m + QPointF(s * 0.45, -s * 0.95), m + QPointF(s * 0.95, -s * 0.45));
    } else if (glyph == QLatin1String("reset")) {
        // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The arc runs from 60 degrees through 280 degrees, which leaves an 80-degree gap on the
        // right. The arrow head sits at the 60-degree end; its y is negated because screen y grows
        // downward.
        p.drawArc(QRectF(m.x() - s, m.y() - s, 2 * s, 2 * s), 60 * 16, 280 * 16);
        const QPointF tip = m + QPointF(s * std::cos(M_PI / 3), -s * std::sin(M_PI / 3));
        p.drawLine(tip, tip + QPointF(s * 0.55, 0));
        p.drawLine(tip, tip + QPointF(0, -s * 0.55));
    } else if (glyph == QLatin1String("buttons") || glyph == QLatin1String("mousetop")) {
        QRectF body(m.x() - s * 0.75, m.y() - s * 1.1, s * 1.5, s * 2.2);
        p.drawRoundedRect(body, s * 0.7, s * 0.7);
        p.drawLine(QPointF(m.x(), body.top()), QPointF(m.x(), m.y() - s * 0.2));
        p.drawLine(QPointF(body.left(), m.y() - s * 0.2), QPointF(body.right(), m.y() - s * 0.2));
    } else if (glyph == QLatin1String("mouseside")) {
        QPainterPath side;
        side.moveTo(m + QPointF(-s * 1.2, s * 0.7));
        side.cubicTo(m + QPointF(-s * 1.2, -s * 0.4), m + QPointF(-s * 0.2, -s * 0.9),
                     m + QPointF(s * 0.5, -s * 0.6));
        side.cubicTo(m + QPointF(s * 1.1, -s * 0.4), m + QPointF(s * 1.3, s * 0.2),
                     m + QPointF(s * 1.2, s * 0.7));
        side.closeSubpath();
        p.drawPath(side);
        p.drawLine(m + QPointF(-s * 0.5, 0), m + QPointF(-s * 0.05, 0));
        p.drawLine(m + QPointF(s * 0.15, 0), m + QPointF(s * 0.6, 0));
    } else if (glyph == QLatin1String("gauge")) {
        p.drawArc(QRectF(m.x() - s * 1.1, m.y() - s * 0.9, s * 2.2, s * 2.2), 0, 180 * 16);
        p.drawLine(m + QPointF(0, s * 0.2), m + QPointF(s * 0.6, -s * 0.5));
        p.setBrush(c);
        p.drawEllipse(m + QPointF(0, s * 0.2), s * 0.15, s * 0.15);
    } else if (glyph == QLatin1String("bulb")) {
        p.drawEllipse(QRectF(m.x() - s * 0.7, m.y() - s * 1.05, s * 1.4, s * 1.4));
        p.drawLine(m + QPointF(-s * 0.35, s * 0.6), m + QPointF(s * 0.35, s * 0.6));
        p.drawLine(m + QPointF(-s * 0.25, s * 0.9), m + QPointF(s * 0.25, s * 0.9));
    } else if (glyph == QLatin1String("logo")) {
        // A claw-like emblem: three slanted strokes in a hexagon.
        QPolygonF hex;
        // Hexagon corners start at 30 degrees and step by 60 at radius 1.6 s, so this emblem
        // reaches beyond the s-sized box the other glyphs keep to.
        for (int i = 0; i < 6; ++i) {
            const double a = M_PI / 6 + i * M_PI / 3;
            hex << m + QPointF(std::cos(a) * s * 1.6, std::sin(a) * s * 1.6);
        }
        p.setPen(QPen(c, 1.6));
        p.drawPolygon(hex);
        QPen claw(c, s * 0.28, Qt::SolidLine, Qt::RoundCap);
        p.setPen(claw);
        for (int i = -1; i <= 1; ++i) {
            p.drawLine(m + QPointF(i * s * 0.55 - s * 0.25, s * 0.75),
                       m + QPointF(i * s * 0.55 + s * 0.25, -s * 0.75));
        }
    } else if (glyph == QLatin1String("record")) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(m, s * 0.55, s * 0.55);
    }
    p.restore();
}

QPainterPath CSkinArtist::MousePart(const QString& view, const QRect& r,
                                    const QString& part) const {
    auto P = [&](double x, double y) {
        return QPointF(r.left() + x * r.width(), r.top() + y * r.height());
    };
    auto Box = [&](double x0, double y0, double x1, double y1) {
        return QRectF(P(x0, y0), P(x1, y1));
    };
    QPainterPath path;
    if (view == QLatin1String("top")) {
        if (part == QLatin1String("body")) {
            path.moveTo(P(0.5, 0.0));
            path.cubicTo(P(0.80, 0.0), P(0.95, 0.08), P(0.95, 0.28));
            path.cubicTo(P(0.95, 0.44), P(0.86, 0.52), P(0.88, 0.64));
            path.cubicTo(P(0.92, 0.84), P(0.78, 1.0), P(0.5, 1.0));
            path.cubicTo(P(0.22, 1.0), P(0.08, 0.84), P(0.12, 0.64));
            path.cubicTo(P(0.14, 0.52), P(0.05, 0.44), P(0.05, 0.28));
            path.cubicTo(P(0.05, 0.08), P(0.20, 0.0), P(0.5, 0.0));
            path.closeSubpath();
            return path;
        }
        // left, right and palm are cut from the body outline, so they share its curved edge. left
        // and right stop at 42% of the height, where the palm begins. The wheel, dpi and mode
        // parts are free rounded rectangles.
        const QPainterPath body = MousePart(view, r, QStringLiteral("body"));
        QPainterPath clip;
        if (part == QLatin1String("left")) {
            clip.addRect(Box(0.0, 0.0, 0.43, 0.42));
        } else if (part == QLatin1String("right")) {
            clip.addRect(Box(0.57, 0.0, 1.0, 0.42));
        } else if (part == QLatin1String("palm")) {
            clip.addRect(Box(0.0, 0.42, 1.0, 1.0));
        } else {
            if (part == QLatin1String("wheelup")) {
                path.addRoundedRect(Box(0.44, 0.06, 0.56, 0.14), 5, 5);
            } else if (part == QLatin1String("wheel")) {
                path.addRoundedRect(Box(0.44, 0.14, 0.56, 0.22), 3, 3);
            } else if (part == QLatin1String("wheeldown")) {
                path.addRoundedRect(Box(0.44, 0.22, 0.56, 0.30), 5, 5);
            } else if (part == QLatin1String("dpi")) {
                path.addRoundedRect(Box(0.45, 0.33, 0.55, 0.39), 4, 4);
            } else if (part == QLatin1String("mode")) {
                path.addRoundedRect(Box(0.45, 0.46, 0.55, 0.52), 4, 4);
            }
            return path;
        }
        return body.intersected(clip);
    }
    // Side view: front to the left, low at the front, the hump over the palm.
    if (part == QLatin1String("body")) {
        path.moveTo(P(0.02, 0.85));
        path.cubicTo(P(0.0, 0.62), P(0.05, 0.48), P(0.18, 0.40));
        path.cubicTo(P(0.35, 0.28), P(0.55, 0.10), P(0.72, 0.10));
        path.cubicTo(P(0.90, 0.10), P(1.0, 0.35), P(0.98, 0.85));
        path.cubicTo(P(0.975, 0.94), P(0.94, 0.97), P(0.88, 0.97));
        path.lineTo(P(0.08, 0.97));
        path.cubicTo(P(0.04, 0.97), P(0.025, 0.93), P(0.02, 0.85));
        path.closeSubpath();
        return path;
    }
    if (part == QLatin1String("forward")) {
        path.addRoundedRect(Box(0.20, 0.48, 0.38, 0.58), 8, 8);
    } else if (part == QLatin1String("back")) {
        path.addRoundedRect(Box(0.41, 0.48, 0.59, 0.58), 8, 8);
    }
    return path;
}

void CSkinArtist::DrawMouse(QPainter& p, const QString& view, const QRect& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // A soft purple glow under the mouse.
    const qreal radius = qMax(r.width(), r.height()) * 0.62;
    const QPointF centre = QRectF(r).center();
    QRadialGradient glow(centre, radius);
    QColor g = Color(QStringLiteral("accent"));
    g.setAlpha(55);
    glow.setColorAt(0, g);
    glow.setColorAt(1, QColor(1, 1, 1, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius, radius);
    p.setBrush(Qt::NoBrush);

    auto P = [&](double x, double y) {
        return QPointF(r.left() + x * r.width(), r.top() + y * r.height());
    };
    // In the side view the wheel is drawn first, so the body painted next covers the part of it
    // that lies inside the shell.
    if (view != QLatin1String("top")) {
        // The wheel rises above the front of the shell.
        QPainterPath wheel;
        wheel.addEllipse(QRectF(P(0.14, 0.29), P(0.27, 0.45)));
        p.fillPath(wheel, QColor(58, 52, 66));
        p.setPen(QPen(QColor(90, 80, 100), 1));
        p.drawPath(wheel);
    }
    const QPainterPath body = MousePart(view, r, QStringLiteral("body"));
    // The shading runs diagonally from the top-left to the bottom-right corner of r.
    QLinearGradient shade(r.topLeft(), r.bottomRight());
    shade.setColorAt(0, Color(QStringLiteral("body")).lighter(130));
    shade.setColorAt(0.55, Color(QStringLiteral("body")));
    shade.setColorAt(1, Color(QStringLiteral("bodyDark")));
    p.fillPath(body, shade);
    p.setPen(QPen(Color(QStringLiteral("bodyEdge")), 1.5));
    p.drawPath(body);

    if (view == QLatin1String("top")) {
        // Button seams, the wheel groove and an accent light strip on the palm.
        QPen seam(QColor(6, 5, 8), 2.2);
        p.setPen(seam);
        p.drawLine(P(0.43, 0.005), P(0.43, 0.42));
        p.drawLine(P(0.57, 0.005), P(0.57, 0.42));
        // A thin band across the body at 42% of the height, clipped to the body and outlined with
        // the seam pen, divides the buttons from the palm.
        p.drawPath(body.intersected([&] {
            QPainterPath band;
            band.addRect(QRectF(P(0.0, 0.415), P(1.0, 0.425)));
            return band;
        }()));
        QPainterPath groove;
        groove.addRoundedRect(QRectF(P(0.43, 0.03), P(0.57, 0.41)), 8, 8);
        p.fillPath(groove, QColor(10, 8, 12));
        for (const char* part : {"wheelup", "wheel", "wheeldown"}) {
            QPainterPath w = MousePart(view, r, QLatin1String(part));
            QLinearGradient wg(P(0.44, 0), P(0.56, 0));
            wg.setColorAt(0, QColor(30, 27, 34));
            wg.setColorAt(0.5, QColor(70, 64, 78));
            wg.setColorAt(1, QColor(30, 27, 34));
            p.fillPath(w, wg);
        }
        p.setPen(QPen(QColor(20, 18, 24), 1));
        // Twelve ridge lines, 2% of the height apart from 7.5% to just under 30%, run across the
        // three wheel parts.
        for (double y = 0.075; y < 0.30; y += 0.02) {
            p.drawLine(P(0.445, y), P(0.555, y));
        }
        for (const char* part : {"dpi", "mode"}) {
            QPainterPath b = MousePart(view, r, QLatin1String(part));
            p.fillPath(b, QColor(40, 36, 46));
            p.setPen(QPen(QColor(80, 70, 90), 1));
            p.drawPath(b);
        }
        QPainterPath strip;
        strip.addRoundedRect(QRectF(P(0.40, 0.74), P(0.60, 0.76)), 3, 3);
        p.fillPath(strip, Color(QStringLiteral("accent")));
        QPainterPath emblem;
        emblem.addEllipse(QRectF(P(0.46, 0.80), P(0.54, 0.845)));
        p.setPen(QPen(Color(QStringLiteral("accent")).lighter(120), 1.2));
        p.drawPath(emblem);
    } else {
        // Thumb rest, wheel bump, a light strip along the flank, side buttons.
        QPainterPath seam;
        seam.moveTo(P(0.10, 0.44));
        seam.cubicTo(P(0.30, 0.36), P(0.50, 0.30), P(0.66, 0.36));
        p.setPen(QPen(QColor(10, 8, 12), 2));
        p.drawPath(seam);
        QPainterPath rest;
        rest.moveTo(P(0.10, 0.68));
        rest.cubicTo(P(0.35, 0.64), P(0.62, 0.64), P(0.86, 0.70));
        p.drawPath(rest);
        QPainterPath strip;
        strip.moveTo(P(0.08, 0.84));
        strip.cubicTo(P(0.40, 0.80), P(0.65, 0.80), P(0.93, 0.86));
        p.setPen(QPen(Color(QStringLiteral("accent")), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(strip);
        for (const char* part : {"forward", "back"}) {
            QPainterPath b = MousePart(view, r, QLatin1String(part));
            QLinearGradient bg(b.boundingRect().topLeft(), b.boundingRect().bottomLeft());
            bg.setColorAt(0, QColor(58, 52, 64));
            bg.setColorAt(1, QColor(28, 25, 32));
            p.fillPath(b, bg);
            p.setPen(QPen(QColor(90, 80, 100), 1));
            p.drawPath(b);
        }
    }
    p.restore();
}

// Draws one [ART] element into its button rectangle for one state. The style decides what is
// drawn: a face from DrawButtonFace, a glyph named by arg, an underline, a ring or a frame. An
// unknown style draws nothing.
void CSkinArtist::DrawElement(QPainter& p, const QRect& r, const QString& style, const QString& arg,
                              int state) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // primary differs from button only by its accent border in the normal state. arg, when given,
    // names the glyph.
    if (style == QLatin1String("button") || style == QLatin1String("primary")) {
        DrawButtonFace(p, r, state, style == QLatin1String("primary"));
        if (!arg.isEmpty()) {
            DrawGlyph(p, r, arg, GlyphColor(state));
        }
    } else if (style == QLatin1String("icon")) {
        // A square tool button: a face only while hovered or pressed.
        if (state == 1 || state == 2) {
            DrawButtonFace(p, r, state, false);
        }
        DrawGlyph(p, r, arg, GlyphColor(state));
    } else if (style == QLatin1String("title")) {
        // Title-bar buttons show a face only on hover and press: red for close, accent otherwise,
        // at alpha 150 on hover. The glyph is grey when normal, white on hover and press, and
        // disabled takes GlyphColor(3).
        if (state == 1 || state == 2) {
            QPainterPath path;
            path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            QColor f = arg == QLatin1String("close") ? QColor(170, 24, 60)
                                                     : Color(QStringLiteral("accent"));
            if (state == 1) {
                f.setAlpha(150);
            }
            p.fillPath(path, f);
        }
        DrawGlyph(p, r, arg,
                  state == 0 ? QColor(120, 120, 120) : GlyphColor(state == 1 ? 2 : state));
    } else if (style == QLatin1String("tab")) {
        const QRectF f = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
        if (state == 2) {
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            QColor a = Color(QStringLiteral("accent"));
            a.setAlpha(30);
            g.setColorAt(0, QColor(1, 1, 1, 0));
            g.setColorAt(1, a.lighter(100));
            p.fillRect(f, g);
        } else if (state == 1) {
            p.fillRect(f, QColor(255, 255, 255, 8));
        }
        // The underline is 3 pixels when pressed and 2 otherwise, inset 6 at each side. r.bottom()
        // is inclusive, so bottom - h + 1 puts it on the last h rows of r. The glyph is centred in
        // r less its 3 bottom rows.
        const int h = state == 2 ? 3 : 2;
        QColor line = state == 2   ? Color(QStringLiteral("accent")).lighter(115)
                      : state == 1 ? Color(QStringLiteral("accent"))
                      : state == 3 ? QColor(20, 18, 22)
                                   : QColor(40, 34, 46);
        p.fillRect(QRect(r.left() + 6, r.bottom() - h + 1, r.width() - 12, h), line);
        if (!arg.isEmpty()) {
            DrawGlyph(p, r.adjusted(0, 0, 0, -3), arg, GlyphColor(state));
        }
    } else if (style == QLatin1String("selector")) {
        DrawButtonFace(p, r, state, false);
        // The arrow area is a square at the right end, r.height() - 2 wide, set off by a vertical
        // line inset 6 from top and bottom. E.g. a 120 by 24 selector at x 0 gets its arrow in x
        // 97..118.
        const QRect arrow(r.right() - r.height() + 2, r.top(), r.height() - 2, r.height());
        p.setPen(QPen(state == 3 ? QColor(30, 28, 32) : QColor(52, 42, 60), 1));
        p.drawLine(arrow.left(), r.top() + 6, arrow.left(), r.bottom() - 6);
        DrawGlyph(p, arrow, QStringLiteral("chevron"), GlyphColor(state));
    } else if (style == QLatin1String("browse")) {
        DrawButtonFace(p, r, state, false);
        const QRect dots(r.right() - r.height() + 2, r.top(), r.height() - 2, r.height());
        DrawGlyph(p, dots, QStringLiteral("dots"), GlyphColor(state));
    } else if (style == QLatin1String("option")) {
        // A radio-like choice: the ring at the left, the face behind the text.
        if (state == 1 || state == 2) {
            QPainterPath path;
            path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
            QColor f = Color(QStringLiteral("accent"));
            f.setAlpha(state == 1 ? 22 : 40);
            p.fillPath(path, f);
        }
        // The ring diameter is the height less 8, capped at 14, and the ring sits 8 pixels from
        // the left, centred vertically; e.g. a height of 20 gives 12. Only the pressed state fills
        // an inner dot 3.5 pixels inside the ring.
        const int d = qMin(14, r.height() - 8);
        const QRectF ring(r.left() + 8, r.center().y() - d / 2.0 + 0.5, d, d);
        QColor ringColor = state == 3   ? QColor(36, 34, 38)
                           : state == 0 ? QColor(80, 80, 80)
                                        : Color(QStringLiteral("accent")).lighter(140);
        p.setPen(QPen(ringColor, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ring);
        if (state == 2) {
            p.setPen(Qt::NoPen);
            p.setBrush(Color(QStringLiteral("accentLight")));
            p.drawEllipse(ring.adjusted(3.5, 3.5, -3.5, -3.5));
        }
    } else if (style == QLatin1String("caption")) {
        // The caption beside the mouse picture: a slim field with an accent
        // bar at the start.
        QPainterPath path;
        path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        // Fill and border colours depend on the state. The start bar is 3 pixels wide, runs from 6
        // pixels below the top to 6 above the bottom, and is darker when normal.
        QColor fill = state == 2   ? Color(QStringLiteral("accent")).darker(150)
                      : state == 1 ? QColor(30, 16, 38)
                      : state == 3 ? Color(QStringLiteral("disabled"))
                                   : QColor(14, 12, 17);
        p.fillPath(path, fill);
        p.setPen(QPen(state == 0   ? QColor(38, 32, 44)
                      : state == 3 ? QColor(22, 20, 24)
                                   : Color(QStringLiteral("accent")).lighter(120),
                      1));
        p.drawPath(path);
        QColor bar = state == 3 ? QColor(30, 28, 32) : Color(QStringLiteral("accent"));
        if (state == 0) {
            bar = bar.darker(130);
        }
        p.fillRect(QRect(r.left() + 3, r.top() + 6, 3, r.height() - 12), bar);
    } else if (style == QLatin1String("swatch")) {
        DrawButtonFace(p, r, state, false);
    } else if (style == QLatin1String("edit") || style == QLatin1String("list")) {
        QPainterPath path;
        // The frame grows 1.5 pixels beyond r on each side, so it lies around r rather than inside
        // it.
        path.addRoundedRect(QRectF(r).adjusted(-1.5, -1.5, 1.5, 1.5), 4, 4);
        p.fillPath(path, Color(QStringLiteral("edit")));
        p.setPen(QPen(Color(QStringLiteral("faceBorder")), 1));
        p.drawPath(path);
    } else if (style == QLatin1String("box")) {
        p.setPen(QPen(QColor(40, 32, 46), 1));
        p.setBrush(QColor(12, 10, 14));
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    } else if (style == QLatin1String("slider")) {
        // A 5-pixel track, centred vertically and inset 4 at each end; no thumb is drawn here.
        const qreal cy = r.center().y() + 0.5;
        QPainterPath track;
        track.addRoundedRect(QRectF(r.left() + 4, cy - 2.5, r.width() - 8, 5), 2.5, 2.5);
        p.fillPath(track, QColor(36, 30, 42));
        p.setPen(QPen(QColor(58, 48, 66), 1));
        p.drawPath(track);
    } else if (style == QLatin1String("hot") || style == QLatin1String("logo")) {
        if (style == QLatin1String("logo")) {
            DrawGlyph(p, r, QStringLiteral("logo"),
                      Color(QStringLiteral("accent")).lighter(state == 1 ? 140 : 115));
        }
    }
    p.restore();
}

bool CSkinArtist::WriteImage(const QImage& image, const QString& path, QString* error) {
    QImageWriter w(path);
    // The extension check is case-sensitive, so only a lower-case .png gets this setting; other
    // formats keep the writer's defaults.
    if (path.endsWith(QStringLiteral(".png"))) {
        // Qt 6 maps the PNG writer's quality onto zlib's levels inversely:
        // quality 0 is zlib's best compression (100 stores the rows
        // uncompressed). PNG compression is lossless: the file decodes to
        // exactly the pixels drawn.
        w.setQuality(0);
    }
    // On failure *error receives the path and the writer's reason.
    if (!w.write(image)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, w.errorString());
        return false;
    }
    return true;
}

// Writes each image under outDir in list order and stops at the first failure, leaving files
// already written in place. The folder itself is not created here.
bool CSkinArtist::WriteAll(const Images& images, const QString& outDir, QString* error) {
    const QDir dir(outDir);
    for (const auto& [file, image] : images) {
        if (!WriteImage(image, dir.filePath(file), error)) {
            return false;
        }
    }
    return true;
}

// All images are drawn into memory first, so a skin file that fails to parse writes no file at
// all.
bool CSkinArtist::DrawSkin(const QString& iniPath, const QString& outDir, QString* error) {
    Images images;
    return DrawSkinImages(iniPath, &images, error) && WriteAll(images, outDir, error);
}

// The shared images go through the same writer as the skin images.
bool CSkinArtist::DrawSharedImages(const QString& outDir, QString* error) {
    return WriteAll(SharedImages(), outDir, error);
}

// Fills *images with the four state images and then the mask, each paired with its [SCREEN] file
// name. *images is cleared first, and every failure returns before anything is added, so it stays
// empty on failure.
bool CSkinArtist::DrawSkinImages(const QString& iniPath, Images* images, QString* error) {
    images->clear();
    bool ok = false;
    const Ini ini = ReadIni(iniPath, &ok);
    if (!ok) {
        *error = QStringLiteral("cannot read %1").arg(iniPath);
        return false;
    }
    // Size must come out as exactly two positive numbers, e.g. "Size = 640, 480"; parts that do
    // not parse are dropped before the count is checked.
    const QList<int> size = Numbers(Value(ini, QStringLiteral("PAGE"), QStringLiteral("Size")));
    if (size.size() != 2 || size[0] <= 0 || size[1] <= 0) {
        *error = QStringLiteral("%1: [PAGE] Size missing").arg(iniPath);
        return false;
    }
    const QSize pageSize(size[0], size[1]);
    const QString style = Value(ini, QStringLiteral("PAGE"), QStringLiteral("Style"));
    // All five names are required, the mask's included, even though the mask is drawn here rather
    // than read. Each name's index is the state number used below.
    const char* names[5] = {"Normal", "Over", "Down", "Disable", "Mask"};
    QString files[5];
    for (int i = 0; i < 5; ++i) {
        files[i] = Value(ini, QStringLiteral("SCREEN"), QLatin1String(names[i]));
        if (files[i].isEmpty()) {
            *error =
                QStringLiteral("%1: [SCREEN] %2 missing").arg(iniPath, QLatin1String(names[i]));
            return false;
        }
    }

    // Decorations shared by all four state images.
    std::vector<QRect> panels;
    std::vector<QRect> cuts;
    std::vector<std::pair<QPolygon, bool>> lines; // polyline, ends in a dot
    QString mouseView;
    QRect mouseRect;
    // Keys of [PAGE] are matched lower-cased. A key starting with panel adds a panel, cut takes
    // rectangles separated by semicolons, and keys starting with leader or line add polylines from
    // x, y pairs. mouse gives the view name and then the picture rectangle, e.g. "top, 100, 40,
    // 300, 400".
    if (const auto it = ini.find(QStringLiteral("PAGE")); it != ini.end()) {
        for (const auto& [k, v] : it->second) {
            const QString key = k.toLower();
            if (key.startsWith(QLatin1String("panel"))) {
                panels.push_back(RectOf(Numbers(v)));
            } else if (key == QLatin1String("cut")) {
                for (const QString& part : v.split(QLatin1Char(';'))) {
                    cuts.push_back(RectOf(Numbers(part)));
                }
            } else if (key.startsWith(QLatin1String("leader")) ||
                       key.startsWith(QLatin1String("line"))) {
                const QList<int> n = Numbers(v);
                QPolygon poly;
                // An odd trailing number is ignored, and a line with fewer than two points is
                // skipped when drawing.
                for (int i = 0; i + 1 < n.size(); i += 2) {
                    poly << QPoint(n[i], n[i + 1]);
                }
                // Leader lines are drawn in the leader colour and end in an accent dot. Plain
                // lines use panelBorder and have no dot.
                lines.emplace_back(poly, key.startsWith(QLatin1String("leader")));
            } else if (key == QLatin1String("mouse")) {
                mouseView = v.section(QLatin1Char(','), 0, 0).trimmed();
                mouseRect = RectOf(Numbers(v.section(QLatin1Char(','), 1)));
            }
        }
    }
    std::map<int, QRect> rects;
    if (const auto it = ini.find(QStringLiteral("BUTTONPOS")); it != ini.end()) {
        for (const auto& [k, v] : it->second) {
            // Only the first four fields count, as in the BUTTONPOS format. A key that is not a
            // number maps to 0, and a repeated key keeps its last rectangle.
            rects[k.toInt()] = RectOf(Numbers(v.section(QLatin1Char(','), 0, 3)));
        }
    }
    // [ART] pairs a BUTTONPOS key with "style:arg", e.g. "3 = icon:close". Entries are drawn in
    // file order, so later ones paint over earlier ones, and a key without a BUTTONPOS rectangle
    // is skipped.
    Section art;
    if (const auto it = ini.find(QStringLiteral("ART")); it != ini.end()) {
        art = it->second;
    }

    // The four state images differ only in the state each element is drawn with; the page base,
    // panels, mouse and lines are drawn the same way in each. They are RGB32, so they carry no
    // transparency.
    for (int state = 0; state < 4; ++state) {
        QImage img(pageSize, QImage::Format_RGB32);
        QPainter p(&img);
        DrawPageBase(p, pageSize, style);
        for (const QRect& r : panels) {
            DrawPanel(p, r);
        }
        if (!mouseView.isEmpty()) {
            DrawMouse(p, mouseView, mouseRect);
        }
        p.setRenderHint(QPainter::Antialiasing, true);
        for (const auto& [poly, dot] : lines) {
            if (poly.size() < 2) {
                continue;
            }
            p.setPen(
                QPen(Color(dot ? QStringLiteral("leader") : QStringLiteral("panelBorder")), 1));
            p.drawPolyline(poly);
            if (!dot) {
                continue;
            }
            p.setPen(Qt::NoPen);
            p.setBrush(Color(QStringLiteral("accent")));
            p.drawEllipse(QPointF(poly.last()), 2.5, 2.5);
            p.setBrush(Qt::NoBrush);
        }
        p.setRenderHint(QPainter::Antialiasing, false);
        for (const auto& [k, v] : art) {
            const auto r = rects.find(k.toInt());
            if (r == rects.end()) {
                continue;
            }
            const QString elementStyle = v.section(QLatin1Char(':'), 0, 0).trimmed();
            const QString arg = v.section(QLatin1Char(':'), 1).trimmed();
            // With a mouse picture, a hot area lights the named mouse part instead of drawing into
            // its rectangle. It shows nothing when normal, accent at alpha 120 on hover and 210
            // when pressed with an accentLight outline, and a 110-alpha black shade without
            // outline when disabled. The rectangle only has to exist.
            if (elementStyle == QLatin1String("hot") && !mouseView.isEmpty()) {
                // The part of the mouse under this hot area lights up.
                if (state == 0) {
                    continue;
                }
                p.save();
                p.setRenderHint(QPainter::Antialiasing, true);
                QPainterPath part = MousePart(mouseView, mouseRect, arg);
                QColor fill = Color(QStringLiteral("accent"));
                fill.setAlpha(state == 1 ? 120 : state == 2 ? 210 : 0);
                if (state == 3) {
                    fill = QColor(0, 0, 0, 110);
                }
                p.fillPath(part, fill);
                if (state != 3) {
                    p.setPen(QPen(Color(QStringLiteral("accentLight")), 1.5));
                    p.drawPath(part);
                }
                p.restore();
                continue;
            }
            DrawElement(p, r->second, elementStyle, arg, state);
        }
        p.end();
        images->emplace_back(files[state], img);
    }

    // Mask: black keeps, white is cut away.
    QImage mask(pageSize, QImage::Format_RGB32);
    // Starts all white, which means cut away. Window and dialog styles then blacken the rounded
    // 12-pixel outline and other styles the whole page, and cut rectangles are whitened last, so
    // they win over both.
    mask.fill(Qt::white);
    {
        QPainter p(&mask);
        if (style == QLatin1String("window") || style == QLatin1String("dialog")) {
            QPainterPath outline;
            outline.addRoundedRect(QRectF(0, 0, pageSize.width(), pageSize.height()), 12, 12);
            // Antialiasing stays off, so corner pixels are plain black or white before the one-bit
            // conversion.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.fillPath(outline, Qt::black);
        } else {
            p.fillRect(mask.rect(), Qt::black);
        }
        for (const QRect& c : cuts) {
            p.fillRect(c, Qt::white);
        }
    }
    // The mask has two colours only: stored with one bit per pixel (black
    // and white exactly, no dithering).
    images->emplace_back(files[4], mask.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither));
    return true;
}

// Draws the images every page shares: the slider thumb, the event-list icon strip and seven
// scroll-bar parts per orientation, each paired with its file name.
CSkinArtist::Images CSkinArtist::SharedImages() const {
    Images images;
    // Slider thumb: a slim purple bar with a light core.
    {
        // The thumb sits on the page background colour because the image is RGB32 and has no
        // transparency.
        QImage thumb(12, 22, QImage::Format_RGB32);
        thumb.fill(Color(QStringLiteral("background")));
        QPainter p(&thumb);
        p.setRenderHint(QPainter::Antialiasing, true);
        QLinearGradient g(0, 0, 12, 0);
        g.setColorAt(0, Color(QStringLiteral("accent")).darker(120));
        g.setColorAt(0.5, Color(QStringLiteral("accentLight")));
        g.setColorAt(1, Color(QStringLiteral("accent")).darker(120));
        p.setBrush(g);
        p.setPen(QPen(QColor(220, 170, 235), 1));
        p.drawRoundedRect(QRectF(1.5, 1.5, 9, 19), 3, 3);
        p.end();
        images.emplace_back(QStringLiteral("slider_arrow_rect.bmp"), thumb);
    }
    // Event-list icons by type: delay, key press, key release, button press,
    // button release, entry.
    {
        // One 96 by 16 strip of six 16-pixel cells in the order of the type list above. Icon t is
        // drawn in the 13-pixel square at (16t + 1.5, 1.5).
        QImage icons(16 * 6, 16, QImage::Format_ARGB32_Premultiplied);
        icons.fill(Qt::transparent);
        QPainter p(&icons);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QColor down = Color(QStringLiteral("accentLight"));
        const QColor up(150, 150, 150);
        for (int t = 0; t < 6; ++t) {
            const QRectF cell(t * 16 + 1.5, 1.5, 13, 13);
            const QPointF c = cell.center();
            if (t == 0) {
                p.setPen(QPen(QColor(170, 170, 170), 1.3));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(c, 5.5, 5.5);
                p.drawLine(c, c + QPointF(0, -3.5));
                p.drawLine(c, c + QPointF(2.5, 1.5));
            } else if (t == 1 || t == 2) {
                p.setPen(QPen(t == 1 ? down : up, 1.2));
                p.setBrush(QColor(30, 26, 36));
                p.drawRoundedRect(cell.adjusted(0, 1, 0, -1), 2.5, 2.5);
                QPolygonF arrow;
                const double d = t == 1 ? 1 : -1;
                arrow << c + QPointF(-3, -1.5 * d) << c + QPointF(0, 2 * d)
                      << c + QPointF(3, -1.5 * d);
                p.setBrush(Qt::NoBrush);
                p.drawPolyline(arrow);
            } else if (t == 3 || t == 4) {
                p.setPen(QPen(t == 3 ? down : up, 1.2));
                p.setBrush(QColor(30, 26, 36));
                p.drawRoundedRect(QRectF(c.x() - 4.5, cell.top(), 9, 13), 4.5, 4.5);
                p.drawLine(QPointF(c.x(), cell.top()), QPointF(c.x(), cell.top() + 5));
                p.drawLine(QPointF(c.x() - 4.5, cell.top() + 5),
                           QPointF(c.x() + 4.5, cell.top() + 5));
                if (t == 3) {
                    QPainterPath half;
                    half.addRect(QRectF(c.x() - 4.5, cell.top(), 4.5, 5));
                    QPainterPath shell;
                    shell.addRoundedRect(QRectF(c.x() - 4.5, cell.top(), 9, 13), 4.5, 4.5);
                    p.fillPath(half.intersected(shell), down);
                }
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(Color(QStringLiteral("accent")));
                p.drawRoundedRect(cell.adjusted(2, 2, -2, -2), 2, 2);
            }
        }
        p.end();
        images.emplace_back(QStringLiteral("list_icons.png"), icons);
    }
    // Scroll-bar parts, vertical and horizontal.
    for (int vertical = 0; vertical < 2; ++vertical) {
        const QString prefix =
            vertical != 0 ? QStringLiteral("scroll_v_") : QStringLiteral("scroll_h_");
        const QStringList names =
            vertical != 0 ? QStringList{QStringLiteral("up"),        QStringLiteral("down"),
                                        QStringLiteral("track"),     QStringLiteral("thumb_top"),
                                        QStringLiteral("thumb_mid"), QStringLiteral("thumb_bottom"),
                                        QStringLiteral("grip")}
                          : QStringList{QStringLiteral("left"),      QStringLiteral("right"),
                                        QStringLiteral("track"),     QStringLiteral("thumb_left"),
                                        QStringLiteral("thumb_mid"), QStringLiteral("thumb_right"),
                                        QStringLiteral("grip")};
        for (int i = 0; i < names.size(); ++i) {
            // Parts are 16 by 16 except the two thumb ends, which are 4 pixels long, and the grip,
            // which is 8 by 7 vertical or 7 by 8 horizontal.
            QSize s(16, 16);
            if (i == 3 || i == 5) {
                s = vertical != 0 ? QSize(16, 4) : QSize(4, 16);
            } else if (i == 6) {
                s = vertical != 0 ? QSize(8, 7) : QSize(7, 8);
            }
            QImage img(s, QImage::Format_ARGB32_Premultiplied);
            img.fill(QColor(31, 27, 41));
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing, true);
            const QColor thumb = Color(QStringLiteral("accent")).darker(115);
            // The arrow buttons are chevrons: index 0 points up or left and index 1 points down or
            // right.
            if (i == 0 || i == 1) {
                p.setPen(QPen(QColor(150, 150, 150), 1.5, Qt::SolidLine, Qt::RoundCap));
                const QPointF c(8, 8);
                const double d = i == 0 ? -1 : 1;
                QPolygonF tri;
                if (vertical != 0) {
                    tri << c + QPointF(-3.5, -1.5 * d) << c + QPointF(0, 2 * d)
                        << c + QPointF(3.5, -1.5 * d);
                } else {
                    tri << c + QPointF(-1.5 * d, -3.5) << c + QPointF(2 * d, 0)
                        << c + QPointF(-1.5 * d, 3.5);
                }
                p.drawPolyline(tri);
            } else if (i == 2) {
                if (vertical != 0) {
                    p.fillRect(QRectF(7, 0, 2, 16), QColor(44, 38, 56));
                } else {
                    p.fillRect(QRectF(0, 7, 16, 2), QColor(44, 38, 56));
                }
            } else if (i >= 3 && i <= 5) {
                img.fill(QColor(31, 27, 41));
                p.setPen(Qt::NoPen);
                p.setBrush(thumb);
                // Each thumb piece draws a rounded bar that crosses the image edge, so only the
                // wanted ends show. The start piece's bar begins at 0, the end piece's bar ends at
                // 4, and the middle's runs from -4 to 20, leaving straight sides across its 16
                // pixels.
                QRectF body = vertical != 0 ? QRectF(3, i == 3 ? 0 : -4, 10, i == 4 ? 24 : 8)
                                            : QRectF(i == 3 ? 0 : -4, 3, i == 4 ? 24 : 8, 10);
                if (i == 5) {
                    body = vertical != 0 ? QRectF(3, -4, 10, 8) : QRectF(-4, 3, 8, 10);
                }
                if (i == 3) {
                    body = vertical != 0 ? QRectF(3, 0, 10, 8) : QRectF(0, 3, 8, 10);
                }
                p.drawRoundedRect(body, 4, 4);
            } else {
                img.fill(thumb);
                p.setPen(QPen(QColor(220, 180, 235), 1));
                for (int k = 0; k < 3; ++k) {
                    if (vertical != 0) {
                        p.drawLine(QPointF(1, 1.5 + k * 2), QPointF(7, 1.5 + k * 2));
                    } else {
                        p.drawLine(QPointF(1.5 + k * 2, 1), QPointF(1.5 + k * 2, 7));
                    }
                }
            }
            p.end();
            images.emplace_back(prefix + names[i] + QStringLiteral(".png"), img);
        }
    }
    return images;
}
