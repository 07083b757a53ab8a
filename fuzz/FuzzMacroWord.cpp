// Macro words: line texts, press/release pairing, code changes and delays
// for any word a macroinfo column can hold, and typed delay texts.
#include "CFuzzScratch.h"
#include "CLanguage.h"
#include "CMacroDelay.h"
#include "CMacroLines.h"
#include "FuzzEntries.h"
#include "MacroWord.h"

#include <cstring>
#include <vector>

namespace {

const CLanguage& Language() {
    static const CLanguage language = [] {
        CFuzzScratch::WriteBytes(QStringLiteral("macro/lan_en.txt"),
                                 "37=s\n1005=Left button\n1006=Right button\n1007=Middle\n");
        CLanguage l;
        l.Load(CFuzzScratch::Folder() + QStringLiteral("macro/"), QStringLiteral("en"));
        return l;
    }();
    return language;
}

// Digits with at most one point and at most three decimals: the texts whose
// exact reading must agree with the reading through a double.
bool PlainDecimal(const QString& t) {
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if (t.isEmpty() || t.size() > 12 || (point >= 0 && t.size() - point - 1 > 3)) {
        return false;
    }
    bool digit = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (i == point) {
            continue;
        }
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9')) {
            return false;
        }
        digit = true;
    }
    return digit;
}

} // namespace

int FuzzEntries::MacroWord(const uint8_t* data, size_t size) {
    std::vector<uint32_t> words(size / 4);
    if (!words.empty()) {
        std::memcpy(words.data(), data, words.size() * 4);
    }
    const CLanguage& language = Language();
    int actions = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        const uint32_t w = words[i];
        const QString line = CMacroLines::LineText(w, language);
        const int type = MacroWord::Type(w);
        if (type == 0) {
            FUZZ_CHECK(line.startsWith(CMacroDelay::FormatSeconds(MacroWord::DelayMs(w))));
        } else if (type > 4) {
            FUZZ_CHECK(line.isEmpty());
        }
        actions += type != 0 ? 1 : 0;

        // Pairing goes both ways.
        const uint32_t partner = CMacroLines::PartnerWord(w);
        if (partner != 0) {
            FUZZ_CHECK(CMacroLines::PartnerWord(partner) == w);
            FUZZ_CHECK(MacroWord::Code(partner) == MacroWord::Code(w));
        }
        const int j = CMacroLines::FindPartner(words, static_cast<int>(i));
        if (j >= 0) {
            FUZZ_CHECK(words[static_cast<size_t>(j)] == partner);
            FUZZ_CHECK((type == 1 || type == 3) ? j > static_cast<int>(i)
                                                : j < static_cast<int>(i));
        }

        // A new code keeps type and tag; a delay is left alone.
        const int code = static_cast<int>(w >> 8) ^ static_cast<int>(i);
        const uint32_t changed = CMacroLines::WithCode(w, code);
        if (type == 0) {
            FUZZ_CHECK(changed == w);
        } else {
            FUZZ_CHECK(MacroWord::Type(changed) == type &&
                       MacroWord::Tag(changed) == MacroWord::Tag(w));
            FUZZ_CHECK(MacroWord::Code(changed) == (code & 0xFF));
        }

        // Delays never wrap.
        const uint64_t ms = (uint64_t{w} << 3) | i;
        FUZZ_CHECK(MacroWord::DelayMs(MacroWord::MakeDelay(ms)) ==
                   (ms > MacroWord::kMaxDelayMs ? MacroWord::kMaxDelayMs : ms));
    }
    FUZZ_CHECK(CMacroLines::CountActions(words) == actions);
    FUZZ_CHECK(CMacroLines::FindPartner(words, -1) == -1);
    FUZZ_CHECK(CMacroLines::FindPartner(words, static_cast<int>(words.size())) == -1);

    // The input as a typed delay: the exact reading agrees with the reading
    // through a double, and nothing exceeds the typed cap.
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<uint32_t> typed = CMacroDelay::ParseTypedSeconds(text);
    if (typed) {
        FUZZ_CHECK(*typed <= static_cast<uint32_t>(CMacroDelay::kMaxTypedSeconds * 1000));
    }
    const QString t = text.trimmed();
    if (PlainDecimal(t)) {
        bool ok = false;
        const double seconds = t.toDouble(&ok);
        FUZZ_CHECK(typed.has_value());
        if (ok) {
            FUZZ_CHECK(*typed == CMacroDelay::TypedSecondsToMs(seconds));
        }
    }
    return 0;
}
