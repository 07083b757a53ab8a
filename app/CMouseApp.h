#pragma once
// The application object: one per process, alive for the whole run. It runs
// the start-up steps (single instance, settings, language, database worker,
// main window) and the orderly end, and holds the state every page reads:
// folders, language texts, user identity, the HID library binding and the
// database.
#include "CLanguage.h"

#include <QApplication>
#include <QString>
#include <QStringList>

#include <memory>

class CSingleInstance;
class CMainWnd;
class CHidLibrary;
class CMsgThreads;
class CDatabase;
class IMessageBox;
class IFileDialogs;
class CProfileStore;
class CProfileSource;
class CProfileUploader;
class CKeyTranslator;
class CXkbKeyLayout;
class CHostPointerSettings;
class CX11HostPointer;
class CRegistry;
class CThreadSleeper;
class CQtTranslations;
class CTerminationSignals;
class IHostLauncher;
class IScrollInjector;
class CHostFunctions;
class IColorChooser;
class ISubPageFactory;
class CCtlProgramHost;
class IFocusWatcher;
class CProfileFollower;

class CMouseApp : public QApplication {
    Q_OBJECT
public:
    static constexpr const char* kInstanceName = "Vorak Game Mouse Driver Normal_configure";
    // How long a start waits for gmouse-ctl to let go of the instance lock.
    static constexpr int kSilentHolderWaitMs = 5000;

    // Sets the process environment the program needs (the ODBC files of the
    // per-user folder). Runs before the application object exists: once Qt's
    // own threads run, the environment must no longer change.
    static void PrepareProcessEnvironment();

    CMouseApp(int& argc, char** argv);
    ~CMouseApp() override;

    static CMouseApp* Instance();

    // Runs the start-up sequence and the main window; returns false when the
    // process should end without further work (second instance, or after the
    // main window closed).
    bool InitInstance();
    // Shutdown: releases the menu skin, the instance lock; returns the exit
    // code (0, or 1 when start-up could not use the per-user folder).
    int ExitInstance();

    // True when the command line (program name excluded) begins with "1".
    static bool CommandLineRequestsShow(const QStringList& arguments);

    bool ShowRequest() const { return m_showRequest; }
    const QString& ProgramFolder() const { return m_programFolder; }
    const QString& SkinFolder() const { return m_skinFolder; }
    const QString& UserFolder() const { return m_userFolder; }
    const CLanguage& Language() const { return m_language; }
    int UserID() const { return m_userId; }
    const QString& Email() const { return m_email; }
    CHidLibrary* HidLibrary() const { return m_hid.get(); }
    CMainWnd* MainWindow() const { return m_mainWnd.get(); }
    CDatabase* Database() const;
    IMessageBox& MessageBox() const { return *m_messageBox; }

    // Application-wide state shared by the pages.
    int currentProfileId = 0;
    int connectionState = 0;

private:
    // SIGTERM, SIGINT, SIGHUP: end as the close button does.
    void OnTerminationSignal(int signalNumber);
    // Tells the user that the per-user folder cannot be used.
    void ReportUnusableFolder(const QString& folder);
    // Tells that gmouse-ctl keeps the database and the mouse busy.
    void ReportBusy();

    int m_exitCode = 0;
    bool m_terminationRequested = false;
    std::unique_ptr<CTerminationSignals> m_signals;
    std::unique_ptr<CQtTranslations> m_qtTranslations;
    bool m_showRequest = false;
    QString m_programFolder;
    QString m_skinFolder;
    QString m_userFolder;
    CLanguage m_language;
    int m_userId = 0;
    QString m_email;
    std::unique_ptr<IMessageBox> m_messageBox;
    std::unique_ptr<CSingleInstance> m_instance;
    std::unique_ptr<IFileDialogs> m_fileDialogs;
    std::unique_ptr<CHidLibrary> m_hid;
    // The connection outlives the worker thread that opens it.
    std::unique_ptr<CDatabase> m_database;
    std::unique_ptr<CMsgThreads> m_worker;
    // The device side of the profile page: what it reads, how it sends.
    std::unique_ptr<CProfileStore> m_store;
    std::unique_ptr<CProfileSource> m_source;
    std::unique_ptr<CXkbKeyLayout> m_keyLayout;
    std::unique_ptr<CKeyTranslator> m_keys;
    std::unique_ptr<CRegistry> m_registry;
    std::unique_ptr<CX11HostPointer> m_hostPointer;
    std::unique_ptr<CHostPointerSettings> m_pointerSettings;
    std::unique_ptr<CThreadSleeper> m_sleeper;
    std::unique_ptr<CProfileUploader> m_uploader;
    // Launching and horizontal scrolling for the mouse's buttons.
    std::unique_ptr<IHostLauncher> m_launcher;
    std::unique_ptr<IScrollInjector> m_scroll;
    std::unique_ptr<CHostFunctions> m_hostFunctions;
    std::unique_ptr<IColorChooser> m_colorChooser;
    std::unique_ptr<ISubPageFactory> m_subPages;
    std::unique_ptr<CMainWnd> m_mainWnd;
    // gmouse-ctl's requests, carried out through the profile page.
    std::unique_ptr<CCtlProgramHost> m_ctlHost;
    // Profiles that follow the program in use.
    std::unique_ptr<IFocusWatcher> m_focusWatcher;
    std::unique_ptr<CProfileFollower> m_follower;
};
