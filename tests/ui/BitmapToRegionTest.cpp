// Window shapes from mask images: white is cut away.
#include "BitmapToRegion.h"

#include <gtest/gtest.h>

namespace {

QImage Mask(int w, int h, QRgb fill) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

TEST(BitmapToRegionTest, CutsAwayExactlyTheKeyColour) {
    // A 40x30 black image with a white 10x10 corner and a white column.
    QImage img = Mask(40, 30, qRgb(0, 0, 0));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            img.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    for (int y = 0; y < 30; ++y) {
        img.setPixel(25, y, qRgb(255, 255, 255));
    }
    img.setPixel(30, 20, qRgb(254, 255, 255)); // near white stays with tolerance 0
    const QRegion r = BitmapToRegion(img, qRgb(255, 255, 255), 0);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool white = (x < 10 && y < 10) || x == 25;
            EXPECT_EQ(r.contains(QPoint(x, y)), !white) << x << "," << y;
        }
    }
    EXPECT_FALSE(BitmapToRegion(img, qRgb(255, 255, 255), 1).contains(QPoint(30, 20)));
}

TEST(BitmapToRegionTest, NoRegionWithoutOpaquePixels) {
    EXPECT_TRUE(
        BitmapToRegion(Mask(20, 20, qRgb(255, 255, 255)), qRgb(255, 255, 255), 0).isEmpty());
    EXPECT_TRUE(BitmapToRegion(QImage(), qRgb(255, 255, 255), 0).isEmpty());
}

TEST(BitmapToRegionTest, AllOpaqueIsTheWholeImage) {
    const QRegion r = BitmapToRegion(Mask(33, 17, qRgb(0, 0, 0)), qRgb(255, 255, 255), 0);
    EXPECT_EQ(r, QRegion(0, 0, 33, 17));
}

// A mask read in its stored form (one bit, a palette, grey, with alpha) gives
// the region of the same mask widened to 32-bit RGB. 70 rows: the widening
// runs in chunks of rows, and the last chunk is a short one.
TEST(BitmapToRegionTest, EveryStoredFormatGivesTheRegionOfTheFullColourMask) {
    QImage full = Mask(53, 70, qRgb(255, 255, 255));
    for (int y = 0; y < 70; ++y) {
        for (int x = (y * 7) % 23; x < 53 - y % 5; ++x) {
            full.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    const QRegion expected = BitmapToRegion(full, qRgb(255, 255, 255), 0);
    ASSERT_FALSE(expected.isEmpty());
    for (QImage::Format format :
         {QImage::Format_Mono, QImage::Format_MonoLSB, QImage::Format_Indexed8,
          QImage::Format_Grayscale8, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
          QImage::Format_RGB888}) {
        const QImage stored = full.convertToFormat(format, Qt::ThresholdDither);
        ASSERT_EQ(stored.format(), format);
        EXPECT_EQ(BitmapToRegion(stored, qRgb(255, 255, 255), 0), expected) << format;
    }
}

} // namespace
