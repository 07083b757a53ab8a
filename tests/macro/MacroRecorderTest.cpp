// The recorder's rules on their own: which lines keys and clicks make in each
// delay mode, in a recording and in an insert capture, and the action limit.
// Times come from the test (milliseconds since the start).
#include "CMacroRecorder.h"
#include "MacroWord.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using T = MacroEventType;
using MacroWord::MakeDelay;
using MacroWord::MakeEvent;

// The four recorder calls that Feed can make. The code of an Input is ignored for ButtonUp,
// because the recorder's ButtonUp takes only a time.
enum class In { KeyDown, KeyUp, ButtonDown, ButtonUp };
// One scripted input. ms counts milliseconds from the start, and Feed multiplies it by kNs before
// it reaches the recorder.
struct Input {
    In what;
    int code;
    qint64 ms;
};

// Nanoseconds per millisecond: the recorder is given nanosecond times, while the cases are written
// in milliseconds.
constexpr qint64 kNs = 1000000;

// Expected press line for key c. In every helper here, MakeEvent's third argument is 0 for a press
// and 1 for a release.
uint32_t P(int c) {
    return MakeEvent(T::KeyDown, c, 0);
}
// Expected release line for key c, which is the press line with third argument 1.
uint32_t R(int c) {
    return MakeEvent(T::KeyUp, c, 1);
}
// Expected button-press line for button c, built the same way as a key press.
uint32_t BP(int c) {
    return MakeEvent(T::ButtonDown, c, 0);
}
// Expected button-release line. The click cases pass the button code here, although the recorder's
// ButtonUp was never given one.
uint32_t BR(int c) {
    return MakeEvent(T::ButtonUp, c, 1);
}
// Expected delay line of ms milliseconds.
uint32_t D(uint64_t ms) {
    return MakeDelay(ms);
}

// Replays inputs in order and scales each time to nanoseconds. It drops the recorder's return
// values, so the limit tests call the recorder directly when they need them.
void Feed(CMacroRecorder& r, const std::vector<Input>& inputs) {
    for (const Input& i : inputs) {
        switch (i.what) {
        case In::KeyDown:
            r.KeyDown(i.code, i.ms * kNs);
            break;
        case In::KeyUp:
            r.KeyUp(i.code, i.ms * kNs);
            break;
        case In::ButtonDown:
            r.ButtonDown(i.code, i.ms * kNs);
            break;
        case In::ButtonUp:
            // No code is passed. The expected lines show the release taking the code of the button
            // that ButtonDown was given.
            r.ButtonUp(i.ms * kNs);
            break;
        }
    }
}

// One recording case: a name, the delay mode, the scripted inputs, and the exact lines expected
// afterwards.
struct RecordCase {
    std::string name;
    DelayMode mode;
    std::vector<Input> inputs;
    std::vector<uint32_t> lines;
};

// gtest finds this by argument lookup and prints only the case name, so a failing case shows its
// name instead of raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordingTest : public ::testing::TestWithParam<RecordCase> {};

// Each case starts a fresh recorder, feeds all inputs, and compares the whole line list at once.
TEST_P(RecordingTest, MakesTheLines) {
    CMacroRecorder r;
    // The 0.05 is in seconds, which is why every fixed-mode case expects D(50) whatever the
    // measured gaps are.
    r.StartRecording(GetParam().mode, 0.05, 0);
    Feed(r, GetParam().inputs);
    EXPECT_EQ(r.Lines(), GetParam().lines);
}

