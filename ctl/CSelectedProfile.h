#pragma once
// The selected profile, remembered across runs in the per-user config.ini
// (section "Setting", key "SelectedProfile" = the profile's id), so the
// program and gmouse-ctl agree on which profile "selected" means.
#include <QString>

class CSelectedProfile {
public:
    // userFolder: the per-user folder, with '/'.
    explicit CSelectedProfile(const QString& userFolder);

    int Pid() const; // 0 when none is remembered
    bool SetPid(int pid);

private:
    QString m_path;
};
