/*
 * Checks how MacroWord packs macro events and delays into 32-bit words.
 */
#include "MacroWord.h"

#include <gtest/gtest.h>

TEST(MacroWordTest, FieldsAndDelayCap) {
    // 16641 is 0x4101 and 82178 is 0x14102, so the type sits in the low byte, the code in the next
    // byte and the tag at bit 16.
    struct Case {
        uint32_t word;
        int type;
        int code;
        int tag;
    } cases[] = {
        {16641, 1, 0x41, 0}, // A pressed
        {82178, 2, 0x41, 1}, // A released
        {MacroWord::MakeEvent(MacroEventType::ButtonUp, 0x09, 1), 4, 0x09, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MacroWord::Type(c.word), c.type) << c.word;
        EXPECT_EQ(MacroWord::Code(c.word), c.code) << c.word;
        EXPECT_EQ(MacroWord::Tag(c.word), c.tag) << c.word;
    }
    // 12800 is 50 × 256, so the delay sits above the low byte.
    EXPECT_EQ(MacroWord::DelayMs(12800), 50u);
    EXPECT_EQ(MacroWord::MakeDelay(0xFFFFFF), 0xFFFFFF00u);
    // Longer delays are capped at the field's maximum, never wrapped.
    EXPECT_EQ(MacroWord::DelayMs(MacroWord::MakeDelay(0x1000000)), 0xFFFFFFu);
    EXPECT_EQ(MacroWord::Type(MacroWord::MakeDelay(0x7FFFFFFFull)), 0);
}
