#pragma once
// One value of a skin file's "BUTTONPOS" section.
//
// Text format (all fields separated by commas, blanks around numbers ignored):
//   left, top, right, bottom [, check [, tooltip]]
// The rectangle is in page client coordinates, right and bottom exclusive
// (so its size is right - left by bottom - top). "check" is the initial check
// state (an integer, 0 when absent). The tooltip is everything after the sixth
// comma, commas included; "@<number>" names a language string instead of a
// literal text (the page frame resolves it).
#include <QRect>
#include <QString>

struct ButtonPos {
    QRect rect;
    QString tooltip;
    int check = 0;
};

// The record name the layout code has always used for a parsed position.
using _Button_Pos = ButtonPos;

// The largest coordinate a rectangle may have: twice the largest page. Larger
// values are typos, and would make sizes overflow or controls cut gigabytes
// of images from the page's pictures.
constexpr int kMaxButtonCoordinate = 2048;

// Parses one "BUTTONPOS" value into *pos. Returns false (and leaves *pos as a
// default, empty record) when the text is empty, a number is malformed, a
// coordinate lies outside 0..kMaxButtonCoordinate, or the rectangle is
// inverted.
bool ParseButtonInfo(const QString& text, ButtonPos* pos);
