/*
 * Reads and writes the flag through a fresh CIniFile on each call, so no value is kept between
 * calls.
 */
#include "CAutoSwitchSetting.h"

#include "CIniFile.h"

namespace {
const QString kSection = QStringLiteral("Setting");
const QString kKey = QStringLiteral("AutoSwitch");
} // namespace

CAutoSwitchSetting::CAutoSwitchSetting(const QString& userFolder)
    : m_path(userFolder + QStringLiteral("config.ini")) {}

bool CAutoSwitchSetting::On() const {
    return CIniFile(m_path).ReadInt(kSection, kKey, 0) == 1;
}

bool CAutoSwitchSetting::Set(bool on) {
    CIniFile ini(m_path);
    // An absent key is written even when off is asked, so the file then holds the value
    // explicitly.
    if (ini.HasKey(kSection, kKey) && On() == on) {
        return true;
    }
    return ini.WriteInt(kSection, kKey, on ? 1 : 0);
}
