#pragma once
// The focused program on a Plasma Wayland desktop. Wayland tells no client
// which window is active, but KWin runs scripts: the watcher loads a small
// one that calls back over the session bus whenever another window becomes
// active (workspace.windowActivated on Plasma 6, clientActivated on Plasma
// 5), with the window's resource class and name (the Wayland app id) and
// its process id. Loading goes through org.kde.KWin's /Scripting object,
// asynchronously, so start-up never waits for KWin; the script is unloaded
// when the watcher goes.
//
// Nothing polls: KWin calls only when the active window changes.
#include "IFocusWatcher.h"

#include <QDBusConnection>
#include <QObject>
#include <QTemporaryFile>

class CKWinFocusWatcher : public QObject, public IFocusWatcher {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gmouse.FocusWatcher")
public:
    static constexpr const char* kObjectPath = "/org/gmouse/FocusWatcher";
    static constexpr const char* kPluginName = "gmouse-focus";

    // bus: the session bus (tests pass a private one); scriptFolder: where
    // the script file is written, with '/'.
    CKWinFocusWatcher(QDBusConnection bus, QString scriptFolder);
    ~CKWinFocusWatcher() override;

    bool Start(FocusFn onFocus) override;
    bool Available() const override { return true; }
    QString Reason() const override { return m_reason; }

    // The script KWin runs, calling `service` back.
    static QString Script(const QString& service);

public slots:
    // Called by the script: the window that became active (all empty: none).
    Q_SCRIPTABLE void Activated(const QString& resourceClass, const QString& resourceName,
                                const QString& pid);

private:
    void LoadScript();
    // Runs the loaded script: Plasma 6's object path first, then Plasma 5's.
    void RunScript(int id, int attempt = 0);

    QDBusConnection m_bus;
    QString m_scriptFolder;
    QTemporaryFile m_scriptFile;
    FocusFn m_onFocus;
    bool m_loaded = false;
    ProgramIdentity m_last;
    bool m_reported = false;
    QString m_reason;
};
