#pragma once
// Message numbers exchanged between the parts of the program. They keep the
// values of the window messages the device library and the pages have always
// used, so the notification path and the page handlers stay recognisable.
#include <QtGlobal>

namespace gm {

constexpr quint32 WM_USER = 0x0400;
constexpr quint32 WM_COMMAND = 0x0111;
constexpr quint32 WM_CLOSE = 0x0010;

// Thread message to the database worker: open the local database (wParam 1).
constexpr quint32 MSG_OPEN_DATABASE = 0x405;
// Device library -> main window: wParam 1 connected, 0 removed.
constexpr quint32 MSG_DEVICE_CONNECTION = 0x52E;
// Device library -> main window: wParam high half, lParam low half of a notification.
constexpr quint32 MSG_DEVICE_NOTIFY = 0x52D;
// Notification-area icon -> main window.
constexpr quint32 MSG_TRAY_ICON = 0x403;
// Settings sub-page -> profile page: a change was stored (wParam: 1 main buttons,
// 2 side buttons, 3 performance, 4 lighting).
constexpr quint32 MSG_SETTINGS_STORED = 0x462;
// Macro editor -> main window: a macro was saved, wParam = macro number.
constexpr quint32 MSG_MACRO_SAVED = 0x463;
// Insert dialogs -> macro editor: insertion into a macro (0x45D..0x461).
constexpr quint32 MSG_MACRO_INSERT_FIRST = 0x45D;
constexpr quint32 MSG_MACRO_INSERT_LAST = 0x461;
// Slider -> its page: wParam new position, lParam the slider's control id.
constexpr quint32 MSG_SLIDER_MOVED = 0x446;
// Skinned button -> its page: wParam mouse status, lParam the notification number.
constexpr quint32 MSG_BUTTON_MOUSE_STATUS = 0x464;

// WM_COMMAND ids.
constexpr quint32 CMD_TRAY_EXIT = 1005;
constexpr quint32 CMD_SHOW_WINDOW = 6001;

// Connection state held application-wide.
enum ConnectionState : int { ConnNone = 0, ConnConnected = 1, ConnRemoved = 2 };

} // namespace gm
