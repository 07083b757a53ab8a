// The macro word, event names, line texts, delay conversion and pairing.
#include "CLanguage.h"
#include "CMacroDelay.h"
#include "CMacroEventNames.h"
#include "CMacroLines.h"
#include "MacroWord.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using T = MacroEventType;

// The fixture writes a small English language file into a temporary folder and loads it. Names
// that come from the language therefore match these known texts and not the shipped ones.
class MacroLanguage : public testing::Test {
protected:
    void SetUp() override {
        QFile f(m_dir.filePath(QStringLiteral("lan_en.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("37=s\n1005=Left\n1006=Right\n1007=Middle\n");
        f.close();
        // Load takes the folder with a trailing slash plus the language code. ASSERT stops the
        // test if the file cannot be loaded.
        ASSERT_TRUE(m_language.Load(m_dir.path() + QLatin1Char('/'), QStringLiteral("en")));
    }

    QTemporaryDir m_dir;
    CLanguage m_language;
};

// One word and what it must decode to: type, code, tag, the event name, and the padded text its
// line shows.
struct WordCase {
    const char* name;
    uint32_t word;
    int type;
    int code;
    int tag;
    QString eventName;
    QString lineText;
};

void PrintTo(const WordCase& c, std::ostream* os) {
    *os << c.name;
}

// The class inherits the language fixture, so every parameter runs with the small language file
// loaded.
class MacroWordTest : public MacroLanguage, public testing::WithParamInterface<WordCase> {};

// For events, the fields read out of the word must rebuild the same word through MakeEvent. Delays
// are type 0 and have no code or tag, so they skip that check.
TEST_P(MacroWordTest, DecodesNamesAndShows) {
    const WordCase& c = GetParam();
    EXPECT_EQ(MacroWord::Type(c.word), c.type);
    if (c.type != 0) {
        EXPECT_EQ(MacroWord::Code(c.word), c.code);
        EXPECT_EQ(MacroWord::Tag(c.word), c.tag);
        EXPECT_EQ(MacroWord::MakeEvent(static_cast<T>(c.type), c.code, c.tag), c.word);
    }
    EXPECT_EQ(CMacroEventNames::NameOfWord(c.word, m_language), c.eventName);
    EXPECT_EQ(CMacroLines::LineText(c.word, m_language), c.lineText);
}

// pressA is 16641 = 1 + 0x41·256: the type is in the low byte and the code in the next. releaseA
// is 82178 = 2 + 0x41·256 + 1·65536, so the tag sits from bit 16 up, and highTag shows it uses all
// 16 bits. A delay keeps milliseconds above the type byte: 12800 = 50·256, shown as 0.050 s. Key
// texts are padded wider than button texts. Codes 16 and 32 get different names as a key and as a
// button.
INSTANTIATE_TEST_SUITE_P(
    Examples, MacroWordTest,
    testing::Values(
        WordCase{"pressA", 16641, 1, 0x41, 0, QStringLiteral("A"), QStringLiteral("A            ")},
        WordCase{"releaseA", 82178, 2, 0x41, 1, QStringLiteral("A"),
                 QStringLiteral("A            ")},
        WordCase{"delay50ms", 12800, 0, 0, 0, QString(), QStringLiteral("0.050 s")},
        WordCase{"delayMax", 0xFFFFFF00u, 0, 0, 0, QString(), QStringLiteral("16777.215 s")},
        WordCase{"shiftClickPress", 3 + 0x05 * 256, 3, 0x05, 0, QStringLiteral("XBUTTON1"),
                 QStringLiteral("XBUTTON1 ")},
        WordCase{"shiftClickRelease", 4 + 0x10000 + 0x05 * 256, 4, 0x05, 1,
                 QStringLiteral("XBUTTON1"), QStringLiteral("XBUTTON1 ")},
        WordCase{"code16Key", 1 + 16 * 256, 1, 16, 0, QStringLiteral("Shift"),
                 QStringLiteral("Shift        ")},
        WordCase{"code16Button", 3 + 16 * 256, 3, 16, 0, QStringLiteral("MBUTTON"),
                 QStringLiteral("MBUTTON ")},
        WordCase{"code32Key", 1 + 32 * 256, 1, 32, 0, QStringLiteral("Space"),
                 QStringLiteral("Space        ")},
        WordCase{"code32Button", 4 + 0x10000 + 32 * 256, 4, 32, 1, QStringLiteral("X5BUTTON"),
                 QStringLiteral("X5BUTTON ")},
        WordCase{"leftButton", 3 + 1 * 256, 3, 1, 0, QStringLiteral("Left"),
                 QStringLiteral("Left   ")},
        WordCase{"code4FromLanguage", 3 + 4 * 256, 3, 4, 0, QStringLiteral("Middle"),
                 QStringLiteral("Middle ")},
        WordCase{"numpadBlank", 1 + 108 * 256, 1, 108, 0, QStringLiteral("Num_ "),
                 QStringLiteral("Num_         ")},
        WordCase{"leftShift", 1 + 0xA0 * 256, 1, 0xA0, 0, QStringLiteral("Left Shift"),
                 QStringLiteral("Left Shift   ")},
        WordCase{"backslash", 1 + 220 * 256, 1, 220, 0, QStringLiteral("\\"),
                 QStringLiteral("\\            ")},
        WordCase{"unnamedCode", 1 + 7 * 256, 1, 7, 0, QString(), QStringLiteral("             ")},
        WordCase{"highTag", 2 + 0xFFFF0000u + 65 * 256, 2, 65, 0xFFFF, QStringLiteral("A"),
                 QStringLiteral("A            ")}),
    [](const testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

// With an empty CLanguage, Name still covers digits at 48–57, numpad keys at 96–105, letters at
// 65–90 (for key-up as well as key-down) and F1–F12 at 112–123. Code 245 is named for a button.
// 246, 300 and -1 give an empty name rather than failing.
TEST(MacroNamesTest, EveryNamedRangeIsComplete) {
    CLanguage none;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(CMacroEventNames::Name(48 + i, T::KeyDown, none), QString::number(i));
        EXPECT_EQ(CMacroEventNames::Name(96 + i, T::KeyDown, none),
                  QStringLiteral("Num_%1").arg(i));
    }
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(CMacroEventNames::Name(65 + i, T::KeyUp, none), QString(QChar('A' + i)));
    }
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(CMacroEventNames::Name(112 + i, T::KeyDown, none),
                  QStringLiteral("F%1").arg(i + 1));
    }
    EXPECT_EQ(CMacroEventNames::Name(245, T::ButtonDown, none), QStringLiteral("Button 5"));
    EXPECT_TRUE(CMacroEventNames::Name(246, T::KeyDown, none).isEmpty());
    EXPECT_TRUE(CMacroEventNames::Name(300, T::KeyDown, none).isEmpty());
    EXPECT_TRUE(CMacroEventNames::Name(-1, T::KeyDown, none).isEmpty());
}

// One number of seconds and the milliseconds each converter must return: one for a typed value,
// one for the recorder.
struct DelayCase {
    const char* name;
    double seconds;
    uint32_t typedMs;
    uint32_t recorderMs;
};

void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.name;
}

class MacroDelayTest : public testing::TestWithParam<DelayCase> {};

// Both converters truncate toward zero and clamp. Below 1 ms or negative gives 0, and anything
// above 16777.215 s is held at 16777215 ms. The last check holds only because of that clamp.
TEST_P(MacroDelayTest, SecondsBecomeTruncatedMilliseconds) {
    const DelayCase& c = GetParam();
    EXPECT_EQ(CMacroDelay::TypedSecondsToMs(c.seconds), c.typedMs);
    EXPECT_EQ(CMacroDelay::RecorderSecondsToMs(c.seconds), c.recorderMs);
    // The word never wraps: the delay read back is what was converted.
    EXPECT_EQ(MacroWord::DelayMs(MacroWord::MakeDelay(c.typedMs)), c.typedMs);
}

// 1.005 must give 1005. As a double, 1.005 is stored slightly below itself, so a plain
// multiply-and-truncate would give 1004.
INSTANTIATE_TEST_SUITE_P(
    Values, MacroDelayTest,
    testing::Values(DelayCase{"fiftyMs", 0.050, 50, 50}, DelayCase{"truncated", 0.0509, 50, 50},
                    DelayCase{"decimalNotBelow", 1.005, 1005, 1005},
                    DelayCase{"oneMs", 0.001, 1, 1}, DelayCase{"belowOneMs", 0.0009, 0, 0},
                    DelayCase{"zero", 0.0, 0, 0}, DelayCase{"negative", -2.5, 0, 0},
                    DelayCase{"fieldMax", 16777.215, 16777215, 16777215},
                    DelayCase{"aboveField", 20000.0, 16777215, 16777215},
                    DelayCase{"typedCap", 65535.0, 16777215, 16777215},
                    DelayCase{"huge", 1e12, 16777215, 16777215}),
    [](const testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.name); });

