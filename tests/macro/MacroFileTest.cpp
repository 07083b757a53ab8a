// Macro files: what is written reads back as the same macro, and a file that
// breaks any rule is refused whole, naming the first bad line.
#include "CMacroFile.h"
#include "MacroWord.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using T = MacroEventType;
using MacroWord::MakeDelay;
using MacroWord::MakeEvent;

// The expected bytes pin the format exactly: a header, a name line, one line per word with code
// and tag for key events or milliseconds for a delay, and an end line whose count, 3 here,
// includes the delay line.
TEST(MacroFile, WritesTheDocumentedText) {
    const CMacroFile::Macro m{
        QStringLiteral("Macro 001"),
        {MakeEvent(T::KeyDown, 65, 0), MakeDelay(50), MakeEvent(T::KeyUp, 65, 1)}};
    EXPECT_EQ(CMacroFile::Write(m), QByteArray("gmouse-macro 1\nname Macro 001\nkey-down 65 0\n"
                                               "delay 50\nkey-up 65 1\nend 3\n"));
}

// The name mixes accented letters, both quote kinds and CJK characters, so it must survive the
// text encoding unchanged. The words hit each edge: zero and maximum delay, codes 0 and 255, tag
// 65535, and both button types.
TEST(MacroFile, EveryLineRoundTrips) {
    CMacroFile::Macro m{QStringLiteral("Ärger ' \"quoted\" 漢字"), {}};
    for (uint32_t w : {MakeDelay(0), MakeDelay(MacroWord::kMaxDelayMs), MakeEvent(T::KeyDown, 0, 0),
                       MakeEvent(T::KeyUp, 255, 65535), MakeEvent(T::ButtonDown, 0x15, 2),
                       MakeEvent(T::ButtonUp, 0x15, 3), MakeDelay(1)}) {
        m.words.push_back(w);
    }
    const CMacroFile::ReadResult r = CMacroFile::Read(CMacroFile::Write(m));
    // Printing r.line makes a failure name the line that Read refused.
    ASSERT_EQ(r.error, CMacroFile::Error::None) << r.line;
    EXPECT_EQ(r.macro.name, m.name);
    EXPECT_EQ(r.macro.words, m.words);
}

// CR LF endings are accepted. A file with end 0 and no event lines reads as a valid empty macro.
TEST(MacroFile, AnEmptyMacroAndCrLfLinesAreFine) {
    const CMacroFile::ReadResult r =
        CMacroFile::Read("gmouse-macro 1\r\nname X\r\ndelay 7\r\nend 1\r\n");
    ASSERT_EQ(r.error, CMacroFile::Error::None);
    EXPECT_EQ(r.macro.words, std::vector<uint32_t>{MakeDelay(7)});
    EXPECT_EQ(CMacroFile::Read("gmouse-macro 1\nname X\nend 0\n").error, CMacroFile::Error::None);
}

// FileName turns the tab into a blank, falls back to "Macro" for an empty name, and cuts a
// 40-character name to 30.
TEST(MacroFile, NamesAreCleanedForWriting) {
    EXPECT_EQ(CMacroFile::FileName(QStringLiteral("a\tb")), QStringLiteral("a b"));
    EXPECT_EQ(CMacroFile::FileName(QString()), QStringLiteral("Macro"));
    EXPECT_EQ(CMacroFile::FileName(QString(40, QLatin1Char('x'))).size(), 30);
}

struct BadCase {
    std::string name;
    QByteArray text;
    CMacroFile::Error error;
    int line;
};

// gtest then prints the case name instead of dumping the byte array.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedMacroFile : public ::testing::TestWithParam<BadCase> {};

// A refusal must also leave both name and words empty, so no part of a bad file is ever returned.
TEST_P(DamagedMacroFile, IsRefusedWhole) {
    const CMacroFile::ReadResult r = CMacroFile::Read(GetParam().text);
    EXPECT_EQ(r.error, GetParam().error);
    EXPECT_EQ(r.line, GetParam().line);
    EXPECT_TRUE(r.macro.words.empty());
    EXPECT_TRUE(r.macro.name.isEmpty());
}

