#include "CMouseApp.h"

#include "CAppPaths.h"
#include "CCtlProgramHost.h"
#include "CDatabase.h"
#include "CDesktopLauncher.h"
#include "CFocusWatchers.h"
#include "CHidLibrary.h"
#include "CHostFunctions.h"
#include "CHostPointerSettings.h"
#include "CIniFile.h"
#include "CKeyTranslator.h"
#include "CMacroAssignDialog.h"
#include "CMainWnd.h"
#include "CMenuWndHook.h"
#include "CMessageEvent.h"
#include "CMsgThreads.h"
#include "COdbcConfig.h"
#include "CProfileFollower.h"
#include "CProfileSource.h"
#include "CProfileStore.h"
#include "CProfileUploader.h"
#include "CQtColorChooser.h"
#include "CQtFileDialogs.h"
#include "CQtMessageBox.h"
#include "CQtTranslations.h"
#include "CRegistry.h"
#include "CSingleInstance.h"
#include "CStoreSettings.h"
#include "CSubPageFactory.h"
#include "CTerminationSignals.h"
#include "CThreadSleeper.h"
#include "CUinputScrollInjector.h"
#include "CX11HostPointer.h"
#include "CX11ScrollInjector.h"
#include "CXkbKeyLayout.h"
#include "Logging.h"
#include "Messages.h"

#include <QDir>
#include <QFontMetrics>
#include <QPalette>
#include <QThread>

namespace {
// How long start-up waits for the database worker before the main window
// appears; the open attempt normally ends within milliseconds.
constexpr int kDatabaseWaitMs = 15000;
} // namespace

void CMouseApp::PrepareProcessEnvironment() {
    // Only the ODBC folder matters here; the program folder needs the
    // application object and is filled in later by the store's own settings.
    CStoreSettings settings;
    settings.userFolder = CAppPaths::UserDataFolder();
    settings.odbcFolder = settings.userFolder;
    COdbcConfig(settings).PrepareEnvironment();
}

CMouseApp::CMouseApp(int& argc, char** argv)
    : QApplication(argc, argv), m_messageBox(std::make_unique<CQtMessageBox>()),
      m_fileDialogs(std::make_unique<CQtFileDialogs>()) {
    // From the first moment on, a termination request waits for the event
    // loop and then ends the program through its normal shutdown.
    m_signals = std::make_unique<CTerminationSignals>();
    connect(m_signals.get(), &CTerminationSignals::received, this, &CMouseApp::OnTerminationSignal);
    setApplicationName(QStringLiteral("gmouse"));
    setQuitOnLastWindowClosed(false);
}

CMouseApp::~CMouseApp() {
    m_follower.reset();
    m_focusWatcher.reset();
    m_ctlHost.reset();
    m_mainWnd.reset();
    m_uploader.reset();
    m_hid.reset();
    m_worker.reset();
    m_database.reset();
}

CMouseApp* CMouseApp::Instance() {
    return static_cast<CMouseApp*>(QCoreApplication::instance());
}

CDatabase* CMouseApp::Database() const {
    return m_database.get();
}

bool CMouseApp::CommandLineRequestsShow(const QStringList& arguments) {
    // The command line without the program name, as one text: only its first
    // character counts ("12" asks, " 1" does not).
    const QString line = arguments.mid(1).join(QLatin1Char(' '));
    return line.startsWith(QLatin1Char('1'));
}

