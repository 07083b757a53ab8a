/*
 * Connects command-line requests to CCtlService and the profile page. HandleRequest parses a line
 * and either refuses it or hands it to the service, whose reply callback turns each reply into a
 * JSON line for respond. The service calls back through the ICtlHost methods. Select and Changed
 * drive the page and report through done, either at once or, while connected (state 1), after
 * AwaitUpload sees the page upload that pid or its timer runs out. The selected pid is saved to
 * the per-user settings on every page upload and on destruction, and RestoreSelection reads it
 * back.
 */
#include "CCtlProgramHost.h"

#include "CProfilePage.h"
#include "CProfileStore.h"
#include "CSelectedProfile.h"
#include "Logging.h"

#include <QTimer>

#include <memory>

// Keeps a reference to the caller's connection state, so Select and Changed read its value at call
// time; the referenced int must outlive this host.
CCtlProgramHost::CCtlProgramHost(CProfilePage& page, CProfileStore& store, IProfileSource& source,
                                 const int& connectionState, const QString& userFolder)
    : m_page(page), m_store(store), m_connectionState(connectionState), m_userFolder(userFolder),
      m_service(store, source, *this) {
    // Whatever the page sends is the selected profile, also for the next run
    // and for gmouse-ctl while the program is not running.
    connect(&m_page, &CProfilePage::uploaded, this,
            [this](int, int pid, bool) { CSelectedProfile(m_userFolder).SetPid(pid); });
}

CCtlProgramHost::~CCtlProgramHost() {
    // A current pid of 0 is not saved, leaving the pid stored by the last upload as it was.
    if (m_page.CurrentProfileId() != 0) {
        CSelectedProfile(m_userFolder).SetPid(m_page.CurrentProfileId());
    }
}

void CCtlProgramHost::RestoreSelection() {
    const int stored = CSelectedProfile(m_userFolder).Pid();
    const std::vector<ProfileEntry> list = m_store.ListProfiles();
    for (size_t i = 0; i < list.size(); ++i) {
        // ChooseFromList takes the list index, not the pid; the check against the current pid
        // avoids choosing again the profile already shown.
        if (list[i].pid == stored && stored != m_page.CurrentProfileId()) {
            qCInfo(lcApp) << "selecting profile" << stored << "as in the last run";
            m_page.ChooseFromList(static_cast<int>(i));
        }
    }
}

void CCtlProgramHost::HandleRequest(const QByteArray& line,
                                    const std::function<void(const QByteArray&)>& respond) {
    CCtlMessage fault;
    const std::optional<CCtlRequest> request = CCtlRequest::FromJson(line, &fault);
    if (!request) {
        qCWarning(lcApp) << "gmouse-ctl: refused a request";
        respond(CCtlReply::Refused(fault).ToJsonLine());
        return;
    }
    qCInfo(lcApp) << "gmouse-ctl:" << CCtlRequest::KindName(request->kind);
    m_service.Run(*request, [respond](const CCtlReply& reply) { respond(reply.ToJsonLine()); });
}

int CCtlProgramHost::SelectedPid() {
    return m_page.CurrentProfileId();
}

void CCtlProgramHost::BeforeChange() {
    // A level the mouse reported must not overwrite the command's values later.
    m_page.StoreDpiLevel();
}

void CCtlProgramHost::Select(int position, int pid, SentFn done) {
    const bool same = m_page.CurrentProfileId() == pid;
    // The waiter is connected before ChooseFromList, so an upload that signals during that call is
    // still caught.
    if (m_connectionState == 1) {
        AwaitUpload(pid, std::move(done));
    }
    m_page.ChooseFromList(position);
    if (same) {
        // Choosing the profile that is already selected sends nothing by
        // itself; the command asks for it to be sent.
        m_page.UploadSelected();
    }
    // When not connected, done gets NotConnected once the page has been updated; when connected,
    // only AwaitUpload calls done.
    if (m_connectionState != 1) {
        done(Sent::NotConnected);
    }
}

void CCtlProgramHost::Changed(int /*position*/, int pid, bool upload, SentFn done) {
    // Only an upload of the profile now selected is sent: upload true for pid 5 while pid 3 is
    // selected gives send false and done(Done) at once.
    const bool send = upload && pid == m_page.CurrentProfileId();
    if (send && m_connectionState == 1) {
        AwaitUpload(pid, done);
    }
    m_page.ReloadAfterOutsideChange(send);
    if (!send) {
        done(Sent::Done);
    } else if (m_connectionState != 1) {
        done(Sent::NotConnected);
    }
}

void CCtlProgramHost::AwaitUpload(int pid, SentFn done) {
    // One answer: the first upload of pid, or the timer.
    auto* waiter = new QObject(this);
    // Shared by the signal lambda and the timer lambda, fired makes finish call done at most once,
    // whichever answers first.
    auto fired = std::make_shared<bool>(false);
    auto finish = [waiter, fired, done](Sent sent) {
        if (*fired) {
            return;
        }
        *fired = true;
        // Both the connection and the timer use waiter as context, so deleting it ends both.
        waiter->deleteLater();
        done(sent);
    };
    connect(&m_page, &CProfilePage::uploaded, waiter, [finish, pid](int, int sentPid, bool sent) {
        if (sentPid == pid) {
            finish(sent ? Sent::Done : Sent::Failed);
        }
    });
    // With kUploadWaitMs at 15000, a command whose upload never signals is answered Failed after
    // 15 seconds.
    QTimer::singleShot(kUploadWaitMs, waiter, [finish] { finish(Sent::Failed); });
}
