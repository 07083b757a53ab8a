/*
 * Tests CIniFile against real files in a per-test temporary folder. It covers case-insensitive
 * section and key lookup with trimmed values and defaults, strictly decimal integers, and writes
 * that edit a file in place or create it with its folders. It also covers hex-encoded byte blobs
 * guarded by a checksum, read-only instances built from text in memory, and reads that follow
 * writes made through another object on the same path. Files are built with WriteRaw and inspected
 * with ReadRaw, so the bytes on disk are checked as well as the API.
 */
#include "CIniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

// Each test gets a fresh QTemporaryDir, removed with the fixture, so files from one test never
// reach another.
class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Writes the bytes exactly as given, with no newline translation; ASSERT_TRUE is allowed here
    // because the helper returns void, and a failure ends only the helper.
    void WriteRaw(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Gives an empty array when the file cannot be opened, so a missing file fails the comparison
    // instead of crashing the test.
    QByteArray ReadRaw(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(IniFileTest, ReadsValuesWithDefaultsAndCaseInsensitiveNames) {
    // CRLF line ends, a comment line, spaces around the equals sign, a trailing space on a value,
    // and UserID in two sections, where each must read as its own section's value.
    WriteRaw(Path("config.data"), "; comment\r\n[Setting]\r\nEmail = a@b.c \r\nUserID=42\r\n"
                                  "[Other]\r\nUserID=7\r\n");
    CIniFile ini(Path("config.data"));
    struct Case {
        const char* section;
        const char* key;
        int expected;
    } cases[] = {
        {"Setting", "UserID", 42},  {"setting", "userid", 42}, {"Other", "UserID", 7},
        {"Setting", "Missing", -1}, {"Nowhere", "UserID", -1},
    };
    // A lower-case spelling finds the same entry, and a missing key and a missing section both
    // fall back to the default -1.
    for (const auto& c : cases) {
        EXPECT_EQ(ini.ReadInt(QString::fromLatin1(c.section), QString::fromLatin1(c.key), -1),
                  c.expected)
            << c.section << "/" << c.key;
    }
    EXPECT_EQ(ini.ReadString(u"Setting"_s, u"Email"_s, u"x"_s), u"a@b.c"_s);
    EXPECT_EQ(ini.ReadString(u"Setting"_s, u"Nope"_s, u"x"_s), u"x"_s);
}

// Integers are decimal whatever their leading zeros, and a value an int
// cannot hold reads as missing instead of wrapping into another number.
TEST_F(IniFileTest, IntegersAreDecimalAndOutOfRangeCountsAsMissing) {
    // Digits are read up to the first non-digit, so "0x10" gives 0, "12abc" gives 12, and "abc"
    // gives 0 rather than the default. Only a value outside int range falls back to -1, with or
    // without trailing letters. The minimum is written as -2147483647 - 1 because the literal
    // 2147483648 does not fit in an int.
    struct Case {
        const char* value;
        int expected;
    } cases[] = {
        {"010", 10},
        {"0010", 10},
        {"-010", -10},
        {"+7", 7},
        {"08", 8},
        {"0x10", 0},
        {"12abc", 12},
        {"abc", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", -1},
        {"3000000000", -1},
        {"-2147483649", -1},
        {"4294967296", -1},
        {"99999999999999999999999", -1},
        {"-99999999999999999999999", -1},
        {"3000000000abc", -1},
    };
    // Each case rewrites the file and opens a new CIniFile on it, so nothing read in an earlier
    // case can carry over.
    for (const auto& c : cases) {
        WriteRaw(Path("n.data"), QByteArray("[Setting]\nUserID=") + c.value + "\n");
        const CIniFile ini(Path("n.data"));
        EXPECT_EQ(ini.ReadInt(QStringLiteral("Setting"), QStringLiteral("UserID"), -1), c.expected)
            << "UserID=" << c.value;
    }
}

TEST_F(IniFileTest, MissingFileGivesDefaults) {
    // An absent file is not an error: every read returns its default.
    CIniFile ini(Path("absent.data"));
    EXPECT_EQ(ini.ReadString(u"Setting"_s, u"Email"_s, u""_s), u""_s);
    EXPECT_EQ(ini.ReadInt(u"Setting"_s, u"UserID"_s, 0), 0);
}

TEST_F(IniFileTest, WriteKeepsOtherSectionsAndReplacesInPlace) {
    // One write replaces an existing key, one adds a key to an existing section, and one adds a
    // whole new section after the others.
    WriteRaw(Path("c.ini"), "[A]\nx=1\n\n[Setting]\nbNetWare=5\nother=keep\n[B]\ny=2\n");
    CIniFile ini(Path("c.ini"));
    ASSERT_TRUE(ini.WriteInt(u"Setting"_s, u"bNetWare"_s, 0));
    ASSERT_TRUE(ini.WriteString(u"Setting"_s, u"new"_s, u"v"_s));
    ASSERT_TRUE(ini.WriteString(u"C"_s, u"z"_s, u"3"_s));
    EXPECT_EQ(ini.ReadInt(u"Setting"_s, u"bNetWare"_s, -1), 0);
    EXPECT_EQ(ini.ReadString(u"Setting"_s, u"other"_s), u"keep"_s);
    EXPECT_EQ(ini.ReadString(u"Setting"_s, u"new"_s), u"v"_s);
    EXPECT_EQ(ini.ReadInt(u"A"_s, u"x"_s), 1);
    EXPECT_EQ(ini.ReadInt(u"B"_s, u"y"_s), 2);
    EXPECT_EQ(ini.ReadInt(u"C"_s, u"z"_s), 3);
    // One bNetWare line only, and the new key sits inside [Setting], not [B].
    const QByteArray raw = ReadRaw(Path("c.ini"));
    // Replacing must rewrite the existing bNetWare line rather than add a second one, and new=v
    // must sit before [B], that is inside [Setting].
    EXPECT_EQ(raw.count("bNetWare"), 1);
    EXPECT_LT(raw.indexOf("new=v"), raw.indexOf("[B]"));
}

TEST_F(IniFileTest, WriteCreatesFileAndFolder) {
    CIniFile ini(Path("sub/dir/config.ini"));
    ASSERT_TRUE(ini.WriteInt(u"Setting"_s, u"bNetWare"_s, 0));
    // The exact bytes fix the layout of a fresh file: a section header, key=value with no spaces,
    // LF line ends and a final newline.
    EXPECT_EQ(ReadRaw(Path("sub/dir/config.ini")), QByteArray("[Setting]\nbNetWare=0\n"));
}

TEST_F(IniFileTest, TextsKeepQuotesAndUnicode) {
    CIniFile ini(Path("t.ini"));
    // Quotes and non-Latin text must come back unchanged, with no escaping visible to the caller.
    const QString name = QStringLiteral("Bob's \"fast\" 配置");
    ASSERT_TRUE(ini.WriteString(u"Setting"_s, u"profName"_s, name));
    EXPECT_EQ(ini.ReadString(u"Setting"_s, u"profName"_s), name);
}

TEST_F(IniFileTest, StructRoundTripAndRejection) {
    CIniFile ini(Path("s.gmps"));
    std::array<uint8_t, 6> in{0x00, 0xFF, 0x10, 0x80, 0x7F, 0x01};
    ASSERT_TRUE(ini.WriteStruct(u"Setting"_s, u"DPIs"_s, in.data(), static_cast<int>(in.size())));
    // Hex digits in memory order, then the byte sum modulo 256 (0x20F -> 0F).
    EXPECT_EQ(ini.ReadString(u"Setting"_s, u"DPIs"_s), u"00FF10807F010F"_s);

    std::array<uint8_t, 6> out{};
    ASSERT_TRUE(ini.ReadStruct(u"Setting"_s, u"DPIs"_s, out.data(), static_cast<int>(out.size())));
    EXPECT_EQ(in, out);

    // Each bad text must be refused and must leave the buffer exactly as it was. For 6 bytes a
    // valid text has 14 digits: two per byte plus two for the checksum.
    struct Case {
        const char* text;
        int size;
    } bad[] = {
        {"00FF10807F0110", 6},   // wrong checksum
        {"00FF10807F01", 6},     // too short
        {"00FF10807F010F00", 6}, // too long
        {"00FG10807F010F", 6},   // not hex
        {"", 6},
    };
    for (const auto& c : bad) {
        std::array<uint8_t, 6> buf{9, 9, 9, 9, 9, 9};
        ASSERT_TRUE(ini.WriteString(u"Setting"_s, u"X"_s, QString::fromLatin1(c.text)));
        EXPECT_FALSE(ini.ReadStruct(u"Setting"_s, u"X"_s, buf.data(), c.size)) << c.text;
        EXPECT_EQ(buf, (std::array<uint8_t, 6>{9, 9, 9, 9, 9, 9})) << "buffer touched: " << c.text;
    }
    // A missing key is refused too.
    EXPECT_FALSE(ini.ReadStruct(u"Setting"_s, u"Missing"_s, out.data(), 6));
}

TEST_F(IniFileTest, TextInMemoryReadsAsTheSameFileWouldAndRefusesWrites) {
    // The same text goes to a file and into memory, so every read below compares the two sources.
    const QByteArray text = "; comment\r\n[Setting]\r\nEmail = a@b.c \r\nUserID=42\r\n"
                            "Blob=0102FF02\r\n[Other]\r\nUserID=7\r\n";
    WriteRaw(Path("same.ini"), text);
    const CIniFile file(Path("same.ini"));
    CIniFile memory = CIniFile::FromText(text);
    for (const char* key : {"Email", "userid", "Blob", "Missing"}) {
        EXPECT_EQ(memory.ReadString(u"Setting"_s, QString::fromLatin1(key), u"-"_s),
                  file.ReadString(u"Setting"_s, QString::fromLatin1(key), u"-"_s))
            << key;
        EXPECT_EQ(memory.HasKey(u"Setting"_s, QString::fromLatin1(key)),
                  file.HasKey(u"Setting"_s, QString::fromLatin1(key)));
    }
    EXPECT_EQ(memory.ReadInt(u"Other"_s, u"UserID"_s), 7);
    std::array<uint8_t, 3> blob{};
    // 01 + 02 + FF is 0x102, so the trailing checksum digits 02 are what make this blob valid.
    EXPECT_TRUE(memory.ReadStruct(u"Setting"_s, u"Blob"_s, blob.data(), 3));
    EXPECT_EQ(blob, (std::array<uint8_t, 3>{0x01, 0x02, 0xFF}));

    // A write to the in-memory copy returns false and changes nothing: the old value still reads
    // back, and the folder holds only the file written above.
    EXPECT_FALSE(memory.WriteString(u"Setting"_s, u"Email"_s, u"x@y"_s));
    EXPECT_EQ(memory.ReadString(u"Setting"_s, u"Email"_s), u"a@b.c"_s);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"same.ini"_s})
        << "no file written";
}

TEST_F(IniFileTest, WriteToUnwritablePlaceFails) {
    // A folder under /proc cannot be created, so the write must report failure.
    CIniFile ini(QStringLiteral("/proc/gmouse-cannot-write/config.ini"));
    EXPECT_FALSE(ini.WriteInt(u"Setting"_s, u"bNetWare"_s, 0));
}

} // namespace

namespace {

// Two objects on one path: every write made through one must show at once through the other.
TEST(IniFileCacheTest, ReadsSeeWritesOfOtherObjectsAtOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"c.ini"_s);
    CIniFile reader(path);
    CIniFile writer(path);
    // Values of equal length, written back to back: the size stays the same.
    for (int v = 0; v < 10; ++v) {
        // Single-digit values keep the file the same length on every write, so the reader must
        // notice each change even though the size never moves.
        ASSERT_TRUE(writer.WriteInt(u"Setting"_s, u"bNetWare"_s, v));
        EXPECT_EQ(reader.ReadInt(u"Setting"_s, u"bNetWare"_s, -1), v);
    }
    QFile::remove(path);
    // After the file is removed, the reader must stop returning the last value it saw and fall
    // back to the default.
    EXPECT_EQ(reader.ReadInt(u"Setting"_s, u"bNetWare"_s, -1), -1)
        << "a removed file reads as absent";
}

} // namespace