bool CMouseApp::InitInstance() {
    // 1. Command line.
    m_showRequest = CommandLineRequestsShow(arguments());

    // 2. Single instance.
    m_userFolder = CAppPaths::UserDataFolder();
    m_instance = std::make_unique<CSingleInstance>(QString::fromLatin1(kInstanceName), m_userFolder,
                                                   CAppPaths::RuntimeFolder());
    // A lock held by gmouse-ctl working on its own (nobody answers on the
    // socket) is waited for: it is let go within about a second.
    const CSingleInstance::Claim claim =
        m_instance->ClaimWaitingForSilentHolder(kSilentHolderWaitMs);
    if (claim == CSingleInstance::Claim::HeldSilently) {
        ReportBusy();
        m_instance.reset();
        m_exitCode = 1;
        return false;
    }
    if (claim == CSingleInstance::Claim::FolderUnusable) {
        ReportUnusableFolder(m_instance->Folder());
        m_instance.reset();
        m_exitCode = 1;
        return false;
    }
    if (claim == CSingleInstance::Claim::AnotherRunning) {
        if (m_showRequest) {
            const bool sent = m_instance->SendCommand(gm::CMD_SHOW_WINDOW);
            qCInfo(lcApp) << "another instance is running; show request"
                          << (sent ? "sent" : "failed");
        }
        m_instance.reset();
        return false;
    }

    // 3. Dialog colours: near-black background, white text.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(1, 1, 1));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    // 4. Power setting in the registry stand-in; failures are ignored.
    {
        CRegistry reg(m_userFolder + QStringLiteral("registry.ini"));
        reg.SetPath(QStringLiteral(
            "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Power"));
        if (reg.CreateKey(QStringLiteral("AwayModeEnabled"))) {
            reg.WriteInteger(QStringLiteral("AwayModeEnabled"), 1);
        }
    }

    // 5-7. Folders and language texts.
    m_programFolder = CAppPaths::ProgramFolder();
    m_skinFolder = CAppPaths::SkinFolder();
    const QString assetFolder = CAppPaths::AssetFolder();
    m_language.Load(assetFolder);
    // Qt's own texts (standard buttons, file dialogs) in the same language.
    m_qtTranslations = std::make_unique<CQtTranslations>();
    m_qtTranslations->Install(m_language.LocaleName());

    // 8. Skin every popup menu.
    CMenuWndHook::InstallHook();

    // 9. User identity from config.data (read only; defaults when absent).
    {
        const CIniFile config(assetFolder + QStringLiteral("config.data"));
        m_email = config.ReadString(QStringLiteral("Setting"), QStringLiteral("Email"), QString());
        m_userId = config.ReadInt(QStringLiteral("Setting"), QStringLiteral("UserID"), 0);
    }
    qCInfo(lcApp).nospace() << "user id " << m_userId << ", e-mail " << m_email;

    // 10. Database worker: registers the data source and opens the connection.
    m_database = std::make_unique<CDatabase>();
    m_worker = std::make_unique<CMsgThreads>(*m_database, *m_messageBox, m_language,
                                             CStoreSettings::Defaults());
    m_worker->Start();
    m_worker->PostOpenDatabase();

    // While the worker opens the database, this thread does what needs no
    // statement: binding the HID library, reading the keyboard layout and the
    // fonts the pages draw with (read now rather than at the first paint).
    m_hid = std::make_unique<CHidLibrary>();
    const QString hidPath = m_programFolder + QStringLiteral("libhiddriver.so");
    if (m_hid->Bind(hidPath)) {
        qCInfo(lcApp) << "HID library bound:" << hidPath;
    } else {
        qCWarning(lcApp) << "HID library not available:" << hidPath
                         << "- running without the mouse";
    }

    // What the profile page reads and how it sends to the mouse.
    m_store = std::make_unique<CProfileStore>(*m_database);
    m_source = std::make_unique<CProfileSource>(*m_database);
    m_keyLayout = CXkbKeyLayout::CreateActive();
    qCDebug(lcApp) << "keyboard layout read";
    m_keys = std::make_unique<CKeyTranslator>(m_keyLayout.get());
    m_registry = std::make_unique<CRegistry>(m_userFolder + QStringLiteral("registry.ini"));
    m_hostPointer = std::make_unique<CX11HostPointer>();
    m_pointerSettings = std::make_unique<CHostPointerSettings>(*m_registry, *m_hostPointer);
    m_sleeper = std::make_unique<CThreadSleeper>();
    m_uploader = std::make_unique<CProfileUploader>(*m_source, *m_hid, *m_sleeper, *m_keys,
                                                    *m_pointerSettings);
    // Transfers run on a sender thread of their own; the window never waits.
    m_uploader->StartSenderThread();

    (void)QFontMetrics(font()).height();

    // 12. Main window. No statement may run before the connection attempt has
    // ended, so wait for it here (it shows its failure message, if any).
    const bool dbOpen = m_worker->WaitUntilOpen(kDatabaseWaitMs);
    qCInfo(lcApp) << "database" << (dbOpen ? "open" : "not available");

    // The settings sub-pages: button pages, performance and lighting.
    m_colorChooser = std::make_unique<CQtColorChooser>();
    auto subPages = std::make_unique<CSubPageFactory>(&m_language, *m_store, *m_colorChooser);
    AssignServices buttons;
    buttons.deviceKeyCode = [keys = m_keys.get()](int vk) { return keys->DeviceCode(vk); };
    buttons.fileDialogs = m_fileDialogs.get();
    buttons.messageBox = m_messageBox.get();
    buttons.pause = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    // The chooser's macro category: a macro of the library, its play mode and count.
    buttons.otherDialogs = CMacroAssignDialog::Factory(&m_language, *m_database);
    subPages->SetButtonServices(buttons);
    m_subPages = std::move(subPages);
    CProfilePage::Services services{*m_store,      *m_source,      *m_uploader,
                                    *m_messageBox, *m_fileDialogs, m_subPages.get(),
                                    m_userId,      m_email,        &currentProfileId};
    m_launcher = std::make_unique<CDesktopLauncher>();
    // An X server takes wheel steps through XTest; a Wayland session (or no
    // X server at all) through a virtual pointer of the kernel's uinput.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        m_scroll = std::make_unique<CX11ScrollInjector>();
    } else {
        auto uinput = std::make_unique<CUinputScrollInjector>();
        // Made now, so the compositor has it before the first tilt; a missing
        // permission is told at the first tilt.
        if (!uinput->Open()) {
            qCDebug(lcApp) << "no virtual pointer for horizontal scrolling yet:"
                           << uinput->Reason();
        }
        m_scroll = std::move(uinput);
    }
    m_hostFunctions =
        std::make_unique<CHostFunctions>(&m_language, *m_store, *m_launcher, *m_scroll);
    m_mainWnd = std::make_unique<CMainWnd>(&m_language, *m_hid, connectionState, services,
                                           m_hostFunctions.get());
    qCDebug(lcApp) << "main window built";
    if (m_terminationRequested) {
        // Asked to end while start-up was still running.
        gm::PostMessage(m_mainWnd.get(), gm::WM_CLOSE, 0, 0);
    }
    if (!dbOpen) {
        // A slow open that ends later still fills the profile list.
        connect(m_worker.get(), &CMsgThreads::DatabaseOpened, m_mainWnd.get(), [this](bool open) {
            if (open) {
                m_mainWnd->ProfilePage()->LoadList();
            }
        });
    }
    connect(
        m_instance.get(), &CSingleInstance::commandReceived, m_mainWnd.get(),
        [this](quint32 command) { gm::PostMessage(m_mainWnd.get(), gm::WM_COMMAND, command, 0); });
    m_ctlHost = std::make_unique<CCtlProgramHost>(*m_mainWnd->ProfilePage(), *m_store, *m_source,
                                                  connectionState, m_userFolder);
    m_ctlHost->RestoreSelection();
    m_focusWatcher = CFocusWatchers::Create(QProcessEnvironment::systemEnvironment(),
                                            CAppPaths::RuntimeFolder());
    m_follower = std::make_unique<CProfileFollower>(*m_mainWnd->ProfilePage(), *m_store,
                                                    *m_uploader, connectionState, *m_focusWatcher,
                                                    *m_messageBox, m_userFolder);
    m_follower->Start();
    m_instance->SetRequestHandler(
        [this](const QByteArray& line, const CSingleInstance::RespondFn& respond) {
            m_ctlHost->HandleRequest(line, respond);
        });
    m_mainWnd->OpenDevice();
    if (m_showRequest) {
        gm::PostMessage(m_mainWnd.get(), gm::WM_COMMAND, gm::CMD_SHOW_WINDOW, 0);
    }

    // The program ends when the main window closes (CMainWnd quits the loop).
    exec();

    // 13.
    return false;
}

