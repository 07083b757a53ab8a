/*
 * Splits the value on commas, requires four integer coordinates (and an integral fifth field when
 * one is present), checks their range and order, and builds a rectangle whose width and height are
 * the right and bottom differences.
 */
#include "ParseButtonInfo.h"

#include <QStringList>

bool ParseButtonInfo(const QString& text, ButtonPos* pos) {
    *pos = ButtonPos{};
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 4) {
        return false;
    }
    int v[5] = {0, 0, 0, 0, 0};
    const int numeric = parts.size() >= 5 ? 5 : 4;
    for (int i = 0; i < numeric; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) {
            return false;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (v[i] < 0 || v[i] > kMaxButtonCoordinate) {
            return false;
        }
    }
    if (v[2] < v[0] || v[3] < v[1]) {
        return false;
    }
    ButtonPos out;
    // E.g. 10, 20, 110, 44 gives a rectangle at (10, 20) sized 100 by 24; equal coordinates give
    // an empty one.
    out.rect = QRect(QPoint(v[0], v[1]), QSize(v[2] - v[0], v[3] - v[1]));
    out.check = v[4];
    if (parts.size() >= 6) {
        out.tooltip = parts.mid(5).join(QLatin1Char(',')).trimmed();
    }
    *pos = out;
    return true;
}
