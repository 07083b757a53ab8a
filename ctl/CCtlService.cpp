/*
 * Carries out a checked gmouse-ctl request against the profile store, the profile source and the
 * host program, answering through the done callback. Run() rechecks the request, needs an open
 * database, resolves the profile with Find(), then answers done directly or, for changes the mouse
 * should get, asks the host to upload and answers from the host's callback via FinishUpload().
 * Profiles are addressed by 1-based position in ListProfiles(), with 0 meaning the profile
 * SelectedPid() picks. Describe() builds the JSON shown for one profile from its buttons and
 * performance row.
 */
#include "CCtlService.h"

#include "CCtlTexts.h"
#include "CDatabase.h"
#include "CProfileFile.h"
#include "CProfileStore.h"
#include "CValueRanges.h"
#include "IProfileSource.h"
#include "Logging.h"

#include <QJsonArray>

#include <algorithm>

using namespace gm::ctl;

namespace {
// Keeps the low 24 bits and pads to six upper-case hex digits, e.g. 4088 (0xFF8) gives "#000FF8".
QString Colour(int rgb) {
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}
} // namespace

// Holds references only, so the store, the source and the host must outlive the service.
CCtlService::CCtlService(CProfileStore& store, IProfileSource& source, ICtlHost& host)
    : m_store(store), m_source(source), m_host(host) {}

// Resolves a 1-based list number, or 0 for the selected profile, to its position, pid and name; on
// failure it fills refusal and returns nothing.
std::optional<CCtlService::Target> CCtlService::Find(int number, CCtlReply* refusal) {
    const std::vector<ProfileEntry> list = m_store.ListProfiles();
    const int count = static_cast<int>(list.size());
    Target t;
    // For 0, the position is where SelectedPid() appears in the list, or 0 if it does not appear.
    if (number == 0) {
        const int selected = SelectedPid();
        t.position = 0;
        for (int i = 0; i < count; ++i) {
            if (list[size_t(i)].pid == selected) {
                t.position = i;
            }
        }
    } else {
        t.position = number - 1;
    }
    // E.g. with three profiles, number 5 gives position 4 and a refusal naming 5 and 3; an empty
    // list refuses every number, 0 included.
    if (t.position < 0 || t.position >= count) {
        *refusal =
            CCtlReply::Refused({kTextNoProfile, {QString::number(number), QString::number(count)}});
        return std::nullopt;
    }
    t.pid = list[size_t(t.position)].pid;
    t.name = list[size_t(t.position)].name;
    return t;
}

// Returns the host's stored pid while it is still in the profile list, otherwise the first
// profile's pid, and 0 when there are no profiles.
int CCtlService::SelectedPid() {
    const std::vector<ProfileEntry> list = m_store.ListProfiles();
    const int stored = m_host.SelectedPid();
    for (const ProfileEntry& e : list) {
        if (e.pid == stored) {
            return stored;
        }
    }
    return list.empty() ? 0 : list.front().pid;
}

// Builds one profile's JSON: 1-based number, name, whether it is selected, its button rows and,
// only when a performance row exists, DPI levels, rate, pointer speed and lighting.
QJsonObject CCtlService::Describe(const Target& target) {
    QJsonObject out{{QStringLiteral("number"), target.position + 1},
                    {QStringLiteral("name"), target.name},
                    {QStringLiteral("selected"), target.pid == SelectedPid()}};
    QJsonArray buttons;
    for (const ButtonAssignment& b : m_source.LoadButtons(target.pid)) {
        buttons.append(QJsonObject{{QStringLiteral("key"), b.keyID},
                                   {QStringLiteral("kind"), b.iButton},
                                   {QStringLiteral("function"), b.keyName}});
    }
    out.insert(QStringLiteral("buttons"), buttons);
    if (const std::optional<PerformanceRow> row = m_source.LoadPerformance(target.pid)) {
        QJsonArray levels;
        // The count is clamped to 1..5 so a stored count outside that range never reads past
        // iDPIx: 0 shows one level, 9 shows five.
        const int count = std::clamp(row->i5Cnt, 1, 5);
        for (int i = 0; i < count; ++i) {
            // Levels are stored in units of kDpiUnit and shown in DPI.
            levels.append(row->iDPIx[size_t(i)] * CValueRanges::kDpiUnit);
        }
        out.insert(QStringLiteral("dpiLevels"), levels);
        // iDPI is 0-based in the row and shown 1-based, like --current.
        out.insert(QStringLiteral("currentLevel"), row->iDPI + 1);
        // An index outside the rate table shows as 0.
        out.insert(QStringLiteral("rate"), CCtlRequest::RatePerSecond(row->iRat));
        out.insert(QStringLiteral("pointerSpeed"), row->iAcc);
        QJsonArray colours;
        for (const int c : row->iCr) {
            colours.append(Colour(c));
        }
        out.insert(
            QStringLiteral("lighting"),
            QJsonObject{{QStringLiteral("effect"), CValueRanges::LightingEffect(row->iBrDrSp)},
                        {QStringLiteral("optionA"), CValueRanges::LightingOptionA(row->iBrDrSp)},
                        {QStringLiteral("optionB"), CValueRanges::LightingOptionB(row->iBrDrSp)},
                        {QStringLiteral("colours"), colours}});
    }
    return out;
}

