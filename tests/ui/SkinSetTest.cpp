// Every shipped skin file against what its window reads: keys present and
// parseable, rectangles inside the page, controls apart from each other, all
// five images present with the page's size and stored compressed, the page's
// shape the mask's.
#include "BitmapToRegion.h"
#include "CAppPaths.h"
#include "CIniFile.h"
#include "CSkinCatalog.h"
#include "CSkinPage.h"
#include "LoadPictureFile.h"
#include "ParseButtonInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <gtest/gtest.h>

#include <set>

// Names the skin file in test output (found by argument lookup, so it lives
// beside SkinLayout in the global namespace).
void PrintTo(const SkinLayout& l, std::ostream* os);
void PrintTo(const SkinLayout& l, std::ostream* os) {
    *os << l.file.toStdString();
}

namespace {

const QString kSkins = QStringLiteral(GMOUSE_BIN_DIR "skins/");

class SkinSetTest : public ::testing::TestWithParam<SkinLayout> {};

QSize ImageSize(const QString& path) {
    return QImageReader(path).size();
}

TEST_P(SkinSetTest, SkinFileHoldsEveryKeyItsWindowReads) {
    const SkinLayout& layout = GetParam();
    const QString path = kSkins + layout.file;
    ASSERT_TRUE(QFileInfo::exists(path)) << qPrintable(path);
    const CIniFile ini(path);

    const char* names[5] = {"Mask", "Normal", "Over", "Down", "Disable"};
    const QSize page =
        ImageSize(kSkins + ini.ReadString(QStringLiteral("SCREEN"), QStringLiteral("Normal")));
    ASSERT_TRUE(page.isValid()) << qPrintable(layout.file) << ": Normal image missing";
    EXPECT_EQ(page, layout.pageSize) << qPrintable(layout.file);
    for (const char* name : names) {
        const QString file = ini.ReadString(QStringLiteral("SCREEN"), QLatin1String(name));
        ASSERT_FALSE(file.isEmpty()) << qPrintable(layout.file) << " " << name;
        EXPECT_EQ(ImageSize(kSkins + file), page) << qPrintable(layout.file) << " " << name;
    }

    std::vector<std::pair<int, QRect>> controls;
    for (const SkinKey& entry : layout.keys) {
        const QString key = QString::number(entry.key);
        ASSERT_TRUE(ini.HasKey(QStringLiteral("BUTTONPOS"), key))
            << qPrintable(layout.file) << " key " << entry.key;
        ButtonPos pos;
        ASSERT_TRUE(ParseButtonInfo(ini.ReadString(QStringLiteral("BUTTONPOS"), key), &pos))
            << qPrintable(layout.file) << " key " << entry.key;
        EXPECT_FALSE(pos.rect.isEmpty()) << qPrintable(layout.file) << " key " << entry.key;
        EXPECT_TRUE(QRect(QPoint(0, 0), page).contains(pos.rect))
            << qPrintable(layout.file) << " key " << entry.key << " lies outside the page";
        if (entry.role == SkinRole::Button || entry.role == SkinRole::ColorButton ||
            entry.role == SkinRole::Slider) {
            controls.emplace_back(entry.key, pos.rect);
        }
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            EXPECT_FALSE(controls[i].second.intersects(controls[j].second))
                << qPrintable(layout.file) << ": controls " << controls[i].first << " and "
                << controls[j].first << " overlap";
        }
    }
}

TEST_P(SkinSetTest, PageImagesAreStoredCompressed) {
    const SkinLayout& layout = GetParam();
    const CIniFile ini(kSkins + layout.file);
    for (const char* name : {"Mask", "Normal", "Over", "Down", "Disable"}) {
        const QString file = kSkins + ini.ReadString(QStringLiteral("SCREEN"), QLatin1String(name));
        const QSize size = ImageSize(file);
        // Stored rows take three bytes a pixel; the drawn pages, large areas
        // of few colours, compress to far less than one.
        EXPECT_LT(QFileInfo(file).size(), qint64(size.width()) * size.height() / 4)
            << qPrintable(layout.file) << " " << name;
    }
}

