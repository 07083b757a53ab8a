// What the skin generator writes: the files decode to exactly the pixels it
// drew, and the page images are stored compressed.
#include "CSkinArtist.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kSources = QStringLiteral(GMOUSE_SOURCE_DIR "ui/skins/");

class SkinArtistTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Draws the images of the parameter (a skin file, or "" for the shared
    // images) in memory and writes them into the temporary folder.
    CSkinArtist::Images DrawAndWrite() {
        CSkinArtist artist(kSources + QStringLiteral("theme.ini"));
        CSkinArtist::Images images;
        QString error;
        const QString skin = QString::fromLatin1(GetParam());
        if (skin.isEmpty()) {
            images = artist.SharedImages();
        } else {
            EXPECT_TRUE(artist.DrawSkinImages(kSources + skin, &images, &error))
                << qPrintable(error);
        }
        EXPECT_TRUE(CSkinArtist::WriteAll(images, dir.path(), &error)) << qPrintable(error);
        return images;
    }

    QTemporaryDir dir;
};

TEST_P(SkinArtistTest, WrittenFilesDecodeToTheDrawnPixels) {
    const CSkinArtist::Images images = DrawAndWrite();
    ASSERT_FALSE(images.empty());
    for (const auto& [file, drawn] : images) {
        QImageReader reader(dir.filePath(file));
        const QImage read = reader.read();
        ASSERT_FALSE(read.isNull()) << qPrintable(file) << ": " << qPrintable(reader.errorString());
        ASSERT_EQ(read.size(), drawn.size()) << qPrintable(file);
        // One-bit images compare by colour: their palettes may be ordered
        // differently.
        const QImage::Format format = drawn.depth() == 1 ? QImage::Format_ARGB32 : drawn.format();
        EXPECT_EQ(read.convertToFormat(format), drawn.convertToFormat(format)) << qPrintable(file);
    }
}

TEST_P(SkinArtistTest, PageImagesAreStoredCompressedAndMasksWithOneBit) {
    const CSkinArtist::Images images = DrawAndWrite();
    for (const auto& [file, drawn] : images) {
        if (!file.endsWith(QLatin1String(".png"))) {
            continue;
        }
        // The same image with the rows stored as they are (no compression).
        QBuffer stored;
        stored.open(QIODevice::WriteOnly);
        QImageWriter raw(&stored, "png");
        raw.setQuality(100);
        ASSERT_TRUE(raw.write(drawn));
        const qint64 written = QFileInfo(dir.filePath(file)).size();
        if (drawn.width() * drawn.height() >= 100 * 100) {
            // Page images are large areas of few colours: they shrink many times.
            EXPECT_LT(written * 8, stored.size()) << qPrintable(file);
        } else {
            EXPECT_LE(written, stored.size()) << qPrintable(file);
        }
        if (file.endsWith(QLatin1String("_mask.png"))) {
            EXPECT_EQ(QImageReader(dir.filePath(file)).imageFormat(), QImage::Format_Mono)
                << qPrintable(file);
        }
    }
}

// Each page style, the largest pages and the shared images.
INSTANTIATE_TEST_SUITE_P(Skins, SkinArtistTest,
                         ::testing::Values("skin_mains.ini", "skin_configr.ini", "skin_Mouss.ini",
                                           "skin_Setup.ini", "skin_setKey.ini",
                                           "Skin_configDPI.ini", ""),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             const QString file = QString::fromLatin1(info.param);
                             return file.isEmpty()
                                        ? std::string("shared")
                                        : QFileInfo(file).completeBaseName().toStdString();
                         });

} // namespace
