// The upload routine, driven through a recorder of the HID entry points with
// a fake clock: the exact report sequence, its pauses, and the image rules.
#include "CDeviceImage.h"
#include "CFakeClock.h"
#include "CFakeHostPointer.h"
#include "CFakeProfileSource.h"
#include "CHidRecorder.h"
#include "CHostPointerSettings.h"
#include "CKeyTranslator.h"
#include "CProfileUploader.h"
#include "CRegistry.h"
#include "CXkbKeyLayout.h"
#include "UploadTestUtil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

using namespace UploadTestUtil;

namespace {

constexpr int kPid = 7;

// Factory-like buttons: left, right, middle, forward, backward, DPI up, DPI
// down, Ctrl+C and the key A.
std::vector<ButtonAssignment> FirstProfileButtons() {
    return {Button(1, 1),  Button(2, 2),  Button(3, 3),  Button(4, 7),      Button(5, 8),
            Button(6, 14), Button(7, 15), Button(8, 54), Button(9, 5, 0x04)};
}

PerformanceRow FirstProfilePerformance() {
    PerformanceRow r;
    r.IDs = 1;
    r.pID = kPid;
    r.iDPI = 0;
    r.iDPIx = {8, 16, 24, 32, 100};
    r.i5Cnt = 4;
    r.iRat = 0;
    r.iAcc = 10;
    r.iBrDrSp = 0x00020001;
    r.iCr = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0x808080, 0x123456};
    return r;
}

class ProfileUploaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_registry = std::make_unique<CRegistry>(m_dir.filePath(u"registry.ini"_s));
        m_pointerSettings = std::make_unique<CHostPointerSettings>(*m_registry, m_pointer);
        m_layout = CXkbKeyLayout::FromNames("us");
        ASSERT_NE(m_layout, nullptr);
        m_keys = std::make_unique<CKeyTranslator>(m_layout.get());
        m_uploader = std::make_unique<CProfileUploader>(m_source, m_hid, m_clock, *m_keys,
                                                        *m_pointerSettings);
        m_source.ids = {kPid, kPid + 1};
        m_source.buttons[kPid] = FirstProfileButtons();
        m_source.performance[kPid] = FirstProfilePerformance();
    }

    // The block that followed the n-th command with the given code.
    Payload128 PayloadAfter(uint8_t code, int nth = 0) const {
        const auto& r = m_hid.reports;
        for (size_t i = 0; i + 2 < r.size(); ++i) {
            if (r[i].kind == RecordedReport::Kind::Feature && r[i].bytes[0] == code && nth-- == 0) {
                Payload128 p{};
                std::copy(r[i + 1].bytes.begin(), r[i + 1].bytes.end(), p.begin());
                std::copy(r[i + 2].bytes.begin(), r[i + 2].bytes.end(), p.begin() + 64);
                return p;
            }
        }
        ADD_FAILURE() << "no command " << int(code);
        return {};
    }
    std::vector<std::vector<uint8_t>> Commands() const {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& r : m_hid.reports) {
            if (r.kind == RecordedReport::Kind::Feature) {
                out.push_back(r.bytes);
            }
        }
        return out;
    }
    std::vector<uint8_t> Entry(const Payload128& map, int slot) const {
        return {map.begin() + 4 * slot, map.begin() + 4 * slot + 4};
    }

    QTemporaryDir m_dir;
    CFakeClock m_clock;
    CHidRecorder m_hid{m_clock};
    CFakeProfileSource m_source;
    CFakeHostPointer m_pointer;
    std::unique_ptr<CRegistry> m_registry;
    std::unique_ptr<CHostPointerSettings> m_pointerSettings;
    std::unique_ptr<CXkbKeyLayout> m_layout;
    std::unique_ptr<CKeyTranslator> m_keys;
    std::unique_ptr<CProfileUploader> m_uploader;
};

// The first listed profile with rate 0, level 0 and one built-in sequence
// button: every report in order, with checksums, both halves of every block
// and the time at which it left.
TEST_F(ProfileUploaderTest, TransfersTheMouseDidNotTakeAreReportedAsNotDelivered) {
    m_hid.accept = false;
    EXPECT_FALSE(m_uploader->Upload(0, kPid));
    EXPECT_FALSE(m_hid.reports.empty()) << "everything was still tried";
    m_hid.accept = true;
    EXPECT_TRUE(m_uploader->Upload(0, kPid));
}

