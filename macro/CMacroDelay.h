#pragma once
// Delays: entered and shown in seconds with three decimals, stored in whole
// milliseconds in the 24-bit field of the macroinfo word.
//
// Seconds become milliseconds by × 1000, truncated toward zero. Values typed
// in the editor and the insert dialogs are first capped at 65535 s; the
// recorder's fixed delay is taken as typed. Whatever does not fit the field
// is capped at its maximum (16 777 215 ms), never wrapped. Negative values
// give 0.
#include <QString>

#include <cstdint>
#include <optional>

class CMacroDelay {
public:
    static constexpr double kMaxTypedSeconds = 65535.0;

    // A typed delay (editor, insert dialogs): capped at 65535 s.
    static uint32_t TypedSecondsToMs(double seconds);
    // The recorder's fixed delay: as typed, then capped to the field.
    static uint32_t RecorderSecondsToMs(double seconds);
    // Parses a typed text such as "0.0509" exactly (no binary rounding:
    // "1.005" is 1005 ms), then applies the typed cap. Empty for text that
    // is not a non-negative decimal number.
    static std::optional<uint32_t> ParseTypedSeconds(const QString& text);

    static double MsToSeconds(uint32_t ms) { return ms * 0.001; }
    // "%5.3f" of the delay in seconds.
    static QString FormatSeconds(uint32_t ms);
};
