/*
 * Implements the list rules declared with the class: press and release lines get their partner
 * from CMacroLines, other lines pair with themselves, and delays are read and shown through
 * CMacroDelay and MacroWord.
 */
#include "CMacroListRules.h"

#include "CMacroDelay.h"
#include "CMacroLines.h"
#include "MacroWord.h"

int CMacroListRules::Partner(std::span<const quint32> values, int index) const {
    if (index < 0 || static_cast<size_t>(index) >= values.size()) {
        return -1;
    }
    const int type = MacroWord::Type(values[static_cast<size_t>(index)]);
    if (type < 1 || type > 4) {
        return index; // delays and type-5 entries stand alone
    }
    return CMacroLines::FindPartner(values, index);
}

quint32 CMacroListRules::DelayValue(const QString& typed) const {
    // Text that does not parse as seconds becomes a delay of zero milliseconds.
    return MacroWord::MakeDelay(CMacroDelay::ParseTypedSeconds(typed).value_or(0));
}

QString CMacroListRules::DelayText(quint32 value, const QString& unit) const {
    return CMacroDelay::FormatSeconds(MacroWord::DelayMs(value)) + QLatin1Char(' ') + unit;
}

const CMacroListRules& CMacroListRules::Instance() {
    // Built once, on the first call, and shared by every caller after that.
    static const CMacroListRules rules;
    return rules;
}
