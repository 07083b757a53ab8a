#pragma once
// Stand-in for the system registry: keys become sections of one INI file in
// the per-user folder ("registry.ini"), values become keys. Only this program
// reads it; it exists so the values the program records (power setting,
// pointer settings) have a home on a system without a registry.
#include "CIniFile.h"

#include <QString>

class CRegistry {
public:
    explicit CRegistry(const QString& iniPath);

    // Selects the key that later reads and writes address.
    void SetPath(const QString& keyPath);
    // Creates a sub key below the current path and makes it current.
    bool CreateKey(const QString& name);

    QString ReadString(const QString& name, const QString& defaultValue = {}) const;
    int ReadInteger(const QString& name, int defaultValue = 0) const;
    bool WriteString(const QString& name, const QString& value);
    bool WriteInteger(const QString& name, int value);

    const QString& CurrentPath() const { return m_path; }

private:
    CIniFile m_ini;
    QString m_path;
};