// Turns the host's delivery result into the reply, where sent is true only for Done. A failed
// delivery refuses an explicit upload but only adds notices to a change that is already stored.
void CCtlService::FinishUpload(const QJsonObject& data, ICtlHost::Sent sent, bool explicitUpload,
                               const DoneFn& done) {
    CCtlReply reply;
    reply.data = data;
    reply.data.insert(QStringLiteral("sent"), sent == ICtlHost::Sent::Done);
    if (sent == ICtlHost::Sent::Done) {
        done(reply);
        return;
    }
    // The reason: the mouse was not connected, or the upload did not arrive.
    const int text = sent == ICtlHost::Sent::NotConnected ? kTextNotConnected : kTextNotDelivered;
    if (explicitUpload) {
        // Nothing was changed, and what was asked for did not happen.
        CCtlReply refused = CCtlReply::Refused({text, {}});
        refused.data = reply.data;
        done(refused);
        return;
    }
    // The change is stored; the mouse gets it with the program's next upload.
    reply.notices << CCtlMessage{kTextStoredNotSent, {}} << CCtlMessage{text, {}};
    done(reply);
}

// Each branch below either calls done itself or hands done to a host callback that ends in
// FinishUpload() or a plain reply.
void CCtlService::Run(const CCtlRequest& request, const DoneFn& done) {
    // The same checks as on the command line, whoever sent the request.
    if (const CCtlMessage fault = request.Fault(); fault.IsSet()) {
        done(CCtlReply::Refused(fault));
        return;
    }
    // No command runs without the database, reads included.
    if (!m_store.Database().IsOpen()) {
        done(CCtlReply::Refused({kTextNoDatabase, {}}));
        return;
    }
    // The host is told before any branch runs, and only for kinds that change the database or the
    // mouse.
    if (request.Changes()) {
        m_host.BeforeChange();
    }
    CCtlReply refusal;
    using Kind = CCtlRequest::Kind;
    switch (request.kind) {
    case Kind::List: {
        QJsonArray profiles;
        // Marks the same profile that Find(0) resolves to.
        const int selected = SelectedPid();
        const std::vector<ProfileEntry> list = m_store.ListProfiles();
        for (size_t i = 0; i < list.size(); ++i) {
            const bool isSelected = list[i].pid == selected;
            profiles.append(QJsonObject{{QStringLiteral("number"), int(i) + 1},
                                        {QStringLiteral("name"), list[i].name},
                                        {QStringLiteral("selected"), isSelected}});
        }
        CCtlReply reply;
        reply.data.insert(QStringLiteral("profiles"), profiles);
        done(reply);
        return;
    }
    case Kind::Show: {
        const std::optional<Target> t = Find(request.profile, &refusal);
        if (!t) {
            done(refusal);
            return;
        }
        CCtlReply reply;
        reply.data = Describe(*t);
        done(reply);
        return;
    }
    case Kind::Select: {
        const std::optional<Target> t = Find(request.profile, &refusal);
        if (!t) {
            done(refusal);
            return;
        }
        const QJsonObject data{{QStringLiteral("number"), t->position + 1},
                               {QStringLiteral("name"), t->name}};
        // FinishUpload() is called as not explicit, so a failed delivery gives exit 0 with notices
        // rather than a refusal.
        m_host.Select(t->position, t->pid, [this, data, done](ICtlHost::Sent sent) {
            FinishUpload(data, sent, false, done);
        });
        return;
    }
    case Kind::Upload: {
        // Upload always sends the selected profile; as an explicit upload, a failed delivery is a
        // refusal.
        const std::optional<Target> t = Find(0, &refusal);
        if (!t) {
            done(refusal);
            return;
        }
        const QJsonObject data{{QStringLiteral("number"), t->position + 1}};
        m_host.Changed(t->position, t->pid, true, [this, data, done](ICtlHost::Sent sent) {
            FinishUpload(data, sent, true, done);
        });
        return;
    }
    case Kind::Dpi:
    case Kind::Rate: {
        // Dpi and rate always change the selected profile, which needs a stored performance row.
        const std::optional<Target> t = Find(0, &refusal);
        if (!t) {
            done(refusal);
            return;
        }
        std::optional<PerformanceRow> row = m_store.LoadPerformance(t->pid);
        if (!row) {
            done(CCtlReply::Refused({kTextNotStored, {}}));
            return;
        }
        if (request.kind == Kind::Rate) {
            // RateIndex() cannot be -1 here because Fault() has accepted the rate.
            row->iRat = CCtlRequest::RateIndex(request.rate);
        } else {
            if (!request.levels.empty()) {
                // Levels beyond the new count keep their values, as in the
                // DPI dialog.
                row->i5Cnt = static_cast<int>(request.levels.size());
                // E.g. a row with five levels given --levels 800,1600 gets i5Cnt 2 and new values
                // in its first two slots.
                for (size_t i = 0; i < request.levels.size(); ++i) {
                    row->iDPIx[i] = request.levels[i] / CValueRanges::kDpiUnit;
                }
            }
            if (request.current != 0) {
                // Checked against the count after any new levels: with two levels, --current 3 is
                // refused here even though Fault() allowed it.
                if (request.current > row->i5Cnt) {
                    done(CCtlReply::Refused({kTextBadCurrent, {}}));
                    return;
                }
                row->iDPI = request.current - 1;
            } else if (row->iDPI >= row->i5Cnt) {
                row->iDPI = row->i5Cnt - 1;
            }
        }
        // The whole row must be one a window could store before it is written.
        if (!CValueRanges::PerformanceFault(*row).isEmpty()) {
            qCWarning(lcApp) << "gmouse-ctl: refused a performance row:"
                             << CValueRanges::PerformanceFault(*row);
            done(CCtlReply::Refused(
                {request.kind == Kind::Rate ? kTextBadRate : kTextBadLevels, {}}));
            return;
        }
        // Nothing reaches the host when the store write fails.
        if (!m_store.UpdatePerformance(*row)) {
            done(CCtlReply::Refused({kTextNotStored, {}}));
            return;
        }
        // Described after the write, so the reply shows the stored values.
        const QJsonObject data = Describe(*t);
        m_host.Changed(t->position, t->pid, true, [this, data, done](ICtlHost::Sent sent) {
            FinishUpload(data, sent, false, done);
        });
        return;
    }
    // Export reads the profile from the source and writes the file here; the detailed error goes
    // only to the log, while the reply names the path.
    case Kind::Export: {
        const std::optional<Target> t = Find(request.profile, &refusal);
        if (!t) {
            done(refusal);
            return;
        }
        QString error;
        if (!CProfileFile::Export(request.path, t->name, t->pid, m_source.LoadButtons(t->pid),
                                  m_source.LoadPerformance(t->pid), &error,
                                  m_store.LoadProfileMatch(t->pid))) {
            qCWarning(lcApp) << "gmouse-ctl: export failed:" << error;
            done(CCtlReply::Refused({kTextCannotWrite, {request.path}}));
            return;
        }
        CCtlReply reply;
        reply.data = QJsonObject{{QStringLiteral("number"), t->position + 1},
                                 {QStringLiteral("file"), request.path}};
        done(reply);
        return;
    }
    case Kind::Import: {
        const std::optional<Target> t = Find(request.profile, &refusal);
        if (!t) {
            done(refusal);
            return;
        }
        QString error;
        // Content that is not a profile file at all is refused without details.
        const std::optional<ImportedProfile> file = CProfileFile::Parse(request.content, &error);
        if (!file) {
            done(CCtlReply::Refused({kTextNotProfileFile, {}}));
            return;
        }
        // From a script nobody can be asked: a file with any damaged part is
        // refused whole.
        if (file->damagedParts > 0 || !file->name) {
            qCWarning(lcApp) << "gmouse-ctl: refused a damaged profile file:" << file->faults;
            done(CCtlReply::Refused({kTextDamagedFile, {QString::number(file->damagedParts)}}));
            return;
        }
        // The profile keeps its pid and takes the file's name, buttons, performance row and
        // patterns.
        if (!m_store.ApplyImportedProfile(t->pid, *file->name, file->buttons, file->performance,
                                          file->patterns)) {
            done(CCtlReply::Refused({kTextNotStored, {}}));
            return;
        }
        // Only the selected profile is sent to the mouse; the host is told of other profiles with
        // that flag false.
        const bool selected = t->pid == SelectedPid();
        // t still holds the name from before the import, so the description uses the file's name.
        Target renamed = *t;
        renamed.name = *file->name;
        const QJsonObject data = Describe(renamed);
        m_host.Changed(t->position, t->pid, selected,
                       [this, data, selected, done](ICtlHost::Sent sent) {
                           // For a profile that is not selected, the reply has no "sent" key and
                           // ignores the delivery result.
                           if (!selected) {
                               CCtlReply reply;
                               reply.data = data;
                               done(reply);
                               return;
                           }
                           FinishUpload(data, sent, false, done);
                       });
        return;
    }
    }
}
