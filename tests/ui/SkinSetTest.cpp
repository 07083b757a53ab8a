// Every shipped skin file against what its window reads: keys present and
// parseable, rectangles inside the page, controls apart from each other, all
// five images present with the page's size.
#include "CIniFile.h"
#include "CSkinCatalog.h"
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
    EXPECT_EQ(CSkinCatalog::All().size(), 21u); // the windows of the program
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
