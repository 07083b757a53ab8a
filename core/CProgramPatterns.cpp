/*
 * Keeps a profile's trimmed, non-blank patterns and matches them case-insensitively with wildcards
 * against a program's executable name and each of its window class names; one pattern matching one
 * name is enough.
 */
#include "CProgramPatterns.h"

#include <vector>

CProgramPatterns::CProgramPatterns(const QString& text) {
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString pattern = line.trimmed();
        if (!pattern.isEmpty()) {
            m_patterns.append(pattern);
        }
    }
}

bool CProgramPatterns::Match(const QString& pattern, const QString& name) {
    // An empty name never matches, not even the pattern "*".
    if (name.isEmpty()) {
        return false;
    }
    const QString p = pattern.toCaseFolded();
    const QString n = name.toCaseFolded();
    // Iterative wildcard match with one back-tracking point: the last '*'.
    qsizetype pi = 0;
    qsizetype ni = 0;
    qsizetype star = -1;
    qsizetype starName = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == QLatin1Char('?') || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == QLatin1Char('*')) {
            star = pi++;
            starName = ni;
        } else if (star >= 0) {
            pi = star + 1;
            ni = ++starName;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "fire*" matches "fire".
    while (pi < p.size() && p[pi] == QLatin1Char('*')) {
        ++pi;
    }
    return pi == p.size();
}

bool CProgramPatterns::Matches(const ProgramIdentity& program) const {
    std::vector<QString> names;
    if (!program.executable.isEmpty()) {
        names.push_back(program.executable);
    }
    for (const QString& c : program.windowClass.split(QLatin1Char('\n'))) {
        if (!c.isEmpty()) {
            names.push_back(c);
        }
    }
    for (const QString& pattern : m_patterns) {
        for (const QString& name : names) {
            if (Match(pattern, name)) {
                return true;
            }
        }
    }
    return false;
}
