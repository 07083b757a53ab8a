#pragma once
// The event list's rules for macro lines: a press and its release are paired
// by the pairing rule of CMacroLines, delays and entries naming stored rows
// stand alone, and a typed delay is read in seconds (exactly, truncated to
// whole milliseconds, capped at 65535 s and then at the 24-bit field) and
// shown as "%5.3f" with the unit label.
#include "IOwnerListRules.h"

class CMacroListRules : public IOwnerListRules {
public:
    int Partner(std::span<const quint32> values, int index) const override;
    quint32 DelayValue(const QString& typed) const override;
    QString DelayText(quint32 value, const QString& unit) const override;

    // The one set of rules every macro list shares.
    static const CMacroListRules& Instance();
};
