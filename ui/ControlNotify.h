#pragma once
// How skinned controls report to their page.
//
// Every control notification travels as gm::WM_COMMAND, sent directly to the
// control's parent: wParam = MakeCommandWParam(control id, notification code),
// lParam = the control's QObject pointer, so a page tells controls that share
// id 0 apart by sender. Menu choices arrive as WM_COMMAND with wParam = the item
// id and lParam 0.
#include <QObject>
#include <QtGlobal>

namespace gm {

// Button notification codes.
constexpr int BN_CLICKED = 0;
// Edit notification codes.
constexpr int EN_SETFOCUS = 0x0100;
constexpr int EN_KILLFOCUS = 0x0200;
constexpr int EN_CHANGE = 0x0300;
constexpr int EN_UPDATE = 0x0400;
// List notification codes.
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;
constexpr int LBN_SETFOCUS = 4;
constexpr int LBN_KILLFOCUS = 5;

constexpr quintptr MakeCommandWParam(int id, int code) {
    return (static_cast<quintptr>(code & 0xFFFF) << 16) | static_cast<quintptr>(id & 0xFFFF);
}
constexpr int CommandId(quintptr wParam) {
    return static_cast<int>(wParam & 0xFFFF);
}
constexpr int CommandCode(quintptr wParam) {
    return static_cast<int>((wParam >> 16) & 0xFFFF);
}

inline qintptr SenderParam(const QObject* control) {
    return reinterpret_cast<qintptr>(control);
}
inline bool IsSender(qintptr lParam, const QObject* control) {
    return control != nullptr && lParam == SenderParam(control);
}

} // namespace gm
