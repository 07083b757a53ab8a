/*
 * Fills statement texts and prepares text values for them. Format measures the printf-style result
 * in a first vsnprintf pass on a copied va_list, then writes it in a second pass. Text cuts a
 * value to its column buffer on a UTF-8 character boundary, then doubles its single quotes.
 */
#include "CSql.h"

#include <cstdarg>
#include <cstdio>

QByteArray CSql::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first pass uses up its va_list, so it measures with a copy and keeps args for the write.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    QByteArray out;
    // A negative length (a format error) or zero gives an empty array.
    if (length > 0) {
        out.resize(length);
        // The +1 lets vsnprintf write its terminator into the byte QByteArray keeps past its size.
        std::vsnprintf(out.data(), static_cast<size_t>(length) + 1, format, args);
    }
    va_end(args);
    return out;
}

QByteArray CSql::FitUtf8(const QString& text, int bufferSize) {
    QByteArray utf8 = text.toUtf8();
    const int nul = utf8.indexOf('\0');
    if (nul >= 0) {
        utf8.truncate(nul);
    }
    // One buffer byte is left for the terminator. A bufferSize of 0 or less gives an empty text.
    const int limit = bufferSize > 0 ? bufferSize - 1 : 0;
    if (utf8.size() <= limit) {
        return utf8;
    }
    // Step back over continuation bytes (10xxxxxx) to the first byte of the
    // character that straddles the limit, and cut before it.
    int cut = limit;
    // For example, with limit 4, "abcé" is the bytes 61 62 63 C3 A9. The byte at index 4 is A9, a
    // continuation byte, so cut steps back to 3 and the result is "abc".
    while (cut > 0 && (static_cast<unsigned char>(utf8.at(cut)) & 0xC0) == 0x80) {
        --cut;
    }
    utf8.truncate(cut);
    return utf8;
}

QString CSql::Fit(const QString& text, int bufferSize) {
    return QString::fromUtf8(FitUtf8(text, bufferSize));
}

QByteArray CSql::Text(const QString& text, int bufferSize) {
    return Escape(FitUtf8(text, bufferSize));
}

QByteArray CSql::Escape(const QByteArray& utf8) {
    QByteArray out = utf8;
    out.replace('\'', "''");
    return out;
}
