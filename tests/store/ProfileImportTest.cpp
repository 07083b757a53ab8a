// Importing profile files through the real database: the whole file is
// checked first, a file with damaged or out-of-range parts is only written
// after the user says Yes (and then only its sound parts), No changes nothing.
#include "CIniFile.h"
#include "CLanguage.h"
#include "CProfileFile.h"
#include "CProfileImport.h"
#include "CProfileSource.h"
#include "CProfileStore.h"
#include "CTestDatabase.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>

namespace {

// Builds one button row; iButton takes the function kind as its integer code, and byString starts
// as a copy of the name, so callers that need other text, like the launch button, overwrite it
// afterwards.
ButtonAssignment Button(int keyID, FunctionKind kind, int iClick, int byFun, const char* name) {
    ButtonAssignment r;
    r.keyID = keyID;
    r.iButton = static_cast<int>(kind);
    r.iClick = iClick;
    r.byFun = byFun;
    r.keyName = QString::fromUtf8(name);
    r.byString = r.keyName;
    return r;
}

// The parts of a profile file before they are written: a part left empty is
// missing from the file; raw values are written as they are, in place of the
// structure.
struct FileParts {
    std::optional<QString> name;
    // Slot i is written as BUTTON<i>, so the slot decides the file key, while keyID inside the row
    // decides which stored key the row lands on.
    std::array<std::optional<ButtonAssignment>, 9> buttons;
    std::optional<PerformanceRow> performance;
    // Keys here are written after every structure, so a raw entry with the key of a structure
    // replaces that structure's text.
    QMap<QString, QString> raw;

