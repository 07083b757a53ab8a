#include "CMainWnd.h"

#include "CAppPaths.h"
#include "CBitmapBtn.h"
#include "CHidLibrary.h"
#include "CHidWindowBridge.h"
#include "CHostFunctions.h"
#include "CLanguage.h"
#include "CMacroPage.h"
#include "CMessageEvent.h"
#include "CNotificationDispatcher.h"
#include "CProfileStore.h"
#include "ControlNotify.h"
#include "IProfileSource.h"
#include "Logging.h"
#include "Messages.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include <malloc.h>

namespace {
enum Key { KeyLogo = 1, KeyHide = 2, KeyClose = 3, KeyProfileTab = 4, KeyMacroTab = 5 };
constexpr QPoint kPageOffset(21, 86);
constexpr QSize kPageSize(859, 468);
constexpr int kMacroFunction = 16;
// How long an arrival's upload waits for the window's first paint at most.
constexpr int kUploadAfterPaintFallbackMs = 1000;

// The notification-area icon: the skin's icon when present, else a drawn one
// in the program's colours.
QIcon AppIcon() {
    const QString file = CAppPaths::SkinFolder() + QStringLiteral("app_icon.png");
    if (QFile::exists(file)) {
        return QIcon(file);
    }
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x80, 0x15, 0x99));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(12, 4, 40, 56), 20, 20);
    p.setPen(QPen(QColor(1, 1, 1), 4));
    p.drawLine(QPointF(32, 6), QPointF(32, 26));
    return QIcon(pm);
}
} // namespace

CMainWnd::CMainWnd(const CLanguage* language, CHidLibrary& hid, int& connectionState,
                   CProfilePage::Services pageServices, CHostFunctions* hostFunctions,
                   QWidget* parent)
    : CSkinPage(language, parent, Kind::Window), m_hid(hid), m_connectionState(connectionState),
      m_services(pageServices), m_host(hostFunctions),
      m_bridge(std::make_unique<CHidWindowBridge>(this)),
      m_dispatcher(std::make_unique<CNotificationDispatcher>(*this)) {
    setObjectName(QStringLiteral("mainWindow"));
    BuildSkin(QStringLiteral("skin_mains.ini"));
    setWindowTitle(QString::fromLatin1(kTitle));
    const QIcon icon = AppIcon();
    setWindowIcon(icon);

    NameButtons({{KeyLogo, "logoButton"},
                 {KeyHide, "hideButton"},
                 {KeyClose, "closeButton"},
                 {KeyProfileTab, "profileTab"},
                 {KeyMacroTab, "macroTab"}});
    // language string ids
    static const std::pair<int, int> captions[] = {{KeyProfileTab, 1}, {KeyMacroTab, 2}};
    for (const auto& [key, id] : captions) {
        if (CBitmapBtn* b = Button(key)) {
            b->SetCaption(Text(id));
            b->SetCheckedButton(1);
        }
    }

    m_profilePage = new CProfilePage(language, m_services, this);
    m_profilePage->setGeometry(QRect(kPageOffset, kPageSize));

    // Centre on the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        move(avail.center() - rect().center());
    }
    CreateTrayIcon();
    if (m_host != nullptr) {
        // What a launch or a tilt could not do is shown at the icon, if any.
        m_host->SetNotifier([this](const QString& text) {
            if (m_tray != nullptr) {
                m_tray->showMessage(Text(1004), text, QSystemTrayIcon::Warning);
            }
        });
    }
    ShowTab(KeyProfileTab);
}

CMainWnd::~CMainWnd() {
    // The library must stop posting before the window handle goes away.
    m_hid.CloseMonitor();
    m_bridge->Detach();
    if (m_host != nullptr) {
        m_host->SetNotifier({});
    }
    if (m_tray != nullptr) {
        m_tray->hide();
    }
}

void CMainWnd::OpenDevice() {
    m_hid.OpenDevice(m_bridge->Window());
}

