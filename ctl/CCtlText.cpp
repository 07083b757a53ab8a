/*
 * Turns the JSON data of a list or show reply into lines of text, with labels taken from the
 * language's strings by number. List writes one line per entry of "profiles"; Show writes the same
 * kind of line for the one profile, then a line per button, and the DPI, rate and lighting lines
 * only when the data has "dpiLevels". Missing keys read as Qt's defaults (false, 0, an empty
 * string or an empty array), so absent data prints blanks or zeros rather than failing.
 */
#include "CCtlText.h"

#include "CLanguage.h"

#include <QJsonArray>

namespace {
// The words of the output (a table, so each is checked in every language).
// language string ids
constexpr int kWords[] = {3,  15, 21, 23, 25,  56,  57,  58,  59,  60, 61,
                          62, 63, 64, 65, 126, 127, 128, 129, 130, 42, 1474};
static_assert(sizeof(kWords) > 0);
// Function kinds 0..9 are named by texts 56..65 (the function chooser's).
constexpr int kKindText = 56;
constexpr int kKindCount = 10;
// Lighting effects 0..4 are named by texts 126..130 (the lighting page's).
constexpr int kEffectText = 126;
constexpr int kEffectCount = 5;
constexpr int kTextButtons = 3;
constexpr int kTextDpiLevels = 42;
constexpr int kTextCurrentLevel = 15;
constexpr int kTextRate = 21;
constexpr int kTextEffect = 23;
constexpr int kTextColours = 25;
} // namespace

QString CCtlText::Word(int id) const {
    return m_language.String(id);
}

QString CCtlText::List(const QJsonObject& data) const {
    QString out;
    // Without a "profiles" array the loop does not run and the result is empty.
    for (const QJsonValue& v : data.value(QStringLiteral("profiles")).toArray()) {
        const QJsonObject p = v.toObject();
        // Unselected lines get two spaces in place of "* ", so numbers and names line up in both
        // cases.
        out += (p.value(QStringLiteral("selected")).toBool() ? QStringLiteral("* ")
                                                             : QStringLiteral("  ")) +
               QString::number(p.value(QStringLiteral("number")).toInt()) + QStringLiteral("  ") +
               p.value(QStringLiteral("name")).toString() + QLatin1Char('\n');
    }
    return out;
}

QString CCtlText::Show(const QJsonObject& data) const {
    QString out = (data.value(QStringLiteral("selected")).toBool() ? QStringLiteral("* ")
                                                                   : QStringLiteral("  ")) +
                  QString::number(data.value(QStringLiteral("number")).toInt()) +
                  QStringLiteral("  ") + data.value(QStringLiteral("name")).toString() +
                  QLatin1Char('\n');
    out += Word(kTextButtons) + QStringLiteral(":\n");
    for (const QJsonValue& v : data.value(QStringLiteral("buttons")).toArray()) {
        const QJsonObject b = v.toObject();
        const int kind = b.value(QStringLiteral("kind")).toInt();
        // Example: key 4 with function "Back" gives "  4  Back", and the kind word is appended
        // after that.
        QString line = QStringLiteral("  %1  %2")
                           .arg(b.value(QStringLiteral("key")).toInt())
                           .arg(b.value(QStringLiteral("function")).toString());
        // Kind 3 reads text 59; a kind outside 0..9, such as -1, gets no bracketed word at all.
        if (kind >= 0 && kind < kKindCount) {
            line += QStringLiteral("  (") + Word(kKindText + kind) + QLatin1Char(')');
        }
        out += line + QLatin1Char('\n');
    }
    // Data without "dpiLevels" ends after the buttons, leaving out current level, rate and
    // lighting as well.
    if (data.contains(QStringLiteral("dpiLevels"))) {
        QStringList levels;
        for (const QJsonValue& v : data.value(QStringLiteral("dpiLevels")).toArray()) {
            levels << QString::number(v.toInt());
        }
        // Levels [800, 1600] print as "800, 1600".
        out += Word(kTextDpiLevels) + QStringLiteral(": ") + levels.join(QStringLiteral(", ")) +
               QLatin1Char('\n');
        out += Word(kTextCurrentLevel) + QStringLiteral(": ") +
               QString::number(data.value(QStringLiteral("currentLevel")).toInt()) +
               QLatin1Char('\n');
        out += Word(kTextRate) + QStringLiteral(": ") +
               QString::number(data.value(QStringLiteral("rate")).toInt()) + QLatin1Char('\n');
        const QJsonObject light = data.value(QStringLiteral("lighting")).toObject();
        const int effect = light.value(QStringLiteral("effect")).toInt();
        // Effect 2 reads text 128, while an effect outside 0..4, such as 7, prints as the number
        // itself.
        out += Word(kTextEffect) + QStringLiteral(": ") +
               (effect >= 0 && effect < kEffectCount ? Word(kEffectText + effect)
                                                     : QString::number(effect)) +
               QLatin1Char('\n');
        QStringList colours;
        for (const QJsonValue& v : light.value(QStringLiteral("colours")).toArray()) {
            colours << v.toString();
        }
        out += Word(kTextColours) + QStringLiteral(": ") + colours.join(QLatin1Char(' ')) +
               QLatin1Char('\n');
    }
    return out;
}
