#pragma once
// The main window: a borderless, shaped window titled "Gaming mouse options"
// built from "skin_mains.ini". It hosts the profile page and the macro page,
// owns the notification-area icon, receives every message of the HID library
// and of a second instance, and is visible only while the mouse is
// connected.
#include "CProfilePage.h"
#include "CSkinPage.h"
#include "INotificationHandler.h"

#include <QPoint>

#include <memory>

class CHidLibrary;
class CHostFunctions;
class CHidWindowBridge;
class CNotificationDispatcher;
class QSystemTrayIcon;
class QMenu;

class CMainWnd : public CSkinPage, public INotificationHandler {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Gaming mouse options";

    // hostFunctions: launching and horizontal scrolling for the mouse's
    // buttons; without it those presses are only logged.
    CMainWnd(const CLanguage* language, CHidLibrary& hid, int& connectionState,
             CProfilePage::Services pageServices, CHostFunctions* hostFunctions = nullptr,
             QWidget* parent = nullptr);
    ~CMainWnd() override;

    // Opens the mouse through the bound library (its monitor then reports a
    // mouse that is already present).
    void OpenDevice();

    CProfilePage* ProfilePage() const { return m_profilePage; }
    QWidget* MacroPage() const { return m_macroPage; }
    QSystemTrayIcon* TrayIcon() const { return m_tray; }
    int CurrentTab() const { return m_tab; }
    void ShowTab(int key);

    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override;

    void OnConnected() override;
    void OnRemoved() override;
    void OnDpiLevel(int levelIndex) override;
    void OnProfileSwitch(ProfileSwitchKind kind) override;
    void OnLaunchKey(int keyId) override;
    void OnHorizontalWheel(int direction) override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void CreateTrayIcon();
    void OnTrayClick(bool rightButton);
    void OnMacroSaved(int macroId);
    // Uploads the selected profile once the window has been painted.
    void UploadAfterPaint();

    CHidLibrary& m_hid;
    int& m_connectionState;
    CProfilePage::Services m_services;
    CHostFunctions* m_host = nullptr;
    std::unique_ptr<CHidWindowBridge> m_bridge;
    std::unique_ptr<CNotificationDispatcher> m_dispatcher;
    CProfilePage* m_profilePage = nullptr;
    QWidget* m_macroPage = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    int m_tab = 4;
    bool m_dragging = false;
    bool m_uploadAfterPaint = false;
    QPoint m_dragOffset;
    bool m_memoryReturned = false;
};
