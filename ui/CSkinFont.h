#pragma once
// The interface fonts. Pages ask for "Arial" at a pixel height; on Linux the
// metric-compatible Liberation Sans stands in, and Chinese glyphs come from a
// CJK family next in the substitution list, so a text in either language
// renders with the same metrics whatever fontconfig says.
#include <QFont>
#include <QString>

class CSkinFont {
public:
    // "Arial", normal weight, `pixelHeight` pixels tall.
    static QFont Arial(int pixelHeight, bool bold = false);
    // The event list's font ("SimHei"-like CJK sans, bold).
    static QFont ListFont(int pixelHeight);
    // Registers the family substitutions once per process.
    static void InstallSubstitutions();
};