    // Works only while slots are in keyID order and the slot is filled: Key(1) is slot 0, written
    // as BUTTON0, and Key(2) is slot 1, written as BUTTON1, which is why the damaged-key lists in
    // the case table are one lower than the Key numbers.
    ButtonAssignment& Key(int keyID) { return *buttons[static_cast<size_t>(keyID - 1)]; }
};

// A sound file whose every part differs from the factory profile: one button
// of each function kind, three of five DPI levels, effect 3.
FileParts SoundFile() {
    FileParts f;
    // "Imported " is 9 bytes and the two ideographs are 3 UTF-8 bytes each, so the sound name is
    // 15 bytes, well under the 48-byte name in the too-long row.
    f.name = QStringLiteral("Imported 配置");
    ButtonAssignment key = Button(1, FunctionKind::Key, 0, 5, "A");
    key.byVKey = 0x41;
    key.byID = 4;
    ButtonAssignment macro = Button(3, FunctionKind::Macro, 0, 16, "Macro 007");
    macro.byVKey = 7;
    macro.byID = 7;
    macro.iMode = 1;
    macro.iCount = 3;
    // iClick 1 with the URL in byString, while keyName keeps the short label.
    ButtonAssignment launch = Button(5, FunctionKind::Launch, 1, 17, "http");
    launch.byString = QStringLiteral("https://example.org/");
    ButtonAssignment disabled = Button(9, FunctionKind::Disabled, 0, 6, "Disabled");
    disabled.byVKey = 0x42; // kept from the key it held before
    disabled.byID = 5;
    // Listed in keyID order 1 to 9, so position i holds keyID i + 1 and Key() can index by keyID -
    // 1.
    f.buttons = {key,
                 Button(2, FunctionKind::Mouse, 0, 1, "Left button"),
                 macro,
                 Button(4, FunctionKind::Profile, 0, 18, "Profile cycle"),
                 launch,
                 Button(6, FunctionKind::Media, 2, 30, "Mute"),
                 Button(7, FunctionKind::Shortcut, 8, 55, "Paste"),
                 Button(8, FunctionKind::Dpi, 2, 15, "DPI down"),
                 disabled};
    PerformanceRow row;
    row.iDPI = 1;
    row.iDPIx = {5, 10, 20, 40, 80};
    // Three of the five iDPIx entries are in use, and iDPI 1 is the second of them.
    row.i5Cnt = 3;
    row.iRat = 1;
    row.iAcc = 6;
    // Read byte by byte as in the edge row's comment: 0x00030201 is effect 3, option A 2, option B
    // 1, and the top byte stays 0 because a nonzero top byte is damage.
    row.iBrDrSp = 0x00030201;
    // Seven colours, each at most 24 bits; the edge row uses 0 and 0xFFFFFF as the ends.
    row.iCr = {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203, 0x040506};
    f.performance = row;
    return f;
}

const QString kSection = QStringLiteral("Setting");

QString ButtonKey(int position) {
    return QStringLiteral("BUTTON%1").arg(position);
}

bool WriteFile(const QString& path, const FileParts& f) {
    // The file is rebuilt from nothing for each case, so keys from the previous case, such as a
    // raw override or a part this case leaves out, cannot linger.
    QFile::remove(path);
    CIniFile ini(path);
    // A missing name writes no profName key at all, while an empty QString still writes the key
    // with empty text; the two rows test both.
    bool ok = !f.name || ini.WriteString(kSection, QStringLiteral("profName"), *f.name);
    // profID is always written as 42; no case in the table damages it.
    ok = ok && ini.WriteInt(kSection, QStringLiteral("profID"), 42);
    // The loop stops at the first failed write, and empty slots write no key, so a reset slot
    // comes out as a missing BUTTON<i>.
    for (int i = 0; ok && i < 9; ++i) {
        if (const auto& b = f.buttons[static_cast<size_t>(i)]) {
            const auto bytes = CProfileFile::PackButton(*b);
            ok = ini.WriteStruct(kSection, ButtonKey(i), bytes.data(), CProfileFile::kButtonSize);
        }
    }
    if (ok && f.performance) {
        const auto bytes = CProfileFile::PackPerformance(*f.performance);
        ok = ini.WriteStruct(kSection, QStringLiteral("DPIs"), bytes.data(),
                             CProfileFile::kPerformanceSize);
    }
    // Keys from raw come last, so the checksum and too-short rows overwrite the encoded BUTTON8 or
    // DPIs written above.
    for (auto it = f.raw.constBegin(); ok && it != f.raw.constEnd(); ++it) {
        ok = ini.WriteString(kSection, it.key(), it.value());
    }
    return ok;
}

// The keys of a file's parts, written in the case table as plain literals.
class PartKeys {
public:
    // Literals are read as Latin-1 into a set, so a key given twice would count once in size().
    PartKeys(std::initializer_list<const char*> keys) {
        for (const char* k : keys) {
            m_keys.insert(QString::fromLatin1(k));
        }
    }
    // The number of distinct part keys is taken as the expected damagedParts and the expected
    // count of fault lines.
    qsizetype size() const { return m_keys.size(); }
    bool contains(const QString& key) const { return m_keys.contains(key); }

private:
    QSet<QString> m_keys;
};

struct Case {
    const char* what;
    // Edits the sound file in place before it is written; an empty change leaves it sound.
    std::function<void(FileParts&)> change;
    PartKeys damaged; // keys of the parts that must count as damaged
};

// Dereferences without a check, so only changes that keep the performance row may call it; the
// "performance missing" row resets it without calling here.
PerformanceRow& Perf(FileParts& f) {
    return *f.performance;
}

// One row per way a file can be damaged; the first rows are sound files at the
// edges of what the windows store.
const std::vector<Case>& Cases() {
    // Built once on first call and shared by every later call.
    static const std::vector<Case> cases = {
        {"sound file", [](FileParts&) {}, {}},
        {"every range at its edges",
         [](FileParts& f) {
             PerformanceRow& p = Perf(f);
             // With five levels, iDPI 4 is the last one; iDPIx uses 2 and 100 as the accepted ends
             // of a level and 50 between them.
             p.i5Cnt = 5;
             p.iDPI = 4;
             p.iDPIx = {2, 100, 2, 100, 50};
             p.iRat = 3;
             p.iAcc = 20;
             p.iBrDrSp = 0x00040302; // effect 4, option A 3, option B 2
             p.iCr = {0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0};
             // Both one-byte fields at 255, the top of their range; 256 and 300 in later rows are
             // damage.
             f.Key(1).byVKey = 255;
             f.Key(1).byID = 255;
             f.Key(3).iMode = 3;
             f.Key(3).iCount = 255;
             f.Key(3).bDelay = 1;
             f.Key(3).iDelay = 0xFFFFFF;
             // Launch item 0 and item 1 are both accepted; item 2 is damage.
             f.Key(5).iClick = 0;
             // A restore without a factory row keeps the previous function.
             f.Key(6).iButton = 0;
             f.Key(6).iClick = 10;
             f.Key(6).byFun = 21;
         },
         {}},
        {"lowest settings",
         [](FileParts& f) {
             PerformanceRow& p = Perf(f);
             // One level means the only valid current level is 0, and repeat count 1 is the lowest
             // a macro accepts.
             p.i5Cnt = 1;
             p.iDPI = 0;
             p.iRat = 0;
             p.iAcc = 1;
             p.iBrDrSp = 0;
             f.Key(3).iCount = 1;
         },
         {}},
        // Performance row.
        {"DPI level 99", [](FileParts& f) { Perf(f).iDPI = 99; }, {"DPIs"}},
        {"negative DPI level", [](FileParts& f) { Perf(f).iDPI = -1; }, {"DPIs"}},
        {"current level beyond the count",
         [](FileParts& f) {
             // Levels are counted from 0, so with two levels the current level must be 0 or 1 and
             // 2 is one beyond the count.
             Perf(f).i5Cnt = 2;
             Perf(f).iDPI = 2;
         },
         {"DPIs"}},
        {"level count 100", [](FileParts& f) { Perf(f).i5Cnt = 100; }, {"DPIs"}},
        {"level count 0", [](FileParts& f) { Perf(f).i5Cnt = 0; }, {"DPIs"}},
        {"rate 77", [](FileParts& f) { Perf(f).iRat = 77; }, {"DPIs"}},
        {"rate 4, not in the menu", [](FileParts& f) { Perf(f).iRat = 4; }, {"DPIs"}},
        {"DPI -5", [](FileParts& f) { Perf(f).iDPIx[0] = -5; }, {"DPIs"}},
        {"DPI 70000", [](FileParts& f) { Perf(f).iDPIx[4] = 700; }, {"DPIs"}},
        {"DPI 100", [](FileParts& f) { Perf(f).iDPIx[2] = 1; }, {"DPIs"}},
        {"acceleration 0", [](FileParts& f) { Perf(f).iAcc = 0; }, {"DPIs"}},
        {"acceleration 21", [](FileParts& f) { Perf(f).iAcc = 21; }, {"DPIs"}},
        {"colour above 24 bits", [](FileParts& f) { Perf(f).iCr[2] = 0x1000000; }, {"DPIs"}},
        {"negative colour", [](FileParts& f) { Perf(f).iCr[6] = -1; }, {"DPIs"}},
        {"effect 5", [](FileParts& f) { Perf(f).iBrDrSp = 0x00050000; }, {"DPIs"}},
        {"option A 4", [](FileParts& f) { Perf(f).iBrDrSp = 0x00030400; }, {"DPIs"}},
        {"option B 3", [](FileParts& f) { Perf(f).iBrDrSp = 0x00010003; }, {"DPIs"}},
        {"effect word high byte", [](FileParts& f) { Perf(f).iBrDrSp = 0x01010001; }, {"DPIs"}},
        // Buttons.
        {"unknown function code", [](FileParts& f) { f.Key(2).byFun = 99; }, {"BUTTON1"}},
        {"another item's code", [](FileParts& f) { f.Key(6).byFun = 31; }, {"BUTTON5"}},
        {"item beyond the list", [](FileParts& f) { f.Key(6).iClick = 7; }, {"BUTTON5"}},
        {"negative item", [](FileParts& f) { f.Key(2).iClick = -1; }, {"BUTTON1"}},
        {"kind 10", [](FileParts& f) { f.Key(7).iButton = 10; }, {"BUTTON6"}},
        {"kind -1", [](FileParts& f) { f.Key(7).iButton = -1; }, {"BUTTON6"}},
        {"code no window stores, kept by a restore",
         [](FileParts& f) {
             // Kind 0 is the restore kind, as in the edge row, but code 57 is not one any window
             // stores, so unlike code 21 it makes the part damaged.
             f.Key(4).iButton = 0;
             f.Key(4).byFun = 57;
         },
         {"BUTTON3"}},
        {"virtual key 256", [](FileParts& f) { f.Key(1).byVKey = 256; }, {"BUTTON0"}},
        {"device key 300", [](FileParts& f) { f.Key(1).byID = 300; }, {"BUTTON0"}},
        {"negative macro number", [](FileParts& f) { f.Key(3).byID = -7; }, {"BUTTON2"}},
        {"play mode 4", [](FileParts& f) { f.Key(3).iMode = 4; }, {"BUTTON2"}},
        {"repeat count 0", [](FileParts& f) { f.Key(3).iCount = 0; }, {"BUTTON2"}},
        {"repeat count 256", [](FileParts& f) { f.Key(3).iCount = 256; }, {"BUTTON2"}},
        {"negative delay", [](FileParts& f) { f.Key(8).iDelay = -1; }, {"BUTTON7"}},
        {"delay beyond a macro word",
         [](FileParts& f) { f.Key(8).iDelay = 0x1000000; },
         {"BUTTON7"}},
        {"delay flag 2", [](FileParts& f) { f.Key(8).bDelay = 2; }, {"BUTTON7"}},
        {"launch item 2", [](FileParts& f) { f.Key(5).iClick = 2; }, {"BUTTON4"}},
        {"key id 0", [](FileParts& f) { f.Key(4).keyID = 0; }, {"BUTTON3"}},
        {"key id given twice", [](FileParts& f) { f.Key(4).keyID = 2; }, {"BUTTON3"}},
        // Structures and keys.
        {"button missing", [](FileParts& f) { f.buttons[2].reset(); }, {"BUTTON2"}},
        {"performance missing", [](FileParts& f) { f.performance.reset(); }, {"DPIs"}},
        {"checksum wrong",
         [](FileParts& f) {
             // Packs the disabled button at slot 8 so the encoded text is well formed apart from
             // the altered digit.
             const auto bytes = CProfileFile::PackButton(f.Key(9));
             QString text = CIniFile::EncodeStruct(bytes.data(), CProfileFile::kButtonSize);
             // Only the final hex digit changes, 0 to 1 or anything else to 0, so length and hex
             // form stay valid and only the checksum check can fail.
             text[text.size() - 1] =
                 text.endsWith(QLatin1Char('0')) ? QLatin1Char('1') : QLatin1Char('0');
             f.raw[ButtonKey(8)] = text;
         },
         {"BUTTON8"}},
        {"structure too short",
         [](FileParts& f) {
             const auto bytes = CProfileFile::PackPerformance(Perf(f));
             // Encodes only the first 72 bytes of the packed row, so the hex text is well formed
             // but short.
             f.raw[QStringLiteral("DPIs")] = CIniFile::EncodeStruct(bytes.data(), 72);
         },
         {"DPIs"}},
        {"name missing", [](FileParts& f) { f.name.reset(); }, {"profName"}},
        {"name empty", [](FileParts& f) { f.name = QString(); }, {"profName"}},
        {"name longer than the name box holds",
         [](FileParts& f) { f.name = QString(16, QChar(0x914D)); }, // 48 bytes
         {"profName"}},
        {"three parts at once",
         [](FileParts& f) {
             f.name.reset();
             // Code 6 is the disabled button's code, which does not fit a kind Key button, so
             // BUTTON0 is damaged.
             f.Key(1).byFun = 6;
             // 0x7FFFFFFF is far above 24 bits, so the colour damages DPIs, making three parts
             // together.
             Perf(f).iCr[0] = 0x7FFFFFFF;
         },
         {"profName", "BUTTON0", "DPIs"}},
    };
    return cases;
}

// Everything the database holds for every profile, plus the number of rows
// the connection has changed: equal snapshots mean nothing was written.
struct Snapshot {
    std::vector<ProfileEntry> profiles;
    // One list per profile, in the order ListProfiles gives them, matching profiles by index.
    std::vector<std::vector<ButtonAssignment>> buttons;
    std::vector<std::optional<PerformanceRow>> performance;
    // Kept as the text Scalar returns; any write between two snapshots raises this count even if
    // it stores the same values.
    QString changes;

