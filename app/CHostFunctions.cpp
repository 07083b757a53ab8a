#include "CHostFunctions.h"

#include "CLanguage.h"
#include "CProfileStore.h"
#include "IHostLauncher.h"
#include "IScrollInjector.h"
#include "Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {
// A web address or other URL: a scheme of two or more letters ("C:\..." is a
// drive letter, not a scheme).
bool IsAddress(const QUrl& url) {
    return url.isValid() && url.scheme().size() > 1 && !url.isLocalFile();
}
} // namespace

CHostFunctions::CHostFunctions(const CLanguage* language, CProfileStore& store,
                               IHostLauncher& launcher, IScrollInjector& scroll)
    : m_language(language), m_store(store), m_launcher(launcher), m_scroll(scroll) {}

QString CHostFunctions::Text(int id) const {
    return m_language != nullptr ? m_language->String(id) : QString();
}

void CHostFunctions::Tell(const QString& text) {
    if (m_notify) {
        m_notify(text);
    }
}

void CHostFunctions::Launch(int pid, int keyId) {
    // The stored command: the mode digit followed by the target; the last
    // row of the key wins, and no row means nothing to do.
    QString command;
    if (const std::optional<LaunchTarget> t = m_store.LoadLaunch(pid, keyId)) {
        command = QString::number(t->iMode) + t->byString;
    }
    if (command.isEmpty()) {
        qCDebug(lcApp) << "launch button" << keyId << "has nothing assigned";
        return;
    }
    // Mode 0 and the other modes differ only in the parent window of the
    // shell's dialogs, which has no counterpart here.
    const QString target = command.mid(1).trimmed();
    if (target.isEmpty()) {
        qCDebug(lcApp) << "launch button" << keyId << "has an empty target";
        return;
    }
    const QUrl url(target);
    if (IsAddress(url)) {
        if (m_launcher.OpenWithDesktop(url)) {
            qCInfo(lcApp) << "launch button" << keyId << "opened" << target;
        } else {
            qCWarning(lcApp) << "launch button" << keyId << "could not open" << target;
            Tell(Text(1381).arg(keyId) + QLatin1Char('\n') + target);
        }
        return;
    }
    LaunchFile(keyId, url.isLocalFile() ? url.toLocalFile() : target);
}

void CHostFunctions::LaunchFile(int keyId, const QString& target) {
    const QString home = QDir::homePath();
    QString path = target;
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/"))) {
        path = home + path.mid(1);
    }
    QFileInfo info(QDir(home), path);
    if (!info.exists() && !target.contains(QLatin1Char('/'))) {
        // A bare program name, as typed in a run box.
        const QString found = QStandardPaths::findExecutable(target);
        if (!found.isEmpty()) {
            info.setFile(found);
        }
    }
    if (!info.exists()) {
        qCWarning(lcApp) << "launch button" << keyId
                         << "names a target that does not exist:" << target;
        Tell(Text(1380).arg(keyId) + QLatin1Char('\n') + target);
        return;
    }
    const QString file = info.absoluteFilePath();
    bool started = false;
    if (info.isFile() && info.isExecutable()) {
        started = m_launcher.StartProgram(file, home);
    } else {
        started = m_launcher.OpenWithDesktop(QUrl::fromLocalFile(file));
    }
    if (started) {
        qCInfo(lcApp) << "launch button" << keyId << "started" << file;
    } else {
        qCWarning(lcApp) << "launch button" << keyId << "could not start" << file;
        Tell(Text(1381).arg(keyId) + QLatin1Char('\n') + target);
    }
}

void CHostFunctions::ScrollHorizontally(int direction) {
    switch (m_scroll.Step(direction)) {
    case IScrollInjector::Result::Delivered:
        qCDebug(lcApp) << "horizontal wheel step" << direction << "sent";
        return;
    case IScrollInjector::Result::OverDesktop:
        qCDebug(lcApp) << "horizontal wheel step over the desktop: nothing to scroll";
        return;
    case IScrollInjector::Result::NoPermission:
        // Said once per run: every further tilt would only repeat it.
        if (!m_scrollPermissionTold) {
            m_scrollPermissionTold = true;
            qCWarning(lcApp) << "horizontal scrolling unavailable:" << m_scroll.Reason();
            Tell(Text(1382) + QLatin1Char('\n') + Text(1383) + QLatin1Char('\n') + Text(1384));
        }
        return;
    case IScrollInjector::Result::Failed:
        qCWarning(lcApp) << "horizontal wheel step not delivered:" << m_scroll.Reason();
        return;
    }
}
