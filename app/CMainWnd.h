#pragma once
// The main window: titled "Gaming mouse options", visible only while the
// mouse is connected. It binds the HID library, opens the mouse, receives
// every message from the library and from a second instance, and dispatches
// the mouse's notifications.
#include "CMessageTarget.h"
#include "INotificationHandler.h"

#include <QWidget>

#include <memory>

class CHidLibrary;
class CHidWindowBridge;
class CNotificationDispatcher;

class CMainWnd : public QWidget, public CMessageTarget, public INotificationHandler {
    Q_OBJECT
public:
    // hid may be unbound; every device call is then skipped.
    CMainWnd(CHidLibrary& hid, int& connectionState, QWidget* parent = nullptr);
    ~CMainWnd() override;

    // Binds nothing itself: opens the mouse through the already bound library
    // (the library's monitor then reports the mouse if it is present).
    void OpenDevice();

    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override;

    void OnConnected() override;
    void OnRemoved() override;
    void OnDpiLevel(int levelIndex) override;
    void OnProfileSwitch(ProfileSwitchKind kind) override;
    void OnLaunchKey(int keyId) override;
    void OnHorizontalWheel(int direction) override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    CHidLibrary& m_hid;
    int& m_connectionState;
    std::unique_ptr<CHidWindowBridge> m_bridge;
    std::unique_ptr<CNotificationDispatcher> m_dispatcher;
};
