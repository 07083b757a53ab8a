/*
 * Passes straight through to Qt: each method returns whether Qt reports that the open or the
 * detached start succeeded.
 */
#include "CDesktopLauncher.h"

#include <QDesktopServices>
#include <QProcess>

bool CDesktopLauncher::OpenWithDesktop(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool CDesktopLauncher::StartProgram(const QString& program, const QString& workingFolder) {
    return QProcess::startDetached(program, {}, workingFolder);
}
