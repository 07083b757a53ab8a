/*
 * Tracks the active window under KWin by exporting this object on the session bus and having KWin
 * run a generated script that calls Activated back. Start registers the object, writes the script
 * to a temporary file and calls LoadScript. LoadScript chains asynchronous bus calls: unload any
 * old copy, load the file, then RunScript tries each object path until one accepts run. Activated
 * turns the script's strings into a ProgramIdentity and passes it on only when it differs from the
 * last one. The destructor unregisters the object and, if loading succeeded, asks KWin to unload
 * the script without waiting.
 */
#include "CKWinFocusWatcher.h"

#include "CProcessExecutable.h"
#include "Logging.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString kKWinService = QStringLiteral("org.kde.KWin");
const QString kScriptingPath = QStringLiteral("/Scripting");
const QString kScriptingInterface = QStringLiteral("org.kde.kwin.Scripting");
const QString kScriptInterface = QStringLiteral("org.kde.kwin.Script");
} // namespace

CKWinFocusWatcher::CKWinFocusWatcher(QDBusConnection bus, QString scriptFolder)
    : m_bus(std::move(bus)), m_scriptFolder(std::move(scriptFolder)) {}

CKWinFocusWatcher::~CKWinFocusWatcher() {
    // On a bus that is not connected, Start registered nothing and loaded no script, so there is
    // nothing to undo.
    if (m_bus.isConnected()) {
        m_bus.unregisterObject(QString::fromLatin1(kObjectPath));
        if (m_loaded) {
            // Fire and forget: the script must not call a program that ended.
            m_bus.call(QDBusMessage::createMethodCall(kKWinService, kScriptingPath,
                                                      kScriptingInterface,
                                                      QStringLiteral("unloadScript"))
                           << QString::fromLatin1(kPluginName),
                       QDBus::NoBlock);
        }
    }
}

// %1 becomes the bus name to call and %2 kObjectPath. The script falls back to clientActivated
// when windowActivated is undefined, and reports no window as two empty strings and "0".
QString CKWinFocusWatcher::Script(const QString& service) {
    return QStringLiteral(R"js(// gmouse: reports the active window to the running gmouse.
const service = "%1";
function report(w) {
    if (w) {
        callDBus(service, "%2", "org.gmouse.FocusWatcher", "Activated",
                 String(w.resourceClass), String(w.resourceName), String(w.pid || 0));
    } else {
        callDBus(service, "%2", "org.gmouse.FocusWatcher", "Activated", "", "", "0");
    }
}
if (workspace.windowActivated !== undefined) {
    workspace.windowActivated.connect(report);
    report(workspace.activeWindow);
} else {
    workspace.clientActivated.connect(report);
    report(workspace.activeClient);
}
)js")
        .arg(service, QString::fromLatin1(kObjectPath));
}

bool CKWinFocusWatcher::Start(FocusFn onFocus) {
    // The callback is stored before any check, so a failed Start still keeps it; each failure
    // leaves its cause in m_reason for Reason().
    m_onFocus = std::move(onFocus);
    if (!m_bus.isConnected()) {
        m_reason = QStringLiteral("no session bus");
        return false;
    }
    // ExportScriptableSlots exposes only slots marked Q_SCRIPTABLE, which here is Activated.
    if (!m_bus.registerObject(QString::fromLatin1(kObjectPath), this,
                              QDBusConnection::ExportScriptableSlots)) {
        m_reason = QStringLiteral("the watcher's bus object cannot be registered");
        return false;
    }
    // QTemporaryFile replaces XXXXXX with a unique part, and it removes the file when m_scriptFile
    // is destroyed, so the script lives exactly as long as the watcher.
    m_scriptFile.setFileTemplate(m_scriptFolder + QStringLiteral("gmouse-focus-XXXXXX.js"));
    // The script embeds this connection's unique bus name, so KWin's calls reach this process's
    // object.
    if (!m_scriptFile.open() || m_scriptFile.write(Script(m_bus.baseService()).toUtf8()) < 0 ||
        !m_scriptFile.flush()) {
        m_reason = QStringLiteral("the KWin script cannot be written in %1").arg(m_scriptFolder);
        return false;
    }
    LoadScript();
    // True only means loading has begun; a later KWin failure shows in m_reason and the log, not
    // in this return value.
    return true;
}