int CMouseApp::ExitInstance() {
    if (m_instance) {
        m_instance->SetRequestHandler({});
    }
    m_follower.reset();
    m_focusWatcher.reset();
    m_ctlHost.reset();
    m_mainWnd.reset();
    m_uploader.reset();
    m_hid.reset();
    CMenuWndHook::UnInstallHook();
    if (m_instance) {
        m_instance->Release();
        m_instance.reset();
    }
    return m_exitCode;
}

void CMouseApp::ReportBusy() {
    m_language.Load(CAppPaths::AssetFolder());
    m_qtTranslations = std::make_unique<CQtTranslations>();
    m_qtTranslations->Install(m_language.LocaleName());
    const QString text = m_language.String(1487);
    qCCritical(lcApp).noquote() << text;
    m_messageBox->Show(text);
}

void CMouseApp::ReportUnusableFolder(const QString& folder) {
    m_language.Load(CAppPaths::AssetFolder());
    m_qtTranslations = std::make_unique<CQtTranslations>();
    m_qtTranslations->Install(m_language.LocaleName());
    const QString text = m_language.String(1360) + QLatin1Char('\n') +
                         QDir::toNativeSeparators(folder) + QStringLiteral("\n\n") +
                         m_language.String(1361) + QLatin1Char('\n') + m_language.String(1362);
    qCCritical(lcApp).noquote() << text;
    m_messageBox->Show(text);
}

void CMouseApp::OnTerminationSignal(int signalNumber) {
    qCInfo(lcApp) << "signal" << signalNumber << "received: closing";
    if (m_mainWnd) {
        // The close button's way out: the window closes and the loop ends.
        gm::PostMessage(m_mainWnd.get(), gm::WM_CLOSE, 0, 0);
    } else {
        // Before the main window (a start-up message box is open): leave
        // every running loop; start-up then ends as it would after the box.
        m_terminationRequested = true;
        QCoreApplication::exit();
    }
}
