#pragma once
// The name of a macro event, looked up by its code. Codes 16 and 32 are
// named by type: "Shift"/"Space" on key lines, "MBUTTON"/"X5BUTTON" on
// button lines. Codes 1, 2 and 4 take their names from the language texts;
// codes without a name give the empty text. While recording, the name also
// identifies a held key.
#include "MacroWord.h"

#include <QString>

class CLanguage;

class CMacroEventNames {
public:
    static QString Name(int code, MacroEventType type, const CLanguage& language);
    // The name of a press or release word; empty for a delay.
    static QString NameOfWord(uint32_t word, const CLanguage& language);
    static bool IsKeyType(int type) { return type == 1 || type == 2; }
    static bool IsButtonType(int type) { return type == 3 || type == 4; }
};
