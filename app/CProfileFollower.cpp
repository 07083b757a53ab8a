#include "CProfileFollower.h"

#include "CAutoSwitchSetting.h"
#include "CProfilePage.h"
#include "CProfileStore.h"
#include "CProfileUploader.h"
#include "CProgramsDialog.h"
#include "CUploadQueue.h"
#include "IFocusWatcher.h"
#include "Logging.h"

#include <QCoreApplication>
#include <QPointer>

CProfileFollower::CProfileFollower(CProfilePage& page, CProfileStore& store,
                                   const CProfileUploader& uploader, const int& connectionState,
                                   IFocusWatcher& watcher, IMessageBox& messages,
                                   QString userFolder)
    : m_page(page), m_store(store), m_uploader(uploader), m_connectionState(connectionState),
      m_watcher(watcher), m_messages(messages), m_userFolder(std::move(userFolder)) {
    // A switch that waited for an upload goes ahead when the uploads end.
    connect(&m_page, &CProfilePage::uploaded, this, [this] { Apply(); });
    connect(&m_page, &CProfilePage::programsRequested, this, &CProfileFollower::EditPrograms);
}

CProfileFollower::~CProfileFollower() = default;

bool CProfileFollower::Start() {
    if (m_started) {
        return true;
    }
    m_started = m_watcher.Start([this](const ProgramIdentity& program) { OnFocus(program); });
    if (!m_started) {
        qCInfo(lcFollow).noquote()
            << "profiles cannot follow the program in use:" << m_watcher.Reason();
        return false;
    }
    SetEnabled(m_watcher.Available() && CAutoSwitchSetting(m_userFolder).On());
    return true;
}

bool CProfileFollower::Available() const {
    // A desktop that could be watched but whose watcher did not start (an X
    // server that cannot be reached) cannot switch either.
    return m_started && m_watcher.Available();
}

void CProfileFollower::SetEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    qCInfo(lcFollow) << "automatic profile switching" << (enabled ? "on" : "off");
    if (!enabled) {
        m_pending = false;
        return;
    }
    // Whatever is selected now was chosen by hand.
    m_lastSet = 0;
    if (m_haveProgram) {
        m_pending = true;
        Apply();
    }
}

void CProfileFollower::EditPrograms(int pid) {
    if (m_dialog != nullptr) {
        return;
    }
    QPointer<CProfileFollower> self(this);
    // The page owns the dialog: when the program ends while it is open, it
    // goes with the page.
    m_dialog = new CProgramsDialog(
        m_page.Language(), m_store, m_messages, pid, m_page.CurrentName(), m_enabled, Available(),
        [this](quint64 failuresBefore) { m_page.TellStoreFailure(failuresBefore); }, &m_page);
    const int result = m_dialog->exec();
    if (self.isNull()) {
        return; // the program ended while the dialog was open
    }
    CProgramsDialog* dialog = m_dialog.data();
    m_dialog = nullptr;
    if (dialog == nullptr) {
        return;
    }
    const bool on = dialog->AutoSwitch();
    delete dialog;
    if (result != QDialog::Accepted || !Available()) {
        return;
    }
    if (!CAutoSwitchSetting(m_userFolder).Set(on)) {
        qCWarning(lcFollow) << "the switch could not be kept in config.ini";
    }
    SetEnabled(on);
}

void CProfileFollower::OnFocus(const ProgramIdentity& program) {
    // The program's own windows (this dialog, the profile page) are where
    // profiles are chosen by hand: focusing them switches nothing.
    if (program.pid != 0 && program.pid == QCoreApplication::applicationPid()) {
        return;
    }
    if (m_haveProgram && program == m_program) {
        return; // another window of the same program
    }
    m_haveProgram = true;
    m_program = program;
    if (!m_enabled) {
        return;
    }
    m_pending = true;
    Apply();
}

bool CProfileFollower::UploadRunning() const {
    const CUploadQueue* queue = m_uploader.Queue();
    return queue != nullptr && (queue->Busy() || queue->Waiting() > 0);
}

int CProfileFollower::MatchingProfile(const ProgramIdentity& program) {
    if (program.IsEmpty()) {
        return 0;
    }
    for (const ProfileMatchEntry& e : m_store.ListProfileMatches()) {
        if (CProgramPatterns(e.patterns).Matches(program)) {
            return e.pid;
        }
    }
    return 0;
}

void CProfileFollower::Apply() {
    if (!m_pending || !m_enabled) {
        return;
    }
    if (m_connectionState != 1) {
        // Nothing reaches a mouse that is not there; the next plug-in sends
        // the selected profile anyway.
        m_pending = false;
        return;
    }
    if (UploadRunning()) {
        qCDebug(lcFollow) << "switch waits for the upload in progress";
        return;
    }
    m_pending = false;
    const int current = m_page.CurrentProfileId();
    if (current != m_lastSet) {
        // Chosen by hand, on the mouse or with gmouse-ctl since the last switch.
        m_handPid = current;
    }
    const int match = MatchingProfile(m_program);
    const int target = match != 0 ? match : m_handPid;
    if (target == 0 || target == current) {
        m_lastSet = current;
        return;
    }
    if (!m_page.SelectProfile(target)) {
        // The hand-picked profile was deleted meanwhile: stay.
        qCInfo(lcFollow) << "profile" << target << "is no longer listed";
        m_lastSet = current;
        return;
    }
    m_lastSet = target;
    qCInfo(lcFollow).noquote() << QStringLiteral("profile %1 selected for %2 (%3)")
                                      .arg(target)
                                      .arg(m_program.executable,
                                           QString(m_program.windowClass).replace(u'\n', u'/'))
                               << (match != 0 ? "matching" : "chosen by hand");
}
