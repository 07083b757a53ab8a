/*
 * Maps registry-style keys onto INI sections: the current key path, joined with backslashes, names
 * the section that every read and write addresses.
 */
#include "CRegistry.h"

CRegistry::CRegistry(const QString& iniPath) : m_ini(iniPath) {}

void CRegistry::SetPath(const QString& keyPath) {
    m_path = keyPath;
}

bool CRegistry::CreateKey(const QString& name) {
    if (name.isEmpty()) {
        return false;
    }
    // Example: with the path "Software" and the name "Power", the new path is "Software\Power".
    m_path = m_path.isEmpty() ? name : m_path + QLatin1Char('\\') + name;
    return true;
}

QString CRegistry::ReadString(const QString& name, const QString& defaultValue) const {
    return m_ini.ReadString(m_path, name, defaultValue);
}

int CRegistry::ReadInteger(const QString& name, int defaultValue) const {
    return m_ini.ReadInt(m_path, name, defaultValue);
}

bool CRegistry::WriteString(const QString& name, const QString& value) {
    // When no key is selected, the write is refused and returns false.
    return !m_path.isEmpty() && m_ini.WriteString(m_path, name, value);
}

bool CRegistry::WriteInteger(const QString& name, int value) {
    return !m_path.isEmpty() && m_ini.WriteInt(m_path, name, value);
}