    bool operator==(const Snapshot&) const = default;
};

class ProfileImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.Open());
        ASSERT_TRUE(lang.Load(QStringLiteral(GMOUSE_BIN_DIR), QStringLiteral("en")));
        // A second profile, so a write to the wrong one would show.
        ASSERT_NE(store.AddProfile(QStringLiteral("Other"), 0, QString()), 0);
        // Takes the profile listed first, not the added "Other"; the main test expects "Other" to
        // stay at index 1.
        pid = store.ListProfiles().front().pid;
    }

    Snapshot Take() {
        Snapshot s;
        s.profiles = store.ListProfiles();
        for (const ProfileEntry& p : s.profiles) {
            s.buttons.push_back(source.LoadButtons(p.pid));
            s.performance.push_back(source.LoadPerformance(p.pid));
        }
        s.changes = t.Scalar("select total_changes()");
        return s;
    }

    // Sets the scripted answer for the Yes/No question and clears earlier prompts, so the checks
    // after each call see only that call's messages.
    CProfileImport::Outcome Run(const QString& path, int answer) {
        t.messageBox.yesNoAnswer = answer;
        t.messageBox.texts.clear();
        t.messageBox.buttons.clear();
        CProfileImport import(store, t.messageBox, &lang);
        // "Kept name" is the name the import falls back on; the main test expects it exactly when
        // profName is damaged.
        const auto outcome = import.Run(path, pid, QStringLiteral("Kept name"));
        // Read right after Run because the import object is gone once this method returns.
        lastDamaged = import.DamagedParts();
        return outcome;
    }

    // The question text is string 1320 with the damaged count and the total part count filled in,
    // in that order.
    QString Question(int damaged) const {
        return lang.String(1320).arg(damaged).arg(ImportedProfile::kPartCount);
    }

    CTestDatabase t;
    CLanguage lang;
    CProfileStore store{t.db};
    CProfileSource source{t.db};
    QTemporaryDir files;
    int pid = 0;
    // Starts at -1, which no real count takes, so a Run that never sets it fails the check.
    int lastDamaged = -1;
};

