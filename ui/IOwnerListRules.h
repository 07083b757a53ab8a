#pragma once
// What the event list knows about the values of its lines, given to it by its
// owner: which line is paired with which, and how a typed delay becomes a
// line. The list itself only draws and edits; without rules every line stands
// alone and a typed delay only replaces the line's text.
#include <QString>
#include <QtGlobal>

#include <span>

class IOwnerListRules {
public:
    virtual ~IOwnerListRules() = default;
    // The index of the line paired with line `index` of `values`: the line
    // itself when it stands alone, -1 when its pair is missing.
    virtual int Partner(std::span<const quint32> values, int index) const = 0;
    // A delay typed in the inline editor: the line's new value and text
    // (`unit` is the delay unit label the owner gave the list).
    virtual quint32 DelayValue(const QString& typed) const = 0;
    virtual QString DelayText(quint32 value, const QString& unit) const = 0;
};
