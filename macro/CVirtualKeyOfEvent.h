#pragma once
// The virtual-key code a macro line stores for a key event (the codes of the
// event name table: 0x41 for A, 0x10 for Shift, 0x70 for F1, ...).
//
// Keys of the main block are read by their position when the event carries
// an X11 key code (so Shift+1 is the 1 key, 0x31, as on any layout), and
// otherwise by the Qt key, shifted symbols standing for their key on a US
// layout. Keypad keys give the Num_ codes. 0 for a key with no code.
#include <QtCore/qnamespace.h>

class QKeyEvent;

class CVirtualKeyOfEvent {
public:
    static int Of(const QKeyEvent& event);
    // The same from the parts of an event.
    static int Of(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);
};
