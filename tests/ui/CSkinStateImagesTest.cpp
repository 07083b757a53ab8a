// A page's state images: each file read once, and only when a control first
// shows that state.
#include "CSkinStateImages.h"

#include <QColor>

#include <gtest/gtest.h>

#include <map>

namespace {

// Serves 100x60 images, a colour per path, and counts the reads.
struct CountingLoader {
    // Owned by the fixture. The functor holds only a pointer, so every copy of it counts into the
    // same map.
    std::map<QString, int>* reads;
    // Counts every call before anything else, so a failed read of "" or "missing" (a null image)
    // is counted too.
    QImage operator()(const QString& path) const {
        ++(*reads)[path];
        if (path.isEmpty() || path == QLatin1String("missing")) {
            return {};
        }
        QImage img(100, 60, QImage::Format_RGB32);
        // The red channel is ten times the path length: "n" gives 10, "oo" gives 20, "ddd" gives
        // 30. A pixel's colour therefore tells which state's file was read.
        img.fill(QColor(path.size() * 10, 0, 0));
        // A marker pixel at (10, 10).
        img.setPixel(10, 10, qRgb(1, 2, 3));
        return img;
    }
};

// The paths are given in state order. The tests read Over from "oo", Down from "ddd" and Disable
// from "missing".
class SkinStateImagesTest : public ::testing::Test {
protected:
    std::map<QString, int> reads;
    // Declared after reads, so reads is built first and the loader's pointer refers to a live map.
    CSkinStateImages images{{QStringLiteral("n"), QStringLiteral("oo"), QStringLiteral("ddd"),
                             QStringLiteral("missing")},
                            CountingLoader{&reads}};
};

TEST_F(SkinStateImagesTest, AStateIsReadWhenFirstShownAndOnlyOnce) {
    // Adding pieces alone reads no file.
    const int a = images.AddPiece(QRect(10, 10, 20, 10));
    const int b = images.AddPiece(QRect(50, 30, 30, 20));
    EXPECT_TRUE(reads.empty());
    for (int s = 0; s < CSkinStateImages::kStates; ++s) {
        EXPECT_FALSE(images.IsDecoded(s)) << s;
    }

    // Piece a starts at (10, 10), so its top-left pixel is the marker and the rest has the fill
    // colour 20 of "oo".
    const QImage over = images.Piece(CSkinStateImages::Over, a);
    EXPECT_EQ(over.size(), QSize(20, 10));
    EXPECT_EQ(over.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(over.pixelColor(5, 5), QColor(20, 0, 0));
    EXPECT_EQ(images.Piece(CSkinStateImages::Over, b).size(), QSize(30, 20));
    // A second request for the same piece returns an equal image.
    EXPECT_EQ(images.Piece(CSkinStateImages::Over, a), over);
    // One decode served two pieces and three requests.
    EXPECT_EQ(images.Decodes(CSkinStateImages::Over), 1);
    EXPECT_EQ(reads, (std::map<QString, int>{{QStringLiteral("oo"), 1}}));
    // The other states are still unread.
    EXPECT_FALSE(images.IsDecoded(CSkinStateImages::Normal));
    EXPECT_FALSE(images.IsDecoded(CSkinStateImages::Down));
    EXPECT_FALSE(images.IsDecoded(CSkinStateImages::Disable));

    // Piece b is cut at (50, 30) from "ddd", whose fill is 30.
    EXPECT_EQ(images.Piece(CSkinStateImages::Down, b).pixelColor(0, 0), QColor(30, 0, 0));
    EXPECT_EQ(images.Decodes(CSkinStateImages::Down), 1);
}

// An image given through SetImage marks its state decoded. The loader is never called, and Decodes
// stays 0.
TEST_F(SkinStateImagesTest, AHandedOverImageIsNeverRead) {
    QImage normal(100, 60, QImage::Format_RGB32);
    normal.fill(QColor(7, 7, 7));
    images.SetImage(CSkinStateImages::Normal, normal);
    // The rectangle spans x 90..110 and y 50..70 of a 100x60 image.
    const int a = images.AddPiece(QRect(90, 50, 20, 20)); // reaches outside
    const QImage piece = images.Piece(CSkinStateImages::Normal, a);
    EXPECT_TRUE(reads.empty());
    EXPECT_EQ(images.Decodes(CSkinStateImages::Normal), 0);
    EXPECT_TRUE(images.IsDecoded(CSkinStateImages::Normal));
    ASSERT_EQ(piece.size(), QSize(20, 20));
    EXPECT_EQ(piece.pixelColor(0, 0), QColor(7, 7, 7));
    // Piece pixel (15, 15) is image pixel (105, 65), which lies beyond both edges.
    EXPECT_EQ(piece.pixel(15, 15) & 0xFFFFFF, 0u); // outside the image: zero, as copy() gives
}

TEST_F(SkinStateImagesTest, AnUnreadableStateHasNoImageAndIsNotReadAgain) {
    const int a = images.AddPiece(QRect(0, 0, 10, 10));
    // The Disable path "missing" loads as a null image, so the piece is null.
    EXPECT_TRUE(images.Piece(CSkinStateImages::Disable, a).isNull());
    EXPECT_TRUE(images.Piece(CSkinStateImages::Disable, a).isNull());
    // The failed read is remembered, so the second request does not read again.
    EXPECT_EQ(reads[QStringLiteral("missing")], 1);
    // An out-of-range piece index or state gives a null image without reading.
    EXPECT_TRUE(images.Piece(CSkinStateImages::Over, 5).isNull()); // no such piece
    EXPECT_TRUE(images.Piece(7, a).isNull());                      // no such state
}

// State Over is decoded before piece late exists.
TEST_F(SkinStateImagesTest, APieceAddedAfterAReadGetsItsImage) {
    const int a = images.AddPiece(QRect(0, 0, 10, 10));
    images.Piece(CSkinStateImages::Over, a);
    const int late = images.AddPiece(QRect(5, 5, 10, 10));
    const QImage piece = images.Piece(CSkinStateImages::Over, late);
    ASSERT_EQ(piece.size(), QSize(10, 10));
    // Piece (5, 5) is image pixel (10, 10), the marker.
    EXPECT_EQ(piece.pixel(5, 5), qRgb(1, 2, 3));
    // Adding a piece after the decode costs a second decode of the state.
    EXPECT_EQ(images.Decodes(CSkinStateImages::Over), 2);
}

} // namespace
