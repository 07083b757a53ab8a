#pragma once
// Carries out gmouse-ctl commands on the profile database, for gmouse-ctl
// itself and for the running program alike. A refused command changes
// nothing: every value is checked before the first write, and a write the
// database does not take is undone whole by the store's transaction.
#include "CCtlReply.h"
#include "CCtlRequest.h"
#include "ICtlHost.h"

#include <functional>
#include <optional>

class CProfileStore;
class IProfileSource;

class CCtlService {
public:
    using DoneFn = std::function<void(const CCtlReply&)>;

    CCtlService(CProfileStore& store, IProfileSource& source, ICtlHost& host);

    // Runs the request; done is called once with the reply (at once, or
    // after the upload the command started has ended).
    void Run(const CCtlRequest& request, const DoneFn& done);

private:
    struct Target {
        int position = -1;
        int pid = 0;
        QString name;
    };
    // The request's profile (or the selected one for 0); nothing and the
    // refusal set when there is no such profile.
    std::optional<Target> Find(int number, CCtlReply* refusal);
    QJsonObject Describe(const Target& target);
    // The remembered selection when it is in the list, else the first profile.
    int SelectedPid();
    void FinishUpload(const QJsonObject& data, ICtlHost::Sent sent, bool explicitUpload,
                      const DoneFn& done);

    CProfileStore& m_store;
    IProfileSource& m_source;
    ICtlHost& m_host;
};