TEST_F(ProfileImportTest, DamagedFilesAskFirstAndWriteOnlyTheSoundParts) {
    const QString path = files.filePath(QStringLiteral("case.gmps"));
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        // Every row starts from the same stored profile.
        ASSERT_TRUE(store.ResetToFactory(pid));
        ASSERT_TRUE(store.RenameProfile(pid, QStringLiteral("Before")));
        FileParts file = SoundFile();
        // Applies the row's damage to a fresh sound file, so rows never see each other's changes.
        c.change(file);
        ASSERT_TRUE(WriteFile(path, file));
        // The size of the set is taken as the expected count of damaged parts, with 0 for the
        // three sound rows.
        const int damaged = static_cast<int>(c.damaged.size());

        // Reads the file alone, before any import, to check the count and that each fault starts
        // with a part key before its first colon.
        const auto parsed = CProfileFile::Read(path);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->damagedParts, damaged);
        EXPECT_EQ(parsed->faults.size(), damaged);
        for (const QString& fault : parsed->faults) {
            EXPECT_TRUE(c.damaged.contains(fault.section(QLatin1Char(':'), 0, 0)))
                << fault.toStdString();
        }

        // Taken before the No answer, so it also covers the first snapshot's own reads.
        const Snapshot before = Take();
        if (damaged > 0) {
            // No: the question names the count, and nothing is written.
            EXPECT_EQ(Run(path, IMessageBox::IdNo), CProfileImport::Outcome::Declined);
            EXPECT_EQ(lastDamaged, damaged);
            // Exactly one prompt, with the count filled in, and offered as Yes/No.
            EXPECT_EQ(t.messageBox.texts, QStringList{Question(damaged)});
            EXPECT_EQ(t.messageBox.buttons, QList<IMessageBox::Buttons>{IMessageBox::YesNo});
            EXPECT_EQ(Take(), before);
        }

        // Yes (or no question for a sound file): the sound parts are written.
        EXPECT_EQ(Run(path, IMessageBox::IdYes), CProfileImport::Outcome::Imported);
        // A sound file imports without any prompt; a damaged one shows only the question once.
        EXPECT_EQ(t.messageBox.texts.size(), damaged > 0 ? 1 : 0);

        const auto after = source.LoadButtons(pid);
        ASSERT_EQ(after.size(), 9u);
        // Places each sound button by its own keyID; in the key-id-twice row BUTTON3 claims key 2,
        // so it is dropped, key 2 comes from BUTTON1, and key 4 keeps its stored row.
        std::array<std::optional<ButtonAssignment>, 9> expected;
        for (int i = 0; i < 9; ++i) {
            const auto& part = file.buttons[static_cast<size_t>(i)];
            if (part && !c.damaged.contains(ButtonKey(i))) {
                expected[static_cast<size_t>(part->keyID - 1)] = part;
            }
        }
        for (size_t k = 0; k < 9; ++k) {
            // Keys without a sound part keep the factory row taken before the import, and
            // before.buttons[0] is the imported profile's list.
            ButtonAssignment want = expected[k] ? *expected[k] : before.buttons[0][k];
            // Row IDs come from the stored rows and pID from the target, so only the button
            // contents are compared with the file.
            want.IDs = before.buttons[0][k].IDs;
            want.pID = pid;
            EXPECT_EQ(after[k], want) << "key " << k + 1;
        }
        auto perf = source.LoadPerformance(pid);
        ASSERT_TRUE(perf);
        // A damaged DPIs keeps the factory row; otherwise the whole file row must be stored.
        PerformanceRow wantPerf =
            c.damaged.contains(QStringLiteral("DPIs")) ? *before.performance[0] : *file.performance;
        // The row ID is taken from what was loaded, so only the values are compared.
        wantPerf.IDs = perf->IDs;
        wantPerf.pID = pid;
        EXPECT_EQ(*perf, wantPerf);
        const auto profiles = store.ListProfiles();
        // A damaged name gives "Kept name", the name passed to Run, not "Before", so the import
        // writes the passed name rather than keeping the stored one.
        EXPECT_EQ(profiles[0].name, c.damaged.contains(QStringLiteral("profName"))
                                        ? QStringLiteral("Kept name")
                                        : *file.name);
        // The second profile in the list must match its snapshot in entry, buttons and performance
        // row.
        EXPECT_EQ(profiles[1], before.profiles[1]) << "the other profile is untouched";
        EXPECT_EQ(source.LoadButtons(profiles[1].pid), before.buttons[1]);
        EXPECT_EQ(source.LoadPerformance(profiles[1].pid), before.performance[1]);
    }
}

