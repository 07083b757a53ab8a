#pragma once
// How the host starts what a launch button names: documents and web
// addresses go to the desktop's handler, executable files start as programs
// of their own. Each call says whether the start was handed over.
#include <QString>
#include <QUrl>

class IHostLauncher {
public:
    virtual ~IHostLauncher() = default;
    // Opens a web address or document with the desktop's handler.
    virtual bool OpenWithDesktop(const QUrl& url) = 0;
    // Starts an executable file detached from this program, in workingFolder.
    virtual bool StartProgram(const QString& program, const QString& workingFolder) = 0;
};