void CMainWnd::CreateTrayIcon() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        qCInfo(lcApp) << "no notification area on this desktop; the window is reached by "
                         "starting the program again with \"1\"";
        return;
    }
    m_tray = new QSystemTrayIcon(windowIcon(), this);
    m_tray->setToolTip(Text(1004));
    m_trayMenu = new QMenu(this);
    QAction* exit = m_trayMenu->addAction(Text(1003));
    exit->setObjectName(QStringLiteral("trayExit"));
    connect(exit, &QAction::triggered, this,
            [this] { gm::PostMessage(this, gm::WM_COMMAND, gm::CMD_TRAY_EXIT, 0); });
    m_tray->setContextMenu(m_trayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick) {
            gm::PostMessage(this, gm::MSG_TRAY_ICON, 0, 0);
        }
    });
    m_tray->show();
}

void CMainWnd::OnTrayClick(bool rightButton) {
    if (rightButton) {
        return; // the context menu opens by itself
    }
    if (m_connectionState == gm::ConnConnected) {
        showNormal();
        raise();
        activateWindow();
    } else if (m_connectionState == gm::ConnRemoved) {
        hide();
    }
}

void CMainWnd::ShowTab(int key) {
    QWidget* show = nullptr;
    QWidget* hideMe = nullptr;
    if (key == KeyMacroTab) {
        if (m_macroPage == nullptr) {
            // The macro editor is made the first time its tab is chosen.
            m_macroPage =
                new CMacroPage(Language(),
                               CMacroPage::Services{m_services.store.Database(),
                                                    m_services.messageBox, &m_services.fileDialogs},
                               this);
            m_macroPage->setGeometry(QRect(kPageOffset, kPageSize));
        }
        show = m_macroPage;
        hideMe = m_profilePage;
    } else {
        key = KeyProfileTab;
        show = m_profilePage;
        hideMe = m_macroPage;
    }
    m_tab = key;
    if (hideMe != nullptr) {
        hideMe->hide();
    }
    show->show();
    if (CBitmapBtn* b = Button(KeyProfileTab)) {
        b->SetCheck(key == KeyProfileTab ? 1 : 0);
    }
    if (CBitmapBtn* b = Button(KeyMacroTab)) {
        b->SetCheck(key == KeyMacroTab ? 1 : 0);
    }
}

qintptr CMainWnd::OnMessage(quint32 message, quintptr wParam, qintptr lParam) {
    switch (message) {
    case gm::MSG_DEVICE_CONNECTION:
    case gm::MSG_DEVICE_NOTIFY:
        m_dispatcher->Dispatch(message, wParam, lParam);
        return 0;
    case gm::MSG_TRAY_ICON:
        OnTrayClick(wParam != 0);
        return 0;
    case gm::MSG_MACRO_SAVED:
        OnMacroSaved(static_cast<int>(wParam));
        return 0;
    case gm::WM_CLOSE:
        close();
        return 0;
    case gm::WM_COMMAND: {
        if (lParam == 0) {
            const auto id = static_cast<quint32>(wParam);
            if (id == gm::CMD_SHOW_WINDOW) {
                qCInfo(lcApp) << "show request from a second instance";
                showNormal();
                raise();
                activateWindow();
            } else if (id == gm::CMD_TRAY_EXIT) {
                gm::PostMessage(this, gm::WM_CLOSE, 0, 0);
            }
            return 0;
        }
        switch (KeyOfControl(reinterpret_cast<const QObject*>(lParam))) {
        case KeyHide:
            hide();
            break;
        case KeyClose:
            gm::PostMessage(this, gm::WM_CLOSE, 0, 0);
            break;
        case KeyProfileTab:
            ShowTab(KeyProfileTab);
            break;
        case KeyMacroTab:
            ShowTab(KeyMacroTab);
            break;
        default:
            break;
        }
        return 0;
    }
    default:
        return CSkinPage::OnMessage(message, wParam, lParam);
    }
}

