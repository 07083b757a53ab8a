#pragma once
// The programs a profile is used for: one pattern a line, "*" standing for
// any run of characters and "?" for one, matched case-insensitively against
// the whole executable name (e.g. "firefox-esr") or the whole window class
// (e.g. "Navigator", "firefox-esr"). Blank lines and blanks around a pattern
// are ignored; every other character stands for itself.
#include <QString>
#include <QStringList>

struct ProgramIdentity {
    QString executable;  // file name of the program's executable, no folder
    QString windowClass; // WM_CLASS instance and class separated by '\n', or the app id
    qint64 pid = 0;      // the process, when known

    bool IsEmpty() const { return executable.isEmpty() && windowClass.isEmpty(); }
    bool operator==(const ProgramIdentity&) const = default;
};

class CProgramPatterns {
public:
    CProgramPatterns() = default;
    // text: the stored list, patterns separated by line breaks.
    explicit CProgramPatterns(const QString& text);

    // The patterns, trimmed, without blank lines.
    const QStringList& Patterns() const { return m_patterns; }
    bool IsEmpty() const { return m_patterns.isEmpty(); }
    // The stored form: the patterns joined by "\n".
    QString Text() const { return m_patterns.join(QLatin1Char('\n')); }

    // True when one pattern matches the executable name or one of the
    // window's class names (WM_CLASS holds two, "instance" and "Class",
    // which ProgramIdentity keeps separated by a line break).
    bool Matches(const ProgramIdentity& program) const;
    // One pattern against one name.
    static bool Match(const QString& pattern, const QString& name);

private:
    QStringList m_patterns;
};