TEST_F(ProfileUploaderTest, FirstProfileProducesExactlyTheseReports) {
    ASSERT_TRUE(m_uploader->Upload(0, kPid));

    const Payload128 config = SampleConfigBlock();
    const Payload128 map = Block({
        {0, {0x01, 0x00, 0xF0, 0x00}},  // slot 0: button 1, left
        {4, {0x01, 0x00, 0xF1, 0x00}},  // slot 1: button 2, right
        {8, {0x01, 0x00, 0xF2, 0x00}},  // slot 2: button 3, middle
        {12, {0x00, 0x00, 0x04, 0x00}}, // slot 3: button 9, key A
        {16, {0x09, 0x00, 0x05, 0x04}}, // slot 4: button 8, Ctrl+C in macro slot 5
        {20, {0x01, 0x00, 0xF4, 0x00}}, // slot 5: button 4, forward
        {24, {0x01, 0x00, 0xF3, 0x00}}, // slot 6: button 5, backward
        {56, {0x07, 0x00, 0x02, 0x00}}, // slot 14: button 7, DPI down
        {60, {0x07, 0x00, 0x01, 0x00}}, // slot 15: button 6, DPI up
    });
    const Payload128 macro =
        Block({{0, {0x00, 0x01, 0x01, 0xE0, 0x01, 0x06, 0x81, 0x06, 0x81, 0xE0}}});

    using K = RecordedReport::Kind;
    const std::vector<RecordedReport> expected{
        {K::Feature, {0x01, 0x88, 0x02, 0x00, 0x00, 0x00, 0x00, 0x74}, 0},
        {K::Feature, {0x03, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0xF3}, 0},
        {K::Feature, {0x04, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0xF9}, 20},
        {K::Feature, {0x0C, 0x01, 0x80, 0x00, 0x00, 0x00, 0x00, 0x72}, 40},
        {K::Output, Half(config, 0), 40},
        {K::Output, Half(config, 1), 50},
        {K::Feature, {0x0D, 0x01, 0x80, 0x00, 0x00, 0x00, 0x00, 0x71}, 80},
        {K::Output, Half(map, 0), 80},
        {K::Output, Half(map, 1), 90},
        {K::Feature, {0x0F, 0x05, 0x80, 0x00, 0x00, 0x00, 0x00, 0x6B}, 110},
        {K::Output, Half(macro, 0), 110},
        {K::Output, Half(macro, 1), 120},
        {K::Feature, {0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFC}, 130},
    };
    ASSERT_EQ(m_hid.reports.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(m_hid.reports[i].kind, expected[i].kind) << "report " << i;
        EXPECT_EQ(Hex(m_hid.reports[i].bytes), Hex(expected[i].bytes)) << "report " << i;
        EXPECT_EQ(m_hid.reports[i].atMs, expected[i].atMs) << "report " << i;
    }
    // 110 ms of fixed pauses plus 20 ms for the one macro block.
    EXPECT_EQ(m_clock.nowMs, 130);
    EXPECT_EQ(m_clock.pauses, (std::vector<int>{20, 20, 10, 10, 20, 10, 10, 10, 10, 10}));
}

// The position in the list gives the wire numbers; the macro slot of the
// second profile's button 8 (map slot 4) is 1 x 16 + 4 + 1 = 21.
TEST_F(ProfileUploaderTest, SecondPositionNumbersProfileAndMacroSlot) {
    m_source.buttons[kPid + 1] = FirstProfileButtons();
    m_source.performance[kPid + 1] = FirstProfilePerformance();
    ASSERT_TRUE(m_uploader->Upload(1));
    const auto commands = Commands();
    ASSERT_EQ(commands.size(), 7u);
    EXPECT_EQ(Hex(commands[1]), "03 02 08 00 00 00 00 F2");
    EXPECT_EQ(Hex(commands[5]), "0F 15 80 00 00 00 00 5B");
    EXPECT_EQ(Hex(commands[6]), "02 02 00 00 00 00 00 FB");
    EXPECT_EQ(Hex(Entry(PayloadAfter(0x0D), 4)), "09 00 15 04");
    EXPECT_TRUE(m_uploader->Image().IsMacroBlockSet(20));
}