void CKWinFocusWatcher::LoadScript() {
    // A script of an earlier run that ended without unloading it goes first.
    QDBusMessage unload = QDBusMessage::createMethodCall(
        kKWinService, kScriptingPath, kScriptingInterface, QStringLiteral("unloadScript"));
    unload << QString::fromLatin1(kPluginName);
    auto* unloading = new QDBusPendingCallWatcher(m_bus.asyncCall(unload), this);
    connect(
        unloading, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            QDBusMessage load = QDBusMessage::createMethodCall(
                kKWinService, kScriptingPath, kScriptingInterface, QStringLiteral("loadScript"));
            load << m_scriptFile.fileName() << QString::fromLatin1(kPluginName);
            auto* loading = new QDBusPendingCallWatcher(m_bus.asyncCall(load), this);
            connect(loading, &QDBusPendingCallWatcher::finished, this,
                    [this](QDBusPendingCallWatcher* l) {
                        l->deleteLater();
                        const QDBusPendingReply<int> reply = *l;
                        // A negative id from loadScript counts as a refusal, the same as a bus
                        // error.
                        if (reply.isError() || reply.value() < 0) {
                            m_reason = QStringLiteral("KWin did not load the script: %1")
                                           .arg(reply.isError() ? reply.error().message()
                                                                : QStringLiteral("refused"));
                            qCWarning(lcFollow).noquote() << m_reason;
                            return;
                        }
                        // m_loaded is set before the run attempts, so the destructor unloads the
                        // script even if no run path works.
                        m_loaded = true;
                        RunScript(reply.value());
                    });
        });
}

void CKWinFocusWatcher::RunScript(int id, int attempt) {
    // Plasma 6 names the loaded script /Scripting/Script<id>, Plasma 5 /<id>.
    const QStringList paths = {QStringLiteral("/Scripting/Script%1").arg(id),
                               QStringLiteral("/%1").arg(id)};
    // attempt indexes paths: with two paths, attempt 2 means both run calls failed.
    if (attempt >= paths.size()) {
        m_reason = QStringLiteral("KWin did not run the script");
        qCWarning(lcFollow).noquote() << m_reason;
        return;
    }
    const QString path = paths[attempt];
    const QDBusMessage run =
        QDBusMessage::createMethodCall(kKWinService, path, kScriptInterface, QStringLiteral("run"));
    auto* running = new QDBusPendingCallWatcher(m_bus.asyncCall(run), this);
    connect(running, &QDBusPendingCallWatcher::finished, this,
            [this, id, attempt, path](QDBusPendingCallWatcher* r) {
                r->deleteLater();
                // Any error moves on to the next path in the list.
                if (r->isError()) {
                    RunScript(id, attempt + 1);
                    return;
                }
                qCInfo(lcFollow) << "KWin runs the focus script" << path;
            });
}

void CKWinFocusWatcher::Activated(const QString& resourceClass, const QString& resourceName,
                                  const QString& pid) {
    // Only KWin, or whoever this session's user lets call, reaches the bus
    // object; the values are still only names and a number.
    ProgramIdentity program;
    // windowClass becomes name, a newline, then class, each cut to 256 characters: name "a" and
    // class "B" give "a\nB"; both empty leave it default.
    if (!resourceClass.isEmpty() || !resourceName.isEmpty()) {
        program.windowClass = resourceName.left(256) + QLatin1Char('\n') + resourceClass.left(256);
    }
    bool ok = false;
    // The pid arrives as text; a non-number, or a value of 0 or less such as the script's "0" for
    // no window, leaves pid and executable unset.
    const qint64 id = pid.toLongLong(&ok);
    if (ok && id > 0) {
        program.pid = id;
        program.executable = CProcessExecutable::Name(id);
    }
    // m_reported lets the first report through even when it equals the default m_last; after that,
    // repeats of the same identity are dropped.
    if (m_reported && program == m_last) {
        return;
    }
    m_reported = true;
    m_last = program;
    qCDebug(lcFollow) << "KWin: active window" << program.windowClass << program.pid;
    if (m_onFocus) {
        m_onFocus(program);
    }
}
