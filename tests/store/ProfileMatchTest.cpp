// The programs of a profile (ProfileMatch) through every operation that
// moves a profile around: rename, copy, export and import, on a real
// database.
#include "CIniFile.h"
#include "CLanguage.h"
#include "CProfileFile.h"
#include "CProfileImport.h"
#include "CProfileSource.h"
#include "CProfileStore.h"
#include "CTestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Three lines holding a wildcard star, a question mark, an apostrophe and non-ASCII text, which
// must come back unchanged from every operation.
const QString kPatterns = u"firefox\nsteam_app_*\nO'Neil's ?ool 配置"_s;

class ProfileMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.Open());
        ASSERT_TRUE(lang.Load(QStringLiteral(GMOUSE_BIN_DIR), QStringLiteral("en")));
        const auto list = store.ListProfiles();
        ASSERT_FALSE(list.empty());
        first = list.front().pid;
        // Every test starts with these patterns on the profile listed first.
        ASSERT_TRUE(store.SetProfileMatch(first, kPatterns));
    }

    QString Path(const char* name) const { return files.filePath(QString::fromLatin1(name)); }
    QString Export(int pid, const char* name) {
        const QString path = Path(name);
        // Uses EXPECT rather than ASSERT because this helper returns a value, which ASSERT macros
        // do not allow; a failed export still returns the path.
        EXPECT_TRUE(CProfileFile::Export(path, u"Exported"_s, pid, source.LoadButtons(pid),
                                         source.LoadPerformance(pid), nullptr,
                                         store.LoadProfileMatch(pid)));
        return path;
    }
    CProfileImport::Outcome Import(const QString& path, int pid) {
        // Always answers Yes, so a damaged file still imports its sound parts.
        t.messageBox.yesNoAnswer = IMessageBox::IdYes;
        CProfileImport import(store, t.messageBox, &lang);
        return import.Run(path, pid, u"Current"_s);
    }

    CTestDatabase t;
    CProfileStore store{t.db};
    CProfileSource source{t.db};
    CLanguage lang;
    QTemporaryDir files;
    int first = 0;
};

TEST_F(ProfileMatchTest, StoredAndListedPerProfile) {
    const int second = store.AddProfile(u"Second"_s, 0, {});
    ASSERT_NE(second, 0);
    EXPECT_EQ(store.LoadProfileMatch(first), kPatterns);
    EXPECT_EQ(store.LoadProfileMatch(second), QString()) << "a new profile follows no program";
    EXPECT_EQ(store.ListProfileMatches(),
              (std::vector<ProfileMatchEntry>{{first, kPatterns}, {second, QString()}}));
}

TEST_F(ProfileMatchTest, TextTheColumnCannotKeepWholeIsRefused) {
    // ASCII 'x' is one UTF-8 byte, so this text is exactly the byte limit.
    const QString longest(CProfileStore::kMaxMatchBytes, u'x');
    EXPECT_TRUE(store.SetProfileMatch(first, longest));
    EXPECT_EQ(store.LoadProfileMatch(first), longest);
    EXPECT_FALSE(store.SetProfileMatch(first, longest + u'x'));
    // 128 ideographs are 3 UTF-8 bytes each, so the limit is counted in bytes, not characters.
    EXPECT_FALSE(store.SetProfileMatch(first, QString(128, QChar(0x914D)))) << "384 bytes";
    EXPECT_EQ(store.LoadProfileMatch(first), longest) << "a refused text changes nothing";
}

TEST_F(ProfileMatchTest, RenameKeepsThem) {
    ASSERT_TRUE(store.RenameProfile(first, u"Renamed"_s));
    EXPECT_EQ(store.ListProfiles().front().name, u"Renamed"_s);
    EXPECT_EQ(store.LoadProfileMatch(first), kPatterns);
}

TEST_F(ProfileMatchTest, CopyCopiesThem) {
    const int copy = store.CopyProfile(first, u"Work"_s, 0, {});
    ASSERT_NE(copy, 0);
    EXPECT_EQ(store.LoadProfileMatch(copy), kPatterns);
    EXPECT_EQ(store.LoadProfileMatch(first), kPatterns);
}

