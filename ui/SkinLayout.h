#pragma once
// What a window reads from its skin file: the file name, the page size its
// owner expects, and the "BUTTONPOS" keys in reading order, each with its role.
// Pages build their layout from these records (CSkinCatalog holds one per
// skin file) and may adjust per-key details before building.
#include <QSize>
#include <QString>

#include <array>
#include <vector>

enum class SkinRole {
    None,        // parsed and dropped
    Rect,        // rectangle kept for the page's own drawing or controls
    Label,       // rectangle with a language text drawn while painting
    Button,      // CBitmapBtn
    ColorButton, // CBitmapCBtn
    Slider,      // CClickHSlider
};

struct SkinKey {
    int key = 0;
    SkinRole role = SkinRole::None;
    // Label text or button caption: a language string id (0 = none).
    int textId = 0;
    // Label: drawing format (0x34 left, 0x35 centred, 0x36 right), font pixel
    // height and colour (COLORREF).
    int format = 0x34;
    int fontHeight = 15;
    quint32 textColor = 0x646464;
    // Button.
    int align = 0;
    bool latching = false;
    int notify = 0;
    std::array<quint32, 4> colors{0x646464, 0x991580, 0xFFFFFF, 0x969696};
    // Slider.
    int controlId = 0;
    int rangeMin = 0;
    int rangeMax = 100;
    int pos = 0;
};

struct SkinLayout {
    QString file;
    QSize pageSize; // the size the owner expects; the Normal image decides
    std::vector<SkinKey> keys;

    SkinKey* Find(int key) {
        for (auto& k : keys) {
            if (k.key == key) {
                return &k;
            }
        }
        return nullptr;
    }
};

namespace SkinKeys {
inline SkinKey Label(int key, int textId, int format = 0x34, int fontHeight = 15) {
    SkinKey s;
    s.key = key;
    s.role = SkinRole::Label;
    s.textId = textId;
    s.format = format;
    s.fontHeight = fontHeight;
    return s;
}
inline SkinKey Rect(int key) {
    SkinKey s;
    s.key = key;
    s.role = SkinRole::Rect;
    return s;
}
inline SkinKey NoRole(int key) {
    SkinKey s;
    s.key = key;
    return s;
}
inline SkinKey Button(int key, int captionId = 0, int align = 0, bool latching = false) {
    SkinKey s;
    s.key = key;
    s.role = SkinRole::Button;
    s.textId = captionId;
    s.align = align;
    s.latching = latching;
    return s;
}
inline SkinKey ColorButton(int key) {
    SkinKey s;
    s.key = key;
    s.role = SkinRole::ColorButton;
    return s;
}
inline SkinKey Slider(int key, int controlId, int rangeMin, int rangeMax, int pos) {
    SkinKey s;
    s.key = key;
    s.role = SkinRole::Slider;
    s.controlId = controlId;
    s.rangeMin = rangeMin;
    s.rangeMax = rangeMax;
    s.pos = pos;
    return s;
}
} // namespace SkinKeys
