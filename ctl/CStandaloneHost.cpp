/*
 * Serves gmouse-ctl's host calls without the program: the selection goes to CSelectedProfile, and
 * a send loads the HID library once, then waits for the mouse. Connection news reaches OnMessage
 * through event only while WaitForMouse pumps events.
 */
#include "CStandaloneHost.h"

#include "CHidLibrary.h"
#include "CHidWindowBridge.h"
#include "CHostPointerSettings.h"
#include "CKeyTranslator.h"
#include "CProfileUploader.h"
#include "CRegistry.h"
#include "CSelectedProfile.h"
#include "CThreadSleeper.h"
#include "CX11HostPointer.h"
#include "CXkbKeyLayout.h"
#include "Logging.h"
#include "Messages.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

CStandaloneHost::CStandaloneHost(IProfileSource& source, const QString& programFolder,
                                 const QString& userFolder)
    : m_source(source), m_programFolder(programFolder), m_userFolder(userFolder) {}

CStandaloneHost::~CStandaloneHost() {
    // The uploader is built on a reference to *m_hid, so it goes before the library.
    m_uploader.reset();
    // The library posts through the bridge until its monitor is closed.
    m_hid.reset();
    m_bridge.reset();
}

bool CStandaloneHost::event(QEvent* e) {
    return CMessageTarget::DispatchEvent(e) || QObject::event(e);
}

qintptr CStandaloneHost::OnMessage(quint32 message, quintptr wParam, qintptr /*lParam*/) {
    if (message == gm::MSG_DEVICE_CONNECTION) {
        // A wParam of 1 means present; any other value marks the mouse gone.
        m_connected = wParam == 1;
        if (m_connected && m_hid) {
            // As the program does on every arrival: open the mouse's devices.
            m_hid->OpenDevice(m_bridge->Window());
        }
    }
    return 0;
}

int CStandaloneHost::SelectedPid() {
    return CSelectedProfile(m_userFolder).Pid();
}

void CStandaloneHost::Select(int position, int pid, SentFn done) {
    // The id is stored before the send, so the selection holds even when the mouse is absent.
    CSelectedProfile(m_userFolder).SetPid(pid);
    done(Send(position, pid));
}

void CStandaloneHost::Changed(int position, int pid, bool upload, SentFn done) {
    done(upload ? Send(position, pid) : Sent::Done);
}

bool CStandaloneHost::WaitForMouse() {
    if (!m_opened) {
        // Set ahead of Bind, so the library is loaded at most once per host, even if binding
        // fails.
        m_opened = true;
        m_hid = std::make_unique<CHidLibrary>();
        const QString path = m_programFolder + QStringLiteral("libhiddriver.so");
        if (!m_hid->Bind(path)) {
            qCWarning(lcApp) << "gmouse-ctl: HID library not available:" << path;
            return false;
        }
        m_bridge = std::make_unique<CHidWindowBridge>(this);
        m_hid->OpenDevice(m_bridge->Window());
    }
    QDeadlineTimer deadline(kConnectWaitMs);
    // Each round handles up to 50 ms of events and sleeps 10 ms if still unconnected; an already
    // connected mouse skips the loop.
    while (!m_connected && !deadline.hasExpired()) {
        QEventLoop loop;
        loop.processEvents(QEventLoop::AllEvents, 50);
        if (!m_connected) {
            QThread::msleep(10);
        }
    }
    return m_connected;
}

ICtlHost::Sent CStandaloneHost::Send(int position, int pid) {
    if (!WaitForMouse()) {
        return Sent::NotConnected;
    }
    if (!m_uploader) {
        // Built in dependency order: the key translator needs the layout, pointer settings need
        // registry and pointer, and the uploader needs all of them.
        m_layout = CXkbKeyLayout::CreateActive();
        m_keys = std::make_unique<CKeyTranslator>(m_layout.get());
        m_registry = std::make_unique<CRegistry>(m_userFolder + QStringLiteral("registry.ini"));
        m_pointer = std::make_unique<CX11HostPointer>();
        m_pointerSettings = std::make_unique<CHostPointerSettings>(*m_registry, *m_pointer);
        m_sleeper = std::make_unique<CThreadSleeper>();
        m_uploader = std::make_unique<CProfileUploader>(m_source, *m_hid, *m_sleeper, *m_keys,
                                                        *m_pointerSettings);
    }
    return m_uploader->Upload(position, pid) ? Sent::Done : Sent::Failed;
}
