/*
 * Keeps the selected profile id in config.ini, opening the file anew on each call.
 */
#include "CSelectedProfile.h"

#include "CIniFile.h"

namespace {
const QString kSection = QStringLiteral("Setting");
const QString kKey = QStringLiteral("SelectedProfile");
} // namespace

CSelectedProfile::CSelectedProfile(const QString& userFolder)
    : m_path(userFolder + QStringLiteral("config.ini")) {}

int CSelectedProfile::Pid() const {
    return CIniFile(m_path).ReadInt(kSection, kKey, 0);
}

bool CSelectedProfile::SetPid(int pid) {
    CIniFile ini(m_path);
    // An equal value skips the write, so SetPid(0) with nothing stored returns true.
    if (ini.ReadInt(kSection, kKey, 0) == pid) {
        return true;
    }
    return ini.WriteInt(kSection, kKey, pid);
}