// Every macro block goes out in slot order, each with its 20 ms, and the
// blocks of a built-in code without a sequence are sent all zero.
TEST_F(ProfileUploaderTest, MacroBlocksGoOutInSlotOrder) {
    auto buttons = FirstProfileButtons();
    buttons[0] = Button(1, 57); // slot 0, no sequence
    buttons[5] = Button(6, 49); // slot 15, Alt+F4
    buttons[8] = Button(9, 48); // slot 3, Alt+Tab
    m_source.buttons[kPid] = buttons;
    ASSERT_TRUE(m_uploader->Upload(0, kPid));
    std::vector<int> wireSlots;
    for (const auto& c : Commands()) {
        if (c[0] == 0x0F) {
            wireSlots.push_back(c[1]);
        }
    }
    EXPECT_EQ(wireSlots, (std::vector<int>{1, 4, 5, 16}));
    EXPECT_EQ(Vec(PayloadAfter(0x0F, 0)), Vec(Payload128{}));
    EXPECT_EQ(m_clock.nowMs, 110 + 4 * 20);
}

struct MacroButtonCase {
    const char* name;
    int mode;
    int count;
    std::vector<uint32_t> words;
    std::string entry;
    std::vector<uint8_t> blockHead;
};

class UserMacroUploadTest : public ProfileUploaderTest,
                            public ::testing::WithParamInterface<MacroButtonCase> {};

// A user macro on button 1 (map slot 0, macro slot 1): its entry and the
// block that is sent.
TEST_P(UserMacroUploadTest, EntryAndBlock) {
    const MacroButtonCase& c = GetParam();
    auto buttons = FirstProfileButtons();
    buttons[0] = Button(1, 16, 33, c.mode, c.count);
    buttons[7] = Button(8, 6); // no other macro block
    m_source.buttons[kPid] = buttons;
    m_source.macros[33] = c.words;
    ASSERT_TRUE(m_uploader->Upload(0, kPid));
    EXPECT_EQ(m_source.macroReads, std::vector<int>{33});
    EXPECT_EQ(Hex(Entry(PayloadAfter(0x0D), 0)), c.entry);
    EXPECT_EQ(Hex(Vec(PayloadAfter(0x0F))), Hex(Vec(Block({{0, c.blockHead}}))));
}

