/*
 * Builds the editor's line texts and pairs presses with releases. A release partners a press with
 * the same code and a tag one higher, as in key-down 65 0 with key-up 65 1. PartnerWord builds the
 * expected partner word, and FindPartner looks for an exact match forward from a press or backward
 * from a release. CountActions counts the non-delay words that the file limit applies to.
 */
#include "CMacroLines.h"

#include "CLanguage.h"
#include "CMacroDelay.h"
#include "CMacroEventNames.h"
#include "MacroWord.h"

#include <algorithm>

QString CMacroLines::LineText(uint32_t word, const CLanguage& language) {
    const int type = MacroWord::Type(word);
    if (type == static_cast<int>(MacroEventType::Delay)) {
        // A delay shows as seconds with three decimals plus language text 37; for example, 50 ms
        // becomes "0.050".
        return CMacroDelay::FormatSeconds(MacroWord::DelayMs(word)) + QLatin1Char(' ') +
               language.String(37);
    }
    const QString name = CMacroEventNames::NameOfWord(word, language);
    if (CMacroEventNames::IsKeyType(type)) {
        // Key names are padded to 12 columns and button names to 6, each followed by one blank:
        // "A" becomes "A", 11 blanks and then 1 more.
        return name.leftJustified(12) + QLatin1Char(' ');
    }
    if (CMacroEventNames::IsButtonType(type)) {
        return name.leftJustified(6) + QLatin1Char(' ');
    }
    return {};
}

int CMacroLines::CountActions(std::span<const uint32_t> words) {
    return static_cast<int>(std::count_if(words.begin(), words.end(),
                                          [](uint32_t w) { return MacroWord::Type(w) != 0; }));
}

uint32_t CMacroLines::PartnerWord(uint32_t word) {
    const int type = MacroWord::Type(word);
    const int tag = MacroWord::Tag(word);
    const int code = MacroWord::Code(word);
    if (type == 1 || type == 3) {
        // A press with tag 0xFFFF, or a release with tag 0, has no partner, since the partner's
        // tag would fall outside 0..65535; 0 is returned for "no partner".
        if (tag >= 0xFFFF) {
            return 0;
        }
        return MacroWord::MakeEvent(static_cast<MacroEventType>(type + 1), code, tag + 1);
    }
    if (type == 2 || type == 4) {
        if (tag == 0) {
            return 0;
        }
        return MacroWord::MakeEvent(static_cast<MacroEventType>(type - 1), code, tag - 1);
    }
    return 0;
}

int CMacroLines::FindPartner(std::span<const uint32_t> words, int index) {
    if (index < 0 || static_cast<size_t>(index) >= words.size()) {
        return -1;
    }
    const uint32_t word = words[static_cast<size_t>(index)];
    const uint32_t partner = PartnerWord(word);
    if (partner == 0) {
        return -1;
    }
    const int type = MacroWord::Type(word);
    // A press looks only at later words and a release only at earlier ones, so the nearest match
    // in that direction is taken.
    if (type == 1 || type == 3) {
        for (size_t i = static_cast<size_t>(index) + 1; i < words.size(); ++i) {
            if (words[i] == partner) {
                return static_cast<int>(i);
            }
        }
    } else {
        for (int i = index - 1; i >= 0; --i) {
            if (words[static_cast<size_t>(i)] == partner) {
                return i;
            }
        }
    }
    return -1;
}

uint32_t CMacroLines::WithCode(uint32_t word, int code) {
    const int type = MacroWord::Type(word);
    // Delays have no code and are returned unchanged; events keep their type and tag and take the
    // new code.
    if (type == 0) {
        return word;
    }
    return MacroWord::MakeEvent(static_cast<MacroEventType>(type), code, MacroWord::Tag(word));
}
