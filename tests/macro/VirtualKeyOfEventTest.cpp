// The code a recorded key gets: by position for X11 key codes of the main
// block, by Qt key otherwise, keypad keys as Num_ codes.
#include "CVirtualKeyOfEvent.h"

#include <gtest/gtest.h>

namespace {

// A Qt key, its modifiers, an X11 key code (the cases use 0 where none is given), and the expected
// code.
struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    quint32 x11KeyCode;
    int vk;
};

class VirtualKeyOfEvent : public ::testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeyOfEvent, GivesTheCode) {
    EXPECT_EQ(CVirtualKeyOfEvent::Of(GetParam().qtKey, GetParam().modifiers, GetParam().x11KeyCode),
              GetParam().vk);
}

// Shift+1 gives 0x31 with or without X11 code 10. Key_Eacute with code 19 gives 0x30, so the
// position decides over the Qt key. Keypad keys carry KeypadModifier, and Key_unknown gives 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, VirtualKeyOfEvent,
    ::testing::Values(KeyCase{Qt::Key_A, {}, 0, 0x41}, KeyCase{Qt::Key_A, {}, 38, 0x41},
                      KeyCase{Qt::Key_Z, {}, 0, 0x5A}, KeyCase{Qt::Key_5, {}, 0, 0x35},
                      KeyCase{Qt::Key_Exclam, Qt::ShiftModifier, 0, 0x31},  // Shift+1
                      KeyCase{Qt::Key_Exclam, Qt::ShiftModifier, 10, 0x31}, // by position
                      KeyCase{Qt::Key_Eacute, {}, 19, 0x30},                // 0 key, any layout
                      KeyCase{Qt::Key_Escape, {}, 0, 27}, KeyCase{Qt::Key_Return, {}, 0, 13},
                      KeyCase{Qt::Key_Enter, Qt::KeypadModifier, 0, 13},
                      KeyCase{Qt::Key_Delete, {}, 0, 46}, KeyCase{Qt::Key_Print, {}, 0, 44},
                      KeyCase{Qt::Key_F1, {}, 0, 112}, KeyCase{Qt::Key_F12, {}, 0, 123},
                      KeyCase{Qt::Key_Shift, {}, 50, 16}, KeyCase{Qt::Key_Control, {}, 0, 17},
                      KeyCase{Qt::Key_Space, {}, 0, 32},
                      KeyCase{Qt::Key_7, Qt::KeypadModifier, 0, 0x67},
                      KeyCase{Qt::Key_Asterisk, Qt::KeypadModifier, 0, 0x6A},
                      KeyCase{Qt::Key_Minus, {}, 0, 0xBD}, KeyCase{Qt::Key_Minus, {}, 20, 0xBD},
                      KeyCase{Qt::Key_QuoteLeft, {}, 0, 0xC0},
                      KeyCase{Qt::Key_VolumeUp, {}, 0, 0xAF}, KeyCase{Qt::Key_unknown, {}, 0, 0}));

} // namespace
