// The pure payload builders: configuration block, button-map entries,
// built-in sequences and the conversion of user macros.
#include "ButtonMap.h"
#include "CKeyTranslator.h"
#include "CXkbKeyLayout.h"
#include "ConfigBlock.h"
#include "MacroBlock.h"
#include "UploadTables.h"
#include "UploadTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

using namespace UploadTestUtil;

namespace {

// ---------------------------------------------------------------- DPI codes

struct DpiCase {
    int value;
    int code;
};

class DpiCodeTest : public ::testing::TestWithParam<DpiCase> {};

TEST_P(DpiCodeTest, ValueGivesItsCode) {
    EXPECT_EQ(ConfigBlock::DpiCode(GetParam().value), GetParam().code) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Values, DpiCodeTest,
                         ::testing::Values(DpiCase{20, 46}, DpiCase{0, 46}, DpiCase{101, 46},
                                           DpiCase{51, 0xBB}, DpiCase{52, 0xBB}, DpiCase{100, 0xF3},
                                           DpiCase{2, 4}, DpiCase{1, 46}, DpiCase{50, 115},
                                           DpiCase{53, 0x80 | 62}, DpiCase{-3, 46}, DpiCase{17, 39},
                                           DpiCase{33, 76}));

// ------------------------------------------------------- configuration block

PerformanceRow Row(int count, int lighting, std::array<int, 5> dpi = {8, 16, 24, 32, 100},
                   std::array<int, 7> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0,
                                                 0x808080, 0x123456}) {
    PerformanceRow r;
    r.i5Cnt = count;
    r.iBrDrSp = lighting;
    r.iDPIx = dpi;
    r.iCr = colours;
    return r;
}

// The whole block of one row, byte for byte.
TEST(ConfigBlockTest, WholeBlockOfAProfile) {
    const Payload128 expected = SampleConfigBlock();
    EXPECT_EQ(Hex(Vec(ConfigBlock::Build(Row(4, 0x00020001)))), Hex(Vec(expected)));
}

struct CountCase {
    int i5Cnt;
    int byte70;
    int mask;
};

class LevelCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(LevelCountTest, CountAndMask) {
    const Payload128 b = ConfigBlock::Build(Row(GetParam().i5Cnt, 0));
    EXPECT_EQ(b[70], GetParam().byte70);
    EXPECT_EQ(b[100], GetParam().mask);
}

INSTANTIATE_TEST_SUITE_P(Counts, LevelCountTest,
                         ::testing::Values(CountCase{3, 0x03, 0x07}, CountCase{0, 0x00, 0x00},
                                           CountCase{1, 0x01, 0x01}, CountCase{5, 0x05, 0x1F},
                                           CountCase{6, 0x06, 0x00},
                                           CountCase{0x103, 0x03, 0x07})); // low byte counts

struct LightCase {
    int packed;
    std::array<uint8_t, 3> bytes71;
    int firstRed; // first colour 0xFF0000: 51 / divisor
};

class LightingTest : public ::testing::TestWithParam<LightCase> {};

TEST_P(LightingTest, ModeTimingDirectionAndDivisor) {
    const Payload128 b = ConfigBlock::Build(Row(2, GetParam().packed));
    EXPECT_EQ(b[71], GetParam().bytes71[0]);
    EXPECT_EQ(b[72], GetParam().bytes71[1]);
    EXPECT_EQ(b[73], GetParam().bytes71[2]);
    EXPECT_EQ(b[104], GetParam().firstRed);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, LightingTest,
    ::testing::Values(LightCase{0x00000000, {0x00, 0x00, 0x00}, 51},
                      LightCase{0x00010000, {0x01, 0x31, 0x00}, 6},  // divisor 8
                      LightCase{0x00010001, {0x01, 0x19, 0x00}, 25}, // halves every colour
                      LightCase{0x00010002, {0x01, 0x05, 0x00}, 51},
                      LightCase{0x00020102, {0x02, 0x0F, 0x00}, 51},
                      LightCase{0x00030201, {0x03, 0x0C, 0x02}, 51}, // option A is the direction
                      LightCase{0x00040100, {0x05, 0x50, 0x01}, 51}, // mode 4 is sent as 5
                      LightCase{0x00050000, {0x02, 0x01, 0x02}, 51}, // template bytes
                      // option B above 2 is sent as 2, never as an undefined code
                      LightCase{0x00010009, {0x01, 0x05, 0x00}, 51},
                      LightCase{0x00040307, {0x05, 0x2D, 0x03}, 51}));

TEST(ConfigBlockTest, EffectOneOptionOneHalvesEveryColourAfterTheDivisionByFive) {
    const Payload128 b = ConfigBlock::Build(Row(1, 0x00010001));
    const std::vector<uint8_t> colours(b.begin() + 104, b.begin() + 125);
    EXPECT_EQ(Hex(colours), "19 00 00 00 19 00 00 00 19 19 19 19 00 00 00 0C 0C 0C 01 05 08");
}