// Each file here has no part the import can use, so even a Yes answer must refuse.
TEST_F(ProfileImportTest, FilesWithoutASoundPartChangeNothing) {
    struct Refusal {
        const char* what;
        QByteArray content;
        int text;
    } cases[] = {
        {"not a profile file", "[Setting]\nEmail=a@b\n", 111},
        {"every part damaged",
         "[Setting]\nprofName=\nBUTTON0=00\nBUTTON1=00\nBUTTON2=00\nBUTTON3=00\nBUTTON4=00\n"
         "BUTTON5=00\nBUTTON6=00\nBUTTON7=00\nBUTTON8=00\nDPIs=00\n",
         1321},
        {"only a broken performance row", "[Setting]\nDPIs=0102\n", 1321},
    };
    const QString path = files.filePath(QStringLiteral("bad.gmps"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        f.close();
        const Snapshot before = Take();
        // Refused with the message given for the case, shown with only an Ok button, and the
        // database snapshot unchanged.
        EXPECT_EQ(Run(path, IMessageBox::IdYes), CProfileImport::Outcome::Refused);
        EXPECT_EQ(t.messageBox.texts, QStringList{lang.String(c.text)});
        EXPECT_EQ(t.messageBox.buttons, QList<IMessageBox::Buttons>{IMessageBox::Ok});
        EXPECT_EQ(Take(), before);
    }
}

TEST_F(ProfileImportTest, TheFactoryProfileIsSound) {
    // What a new database holds is within what the windows store, so an
    // export of it comes back whole.
    const QString path = files.filePath(QStringLiteral("factory.gmps"));
    // Writes the factory rows of the first profile, with "Factory" as the name.
    ASSERT_TRUE(CProfileFile::Export(path, QStringLiteral("Factory"), pid, source.LoadButtons(pid),
                                     source.LoadPerformance(pid)));
    const auto parsed = CProfileFile::Read(path);
    ASSERT_TRUE(parsed);
    // On failure the faults are joined and printed, so the message names each out-of-range part.
    EXPECT_EQ(parsed->damagedParts, 0) << parsed->faults.join(QStringLiteral("; ")).toStdString();
}

TEST_F(ProfileImportTest, ParsingNeedsNoFileAndMatchesReading) {
    const QString path = files.filePath(QStringLiteral("p.gmps"));
    FileParts file = SoundFile();
    // Rate 77 damages only DPIs, so parsing must give one damaged part, all nine buttons and no
    // performance row.
    Perf(file).iRat = 77;
    ASSERT_TRUE(WriteFile(path, file));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray content = f.readAll();
    f.close();
    // The file is deleted before parsing, so only the bytes in memory can produce the result.
    ASSERT_TRUE(QFile::remove(path));

    const auto parsed = CProfileFile::Parse(content);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->damagedParts, 1);
    EXPECT_EQ(parsed->name, file.name);
    ASSERT_EQ(parsed->buttons.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        // Compared by position: without the DPIs part the buttons still come back in file order.
        EXPECT_EQ(parsed->buttons[i], *file.buttons[i]) << i;
    }
    EXPECT_FALSE(parsed->performance);

    QString error;
    // A file with no known part fails and fills the error text.
    EXPECT_FALSE(CProfileFile::Parse(QByteArray("[Setting]\nother=1\n"), &error));
    EXPECT_FALSE(error.isEmpty());
    // One byte over the size limit fails whatever the bytes are.
    EXPECT_FALSE(CProfileFile::Parse(QByteArray(CProfileFile::kMaxFileSize + 1, ' ')));
}

} // namespace