// The page keeps only the shape of its mask, read in the mask's stored form:
// it is the region of the same mask widened to 32-bit colour.
TEST_P(SkinSetTest, PageShapeIsTheRegionOfTheFullColourMask) {
    const SkinLayout& layout = GetParam();
    CAppPaths::SetProgramFolderForTesting(QStringLiteral(GMOUSE_BIN_DIR));
    CSkinPage page(nullptr, nullptr);
    EXPECT_TRUE(page.BuildSkin(layout.file, layout));
    const CIniFile ini(kSkins + layout.file);
    QImage mask;
    ASSERT_TRUE(LoadPictureFile(
        kSkins + ini.ReadString(QStringLiteral("SCREEN"), QStringLiteral("Mask")), &mask, nullptr));
    // The mask widened to full colour, as pages once kept it.
    const QImage full = mask.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(full.depth(), 32);
    EXPECT_EQ(page.PageRegion(), BitmapToRegion(full, qRgb(255, 255, 255), 0))
        << qPrintable(layout.file);
    CAppPaths::SetProgramFolderForTesting(QString());
}

INSTANTIATE_TEST_SUITE_P(Catalog, SkinSetTest, ::testing::ValuesIn(CSkinCatalog::All()),
                         [](const ::testing::TestParamInfo<SkinLayout>& info) {
                             return QFileInfo(info.param.file).completeBaseName().toStdString();
                         });

TEST(SkinFolderTest, EveryShippedSkinFileBelongsToAWindow) {
    const QStringList files = QDir(kSkins).entryList({QStringLiteral("*.ini")}, QDir::Files);
    EXPECT_EQ(static_cast<size_t>(files.size()), CSkinCatalog::All().size());
    for (const QString& f : files) {
        EXPECT_FALSE(CSkinCatalog::Find(f).file.isEmpty()) << qPrintable(f);
    }
    EXPECT_EQ(CSkinCatalog::All().size(), 22u); // the windows of the program
}

TEST(SkinFolderTest, SharedImagesArePresent) {
    const QSize thumb = ImageSize(kSkins + QStringLiteral("slider_arrow_rect.bmp"));
    EXPECT_TRUE(thumb.isValid());
    EXPECT_LE(thumb.height(), 28); // fits the slider strips of the layouts
    EXPECT_EQ(ImageSize(kSkins + QStringLiteral("list_icons.png")), QSize(96, 16));
    for (const char* name :
         {"up", "down", "track", "thumb_top", "thumb_mid", "thumb_bottom", "grip"}) {
        EXPECT_TRUE(ImageSize(kSkins + QStringLiteral("scroll_v_") + QLatin1String(name) +
                              QStringLiteral(".png"))
                        .isValid())
            << name;
    }
    for (const char* name :
         {"left", "right", "track", "thumb_left", "thumb_mid", "thumb_right", "grip"}) {
        EXPECT_TRUE(ImageSize(kSkins + QStringLiteral("scroll_h_") + QLatin1String(name) +
                              QStringLiteral(".png"))
                        .isValid())
            << name;
    }
}

TEST(SkinCatalogTest, TextIdListMatchesTheTables) {
    std::set<int> used;
    for (const SkinLayout& l : CSkinCatalog::All()) {
        for (const SkinKey& k : l.keys) {
            if (k.textId != 0) {
                used.insert(k.textId);
            }
        }
    }
    const std::vector<int> listed = CSkinCatalog::TextIds();
    EXPECT_EQ(used, std::set<int>(listed.begin(), listed.end()));
}

TEST(SkinCatalogTest, FindIsCaseInsensitiveAndEmptyForUnknownFiles) {
    EXPECT_EQ(CSkinCatalog::Find(QStringLiteral("SKIN_LIGHT.INI")).file,
              QStringLiteral("skin_Light.ini"));
    EXPECT_TRUE(CSkinCatalog::Find(QStringLiteral("skin_none.ini")).file.isEmpty());
}

} // namespace