TEST_F(ProfileMatchTest, ExportAndImportCarryThem) {
    const QString path = Export(first, "with.gmps");
    // The patterns are stored as the hex and checksum encoding of their UTF-8 bytes.
    EXPECT_EQ(CIniFile(path).ReadString(u"Setting"_s, u"profMatch"_s),
              CIniFile::EncodeStruct(kPatterns.toUtf8().constData(),
                                     static_cast<int>(kPatterns.toUtf8().size())))
        << "hex digits and a checksum, as every structure of the file";
    const int target = store.AddProfile(u"Target"_s, 0, {});
    ASSERT_EQ(Import(path, target), CProfileImport::Outcome::Imported);
    EXPECT_TRUE(t.messageBox.texts.isEmpty()) << t.messageBox.texts.join(u'|').toStdString();
    EXPECT_EQ(store.LoadProfileMatch(target), kPatterns);

    // Programs emptied in the source are emptied by the file too.
    ASSERT_TRUE(store.SetProfileMatch(first, QString()));
    // Re-exporting after clearing writes an empty pattern text that the import then stores.
    ASSERT_EQ(Import(Export(first, "empty.gmps"), target), CProfileImport::Outcome::Imported);
    EXPECT_EQ(store.LoadProfileMatch(target), QString());
}

TEST_F(ProfileMatchTest, AFileWithoutThemLeavesThemAsTheyAre) {
    const QString path = Path("old.gmps");
    // Exported without a pattern argument, so the file has no profMatch key.
    ASSERT_TRUE(CProfileFile::Export(path, u"Old"_s, first, source.LoadButtons(first),
                                     source.LoadPerformance(first)));
    ASSERT_FALSE(CIniFile(path).HasKey(u"Setting"_s, u"profMatch"_s));
    const auto parsed = CProfileFile::Read(path);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->damagedParts, 0) << "an older file is not damaged";
    ASSERT_EQ(Import(path, first), CProfileImport::Outcome::Imported);
    EXPECT_TRUE(t.messageBox.texts.isEmpty()) << t.messageBox.texts.join(u'|').toStdString();
    // The name from the file is still imported while the stored patterns stay.
    EXPECT_EQ(store.ListProfiles().front().name, u"Old"_s);
    EXPECT_EQ(store.LoadProfileMatch(first), kPatterns);
}

TEST_F(ProfileMatchTest, DamagedProgramsAreOneDamagedPart) {
    const QString sound = Export(first, "sound.gmps");
    // Built from explicit lengths because a plain literal would end at the embedded NUL.
    const QByteArray nul("a\0b", 3);
    const QByteArray badUtf8("\xC3\x28");
    const QByteArray tooLong(CProfileStore::kMaxMatchBytes + 1, 'x');
    struct Case {
        const char* what;
        QString value;
    } cases[] = {
        {"checksum", u"616203"_s},
        {"odd length", u"6162C"_s},
        {"not hex", u"ZZ00"_s},
        {"empty", QString()},
        {"NUL inside", CIniFile::EncodeStruct(nul.constData(), 3)},
        {"not UTF-8", CIniFile::EncodeStruct(badUtf8.constData(), 2)},
        {"too long", CIniFile::EncodeStruct(tooLong.constData(), int(tooLong.size()))},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy of the sound export with only profMatch overwritten,
        // so after the loop damaged.gmps holds the "too long" value.
        CIniFile copy(Path("damaged.gmps"));
        QFile::remove(copy.Path());
        ASSERT_TRUE(QFile::copy(sound, copy.Path()));
        ASSERT_TRUE(copy.WriteString(u"Setting"_s, u"profMatch"_s, c.value));
        const auto parsed = CProfileFile::Read(copy.Path());
        ASSERT_TRUE(parsed) << c.what;
        EXPECT_EQ(parsed->damagedParts, 1) << c.what;
        // Damaged patterns give no pattern value, while the nine buttons still parse.
        EXPECT_FALSE(parsed->patterns) << c.what;
        EXPECT_EQ(parsed->buttons.size(), 9u) << c.what;
    }
    // The user is asked with the count of twelve parts, and Yes keeps the
    // programs the profile has.
    const int target = store.AddProfile(u"Target"_s, 0, {});
    // Different patterns from the file, so a write from the damaged part would show.
    ASSERT_TRUE(store.SetProfileMatch(target, u"kate"_s));
    EXPECT_EQ(Import(Path("damaged.gmps"), target), CProfileImport::Outcome::Imported);
    // Question 1320 with 1 damaged part out of 12.
    EXPECT_EQ(t.messageBox.texts, QStringList{lang.String(1320).arg(1).arg(12)});
    // Yes imports the sound parts but keeps the patterns the target already had.
    EXPECT_EQ(store.LoadProfileMatch(target), u"kate"_s);
}

} // namespace
