#pragma once
// gmouse-ctl's host while the program is not running: the selection lives in
// the per-user settings, and profiles reach the mouse through the HID
// library (or the virtual mouse) directly, as the program sends them.
#include "CMessageTarget.h"
#include "ICtlHost.h"

#include <QObject>
#include <QString>

#include <memory>

class CHidLibrary;
class CHidWindowBridge;
class CHostPointerSettings;
class CKeyTranslator;
class CProfileUploader;
class CRegistry;
class CThreadSleeper;
class CX11HostPointer;
class CXkbKeyLayout;
class IProfileSource;

class CStandaloneHost : public QObject, public ICtlHost, public CMessageTarget {
    Q_OBJECT
public:
    // How long a send waits for the mouse to be reported present.
    static constexpr int kConnectWaitMs = 2000;

    CStandaloneHost(IProfileSource& source, const QString& programFolder,
                    const QString& userFolder);
    ~CStandaloneHost() override;

    int SelectedPid() override;
    void BeforeChange() override {}
    void Select(int position, int pid, SentFn done) override;
    void Changed(int position, int pid, bool upload, SentFn done) override;

    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override;
    bool event(QEvent* e) override;

private:
    Sent Send(int position, int pid);
    bool WaitForMouse();

    IProfileSource& m_source;
    QString m_programFolder;
    QString m_userFolder;
    bool m_connected = false;
    bool m_opened = false;
    std::unique_ptr<CHidLibrary> m_hid;
    std::unique_ptr<CHidWindowBridge> m_bridge;
    std::unique_ptr<CXkbKeyLayout> m_layout;
    std::unique_ptr<CKeyTranslator> m_keys;
    std::unique_ptr<CRegistry> m_registry;
    std::unique_ptr<CX11HostPointer> m_pointer;
    std::unique_ptr<CHostPointerSettings> m_pointerSettings;
    std::unique_ptr<CThreadSleeper> m_sleeper;
    std::unique_ptr<CProfileUploader> m_uploader;
};
