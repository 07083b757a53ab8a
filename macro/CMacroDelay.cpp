#include "CMacroDelay.h"

#include "MacroWord.h"

#include <cmath>

namespace {

// Seconds × 1000 truncated. The product of a decimal like 1.005 and 1000 can
// land a hair below the whole number it stands for (1004.9999999999999); a
// margin far below a millisecond keeps such values on their number.
uint32_t ToMs(double seconds) {
    if (!(seconds > 0.0)) {
        return 0; // negative, zero or NaN
    }
    const double ms = std::floor(seconds * 1000.0 + 1e-6);
    if (ms >= static_cast<double>(MacroWord::kMaxDelayMs)) {
        return MacroWord::kMaxDelayMs;
    }
    return static_cast<uint32_t>(ms);
}

} // namespace

uint32_t CMacroDelay::TypedSecondsToMs(double seconds) {
    return ToMs(seconds > kMaxTypedSeconds ? kMaxTypedSeconds : seconds);
}

uint32_t CMacroDelay::RecorderSecondsToMs(double seconds) {
    return ToMs(seconds);
}

std::optional<uint32_t> CMacroDelay::ParseTypedSeconds(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    uint64_t whole = 0;
    uint64_t fraction = 0;
    int fractionDigits = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (QChar c : t) {
        if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
        seenDigit = true;
        const int digit = c.unicode() - '0';
        if (!seenPoint) {
            if (whole <= 1000000) { // beyond any cap; keep the number bounded
                whole = whole * 10 + static_cast<uint64_t>(digit);
            }
        } else if (fractionDigits < 3) {
            fraction = fraction * 10 + static_cast<uint64_t>(digit);
            ++fractionDigits;
        }
    }
    if (!seenDigit) {
        return std::nullopt;
    }
    for (; fractionDigits < 3; ++fractionDigits) {
        fraction *= 10;
    }
    const uint64_t maxTypedMs = static_cast<uint64_t>(kMaxTypedSeconds) * 1000;
    uint64_t ms = whole * 1000 + fraction;
    if (ms > maxTypedMs) {
        ms = maxTypedMs;
    }
    if (ms > MacroWord::kMaxDelayMs) {
        ms = MacroWord::kMaxDelayMs;
    }
    return static_cast<uint32_t>(ms);
}

QString CMacroDelay::FormatSeconds(uint32_t ms) {
    return QString::asprintf("%5.3f", MsToSeconds(ms));
}