// ------------------------------------------------------------ button entries

struct EntryCase {
    int function, id, mode, count, position, slotWire;
    ButtonMap::Entry entry;
};

class ButtonEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ButtonEntryTest, EntryAfterAdjustments) {
    const EntryCase& c = GetParam();
    const ButtonMap::Entry e =
        ButtonMap::MakeEntry(c.function, c.id, c.mode, c.count, c.position, c.slotWire);
    EXPECT_EQ(Hex({e.begin(), e.end()}), Hex({c.entry.begin(), c.entry.end()}))
        << "function " << c.function;
}

INSTANTIATE_TEST_SUITE_P(
    Functions, ButtonEntryTest,
    ::testing::Values(EntryCase{54, 0, 0, 0, 7, 5, {0x09, 0x00, 0x05, 0x04}},
                      EntryCase{16, 12, 2, 5, 0, 1, {0x09, 0x01, 0x01, 0x05}},
                      EntryCase{16, 12, 1, 5, 0, 1, {0x09, 0x00, 0x01, 0x05}},
                      EntryCase{16, 12, 3, 0x1FF, 0, 1, {0x09, 0x02, 0x01, 0xFF}},
                      EntryCase{16, 12, 0, 5, 0, 1, {0x09, 0x00, 0x01, 0x01}},
                      EntryCase{16, 12, -4, 5, 0, 1, {0x09, 0x00, 0x01, 0x01}},
                      EntryCase{5, 0x11C, 0, 0, 3, 6, {0x00, 0x00, 0x1C, 0x00}},
                      EntryCase{17, 0, 0, 0, 8, 4, {0x06, 0x00, 0x0A, 0x09}},
                      EntryCase{57, 0, 0, 0, 2, 3, {0x09, 0x00, 0x03, 0x04}},
                      EntryCase{69, 0, 0, 0, 2, 3, {0x09, 0x00, 0x03, 0x06}},
                      EntryCase{4, 0, 0, 0, 0, 1, {0x0A, 0xF0, 0x32, 0x02}},
                      EntryCase{25, 0, 0, 0, 0, 1, {0x03, 0x00, 0x83, 0x01}},
                      EntryCase{119, 0, 0, 0, 0, 1, {0x00, 0x08, 0x00, 0x00}},
                      EntryCase{43, 0, 0, 0, 0, 1, {0x00, 0x00, 0x00, 0x00}}, // not in table
                      EntryCase{0, 0, 0, 0, 0, 1, {0x00, 0x00, 0x00, 0x00}},
                      EntryCase{300, 0, 0, 0, 0, 1, {0x00, 0x00, 0x00, 0x00}}));

// Every code that plays a macro block gets the slot number in byte 2; every
// other code keeps its table entry, apart from the key (5) and launch (17)
// adjustments.
TEST(ButtonEntryTest, OnlyMacroEntriesCarryTheSlotNumber) {
    int macroEntries = 0;
    for (const auto& row : UploadTables::kFunctionTable) {
        const ButtonMap::Entry e = ButtonMap::MakeEntry(row.code, 0, 0, 0, 0, 0x42);
        if (row.entry[0] == 9) {
            ++macroEntries;
            EXPECT_EQ(e[2], 0x42) << int(row.code);
        } else if (row.code != 5 && row.code != 17) {
            EXPECT_EQ(e, row.entry) << int(row.code);
        }
    }
    EXPECT_EQ(macroEntries, 28); // 22 sequences, 5 empty blocks, the user macro
}

// --------------------------------------------------------- built-in sequences

struct SequenceCase {
    int function;
    std::vector<uint8_t> head;
};

class BuiltinSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(BuiltinSequenceTest, BlockIsTheSequenceThenZeros) {
    const Payload128 expected = Block({{0, GetParam().head}});
    EXPECT_EQ(Hex(Vec(MacroBlock::Builtin(GetParam().function))), Hex(Vec(expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, BuiltinSequenceTest,
    ::testing::Values(
        SequenceCase{54, {0x00, 0x01, 0x01, 0xE0, 0x01, 0x06, 0x81, 0x06, 0x81, 0xE0}},
        SequenceCase{49, {0x00, 0x01, 0x01, 0xE2, 0x01, 0x3D, 0x81, 0x3D, 0x81, 0xE2}},
        SequenceCase{125, {0x00, 0x01, 0x01, 0xE3, 0x01, 0x2B, 0x81, 0x2B, 0x81, 0xE3}},
        SequenceCase{
            115,
            {0x00, 0x01, 0x01, 0xE0, 0x01, 0xE1, 0x01, 0x29, 0x81, 0x29, 0x81, 0xE1, 0x81, 0xE0}},
        SequenceCase{
            72,
            {0x00, 0x01, 0x01, 0xE2, 0x01, 0x2C, 0x01, 0x11, 0x81, 0x11, 0x81, 0x2C, 0x81, 0xE2}},
        SequenceCase{57, {}}, SequenceCase{58, {}}, SequenceCase{112, {}}, SequenceCase{113, {}},
        SequenceCase{120, {}}));

// The sequences are key chords: every key pressed is released in reverse
// order, and every device code is a keyboard usage of the key table.
TEST(BuiltinSequenceTest, EverySequenceReleasesItsKeysInReverseOrder) {
    for (const auto& s : UploadTables::kBuiltinSequences) {
        const Payload128 b = MacroBlock::Builtin(s.code);
        ASSERT_EQ(b[0], 0);
        ASSERT_EQ(b[1], 1);
        const int keys = (s.length - 2) / 4;
        for (int k = 0; k < keys; ++k) {
            const size_t press = 2 + 2 * static_cast<size_t>(k);
            const size_t release = static_cast<size_t>(s.length) - 2 - 2 * static_cast<size_t>(k);
            EXPECT_EQ(b[press], 0x01) << int(s.code);
            EXPECT_EQ(b[release], 0x81) << int(s.code);
            EXPECT_EQ(b[press + 1], b[release + 1]) << int(s.code);
        }
    }
}

// ------------------------------------------------------------- user macros

class UserMacroTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_layout = CXkbKeyLayout::FromNames("us");
        ASSERT_NE(m_layout, nullptr);
        m_keys = std::make_unique<CKeyTranslator>(m_layout.get());
    }
    MacroBlock::Conversion Convert(const std::vector<uint32_t>& words, int mode = 0,
                                   int count = 0) const {
        return MacroBlock::FromUserMacro(words, mode, count,
                                         [this](int vk) { return m_keys->DeviceCode(vk); });
    }
    std::unique_ptr<CXkbKeyLayout> m_layout;
    std::unique_ptr<CKeyTranslator> m_keys;
};

struct MacroCase {
    const char* name;
    std::vector<uint32_t> words;
    int mode;
    int count;
    std::vector<uint8_t> head; // expected bytes from 0, the rest zero
};

class UserMacroCaseTest : public UserMacroTest, public ::testing::WithParamInterface<MacroCase> {};

TEST_P(UserMacroCaseTest, Block) {
    const MacroCase& c = GetParam();
    const auto out = Convert(c.words, c.mode, c.count);
    EXPECT_EQ(Hex(Vec(out.block)), Hex(Vec(Block({{0, c.head}})))) << c.name;
    EXPECT_FALSE(out.cut);
}

const uint32_t kLeftClickWithCtrl = MacroWord::MakeEvent(MacroEventType::ButtonDown, 0x09, 0);
const uint32_t kLeftClickWithCtrlUp = MacroWord::MakeEvent(MacroEventType::ButtonUp, 0x09, 1);

INSTANTIATE_TEST_SUITE_P(
    Macros, UserMacroCaseTest,
    ::testing::Values(
        MacroCase{"three events",
                  {Down(0x41), Pause(30), Up(0x41)},
                  0,
                  0,
                  {0x00, 0x01, 0x03, 0x04, 0x81, 0x04}},
        MacroCase{"long pause",
                  {Down(0x41), Pause(2000), Up(0x41)},
                  0,
                  0,
                  {0x00, 0x01, 0x01, 0x04, 0x28, 0x02, 0x81, 0x04}},
        MacroCase{"1270 ms is still short",
                  {Down(0x41), Pause(1270), Up(0x41)},
                  0,
                  0,
                  {0x00, 0x01, 0x7F, 0x04, 0x81, 0x04}},
        MacroCase{"1271 ms is long",
                  {Down(0x41), Pause(1271), Up(0x41)},
                  0,
                  0,
                  {0x00, 0x01, 0x01, 0x04, 0x19, 0x02, 0x81, 0x04}},
        MacroCase{"repeat count in mode 1",
                  {Down(0x41), Up(0x41)},
                  1,
                  0x107,
                  {0x00, 0x07, 0x01, 0x04, 0x81, 0x04}},
        MacroCase{"mode 2 plays once per block",
                  {Down(0x41), Up(0x41)},
                  2,
                  9,
                  {0x00, 0x01, 0x01, 0x04, 0x81, 0x04}},
        // A pause before the first key adds to the pause after it; a pause
        // after the last key is lost.
        MacroCase{"pauses around the keys",
                  {Pause(100), Down(0xA2), Pause(20), Pause(30), Up(0xA2), Pause(500)},
                  0,
                  0,
                  {0x00, 0x01, 0x0F, 0xE0, 0x81, 0xE0}},
        // Button events carry state flags, not keys: flags 0x09 (left button
        // with Ctrl) must not become Tab (virtual key 0x09).
        MacroCase{"button events",
                  {kLeftClickWithCtrl, Pause(50), kLeftClickWithCtrlUp},
                  0,
                  0,
                  {0x00, 0x01, 0x05, 0x00, 0x81, 0x00}},
        MacroCase{
            "unknown key", {Down(0x07), Up(0x07)}, 0, 0, {0x00, 0x01, 0x01, 0x00, 0x81, 0x00}},
        // Words of a type without an encoding are skipped, their pause
        // neighbours still add up.
        MacroCase{"unknown type",
                  {Down(0x41), Pause(20), 0x4107u, Pause(20), Up(0x41)},
                  0,
                  0,
                  {0x00, 0x01, 0x05, 0x04, 0x81, 0x04}},
        MacroCase{"no events", {}, 0, 0, {0x00, 0x01}},
        MacroCase{"only pauses", {Pause(40), Pause(10)}, 0, 0, {0x00, 0x01}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return n;
    });

// 60 key events: reading stops once 51 are written and counted; the pending
// 52nd is written last without a pause and without being counted.
TEST_F(UserMacroTest, StopsAfterTheFiftyFirstWrittenEventThenWritesThePendingOne) {
    std::vector<uint32_t> words;
    for (int i = 0; i < 30; ++i) {
        words.push_back(Down(0x41 + i % 26));
        words.push_back(Pause(10));
        words.push_back(Up(0x41 + i % 26));
        words.push_back(Pause(10));
    }
    const auto out = Convert(words);
    EXPECT_EQ(out.counted, 51);
    EXPECT_FALSE(out.cut);
    // 51 short events with 10 ms, then the 52nd (a press: event index 51)
    // with no pause, then nothing.
    for (int e = 0; e < 51; ++e) {
        const uint8_t flag = e % 2 == 0 ? 0x01 : 0x81;
        EXPECT_EQ(out.block[2 + 2 * e], flag | 0x01) << e;
    }
    EXPECT_EQ(out.block[2 + 2 * 51], 0x81); // event 52 is the release of key 26 (Z)
    EXPECT_EQ(out.block[3 + 2 * 51], 0x1D);
    for (size_t i = 2 + 2 * 52; i < out.block.size(); ++i) {
        EXPECT_EQ(out.block[i], 0) << i;
    }
}

// 40 events each followed by 1.5 s: long events would need 2 + 40 x 4 bytes.
// Writing stops at the last whole event that fits; nothing is written past
// the block and no event is split.
TEST_F(UserMacroTest, LongEventsNeverOverrunTheBlock) {
    std::vector<uint32_t> words;
    for (int i = 0; i < 20; ++i) {
        words.push_back(Down(0x41));
        words.push_back(Pause(1500));
        words.push_back(Up(0x41));
        words.push_back(Pause(1500));
    }
    const auto out = Convert(words);
    EXPECT_TRUE(out.cut);
    EXPECT_EQ(out.counted, 31); // 2 + 31 x 4 = 126 bytes
    for (int e = 0; e < 31; ++e) {
        EXPECT_EQ(out.block[2 + 4 * e + 1], 0x04) << e;
        EXPECT_EQ(out.block[2 + 4 * e + 2], 30) << e;
        EXPECT_EQ(out.block[2 + 4 * e + 3], 0x02) << e;
    }
    EXPECT_EQ(out.block[126], 0);
    EXPECT_EQ(out.block[127], 0);
}

// A pause longer than the long form holds is sent as its longest pause, not
// wrapped to a short one.
TEST_F(UserMacroTest, VeryLongPauseIsClampedNotWrapped) {
    const auto out = Convert({Down(0x41), Pause(13000), Up(0x41)});
    EXPECT_TRUE(out.pauseClamped);
    EXPECT_EQ(Hex({out.block.begin(), out.block.begin() + 8}), "00 01 01 04 FF 02 81 04");
}

// Keys are sent by their physical position on the active layout.
TEST(UserMacroLayoutTest, KeysFollowTheLayout) {
    auto fr = CXkbKeyLayout::FromNames("fr");
    ASSERT_NE(fr, nullptr);
    CKeyTranslator keys(fr.get());
    const std::vector<uint32_t> words{Down(0x41), Up(0x41)};
    const auto out =
        MacroBlock::FromUserMacro(words, 0, 0, [&keys](int vk) { return keys.DeviceCode(vk); });
    EXPECT_EQ(out.block[3], 0x14);
    EXPECT_EQ(out.block[5], 0x14);
}

} // namespace