// A measured gap goes in to the nearest millisecond: the clock's time
// between two events is never a whole number of milliseconds.
TEST(RecordedDelayTest, GapsAreRoundedToTheNearestMillisecond) {
    // A gap in nanoseconds and the delay it must give. Example: 37'499'999 ns is 37.499999 ms and
    // gives 37, while 37'500'000 ns gives 38, so an exact half rounds up.
    const struct {
        qint64 gapNs;
        uint64_t ms;
    } cases[] = {
        {0, 0},           {499'999, 0},     {500'000, 1},     {36'999'100, 37},
        {37'000'900, 37}, {37'499'999, 37}, {37'500'000, 38},
    };
    // A new recorder for each gap, so no earlier line or action count carries over.
    for (const auto& c : cases) {
        CMacroRecorder r;
        r.StartRecording(DelayMode::Recorded, 0.05, 0);
        // The press comes 100 ms after the start, yet no delay line appears before it: only the
        // gap between press and release is measured.
        r.KeyDown(0x41, 100 * kNs);
        r.KeyUp(0x41, 100 * kNs + c.gapNs);
        EXPECT_EQ(r.Lines(), std::vector<uint32_t>({P(0x41), D(c.ms), R(0x41)})) << c.gapNs;
    }
}

// Added to the first input's time to show that the 100 ms from the start produce no leading delay.
const qint64 kStart = 0;

// Worked numbers for the recorded case with A and B: A is held from 100 to 180, giving D(80); the
// idle time from 180 to 250 gives D(70); B is held from 250 to 400, giving D(150). In fixed mode
// the press at 130 and 160 of a key already held adds nothing. In the click case the button goes
// down at 50, 30 ms after A's release, and comes up at 75, so the lines end D(30), BP, D(25), BR.
INSTANTIATE_TEST_SUITE_P(
    Modes, RecordingTest,
    ::testing::Values(RecordCase{"fixed: A gives press, 0.050, release",
                                 DelayMode::Fixed,
                                 {{In::KeyDown, 0x41, 100}, {In::KeyUp, 0x41, 400}},
                                 {P(0x41), D(50), R(0x41)}},
                      RecordCase{"fixed: holding A adds no press",
                                 DelayMode::Fixed,
                                 {{In::KeyDown, 0x41, 100},
                                  {In::KeyDown, 0x41, 130},
                                  {In::KeyDown, 0x41, 160},
                                  {In::KeyUp, 0x41, 400}},
                                 {P(0x41), D(50), R(0x41)}},
                      RecordCase{"recorded: no leading delay, hold time before each release",
                                 DelayMode::Recorded,
                                 {{In::KeyDown, 0x41, 100 + kStart},
                                  {In::KeyUp, 0x41, 180},
                                  {In::KeyDown, 0x42, 250},
                                  {In::KeyUp, 0x42, 400}},
                                 {P(0x41), D(80), R(0x41), D(70), P(0x42), D(150), R(0x42)}},
                      RecordCase{"recorded: overlapping keys",
                                 DelayMode::Recorded,
                                 {{In::KeyDown, 0x10, 0},
                                  {In::KeyDown, 0x41, 40},
                                  {In::KeyUp, 0x41, 90},
                                  {In::KeyUp, 0x10, 100}},
                                 {P(0x10), D(40), P(0x41), D(50), R(0x41), D(10), R(0x10)}},
                      RecordCase{"recorded: a click is four lines at its release",
                                 DelayMode::Recorded,
                                 {{In::KeyDown, 0x41, 0},
                                  {In::KeyUp, 0x41, 20},
                                  {In::ButtonDown, 0x01, 50},
                                  {In::ButtonUp, 0, 75}},
                                 {P(0x41), D(20), R(0x41), D(30), BP(0x01), D(25), BR(0x01)}},
                      RecordCase{"fixed: a first click has no leading delay",
                                 DelayMode::Fixed,
                                 {{In::ButtonDown, 0x05, 10}, {In::ButtonUp, 0, 20}},
                                 {BP(0x05), D(50), BR(0x05)}},
                      RecordCase{"no delay: only events",
                                 DelayMode::NoDelay,
                                 {{In::KeyDown, 0x41, 10},
                                  {In::KeyUp, 0x41, 20},
                                  {In::ButtonDown, 0x02, 30},
                                  {In::ButtonUp, 0, 40}},
                                 {P(0x41), R(0x41), BP(0x02), BR(0x02)}},
                      RecordCase{"a release without a held button adds nothing",
                                 DelayMode::Fixed,
                                 {{In::ButtonUp, 0, 10}},
                                 {}}));

