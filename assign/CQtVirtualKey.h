#pragma once
// The virtual-key code (0 to 255) of a key event: the code the key dialog
// stores in byVKey and hands to the key-code translation. Letters and digits
// are their upper-case character, the punctuation keys the codes of a US
// keyboard's keys for the unshifted character (a shifted symbol such as "!"
// gives the code of the key that carries it there, "1"); keypad keys are told
// apart by the keypad modifier, the Windows keys by their key symbol.
#include <QtGlobal>

class QKeyEvent;

class CQtVirtualKey {
public:
    // -1 when the key has no virtual-key code.
    static int FromEvent(const QKeyEvent& event);
    // The same from the event's parts: Qt key, whether it came from the
    // keypad, and the native key symbol (X11 keysym; 0 when unknown).
    static int FromKey(int qtKey, bool keypad, quint32 nativeKeySym);
    // The left or right form (160 to 165) of the Shift, Ctrl and Alt codes
    // (16, 17, 18), by the key symbol (the left one when it does not tell);
    // any other code as it is. The mouse has a device code only for these.
    static int Sided(int virtualKey, quint32 nativeKeySym);
};
