#pragma once
// Filling the statement texts of the catalogue (SqlCatalogue.h).
//
// Format() fills a printf-style text. Text() prepares a text value for a
// '%s' slot: it is cut to fit its column buffer (whole UTF-8 characters only,
// so what is written reads back whole) and every single quote is doubled, so a
// name like O'Neil is stored and read back unchanged instead of breaking the
// statement.
#include <QByteArray>
#include <QString>

class CSql {
public:
    static QByteArray Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // The UTF-8 bytes of text, at most bufferSize - 1 of them, cut before a
    // character that would not fit whole; an embedded NUL ends the text.
    static QByteArray FitUtf8(const QString& text, int bufferSize);
    // The same text as a QString: what a page should show after a write.
    static QString Fit(const QString& text, int bufferSize);
    // FitUtf8, then single quotes doubled: ready for a '%s' slot.
    static QByteArray Text(const QString& text, int bufferSize);
    // Doubles every single quote.
    static QByteArray Escape(const QByteArray& utf8);
};