// ParseTypedSeconds works on the text, not on a double. Surrounding blanks are allowed, as is a
// point with digits on only one side. Digits after the third decimal are dropped, and larger
// values clamp to 16777215. Empty text, a lone point, a sign, an exponent or a second point give
// nullopt.
TEST(MacroDelayTextTest, ParsesTypedDecimalsExactly) {
    const struct {
        const char* text;
        std::optional<uint32_t> ms;
    } cases[] = {
        {"0.050", 50},
        {"0.0509", 50},
        {"1.005", 1005},
        {" 2 ", 2000},
        {".5", 500},
        {"3.", 3000},
        {"65535", 16777215},
        {"99999999999", 16777215},
        {"16777.215", 16777215},
        {"16777.214", 16777214},
        {"", std::nullopt},
        {".", std::nullopt},
        {"-1", std::nullopt},
        {"1e3", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMacroDelay::ParseTypedSeconds(QString::fromLatin1(c.text)), c.ms) << c.text;
    }
}

// The same key is pressed twice, with B nested inside the first A. Each press must pair with its
// own release: (0,3), (2,4), (5,6) and the click pair (7,8). A delay, an index outside the list,
// an orphan and a release with tag 0 all give -1.
TEST(MacroPairingTest, PartnerIsTheNearestMatchingLine) {
    const uint32_t pressA = MacroWord::MakeEvent(T::KeyDown, 0x41, 0);
    const uint32_t releaseA = MacroWord::MakeEvent(T::KeyUp, 0x41, 1);
    const uint32_t pressB = MacroWord::MakeEvent(T::KeyDown, 0x42, 0);
    const uint32_t releaseB = MacroWord::MakeEvent(T::KeyUp, 0x42, 1);
    const uint32_t click = MacroWord::MakeEvent(T::ButtonDown, 0x01, 0);
    const uint32_t unclick = MacroWord::MakeEvent(T::ButtonUp, 0x01, 1);
    const uint32_t delay = MacroWord::MakeDelay(50);
    //                                  0       1      2       3         4         5
    const std::vector<uint32_t> lines{pressA, delay, pressB, releaseA, releaseB, pressA,
                                      //  6        7      8
                                      releaseA, click, unclick};
    // Each case holds the line asked about and the partner index expected, or -1 for none.
    const struct {
        int index;
        int partner;
    } cases[] = {{0, 3}, {3, 0}, {2, 4},  {4, 2},   {5, 6}, {6, 5},
                 {7, 8}, {8, 7}, {1, -1}, {-1, -1}, {9, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(CMacroLines::FindPartner(lines, c.index), c.partner) << c.index;
    }
    // A press whose release is missing, a release whose press is missing.
    const std::vector<uint32_t> orphans{pressA, delay, releaseB};
    EXPECT_EQ(CMacroLines::FindPartner(orphans, 0), -1);
    EXPECT_EQ(CMacroLines::FindPartner(orphans, 2), -1);
    // A release with tag 0 has no press to look for.
    const std::vector<uint32_t> untagged{pressA, MacroWord::MakeEvent(T::KeyUp, 0x41, 0)};
    EXPECT_EQ(CMacroLines::FindPartner(untagged, 1), -1);
}

// WithCode replaces only the code: the type and tag 1 stay. A delay word comes back unchanged.
TEST(MacroPairingTest, ChangingTheCodeKeepsTypeAndTag) {
    const uint32_t release = MacroWord::MakeEvent(T::KeyUp, 0x41, 1);
    const uint32_t changed = CMacroLines::WithCode(release, 0x42);
    EXPECT_EQ(changed, MacroWord::MakeEvent(T::KeyUp, 0x42, 1));
    EXPECT_EQ(CMacroLines::WithCode(MacroWord::MakeDelay(50), 0x42), MacroWord::MakeDelay(50));
}

// 12800 is a 50 ms delay, 16641 presses A and 82178 releases A, so four lines hold two actions. An
// empty list gives 0.
TEST(MacroCountTest, ActionsAreTheLinesThatAreNotDelays) {
    const std::vector<uint32_t> lines{12800, 16641, 12800, 82178};
    EXPECT_EQ(CMacroLines::CountActions(lines), 2);
    EXPECT_EQ(CMacroLines::CountActions(std::vector<uint32_t>{}), 0);
}

} // namespace
