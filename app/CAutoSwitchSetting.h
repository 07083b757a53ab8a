#pragma once
// "Switch profiles automatically", for the whole program: kept in the
// per-user config.ini (section "Setting", key "AutoSwitch", 1 on, 0 off;
// off when absent).
#include <QString>

class CAutoSwitchSetting {
public:
    // userFolder: the per-user folder, with '/'.
    explicit CAutoSwitchSetting(const QString& userFolder);

    bool On() const;
    bool Set(bool on);

private:
    QString m_path;
};