// A valid header and name. A case appended to it has its first event line at 3.
const QByteArray kHead = "gmouse-macro 1\nname M\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedMacroFile,
    ::testing::Values(
        BadCase{"empty", "", CMacroFile::Error::NotAMacroFile, 0},
        BadCase{"another header", "gmouse-macro 2\nname M\nend 0\n",
                CMacroFile::Error::NotAMacroFile, 0},
        BadCase{"a profile file", "[Profile]\nname=x\n", CMacroFile::Error::NotAMacroFile, 0},
        BadCase{"header only", "gmouse-macro 1", CMacroFile::Error::DamagedLine, 2},
        BadCase{"no name line", "gmouse-macro 1\nkey-down 1 0\nend 1\n",
                CMacroFile::Error::DamagedLine, 2},
        BadCase{"empty name", "gmouse-macro 1\nname \nend 0\n", CMacroFile::Error::DamagedLine, 2},
        BadCase{"name too long", "gmouse-macro 1\nname 1234567890123456789012345678901\nend 0\n",
                CMacroFile::Error::DamagedLine, 2},
        BadCase{"control character in the name", "gmouse-macro 1\nname a\tb\nend 0\n",
                CMacroFile::Error::DamagedLine, 2},
        BadCase{"no end line", kHead, CMacroFile::Error::DamagedLine, 3},
        BadCase{"cut off", kHead + "delay 5\nend", CMacroFile::Error::DamagedLine, 4},
        BadCase{"unknown keyword", kHead + "key-press 65 0\nend 1\n",
                CMacroFile::Error::DamagedLine, 3},
        BadCase{"code too large", kHead + "delay 1\nkey-down 256 0\nend 2\n",
                CMacroFile::Error::DamagedLine, 4},
        BadCase{"tag too large", kHead + "key-up 65 65536\nend 1\n", CMacroFile::Error::DamagedLine,
                3},
        BadCase{"delay too large", kHead + "delay 16777216\nend 1\n",
                CMacroFile::Error::DamagedLine, 3},
        BadCase{"negative", kHead + "delay -5\nend 1\n", CMacroFile::Error::DamagedLine, 3},
        BadCase{"leading zero", kHead + "delay 05\nend 1\n", CMacroFile::Error::DamagedLine, 3},
        BadCase{"two blanks", kHead + "key-down  65 0\nend 1\n", CMacroFile::Error::DamagedLine, 3},
        BadCase{"missing tag", kHead + "key-down 65\nend 1\n", CMacroFile::Error::DamagedLine, 3},
        BadCase{"extra field", kHead + "delay 5 5\nend 1\n", CMacroFile::Error::DamagedLine, 3},
        BadCase{"wrong count", kHead + "delay 5\nend 2\n", CMacroFile::Error::DamagedLine, 4},
        BadCase{"a line after the end", kHead + "end 0\ndelay 5\n", CMacroFile::Error::DamagedLine,
                3},
        BadCase{"blank line", kHead + "\nend 0\n", CMacroFile::Error::DamagedLine, 3},
        BadCase{"bad UTF-8 name", "gmouse-macro 1\nname \xff\xfe\nend 0\n",
                CMacroFile::Error::DamagedLine, 2}));

// 52 key-down lines are 52 actions, one over the limit, and no words are kept. The second text has
// 102 lines but only 51 actions, so delay lines do not count toward the limit.
TEST(MacroFile, MoreThanFiftyOneActionsAreRefused) {
    QByteArray text = kHead;
    for (int i = 0; i < 52; ++i) {
        text += "key-down 65 0\n";
    }
    text += "end 52\n";
    const CMacroFile::ReadResult r = CMacroFile::Read(text);
    EXPECT_EQ(r.error, CMacroFile::Error::TooManyActions);
    EXPECT_TRUE(r.macro.words.empty());

    QByteArray fits = kHead;
    for (int i = 0; i < 51; ++i) {
        fits += "key-down 65 0\ndelay 1\n";
    }
    fits += "end 102\n";
    EXPECT_EQ(CMacroFile::Read(fits).error, CMacroFile::Error::None);
}

// Delay lines are added until the text is larger than kMaxFileBytes. An oversized file is reported
// as NotAMacroFile, not as a damaged line.
TEST(MacroFile, ALargeFileIsNotRead) {
    QByteArray text = kHead;
    while (text.size() <= CMacroFile::kMaxFileBytes) {
        text += "delay 1\n";
    }
    EXPECT_EQ(CMacroFile::Read(text).error, CMacroFile::Error::NotAMacroFile);
}

} // namespace
