/*
 * Finds the language text ids that source text uses, line by line, each tagged "file:line". On
 * every line, ScanText matches String(n) and unqualified Text(n) calls with a literal number, and
 * @n references. After a marker comment it also collects every integer inside the next
 * brace-enclosed table, following nested braces across lines until the outermost one closes.
 * ScanTree walks the given folders recursively and feeds each .cpp, .h and .ini file to ScanText,
 * naming it by its path relative to the root.
 */
#include "LanguageIdScanner.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// A line containing this text starts a table whose numbers all count as ids.
const QString kTableMarker = QStringLiteral("// language string ids");

// The code part of a line: string and character literals blanked, a trailing
// // comment removed.
QString CodeOf(const QString& line) {
    // Each literal becomes one blank, so "3306" is not read as an id and a brace inside quotes
    // does not change the depth. The // is searched only after blanking, so a "//" inside a string
    // does not cut the line.
    static const QRegularExpression literals(
        QStringLiteral(R"("(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*')"));
    QString code = line;
    code.replace(literals, QStringLiteral(" "));
    const qsizetype comment = code.indexOf(QStringLiteral("//"));
    if (comment >= 0) {
        code.truncate(comment);
    }
    return code;
}

} // namespace

QList<LanguageIdScanner::Use> LanguageIdScanner::ScanText(const QString& text,
                                                          const QString& fileName) {
    // lang.String(n) on any object; a page's own Text(n), unqualified (a
    // query's q.Text(column) is not a text id).
    static const QRegularExpression call(
        QStringLiteral(R"((?:\bString|(?<![\w.>])Text)\(\s*(\d+)\s*\))"));
    // The @ must follow the line start, a quote, a comma, '=' or a blank, so "a@3" is not a
    // reference.
    static const QRegularExpression reference(QStringLiteral(R"((?:^|[",=\s])@(\d+)\b)"));
    // Hex or decimal, with any u, U, l or L suffix ignored, so 123u counts as 123.
    static const QRegularExpression number(QStringLiteral(R"(\b(0[xX][0-9a-fA-F]+|\d+)[uUlL]*\b)"));

    QList<Use> uses;
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool inTable = false; // after a marker line, until the table closes
    bool opened = false;  // the table's first '{' was seen
    int depth = 0;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        const QString where = QStringLiteral("%1:%2").arg(fileName).arg(n + 1);

        // Calls and references are collected on every line, including the marker and table lines,
        // before the table handling.
        for (const auto* form : {&call, &reference}) {
            for (auto it = form->globalMatch(line); it.hasNext();) {
                uses.append({it.next().captured(1).toInt(), where});
            }
        }
        // A marker resets the table state. Nothing after it on the same line is read as a table
        // number.
        if (line.contains(kTableMarker)) {
            inTable = true;
            opened = false;
            depth = 0;
            continue;
        }
        if (!inTable) {
            continue;
        }

        // Walk the code part: numbers count only inside the table's braces.
        const QString code = CodeOf(line);
        qsizetype segmentStart = 0;
        auto takeNumbers = [&](qsizetype from, qsizetype to) {
            // Numbers count only once the first '{' has been seen and while inside the braces.
            if (!opened || depth <= 0 || to <= from) {
                return;
            }
            const QString segment = code.mid(from, to - from);
            for (auto it = number.globalMatch(segment); it.hasNext();) {
                const QString token = it.next().captured(1);
                const bool hex = token.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
                bool ok = false;
                const int id = token.toInt(&ok, hex ? 16 : 10);
                if (ok) {
                    uses.append({id, where});
                }
            }
        };
        // The loop stops as soon as the outermost brace closes, so numbers after it on the same
        // line are not taken.
        for (qsizetype i = 0; i < code.size() && inTable; ++i) {
            if (code[i] == QLatin1Char('{')) {
                takeNumbers(segmentStart, i);
                opened = true;
                ++depth;
                segmentStart = i + 1;
            } else if (code[i] == QLatin1Char('}') && opened) {
                takeNumbers(segmentStart, i);
                --depth;
                segmentStart = i + 1;
                if (depth == 0) {
                    inTable = false;
                }
            }
        }
        // The table is still open at the line end, so the rest of the line is taken, which lets a
        // table span several lines.
        if (inTable) {
            takeNumbers(segmentStart, code.size());
        }
    }
    return uses;
}

QList<LanguageIdScanner::Use>
LanguageIdScanner::ScanTree(const QString& root, const QStringList& folders, int* filesScanned) {
    QList<Use> uses;
    int files = 0;
    for (const QString& folder : folders) {
        QDirIterator it(root + folder,
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ini")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            // An unreadable file is skipped and is not counted in filesScanned.
            if (!file.open(QIODevice::ReadOnly)) {
                continue;
            }
            ++files;
            // Root "/src/" and path "/src/ui/Page.cpp" give "ui/Page.cpp".
            uses += ScanText(QString::fromUtf8(file.readAll()), path.mid(root.size()));
        }
    }
    if (filesScanned != nullptr) {
        *filesScanned = files;
    }
    return uses;
}
