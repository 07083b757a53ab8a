/*
 * Builds the program's two interface fonts and registers, once per process, the families that
 * stand in for Arial and SimHei when those are not installed.
 */
#include "CSkinFont.h"

#include <QStringList>

void CSkinFont::InstallSubstitutions() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    const QStringList latin = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                               QStringLiteral("DejaVu Sans")};
    const QStringList cjk = {QStringLiteral("WenQuanYi Micro Hei"),
                             QStringLiteral("Noto Sans CJK SC"),
                             QStringLiteral("Droid Sans Fallback")};
    QFont::insertSubstitutions(QStringLiteral("Arial"), latin + cjk);
    // SimHei and its Chinese name try the CJK families first.
    QFont::insertSubstitutions(QStringLiteral("SimHei"), cjk + latin);
    QFont::insertSubstitutions(QStringLiteral("黑体"), cjk + latin);
}

QFont CSkinFont::Arial(int pixelHeight, bool bold) {
    InstallSubstitutions();
    QFont f(QStringLiteral("Arial"));
    // A height of 0 or less falls back to 15 pixels; ListFont falls back to 12.
    f.setPixelSize(pixelHeight > 0 ? pixelHeight : 15);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setStyleHint(QFont::SansSerif);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QFont CSkinFont::ListFont(int pixelHeight) {
    InstallSubstitutions();
    QFont f(QStringLiteral("SimHei"));
    f.setPixelSize(pixelHeight > 0 ? pixelHeight : 12);
    f.setWeight(QFont::DemiBold);
    f.setStyleHint(QFont::SansSerif);
    return f;
}
