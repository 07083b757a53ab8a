#pragma once
// Messages between the macro editor and its insert dialog (and the editor's
// one message to its owner). The values sit in the program's message range
// (Messages.h: 0x45D..0x461 and 0x463).
#include "Messages.h"

namespace gm {

// Insert dialog -> editor: insert one delay before (wParam 0) or after (1) the
// selected line; lParam the delay in ms.
constexpr quint32 WM_MACRO_INSERT_DELAY = 0x45D;
// Capture page -> insert dialog: wParam delay mode, lParam delay ms.
// Insert dialog -> editor: wParam insert kind (2, 3), lParam ms * 256 + mode.
constexpr quint32 WM_MACRO_CAPTURE_START = 0x45E;
// Capture page -> insert dialog (wParam mode, lParam ms; both 0 after the
// limit); insert dialog -> editor (wParam insert kind).
constexpr quint32 WM_MACRO_CAPTURE_STOP = 0x45F;
// Insert dialog -> editor: keep the captured lines (save).
constexpr quint32 WM_MACRO_INSERT_OK = 0x460;
// Insert dialog -> editor: drop them (reload the stored macro).
constexpr quint32 WM_MACRO_INSERT_CANCEL = 0x461;
// Editor -> owner: a macro was saved (wParam its number). Editor -> capture
// page: the capture ended at the action limit (wParam 0).
constexpr quint32 WM_MACRO_CHANGED = MSG_MACRO_SAVED;

static_assert(WM_MACRO_INSERT_DELAY == MSG_MACRO_INSERT_FIRST);
static_assert(WM_MACRO_INSERT_CANCEL == MSG_MACRO_INSERT_LAST);

} // namespace gm
