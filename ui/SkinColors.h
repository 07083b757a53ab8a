#pragma once
// Colours of the skinned interface. Values handed between pages and controls
// are COLORREFs (0x00BBGGRR), as the skin tables give them.
#include <QColor>
#include <QtGlobal>

namespace SkinColors {

constexpr quint32 kText = 0x646464;   // grey text
constexpr quint32 kAccent = 0x991580; // purple accent (RGB 128, 21, 153)
constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kDisabledText = 0x969696;
constexpr quint32 kBackground = 0x010101; // near-black page background
constexpr quint32 kListText = 0xFBFBFB;
constexpr quint32 kListBack = 0x291B1F;

inline QColor FromColorRef(quint32 c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}
inline quint32 ToColorRef(const QColor& c) {
    return static_cast<quint32>(c.red()) | (static_cast<quint32>(c.green()) << 8) |
           (static_cast<quint32>(c.blue()) << 16);
}

} // namespace SkinColors
