#pragma once
// The names the key dialog shows for virtual-key codes (0 to 255). Codes
// without a name give the empty text; the left, right and middle mouse
// buttons (1, 2, 4) read as the mouse function items of the same buttons.
#include <QString>

class CLanguage;

class CKeyNames {
public:
    static QString Name(int virtualKey, const CLanguage& language);
};
