#pragma once
// Draws the images of one skin file from the file's own description and the
// theme: the five page images ("Mask", "Normal", "Over", "Down", "Disable")
// named in its [SCREEN] section, and the program's shared images (slider
// thumb, event-list icons, scroll-bar parts).
//
// A skin file describes its look in sections the program does not read:
//   [PAGE]   Size=w,h   Style=window|page|sub   Cut=x0,y0,x1,y1;...  (areas
//            the mask cuts away)   Panel1..n=x0,y0,x1,y1   Line1..n=...
//            Mouse=top|side,x0,y0,x1,y1   Leader1..n=x,y,x,y,...
//   [ART]    <key>=<style>[:<glyph or part>]  for each "BUTTONPOS" key.
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QString>

#include <utility>
#include <vector>

class QPainter;

class CSkinArtist {
public:
    // Images by file name (no folder), in drawing order.
    using Images = std::vector<std::pair<QString, QImage>>;

    explicit CSkinArtist(const QString& themePath);

    // Draws the images of one skin file into `outDir`. Returns false with a
    // message in *error when the file is incomplete.
    bool DrawSkin(const QString& iniPath, const QString& outDir, QString* error);
    // Draws the images shared by all pages.
    bool DrawSharedImages(const QString& outDir, QString* error);

    // The same images in memory, as they are written: the four state images
    // 32-bit RGB, the mask one bit per pixel (black keeps, white is cut).
    bool DrawSkinImages(const QString& iniPath, Images* images, QString* error);
    Images SharedImages() const;

    // Writes one image; PNG files with zlib's best compression.
    static bool WriteImage(const QImage& image, const QString& path, QString* error);
    static bool WriteAll(const Images& images, const QString& outDir, QString* error);

private:
    QColor Color(const QString& name) const;
    void DrawPageBase(QPainter& p, const QSize& size, const QString& style);
    void DrawPanel(QPainter& p, const QRect& r);
    void DrawElement(QPainter& p, const QRect& r, const QString& style, const QString& arg,
                     int state);
    void DrawButtonFace(QPainter& p, const QRect& r, int state, bool primary);
    void DrawGlyph(QPainter& p, const QRect& r, const QString& glyph, const QColor& c);
    void DrawMouse(QPainter& p, const QString& view, const QRect& r);
    QPainterPath MousePart(const QString& view, const QRect& r, const QString& part) const;
    QColor GlyphColor(int state) const;

    QHash<QString, QColor> m_colors;
};
