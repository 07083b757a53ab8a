/*
 * A QValidator accepting text whose UTF-8 encoding fits in a byte limit, counted from the UTF-16
 * code units without encoding the string.
 */
#include "CUtf8LengthValidator.h"

CUtf8LengthValidator::CUtf8LengthValidator(int maxBytes, QObject* parent)
    : QValidator(parent), m_maxBytes(maxBytes) {}

// Returns -1 for a NUL or an unpaired surrogate. Example: "aé€" counts 1 + 2 + 3 = 6 bytes; a
// surrogate pair counts 4.
qsizetype CUtf8LengthValidator::Utf8Length(const QString& text) {
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == 0) {
            return -1;
        }
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                return -1;
            }
            bytes += 4;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return -1;
        } else {
            bytes += c < 0x80 ? 1 : (c < 0x800 ? 2 : 3);
        }
    }
    return bytes;
}

QValidator::State CUtf8LengthValidator::validate(QString& input, int&) const {
    const qsizetype bytes = Utf8Length(input);
    // Invalid rather than Intermediate, so an edit that would exceed the limit is refused
    // outright; the cursor position is not used.
    return bytes >= 0 && bytes <= m_maxBytes ? Acceptable : Invalid;
}