// In no-delay mode each event is one line and one action. So 25 press and release pairs make 50,
// after which key and button presses alike return false.
TEST(RecorderLimit, StopsTakingInputAfterFiftyActions) {
    CMacroRecorder r;
    r.StartRecording(DelayMode::NoDelay, 0.05, 0);
    // The times are just i nanoseconds, since no delays are measured in this mode.
    for (int i = 0; i < 25; ++i) {
        EXPECT_TRUE(r.KeyDown(0x41, i));
        EXPECT_TRUE(r.KeyUp(0x41, i));
    }
    EXPECT_TRUE(r.LimitReached());
    EXPECT_FALSE(r.KeyDown(0x42, 100));
    EXPECT_FALSE(r.ButtonDown(0x01, 100));
    EXPECT_EQ(r.Actions(), 50);
    EXPECT_EQ(r.Lines().size(), 50u);
}

// 24 pairs make 48 actions, C's press makes 49 and D's press makes 50. D's release is then
// refused, so the macro ends with D pressed.
TEST(RecorderLimit, FiftiethActionAPressLosesItsRelease) {
    CMacroRecorder r;
    r.StartRecording(DelayMode::NoDelay, 0.05, 0);
    for (int i = 0; i < 24; ++i) {
        r.KeyDown(0x41, i);
        r.KeyUp(0x41, i);
    }
    EXPECT_TRUE(r.KeyDown(0x43, 100)); // 49
    EXPECT_TRUE(r.KeyDown(0x44, 101)); // 50
    EXPECT_FALSE(r.KeyUp(0x44, 102));
    EXPECT_EQ(r.Lines().back(), P(0x44));
}

// A click begun at 49 actions is still accepted as a whole: both ButtonDown and ButtonUp return
// true, the count reaches 51, and only then is the limit reached.
TEST(RecorderLimit, AClickWithFortyNineActionsIsTakenWhole) {
    CMacroRecorder r;
    r.StartRecording(DelayMode::NoDelay, 0.05, 0);
    for (int i = 0; i < 24; ++i) {
        r.KeyDown(0x41, i);
        r.KeyUp(0x41, i);
    }
    r.KeyDown(0x43, 100);
    // Stops the test if the setup did not leave exactly 49 actions, because the rest depends on
    // that count.
    ASSERT_EQ(r.Actions(), 49);
    EXPECT_TRUE(r.ButtonDown(0x01, 110));
    EXPECT_TRUE(r.ButtonUp(120));
    EXPECT_EQ(r.Actions(), 51);
    EXPECT_EQ(r.Lines().back(), BR(0x01));
    EXPECT_TRUE(r.LimitReached());
}

// Seconds become whole milliseconds by dropping the fraction: 0.0509 gives 50, not 51. 70000 s is
// 70,000,000 ms and is cut to kMaxDelayMs, and a negative time gives 0.
TEST(RecorderFixedDelay, IsTakenAsTypedAndCappedToTheField) {
    struct Case {
        double seconds;
        uint32_t ms;
    };
    for (const Case& c :
         {Case{0.05, 50}, Case{0.0509, 50}, Case{70000.0, MacroWord::kMaxDelayMs}, Case{-1.0, 0}}) {
        CMacroRecorder r;
        r.StartRecording(DelayMode::Fixed, c.seconds, 0);
        r.KeyDown(0x41, 0);
        r.KeyUp(0x41, 1);
        ASSERT_EQ(r.Lines().size(), 3u);
        EXPECT_EQ(r.Lines()[1], D(c.ms)) << c.seconds;
    }
}

// One insert case: where the capture goes (kind and selected line of kStored), the delay mode, the
// inputs, the full macro expected afterwards, and the index of the last inserted line.
struct InsertCase {
    std::string name;
    CMacroRecorder::Kind kind;
    DelayMode mode;
    int selected;
    std::vector<Input> inputs;
    std::vector<uint32_t> lines;
    int last;
};

