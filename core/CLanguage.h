#pragma once
// The program's texts, by number, from language files beside the program.
//
// "lan_en.txt" holds every text in English; "lan_<locale>.txt" (for example
// "lan_zh_CN.txt") overrides them for the user's language. A number missing
// from the locale's file falls back to English; a number missing everywhere
// gives an empty text. File format: UTF-8 lines "number=text"; "\n", "\t" and
// "\\" in the text stand for a line break, a tab and a backslash; lines
// starting with '#' are comments.
#include <QHash>
#include <QString>

class CLanguage {
public:
    // Loads English and the given locale ("zh_CN", "fr_FR", ...; empty = the
    // system locale). Returns false when no English file was found (only the
    // locale's own texts, if any, are then loaded; one warning goes to stderr).
    bool Load(const QString& programFolder, const QString& locale = {});

    QString String(int id) const { return m_strings.value(id); }
    bool Has(int id) const { return m_strings.contains(id); }
    bool IsLoaded() const { return !m_strings.isEmpty(); }
    const QString& LocaleName() const { return m_locale; }

    // Parses one language file; returns false when it cannot be read.
    static bool ParseFile(const QString& path, QHash<int, QString>* out);

private:
    QHash<int, QString> m_strings;
    QString m_locale;
};
