// Profile files: the structure layouts, and export/import against a real
// database.
#include "CIniFile.h"
#include "CLanguage.h"
#include "CProfileFile.h"
#include "CProfileImport.h"
#include "CProfileSource.h"
#include "CProfileStore.h"
#include "CTestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A macro assignment with a distinct value in every field that a window
// can give one.
ButtonAssignment SampleButton(int keyID) {
    ButtonAssignment r;
    // Every field gets a value tied to keyID, so a row that lands in the wrong key or field shows
    // up in a comparison.
    r.IDs = 1000 + keyID;
    r.pID = 77;
    r.keyID = keyID;
    // A quote and a three-byte UTF-8 character test how the name is encoded in the packed
    // structure and in SQL.
    r.keyName = QStringLiteral("Key 'K%1' 键").arg(keyID);
    r.iButton = 4;
    r.iClick = 0;
    r.byFun = 16;
    r.byVKey = 200 + keyID;
    r.byID = 200 + keyID;
    // Backslashes and double quotes inside the macro string.
    r.byString = QStringLiteral("C:\\tools\\run \"%1\".exe").arg(keyID);
    r.iMode = keyID % 4;
    // keyID runs 1 to 9, so the count runs 255 down to 247.
    r.iCount = 256 - keyID;
    r.bDelay = 1;
    r.iDelay = 0xFFFFFF; // the longest delay a macro word holds
    return r;
}

PerformanceRow SampleRow() {
    PerformanceRow row;
    row.IDs = 5;
    row.pID = 77;
    row.iDPI = 3;
    // iDPIx takes a level per slot; its 64 is above the 8-bit range of the later layout checks
    // only in meaning, not in bytes.
    row.iDPIx = {4, 8, 16, 32, 64};
    row.i5Cnt = 4;
    row.iRat = 2;
    row.iAcc = 11;
    // A lighting word with set bits in both its low byte and its third byte; the layout test looks
    // for them at offsets 44 and 46.
    row.iBrDrSp = 0x00010001;
    // Seven colours, including 0 and 0xFFFFFF as edge values.
    row.iCr = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0, 0xFFFFFF, 0x991580};
    return row;
}

TEST(ProfileFileFormatTest, ButtonStructureLayout) {
    ButtonAssignment r;
    r.IDs = 0x04030201;
    r.keyID = 9;
    r.keyName = QStringLiteral("AB");
    r.iButton = -2;
    r.byString = QStringLiteral("xyz");
    r.iDelay = 0x11223344;
    const auto b = CProfileFile::PackButton(r);
    struct Byte {
        int offset;
        uint8_t value;
    } expected[] = {
        {0, 0x01},   {1, 0x02},   {2, 0x03}, {3, 0x04}, // IDs little-endian
        {8, 9},      {12, 'A'},   {13, 'B'}, {14, 0},   // keyID, keyName
        {44, 0xFE},  {47, 0xFF},                        // iButton -2
        {64, 'x'},   {66, 'z'},   {67, 0},              // byString
        {176, 0x44}, {179, 0x11},                       // iDelay
    };
    for (const auto& e : expected) {
        EXPECT_EQ(b[static_cast<size_t>(e.offset)], e.value) << "offset " << e.offset;
    }
    // Unpacking the same bytes must give back the whole record.
    EXPECT_EQ(CProfileFile::UnpackButton(b), r);
}

TEST(ProfileFileFormatTest, TextsAreCutOnCharacterBoundaries) {
    ButtonAssignment r;
    // 30 ASCII characters and a 3-byte character: 33 bytes do not fit in 31.
    r.keyName = QString(30, QLatin1Char('a')) + QStringLiteral("键");
    // 120 bytes do not fit; 33 characters are 99 bytes, and a 34th would not fit whole, so the cut
    // falls on the character boundary below the limit.
    r.byString = QString(40, QChar(0x952E)); // 120 bytes of 3-byte characters
    const auto back = CProfileFile::UnpackButton(CProfileFile::PackButton(r));
    EXPECT_EQ(back.keyName, QString(30, QLatin1Char('a')));
    EXPECT_EQ(back.byString, QString(33, QChar(0x952E))); // 99 bytes
}

TEST(ProfileFileFormatTest, PerformanceStructureRoundTrip) {
    const PerformanceRow row = SampleRow();
    const auto b = CProfileFile::PackPerformance(row);
    EXPECT_EQ(b[8], 3);     // iDPI at offset 8
    EXPECT_EQ(b[44], 0x01); // iBrDrSp at offset 44
    EXPECT_EQ(b[46], 0x01);
    // iCr7 fills offsets 72 to 75, and 0x991580 has a zero top byte.
    EXPECT_EQ(b[75], 0x00); // iCr7 = 0x991580, high byte
    // A full round trip through the packed bytes must give back every field.
    EXPECT_EQ(CProfileFile::UnpackPerformance(b), row);
}

class ProfileFileDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.Open());
        ASSERT_TRUE(lang.Load(QStringLiteral(GMOUSE_BIN_DIR), QStringLiteral("en")));
    }

    CTestDatabase t;
    CLanguage lang;
    QTemporaryDir files;
    // Files go in a temporary folder that is removed with the fixture.
    QString FilePath(const char* name) const { return files.filePath(QString::fromLatin1(name)); }

    int FirstPid() {
        CProfileStore store(t.db);
        const auto list = store.ListProfiles();
        // Returns 0 when the store lists no profile; callers check it.
        return list.empty() ? 0 : list.front().pid;
    }

    // The import path of the program, answering Yes when asked; returns the
    // number of damaged parts.
    int Import(const QString& path, int pid) {
        CProfileStore store(t.db);
        // Yes is the answer to any question the import asks, so a test never stops on one.
        t.messageBox.yesNoAnswer = IMessageBox::IdYes;
        CProfileImport import(store, t.messageBox, &lang);
        // Every import in these tests must succeed, damaged parts or not.
        EXPECT_EQ(import.Run(path, pid, QStringLiteral("Current")),
                  CProfileImport::Outcome::Imported);
        return import.DamagedParts();
    }
};

TEST_F(ProfileFileDbTest, ExportThenImportRoundTripsEveryField) {
    CProfileStore store(t.db);
    CProfileSource source(t.db);
    const int src = FirstPid();
    ASSERT_NE(src, 0);
    // Give the source profile distinctive values in every field.
    for (int key = 1; key <= 9; ++key) {
        ButtonAssignment r = SampleButton(key);
        ASSERT_TRUE(store.UpdateButton(src, r));
    }
    PerformanceRow perf = SampleRow();
    // The row id is taken from the stored row so that the update hits that row.
    perf.IDs = source.LoadPerformance(src)->IDs;
    perf.pID = src;
    ASSERT_TRUE(store.UpdatePerformance(perf));
    ASSERT_TRUE(store.UpdateLighting(perf));
    // Checks that the store kept every field before the export depends on it.
    ASSERT_EQ(source.LoadPerformance(src), perf);
    ASSERT_TRUE(store.RenameProfile(src, QStringLiteral("Bob's \"best\"")));

    const auto buttons = source.LoadButtons(src);
    ASSERT_EQ(buttons.size(), 9u);
    ASSERT_TRUE(CProfileFile::Export(FilePath("p.gmps"), QStringLiteral("Bob's \"best\""), src,
                                     buttons, source.LoadPerformance(src)));

    const int dst = store.AddProfile(QStringLiteral("Target"), 0, QString());
    ASSERT_NE(dst, 0);
    EXPECT_EQ(Import(FilePath("p.gmps"), dst), 0);
    // A file with no damaged part shows no message at all.
    EXPECT_TRUE(t.messageBox.texts.isEmpty()) << "a sound file is imported without a question";

    const auto names = store.ListProfiles();
    ASSERT_EQ(names.size(), 2u);
    // The target keeps its id and takes the name from the file.
    EXPECT_EQ(names[1].pid, dst) << "the import keeps the target's id";
    EXPECT_EQ(names[1].name, QStringLiteral("Bob's \"best\""));

    const auto after = source.LoadButtons(dst);
    ASSERT_EQ(after.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        ButtonAssignment expected = buttons[i];
        expected.IDs = after[i].IDs; // row ids and owner stay the target's
        expected.pID = dst;
        EXPECT_EQ(after[i], expected) << "key " << i + 1;
    }
    auto perfAfter = source.LoadPerformance(dst);
    ASSERT_TRUE(perfAfter);
    PerformanceRow expectedPerf = *source.LoadPerformance(src);
    expectedPerf.IDs = perfAfter->IDs;
    expectedPerf.pID = dst;
    // Apart from the row id and owner, the target's performance row equals the source's.
    EXPECT_EQ(*perfAfter, expectedPerf);
}

TEST_F(ProfileFileDbTest, RowsAreMatchedByKeyIdNotPosition) {
    CProfileStore store(t.db);
    CProfileSource source(t.db);
    const int pid = FirstPid();
    CIniFile ini(FilePath("k.gmps"));
    ini.WriteString(u"Setting"_s, u"profName"_s, u"Keyed"_s);
    ButtonAssignment five = SampleButton(5);
    const auto bytes = CProfileFile::PackButton(five);
    // The packed record for key 5 is written under the name BUTTON3, to test that the import goes
    // by the key id inside the record.
    ini.WriteStruct(u"Setting"_s, u"BUTTON3"_s, bytes.data(), static_cast<int>(bytes.size()));

    const auto before = source.LoadButtons(pid);
    // Nine damaged parts: eight absent buttons and the absent performance row.
    EXPECT_EQ(Import(FilePath("k.gmps"), pid), 9)
        << "eight buttons and the performance row are missing";
    const auto after = source.LoadButtons(pid);
    ASSERT_EQ(after.size(), 9u);
    EXPECT_EQ(after[4].keyName, five.keyName) << "key 5 was updated";
    EXPECT_EQ(after[4].byString, five.byString);
    EXPECT_EQ(after[3], before[3]) << "key 4 (position 3) is untouched";
}