void PrintTo(const InsertCase& c, std::ostream* os) {
    *os << c.name;
}

class InsertCaptureTest : public ::testing::TestWithParam<InsertCase> {};

// The macro the captures insert into: A press, 0.100, A release.
const std::vector<uint32_t> kStored{P(0x41), D(100), R(0x41)};

// StartInsert's delay is the integer 30 and the fixed cases expect D(30), so here it is in
// milliseconds, unlike StartRecording's seconds.
TEST_P(InsertCaptureTest, InsertsInOrderAtThePoint) {
    CMacroRecorder r;
    r.StartInsert(GetParam().kind, GetParam().mode, 30, kStored, GetParam().selected, 0);
    Feed(r, GetParam().inputs);
    EXPECT_EQ(r.Lines(), GetParam().lines);
    // LastLine is the index of the final inserted line. In the first case R(0x43) sits at index 7
    // of the result.
    EXPECT_EQ(r.LastLine(), GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, InsertCaptureTest,
    ::testing::Values(InsertCase{"before line 1: two keys, the second with a leading delay",
                                 CMacroRecorder::Kind::InsertBefore,
                                 DelayMode::Fixed,
                                 1,
                                 {{In::KeyDown, 0x42, 0},
                                  {In::KeyUp, 0x42, 5},
                                  {In::KeyDown, 0x43, 9},
                                  {In::KeyUp, 0x43, 12}},
                                 {P(0x41), P(0x42), D(30), R(0x42), D(30), P(0x43), D(30), R(0x43),
                                  D(100), R(0x41)},
                                 7},
                      InsertCase{"after line 1",
                                 CMacroRecorder::Kind::InsertAfter,
                                 DelayMode::Fixed,
                                 1,
                                 {{In::KeyDown, 0x42, 0}, {In::KeyUp, 0x42, 5}},
                                 {P(0x41), D(100), P(0x42), D(30), R(0x42), R(0x41)},
                                 4},
                      InsertCase{"a click never gets a leading delay; measured hold",
                                 CMacroRecorder::Kind::InsertAfter,
                                 DelayMode::Recorded,
                                 2,
                                 {{In::KeyDown, 0x42, 0},
                                  {In::KeyUp, 0x42, 7},
                                  {In::ButtonDown, 0x02, 20},
                                  {In::ButtonUp, 0, 45}},
                                 {P(0x41), D(100), R(0x41), P(0x42), D(7), R(0x42), BP(0x02), D(25),
                                  BR(0x02)},
                                 8},
                      InsertCase{"no delay before line 0",
                                 CMacroRecorder::Kind::InsertBefore,
                                 DelayMode::NoDelay,
                                 0,
                                 {{In::KeyDown, 0x42, 0},
                                  {In::KeyUp, 0x42, 7},
                                  {In::KeyDown, 0x43, 9},
                                  {In::KeyUp, 0x43, 12}},
                                 {P(0x42), R(0x42), P(0x43), R(0x43), P(0x41), D(100), R(0x41)},
                                 3}));

// The 48 stored lines count as 48 actions from the start. One more press and release reaches 50,
// and the next press is refused.
TEST(InsertCaptureLimit, CountsTheLinesAlreadyThere) {
    std::vector<uint32_t> stored;
    for (int i = 0; i < 24; ++i) {
        stored.push_back(P(0x41));
        stored.push_back(R(0x41));
    }
    CMacroRecorder r;
    r.StartInsert(CMacroRecorder::Kind::InsertAfter, DelayMode::NoDelay, 0, stored, 0, 0);
    EXPECT_EQ(r.Actions(), 48);
    EXPECT_TRUE(r.KeyDown(0x42, 1));
    EXPECT_TRUE(r.KeyUp(0x42, 2));
    EXPECT_TRUE(r.LimitReached());
    EXPECT_FALSE(r.KeyDown(0x43, 3));
}

} // namespace
