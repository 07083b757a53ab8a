#include "CMainWnd.h"

#include "CHidLibrary.h"
#include "CHidWindowBridge.h"
#include "CNotificationDispatcher.h"
#include "Logging.h"
#include "Messages.h"

#include <QCoreApplication>
#include <QPainter>

CMainWnd::CMainWnd(CHidLibrary& hid, int& connectionState, QWidget* parent)
    : QWidget(parent), m_hid(hid), m_connectionState(connectionState),
      m_bridge(std::make_unique<CHidWindowBridge>(this)),
      m_dispatcher(std::make_unique<CNotificationDispatcher>(*this)) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Gaming mouse options"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    resize(900, 580);
}

CMainWnd::~CMainWnd() {
    // The library must stop posting before the window handle goes away.
    m_hid.CloseMonitor();
    m_bridge->Detach();
}

void CMainWnd::OpenDevice() {
    m_hid.OpenDevice(m_bridge->Window());
}

bool CMainWnd::event(QEvent* e) {
    return DispatchEvent(e) || QWidget::event(e);
}

qintptr CMainWnd::OnMessage(quint32 message, quintptr wParam, qintptr lParam) {
    switch (message) {
    case gm::MSG_DEVICE_CONNECTION:
    case gm::MSG_DEVICE_NOTIFY:
        m_dispatcher->Dispatch(message, wParam, lParam);
        return 0;
    case gm::WM_COMMAND:
        if (wParam == gm::CMD_SHOW_WINDOW) {
            qCInfo(lcApp) << "show request from a second instance";
            showNormal();
            raise();
            activateWindow();
        } else if (wParam == gm::CMD_TRAY_EXIT) {
            close();
        }
        return 0;
    case gm::WM_CLOSE:
        close();
        return 0;
    default:
        return 0;
    }
}

void CMainWnd::OnConnected() {
    qCInfo(lcApp) << "mouse connected";
    // Open the device again exactly as at start, as the library expects after
    // an arrival; then show the window.
    OpenDevice();
    m_connectionState = gm::ConnConnected;
    showNormal();
    raise();
}

void CMainWnd::OnRemoved() {
    qCInfo(lcApp) << "mouse removed";
    m_connectionState = gm::ConnRemoved;
    hide();
    m_hid.CloseFeatureDevice();
}

void CMainWnd::OnDpiLevel(int levelIndex) {
    qCInfo(lcApp) << "mouse changed its DPI level to index" << levelIndex;
}

void CMainWnd::OnProfileSwitch(ProfileSwitchKind kind) {
    qCInfo(lcApp) << "mouse switched profile, kind" << kind;
}

void CMainWnd::OnLaunchKey(int keyId) {
    qCInfo(lcApp) << "launch button" << keyId << "pressed";
}

void CMainWnd::OnHorizontalWheel(int direction) {
    qCDebug(lcApp) << "horizontal wheel" << direction;
}

void CMainWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(1, 1, 1));
    // The window is only shown while the mouse is connected.
    if (m_connectionState != gm::ConnConnected) {
        QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
    }
}

void CMainWnd::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    // Closing the main window ends the program.
    QCoreApplication::quit();
}