TEST_F(ProfileFileDbTest, DamagedPartsAreSkippedAndCounted) {
    CProfileSource source(t.db);
    const int pid = FirstPid();
    const auto buttons = source.LoadButtons(pid);
    ASSERT_TRUE(CProfileFile::Export(FilePath("d.gmps"), u"Damaged"_s, pid, buttons,
                                     source.LoadPerformance(pid)));
    CIniFile ini(FilePath("d.gmps"));
    QString v = ini.ReadString(u"Setting"_s, u"BUTTON2"_s);
    v[10] = v[10] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0'); // checksum now wrong
    ini.WriteString(u"Setting"_s, u"BUTTON2"_s, v);
    // Cutting the stored text to 100 characters leaves BUTTON4 too short to unpack.
    ini.WriteString(u"Setting"_s, u"BUTTON4"_s,
                    ini.ReadString(u"Setting"_s, u"BUTTON4"_s).left(100));
    ButtonAssignment bad = SampleButton(12); // key id outside 1..9
    const auto badBytes = CProfileFile::PackButton(bad);
    ini.WriteStruct(u"Setting"_s, u"BUTTON6"_s, badBytes.data(), static_cast<int>(badBytes.size()));
    // A DPIs value of only two characters cannot hold the performance structure.
    ini.WriteString(u"Setting"_s, u"DPIs"_s, u"00"_s);

    auto imported = CProfileFile::Read(FilePath("d.gmps"));
    ASSERT_TRUE(imported);
    // Four damaged parts: BUTTON2, BUTTON4, BUTTON6 and DPIs; six buttons remain and no
    // performance row.
    EXPECT_EQ(imported->damagedParts, 4);
    EXPECT_EQ(imported->buttons.size(), 6u);
    EXPECT_FALSE(imported->performance);
    EXPECT_EQ(imported->name, QStringLiteral("Damaged"));
}

TEST_F(ProfileFileDbTest, NonProfileFilesAreRefused) {
    struct Case {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"text.gmps", "just some text\n"},
        {"other.gmps", "[Setting]\nEmail=a@b\n"},
        {"empty.gmps", ""},
        {"binary.gmps", QByteArray("\x00\x01\x02\xff", 4)},
        // A valid start followed by megabytes of padding: refused unread.
        {"huge.gmps", QByteArray("[Setting]\nprofName=Big\n") + QByteArray(2 * 1024 * 1024, ' ')},
    };
    for (const auto& c : cases) {
        QFile f(FilePath(c.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        QString error;
        // Each file is refused with a reason, including the large one whose first lines are valid.
        EXPECT_FALSE(CProfileFile::Read(f.fileName(), &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    QString error;
    // A file that does not exist is refused too; only the result is checked here.
    EXPECT_FALSE(CProfileFile::Read(FilePath("missing.gmps"), &error));
}

TEST_F(ProfileFileDbTest, ExportReplacesAnExistingFileWhole) {
    CProfileSource source(t.db);
    const int pid = FirstPid();
    QFile old(FilePath("x.gmps"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("[Setting]\nBUTTON8=stale\nExtra=1\n[Other]\nkeep=no\n");
    old.close();
    ASSERT_TRUE(CProfileFile::Export(FilePath("x.gmps"), u"Fresh"_s, pid, source.LoadButtons(pid),
                                     source.LoadPerformance(pid)));
    QFile f(FilePath("x.gmps"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The export writes the file anew, so the stale key, the extra key and the other section are
    // all gone.
    EXPECT_FALSE(text.contains("Extra")) << text.constData();
    EXPECT_FALSE(text.contains("[Other]"));
    EXPECT_FALSE(text.contains("stale"));
    EXPECT_TRUE(text.startsWith("[Setting]\nprofName=Fresh\nprofID="));
    // Nothing else was left in the folder (no temporary file).
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ProfileFileDbTest, ExportToAnUnwritablePlaceFailsAndSaysSo) {
    CProfileSource source(t.db);
    const int pid = FirstPid();
    QString error;
    // /proc does not accept a new folder, so the file cannot be created and the export must report
    // an error.
    EXPECT_FALSE(CProfileFile::Export(QStringLiteral("/proc/nowhere/p.gmps"), u"X"_s, pid,
                                      source.LoadButtons(pid), source.LoadPerformance(pid),
                                      &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
