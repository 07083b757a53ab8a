#pragma once
// The desktop's own way of starting things: QDesktopServices for documents
// and addresses (xdg-open and the portal underneath), QProcess for programs.
#include "IHostLauncher.h"

class CDesktopLauncher : public IHostLauncher {
public:
    bool OpenWithDesktop(const QUrl& url) override;
    bool StartProgram(const QString& program, const QString& workingFolder) override;
};
