#pragma once
// The running program's side of gmouse-ctl: takes the request lines that
// arrive on the instance socket, checks them (CCtlRequest::FromJson), runs
// them with the profile store and answers. Selection and uploads go through
// the profile page, so the windows and the mouse follow every change made
// from the command line. It also keeps the selected profile in the per-user
// settings and selects it again at the next start.
#include "CCtlService.h"
#include "ICtlHost.h"

#include <QObject>
#include <QString>

class CProfilePage;
class CProfileStore;
class IProfileSource;

class CCtlProgramHost : public QObject, public ICtlHost {
    Q_OBJECT
public:
    // How long a reply waits for the upload a command started.
    static constexpr int kUploadWaitMs = 15000;

    CCtlProgramHost(CProfilePage& page, CProfileStore& store, IProfileSource& source,
                    const int& connectionState, const QString& userFolder);
    // Remembers the profile selected at the end (the mouse may have switched
    // it without an upload).
    ~CCtlProgramHost() override;

    // Selects the profile remembered from the last run, if it still exists.
    void RestoreSelection();
    // One request line from the socket; respond gets the reply line.
    void HandleRequest(const QByteArray& line,
                       const std::function<void(const QByteArray&)>& respond);

    int SelectedPid() override;
    void BeforeChange() override;
    void Select(int position, int pid, SentFn done) override;
    void Changed(int position, int pid, bool upload, SentFn done) override;

private:
    // Calls done with the result of the next upload of pid.
    void AwaitUpload(int pid, SentFn done);

    CProfilePage& m_page;
    CProfileStore& m_store;
    const int& m_connectionState;
    QString m_userFolder;
    CCtlService m_service;
};