void CMainWnd::OnConnected() {
    qCInfo(lcApp) << "mouse connected";
    // Open the device again exactly as at start, then show and send the
    // selected profile.
    OpenDevice();
    m_connectionState = gm::ConnConnected;
    showNormal();
    raise();
    // Paint first: the upload starts once the window is on screen.
    m_uploadAfterPaint = true;
    update();
    // A window that is never painted (kept unmapped) still gets its upload.
    QTimer::singleShot(kUploadAfterPaintFallbackMs, this, &CMainWnd::UploadAfterPaint);
}

void CMainWnd::UploadAfterPaint() {
    if (!m_uploadAfterPaint) {
        return;
    }
    m_uploadAfterPaint = false;
    m_profilePage->UploadSelected();
}

void CMainWnd::OnRemoved() {
    qCInfo(lcApp) << "mouse removed";
    m_connectionState = gm::ConnRemoved;
    m_uploadAfterPaint = false;
    hide();
    m_hid.CloseFeatureDevice();
}

void CMainWnd::OnDpiLevel(int levelIndex) {
    const int pid = m_profilePage->CurrentProfileId();
    qCDebug(lcApp) << "mouse changed its DPI level to index" << levelIndex << "for profile" << pid;
    // Stored only (the mouse already uses the level), and once per burst.
    m_profilePage->OnDpiLevel(levelIndex);
}

void CMainWnd::OnProfileSwitch(ProfileSwitchKind kind) {
    qCInfo(lcApp) << "mouse switched profile, kind" << kind;
    m_profilePage->OnProfileSwitch(kind);
}

void CMainWnd::OnLaunchKey(int keyId) {
    qCInfo(lcApp) << "launch button" << keyId << "pressed";
    if (m_host != nullptr) {
        m_host->Launch(m_profilePage->CurrentProfileId(), keyId);
    }
}

void CMainWnd::OnHorizontalWheel(int direction) {
    qCDebug(lcApp) << "horizontal wheel" << direction;
    if (m_host != nullptr) {
        m_host->ScrollHorizontally(direction);
    }
}

void CMainWnd::OnMacroSaved(int macroId) {
    // Each button of the profile that plays the macro sends the profile again.
    const int pid = m_profilePage->CurrentProfileId();
    for (const ButtonAssignment& b : m_services.source.LoadButtons(pid)) {
        // The macro a button plays is the one its byID names (as uploaded).
        if (b.byFun == kMacroFunction && b.byID == macroId) {
            m_profilePage->UploadSelected();
        }
    }
}

void CMainWnd::paintEvent(QPaintEvent* e) {
    CSkinPage::paintEvent(e);
    if (m_uploadAfterPaint) {
        // After this paint has reached the screen.
        QMetaObject::invokeMethod(this, &CMainWnd::UploadAfterPaint, Qt::QueuedConnection);
    }
    // Building the window decoded and let go of page-sized images; once it
    // has been painted, the allocator gives that freed memory back.
    if (!m_memoryReturned) {
        m_memoryReturned = true;
        QMetaObject::invokeMethod(
            this, [] { malloc_trim(0); }, Qt::QueuedConnection);
    }
    // The window is only shown while the mouse is connected.
    if (m_connectionState != gm::ConnConnected) {
        QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
    }
}

void CMainWnd::closeEvent(QCloseEvent* e) {
    CSkinPage::closeEvent(e);
    if (m_tray != nullptr) {
        m_tray->hide();
    }
    // Closing the main window ends the program.
    QCoreApplication::quit();
}

void CMainWnd::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        // Any point of the window drags it, as its caption would.
        if (windowHandle() != nullptr && windowHandle()->startSystemMove()) {
            return;
        }
        m_dragging = true;
        m_dragOffset = e->globalPosition().toPoint() - frameGeometry().topLeft();
        return;
    }
    CSkinPage::mousePressEvent(e);
}

void CMainWnd::mouseMoveEvent(QMouseEvent* e) {
    if (m_dragging) {
        move(e->globalPosition().toPoint() - m_dragOffset);
        return;
    }
    CSkinPage::mouseMoveEvent(e);
}

void CMainWnd::mouseReleaseEvent(QMouseEvent* e) {
    m_dragging = false;
    CSkinPage::mouseReleaseEvent(e);
}