INSTANTIATE_TEST_SUITE_P(
    Macros, UserMacroUploadTest,
    ::testing::Values(MacroButtonCase{"mode2",
                                      2,
                                      5,
                                      {Down(0x41), Up(0x41)},
                                      "09 01 01 05",
                                      {0x00, 0x01, 0x01, 0x04, 0x81, 0x04}},
                      MacroButtonCase{"mode1",
                                      1,
                                      5,
                                      {Down(0x41), Up(0x41)},
                                      "09 00 01 05",
                                      {0x00, 0x05, 0x01, 0x04, 0x81, 0x04}},
                      MacroButtonCase{"three_events",
                                      0,
                                      0,
                                      {Down(0x41), Pause(30), Up(0x41)},
                                      "09 00 01 01",
                                      {0x00, 0x01, 0x03, 0x04, 0x81, 0x04}},
                      MacroButtonCase{"long_event",
                                      0,
                                      0,
                                      {Down(0x41), Pause(2000), Up(0x41)},
                                      "09 00 01 01",
                                      {0x00, 0x01, 0x01, 0x04, 0x28, 0x02, 0x81, 0x04}},
                      MacroButtonCase{"missing_macro", 3, 4, {}, "09 02 01 04", {0x00, 0x01}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two buttons with long macros in one profile: each block counts its own
// events, so the second is as long as the first.
TEST_F(ProfileUploaderTest, EveryMacroBlockCountsItsOwnEvents) {
    std::vector<uint32_t> words;
    for (int i = 0; i < 40; ++i) {
        words.push_back(Down(0x42));
        words.push_back(Up(0x42));
    }
    auto buttons = FirstProfileButtons();
    buttons[0] = Button(1, 16, 1);
    buttons[1] = Button(2, 16, 2);
    m_source.buttons[kPid] = buttons;
    m_source.macros[1] = words;
    m_source.macros[2] = words;
    ASSERT_TRUE(m_uploader->Upload(0, kPid));
    const Payload128 first = PayloadAfter(0x0F, 0);
    const Payload128 second = PayloadAfter(0x0F, 1);
    EXPECT_EQ(Vec(first), Vec(second));
    EXPECT_EQ(first[2 + 2 * 51], 0x81); // the 52nd event, the pending release
    EXPECT_EQ(first[2 + 2 * 52], 0x00);
    EXPECT_EQ(m_uploader->Image().EventCounter(), 51);
}

struct PerformanceCase {
    const char* name;
    int rate;
    int level;
    std::string rateCommand;
    std::string levelCommand;
};

class PerformanceCommandTest : public ProfileUploaderTest,
                               public ::testing::WithParamInterface<PerformanceCase> {};

// A rate setting outside 0..4 is clamped to the nearest valid one; a level
// index outside 0..4 is sent as the first level.
TEST_P(PerformanceCommandTest, RateAndLevelCommands) {
    PerformanceRow row = FirstProfilePerformance();
    row.iRat = GetParam().rate;
    row.iDPI = GetParam().level;
    m_source.performance[kPid] = row;
    ASSERT_TRUE(m_uploader->Upload(0, kPid));
    const auto commands = Commands();
    EXPECT_EQ(Hex(commands[1]), GetParam().rateCommand);
    EXPECT_EQ(Hex(commands[2]), GetParam().levelCommand);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PerformanceCommandTest,
    ::testing::Values(
        PerformanceCase{"rate3_level4", 3, 4, "03 01 01 00 00 00 00 FA", "04 01 05 00 00 00 00 F5"},
        PerformanceCase{"rate4", 4, 2, "03 01 02 00 00 00 00 F9", "04 01 03 00 00 00 00 F7"},
        PerformanceCase{"rate7", 7, 5, "03 01 02 00 00 00 00 F9", "04 01 01 00 00 00 00 F9"},
        PerformanceCase{"rate_negative", -1, -2, "03 01 08 00 00 00 00 F3",
                        "04 01 01 00 00 00 00 F9"}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing selected (or a position past the five profiles): nothing is sent
// and no memory outside the image is touched.
TEST_F(ProfileUploaderTest, PositionOutsideTheListSendsNothing) {
    for (int position : {-1, 5, 6}) {
        EXPECT_FALSE(m_uploader->Upload(position, kPid)) << position;
        EXPECT_FALSE(m_uploader->Upload(position)) << position;
    }
    EXPECT_FALSE(m_uploader->Upload(2)); // the list holds two profiles
    EXPECT_TRUE(m_hid.reports.empty());
    EXPECT_TRUE(m_pointer.calls.empty());
}

// Reads outside the image give empty data instead of touching other memory.
TEST_F(ProfileUploaderTest, ImageReadsOutOfRangeAreEmpty) {
    ASSERT_TRUE(m_uploader->Upload(0, kPid));
    const CDeviceImage& image = m_uploader->Image();
    EXPECT_EQ(image.ProfileAt(0).buttons[0].byFun, 1);
    for (int position : {-1, 5}) {
        EXPECT_EQ(image.ProfileAt(position).buttons[0], ButtonAssignment{}) << position;
        EXPECT_EQ(image.ProfileAt(position).performance, PerformanceRow{}) << position;
    }
    EXPECT_TRUE(image.IsMacroBlockSet(4));
    for (int index : {-1, 100, 1000}) {
        EXPECT_FALSE(image.IsMacroBlockSet(index)) << index;
        EXPECT_EQ(Vec(image.MacroBlock(index)), Vec(Payload128{})) << index;
    }
}

// Extra button rows are ignored, long texts are cut to fit the record.
TEST_F(ProfileUploaderTest, ExtraRowsIgnoredAndTextsCut) {
    auto buttons = FirstProfileButtons();
    buttons[0].keyName = QString(40, QLatin1Char('k'));
    buttons[0].byString = QString(300, QLatin1Char('s'));
    buttons.push_back(Button(10, 54));
    buttons.push_back(Button(11, 54));
    m_source.buttons[kPid] = buttons;
    ASSERT_TRUE(m_uploader->Upload(0, kPid));
    const auto& records = m_uploader->Image().ProfileAt(0).buttons;
    EXPECT_EQ(records[0].keyName, QString(31, QLatin1Char('k')));
    EXPECT_EQ(records[0].byString, QString(99, QLatin1Char('s')));
    EXPECT_EQ(records[8].keyID, 9);
    int blocks = 0;
    for (const auto& c : Commands()) {
        blocks += c[0] == 0x0F;
    }
    EXPECT_EQ(blocks, 1);
}

// An upload needs the whole profile: without one of its nine button rows or
// its performance row nothing is sent, the host is left alone and the image
// keeps what it held (it is never sent with another profile's records).
TEST_F(ProfileUploaderTest, IncompleteProfileSendsNothing) {
    ASSERT_TRUE(m_uploader->Upload(0, kPid));
    const CDeviceImage::Profile before = m_uploader->Image().ProfileAt(0);
    struct Case {
        const char* name;
        std::function<void(CFakeProfileSource&)> change;
    };
    const Case cases[] = {
        {"no button rows", [](CFakeProfileSource& s) { s.buttons.erase(kPid); }},
        {"two button rows",
         [](CFakeProfileSource& s) {
             s.buttons[kPid] = {Button(1, 2), Button(2, 1)};
         }},
        {"eight rows, the read stopped early",
         [](CFakeProfileSource& s) { s.buttons[kPid].pop_back(); }},
        {"key 5 missing",
         [](CFakeProfileSource& s) {
             auto& rows = s.buttons[kPid];
             rows.erase(rows.begin() + 4);
             rows.push_back(Button(10, 1));
         }},
        {"no performance row", [](CFakeProfileSource& s) { s.performance.erase(kPid); }},
    };
    for (const Case& c : cases) {
        CFakeProfileSource source = m_source;
        c.change(source);
        CProfileUploader uploader(source, m_hid, m_clock, *m_keys, *m_pointerSettings);
        m_hid.reports.clear();
        m_pointer.calls.clear();
        EXPECT_FALSE(uploader.Upload(0, kPid)) << c.name;
        EXPECT_TRUE(m_hid.reports.empty()) << c.name;
        EXPECT_TRUE(m_pointer.calls.empty()) << c.name;
        EXPECT_EQ(uploader.Image().ProfileAt(0).buttons[0], ButtonAssignment{}) << c.name;
    }
    // The image of the uploader that sent before is untouched by a failed one.
    m_source.buttons[kPid].pop_back();
    EXPECT_FALSE(m_uploader->Upload(0, kPid));
    EXPECT_EQ(m_uploader->Image().ProfileAt(0).buttons, before.buttons);
}

// The map and the macro blocks are rebuilt from zero: a block that the last
// upload sent is not sent again once its button changed.
TEST_F(ProfileUploaderTest, PayloadsAreRebuiltForEveryUpload) {
    ASSERT_TRUE(m_uploader->Upload(0, kPid));
    EXPECT_TRUE(m_uploader->Image().IsMacroBlockSet(4));
    auto buttons = FirstProfileButtons();
    buttons[7] = Button(8, 6);
    m_source.buttons[kPid] = buttons;
    m_hid.reports.clear();
    ASSERT_TRUE(m_uploader->Upload(0, kPid));
    EXPECT_FALSE(m_uploader->Image().IsMacroBlockSet(4));
    EXPECT_EQ(Commands().size(), 6u);
    EXPECT_EQ(Hex(Entry(PayloadAfter(0x0D), 4)), "00 00 00 00");
}

// The keys of the map and of the macros follow the keyboard layout the
// translator was given.
TEST_F(ProfileUploaderTest, MacroKeysFollowTheLayout) {
    auto fr = CXkbKeyLayout::FromNames("fr");
    ASSERT_NE(fr, nullptr);
    CKeyTranslator frKeys(fr.get());
    CProfileUploader uploader(m_source, m_hid, m_clock, frKeys, *m_pointerSettings);
    auto buttons = FirstProfileButtons();
    buttons[0] = Button(1, 16, 3);
    m_source.buttons[kPid] = buttons;
    m_source.macros[3] = {Down(0x41), Up(0x41)};
    ASSERT_TRUE(uploader.Upload(0, kPid));
    EXPECT_EQ(Hex(Vec(PayloadAfter(0x0F))),
              Hex(Vec(Block({{0, {0x00, 0x01, 0x01, 0x14, 0x81, 0x14}}}))));
}

// The profile's pointer speed reaches the host, acceleration first.
TEST_F(ProfileUploaderTest, PointerSettingsFollowTheProfile) {
    ASSERT_TRUE(m_uploader->Upload(0, kPid));
    EXPECT_EQ(m_pointer.calls, (std::vector<std::string>{"acceleration off", "speed 10"}));
}

} // namespace
