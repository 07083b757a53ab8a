#include "CIniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void WriteRaw(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray ReadRaw(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(IniFileTest, ReadsValuesWithDefaultsAndCaseInsensitiveNames) {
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
    for (const auto& c : cases) {
        EXPECT_EQ(ini.ReadInt(QString::fromLatin1(c.section), QString::fromLatin1(c.key), -1),
                  c.expected)
            << c.section << "/" << c.key;
    }
    EXPECT_EQ(ini.ReadString("Setting", "Email", "x"), "a@b.c");
    EXPECT_EQ(ini.ReadString("Setting", "Nope", "x"), "x");
}

// Integers are decimal whatever their leading zeros, and a value an int
// cannot hold reads as missing instead of wrapping into another number.
TEST_F(IniFileTest, IntegersAreDecimalAndOutOfRangeCountsAsMissing) {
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
    for (const auto& c : cases) {
        WriteRaw(Path("n.data"), QByteArray("[Setting]\nUserID=") + c.value + "\n");
        const CIniFile ini(Path("n.data"));
        EXPECT_EQ(ini.ReadInt(QStringLiteral("Setting"), QStringLiteral("UserID"), -1), c.expected)
            << "UserID=" << c.value;
    }
}

TEST_F(IniFileTest, MissingFileGivesDefaults) {
    CIniFile ini(Path("absent.data"));
    EXPECT_EQ(ini.ReadString("Setting", "Email", ""), "");
    EXPECT_EQ(ini.ReadInt("Setting", "UserID", 0), 0);
}

TEST_F(IniFileTest, WriteKeepsOtherSectionsAndReplacesInPlace) {
    WriteRaw(Path("c.ini"), "[A]\nx=1\n\n[Setting]\nbNetWare=5\nother=keep\n[B]\ny=2\n");
    CIniFile ini(Path("c.ini"));
    ASSERT_TRUE(ini.WriteInt("Setting", "bNetWare", 0));
    ASSERT_TRUE(ini.WriteString("Setting", "new", "v"));
    ASSERT_TRUE(ini.WriteString("C", "z", "3"));
    EXPECT_EQ(ini.ReadInt("Setting", "bNetWare", -1), 0);
    EXPECT_EQ(ini.ReadString("Setting", "other"), "keep");
    EXPECT_EQ(ini.ReadString("Setting", "new"), "v");
    EXPECT_EQ(ini.ReadInt("A", "x"), 1);
    EXPECT_EQ(ini.ReadInt("B", "y"), 2);
    EXPECT_EQ(ini.ReadInt("C", "z"), 3);
    // One bNetWare line only, and the new key sits inside [Setting], not [B].
    const QByteArray raw = ReadRaw(Path("c.ini"));
    EXPECT_EQ(raw.count("bNetWare"), 1);
    EXPECT_LT(raw.indexOf("new=v"), raw.indexOf("[B]"));
}

TEST_F(IniFileTest, WriteCreatesFileAndFolder) {
    CIniFile ini(Path("sub/dir/config.ini"));
    ASSERT_TRUE(ini.WriteInt("Setting", "bNetWare", 0));
    EXPECT_EQ(ReadRaw(Path("sub/dir/config.ini")), QByteArray("[Setting]\nbNetWare=0\n"));
}

TEST_F(IniFileTest, TextsKeepQuotesAndUnicode) {
    CIniFile ini(Path("t.ini"));
    const QString name = QStringLiteral("Bob's \"fast\" 配置");
    ASSERT_TRUE(ini.WriteString("Setting", "profName", name));
    EXPECT_EQ(ini.ReadString("Setting", "profName"), name);
}

TEST_F(IniFileTest, StructRoundTripAndRejection) {
    CIniFile ini(Path("s.gmps"));
    std::array<uint8_t, 6> in{0x00, 0xFF, 0x10, 0x80, 0x7F, 0x01};
    ASSERT_TRUE(ini.WriteStruct("Setting", "DPIs", in.data(), static_cast<int>(in.size())));
    // Hex digits in memory order, then the byte sum modulo 256 (0x20F -> 0F).
    EXPECT_EQ(ini.ReadString("Setting", "DPIs"), "00FF10807F010F");

    std::array<uint8_t, 6> out{};
    ASSERT_TRUE(ini.ReadStruct("Setting", "DPIs", out.data(), static_cast<int>(out.size())));
    EXPECT_EQ(in, out);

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
        ASSERT_TRUE(ini.WriteString("Setting", "X", QString::fromLatin1(c.text)));
        EXPECT_FALSE(ini.ReadStruct("Setting", "X", buf.data(), c.size)) << c.text;
        EXPECT_EQ(buf, (std::array<uint8_t, 6>{9, 9, 9, 9, 9, 9})) << "buffer touched: " << c.text;
    }
    EXPECT_FALSE(ini.ReadStruct("Setting", "Missing", out.data(), 6));
}

TEST_F(IniFileTest, WriteToUnwritablePlaceFails) {
    CIniFile ini(QStringLiteral("/proc/gmouse-cannot-write/config.ini"));
    EXPECT_FALSE(ini.WriteInt("Setting", "bNetWare", 0));
}

} // namespace

namespace {

TEST(IniFileCacheTest, ReadsSeeWritesOfOtherObjectsAtOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath("c.ini");
    CIniFile reader(path);
    CIniFile writer(path);
    // Values of equal length, written back to back: the size stays the same.
    for (int v = 0; v < 10; ++v) {
        ASSERT_TRUE(writer.WriteInt("Setting", "bNetWare", v));
        EXPECT_EQ(reader.ReadInt("Setting", "bNetWare", -1), v);
    }
    QFile::remove(path);
    EXPECT_EQ(reader.ReadInt("Setting", "bNetWare", -1), -1) << "a removed file reads as absent";
}

} // namespace
