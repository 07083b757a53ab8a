#pragma once
// A macro's lines: one macroinfo word each, in order. Line texts, the
// counters stored with the macro, and the press/release pairing.
//
// Pairing: a press (type 1 or 3) is followed later by its release (type + 1)
// with the same code and the tag one higher. The partner of a press w is the
// nearest line after it equal to w with type + 1 and tag + 1; the partner of
// a release the nearest line before it equal to w with type - 1 and tag - 1.
#include <QString>

#include <cstdint>
#include <span>

class CLanguage;

class CMacroLines {
public:
    // "%5.3f %s" (seconds, unit label: language string 37) for a delay,
    // "%-12s " with the name for key lines, "%-6s " for button lines.
    static QString LineText(uint32_t word, const CLanguage& language);

    // Lines that are not delays (types 1 to 4): the macro's Action.
    static int CountActions(std::span<const uint32_t> words);

    // The word a line's partner must hold; 0 when the line has no partner
    // (a delay, or a tag that cannot move that way).
    static uint32_t PartnerWord(uint32_t word);
    // Index of the partner of line index, or -1 when there is none.
    static int FindPartner(std::span<const uint32_t> words, int index);
    // The same word with another event code, the type and tag kept.
    static uint32_t WithCode(uint32_t word, int code);
};
