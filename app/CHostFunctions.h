#pragma once
// The button functions the host carries out for the mouse: launching the
// program, document or web address stored for a key, and one horizontal
// wheel step at the pointer. What cannot be done is logged and told to the
// user through the notifier (the main window's tray message).
#include <QString>

#include <functional>

class CLanguage;
class CProfileStore;
class IHostLauncher;
class IScrollInjector;

class CHostFunctions {
public:
    using Notifier = std::function<void(const QString& text)>;

    CHostFunctions(const CLanguage* language, CProfileStore& store, IHostLauncher& launcher,
                   IScrollInjector& scroll);

    // Where failures a user should know about are told; without one they are
    // only logged.
    void SetNotifier(Notifier notifier) { m_notify = std::move(notifier); }

    // The launch button keyId of profile pid was pressed.
    void Launch(int pid, int keyId);
    // One horizontal wheel step: +1 right, -1 left.
    void ScrollHorizontally(int direction);

private:
    QString Text(int id) const;
    void Tell(const QString& text);
    // Starts a file target (a path, or a program found on the search path).
    void LaunchFile(int keyId, const QString& target);

    const CLanguage* m_language;
    CProfileStore& m_store;
    IHostLauncher& m_launcher;
    IScrollInjector& m_scroll;
    Notifier m_notify;
    bool m_scrollPermissionTold = false;
};
