#pragma once
// Finds the language string numbers that the program's sources use, so a test
// can check that every one of them has a text in every shipped language file.
//
// Three forms count: a call String(<number>) (any object: lang.String(1004));
// every number of a table whose preceding line carries the comment
// "// language string ids" (from the table's first '{' to its matching '}';
// string and character literals and // comments inside it are skipped); and a
// text reference "@<number>", the form a skin file's tooltip takes (after a
// quote, comma, '=' or blank, in sources and in .ini files).
#include <QList>
#include <QString>
#include <QStringList>

class LanguageIdScanner {
public:
    struct Use {
        int id = 0;
        QString where; // "file:line"
    };

    // Scans one source text; fileName only labels the results.
    static QList<Use> ScanText(const QString& text, const QString& fileName);

    // Scans every .cpp, .h and .ini below the given folders of root
    // (recursively).
    // filesScanned, when given, receives the number of files read.
    static QList<Use> ScanTree(const QString& root, const QStringList& folders,
                               int* filesScanned = nullptr);
};
