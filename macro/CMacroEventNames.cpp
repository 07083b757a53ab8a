/*
 * Gives display names for macro event codes. A 256-entry table of fixed names is built once, on
 * first use. Name first handles the codes whose name depends on the language or on the event type,
 * then looks the code up in the table. NameOfWord takes the type and code out of a macro word and
 * names only key and button events.
 */
#include "CMacroEventNames.h"

#include "CLanguage.h"

#include <array>

namespace {

// Fixed names by code; codes 1, 2, 4, 16 and 32 are handled apart.
std::array<const char*, 256> BuildNames() {
    // Value-initialisation leaves every entry null, and a null entry means the code has no name;
    // Name turns it into an empty text.
    std::array<const char*, 256> n{};
    n[0] = "NULL";
    n[3] = "CANCEL";
    n[5] = "XBUTTON1";
    n[6] = "XBUTTON2";
    n[8] = "BACK";
    n[9] = "Tab";
    n[13] = "Enter";
    n[17] = "Ctrl";
    n[18] = "Alt";
    n[19] = "Pause";
    n[20] = "CapsLock";
    n[27] = "Esc";
    n[33] = "Page UP";
    n[34] = "Page Down";
    n[35] = "End";
    n[36] = "Home";
    n[37] = "Left";
    n[38] = "Up";
    n[39] = "Right";
    n[40] = "Down";
    n[41] = "Select";
    n[43] = "Execute";
    n[44] = "Snapshot";
    n[45] = "Insert";
    n[46] = "Delete";
    n[47] = "Help";
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Digits, letters, keypad digits and F1..F12 occupy runs of consecutive codes, filled by
    // offset. For example, code 70 is 65 + 5, "F", and code 116 is 112 + 4, "F5".
    for (int i = 0; i < 10; ++i) {
        n[static_cast<size_t>(48 + i)] = digits[i];
    }
    n[64] = "X4BUTTON";
    static const char* const letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                          "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                          "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (int i = 0; i < 26; ++i) {
        n[static_cast<size_t>(65 + i)] = letters[i];
    }
    n[91] = "L_WIN";
    n[92] = "R_WIN";
    n[93] = "APP";
    static const char* const numpad[] = {"Num_0", "Num_1", "Num_2", "Num_3", "Num_4",
                                         "Num_5", "Num_6", "Num_7", "Num_8", "Num_9"};
    for (int i = 0; i < 10; ++i) {
        n[static_cast<size_t>(96 + i)] = numpad[i];
    }
    n[106] = "Num_*";
    n[107] = "Num_+";
    n[108] = "Num_ ";
    n[109] = "Num_-";
    n[110] = "Num_.";
    n[111] = "Num_/";
    static const char* const functionKeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                               "F7", "F8", "F9", "F10", "F11", "F12"};
    for (int i = 0; i < 12; ++i) {
        n[static_cast<size_t>(112 + i)] = functionKeys[i];
    }
    n[144] = "Number lock";
    n[145] = "Scroll Lock";
    n[160] = "Left Shift";
    n[161] = "Right Shift";
    n[162] = "Left Ctrl";
    n[163] = "Right Ctrl";
    n[164] = "Left Alt";
    n[165] = "Right Alt";
    n[166] = "BROWSER_BACK";
    n[167] = "BROWSER_FORWARD";
    n[168] = "BROWSER_REFRESH";
    n[169] = "BROWSER_STOP";
    n[170] = "BROWSER_SEARCH";
    n[171] = "BROWSER_FAVORITES";
    n[172] = "BROWSER_HOME";
    n[173] = "VOLUME_MUTE";
    n[174] = "VOLUME_DOWN";
    n[175] = "VOLUME_UP";
    n[176] = "MEDIA_NEXT_TRACK";
    n[177] = "MEDIA_PREV_TRACK";
    n[178] = "MEDIA_STOP";
    n[179] = "MEDIA_PLAY_PAUSE";
    n[180] = "LAUNCH_MAIL";
    n[181] = "LAUNCH_MEDIA_SELECT";
    n[182] = "LAUNCH_APP1";
    n[183] = "LAUNCH_APP2";
    n[186] = ";";
    n[187] = "=";
    n[188] = ",";
    n[189] = "-";
    n[190] = ".";
    n[191] = "/";
    n[192] = "`";
    n[219] = "[";
    n[220] = "\\";
    n[221] = "]";
    n[222] = "'";
    n[241] = "L Button";
    n[242] = "R Button";
    n[243] = "M Button";
    n[244] = "Button 4";
    n[245] = "Button 5";
    return n;
}

const std::array<const char*, 256>& Names() {
    // A function-local static is initialised once, on the first call, so the table is built only
    // once.
    static const std::array<const char*, 256> names = BuildNames();
    return names;
}

} // namespace

QString CMacroEventNames::Name(int code, MacroEventType type, const CLanguage& language) {
    const bool buttonType = IsButtonType(static_cast<int>(type));
    // These codes are left null in the table, so they must be answered before the table lookup.
    // Codes 16 and 32 need the event type to pick between the key name and the button name.
    switch (code) {
    case 1:
        return language.String(1005);
    case 2:
        return language.String(1006);
    case 4:
        return language.String(1007);
    case 16:
        return buttonType ? QStringLiteral("MBUTTON") : QStringLiteral("Shift");
    case 32:
        return buttonType ? QStringLiteral("X5BUTTON") : QStringLiteral("Space");
    default:
        break;
    }
    // The range check comes before indexing, so code 300 and codes without a name, such as 7, give
    // the empty text.
    if (code < 0 || code > 255 || Names()[static_cast<size_t>(code)] == nullptr) {
        return {};
    }
    return QString::fromLatin1(Names()[static_cast<size_t>(code)]);
}

QString CMacroEventNames::NameOfWord(uint32_t word, const CLanguage& language) {
    const int type = MacroWord::Type(word);
    // Only types 1-4 name a code; a delay word or any other type gives the empty text.
    if (!IsKeyType(type) && !IsButtonType(type)) {
        return {};
    }
    return Name(MacroWord::Code(word), static_cast<MacroEventType>(type), language);
}
