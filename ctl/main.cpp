// gmouse-ctl: the profiles and performance settings of the gaming mouse from
// a shell or a script.
//
//   gmouse-ctl [--json] list | select N | show [N]
//              | dpi --levels 800,1600,3200 [--current 2] | rate 500
//              | export N FILE | import N FILE | upload
//
// While gmouse runs, the command goes to it through its socket and it does
// the work, so its windows and the mouse stay in step. Otherwise gmouse-ctl
// works on the database and the mouse itself, holding the program's
// single-instance lock meanwhile. Exit codes: 0 done, 1 usage, 2 refused
// (with a one-line reason on standard error); a refusal changes nothing.
#include "CAppPaths.h"
#include "CCtlReply.h"
#include "CCtlRequest.h"
#include "CCtlService.h"
#include "CCtlText.h"
#include "CCtlTexts.h"
#include "CDatabase.h"
#include "CDatabaseOpener.h"
#include "CLanguage.h"
#include "COdbcConfig.h"
#include "CProfileFile.h"
#include "CProfileSource.h"
#include "CProfileStore.h"
#include "CSingleInstance.h"
#include "CStandaloneHost.h"
#include "CStoreSettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QThread>

#include <cstdio>

using namespace gm::ctl;

namespace {
// The same lock and socket as the program's (CMouseApp::kInstanceName).
constexpr const char* kInstanceName = "Vorak Game Mouse Driver Normal_configure";
// How long gmouse-ctl tries to get the lock or an answer before it gives up.
constexpr int kBusyWaitMs = 5000;
// The running program answers after the upload a command started.
constexpr int kAnswerWaitMs = 30000;

void PrintLine(FILE* stream, const QString& text) {
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stream, "gmouse-ctl: %s\n", line.toLocal8Bit().constData());
}

int Finish(const CLanguage& language, const CCtlRequest& request, const CCtlReply& reply) {
    for (const CCtlMessage& note : reply.notices) {
        PrintLine(stderr, note.Text(language));
    }
    if (reply.exitCode != 0) {
        PrintLine(stderr, reply.error.Text(language));
        return 2;
    }
    QString out;
    if (request.json) {
        out = QString::fromUtf8(QJsonDocument(reply.data).toJson(QJsonDocument::Indented));
    } else if (request.kind == CCtlRequest::Kind::List) {
        out = CCtlText(language).List(reply.data);
    } else if (request.kind == CCtlRequest::Kind::Show) {
        out = CCtlText(language).Show(reply.data);
    }
    std::fputs(out.toLocal8Bit().constData(), stdout);
    return 0;
}

// The file an import reads: a regular file of profile size, read here so
// the program never opens a path it is given.
std::optional<CCtlReply> ReadImportFile(CCtlRequest* request) {
    const QFileInfo info(request->path);
    if (!info.isFile()) {
        return CCtlReply::Refused({kTextCannotRead, {request->path}});
    }
    if (info.size() > CProfileFile::kMaxFileSize) {
        return CCtlReply::Refused({kTextNotProfileFile, {}});
    }
    QFile file(request->path);
    if (!file.open(QIODevice::ReadOnly)) {
        return CCtlReply::Refused({kTextCannotRead, {request->path}});
    }
    request->content = file.read(CProfileFile::kMaxFileSize + 1);
    if (request->content.size() > CProfileFile::kMaxFileSize) {
        return CCtlReply::Refused({kTextNotProfileFile, {}});
    }
    request->path.clear();
    return std::nullopt;
}

CCtlReply RunHere(const CLanguage& language, const CCtlRequest& request) {
    const CStoreSettings settings = CStoreSettings::Defaults();
    CDatabase db;
    QString failure;
    CDatabaseOpener opener(db, language, settings,
                           [&failure](const QString& text) { failure = text; });
    opener.OpenLocalDatabase();
    if (!db.IsOpen()) {
        return CCtlReply::Refused({kTextNoDatabase, {}});
    }
    CProfileStore store(db);
    CProfileSource source(db);
    CStandaloneHost host(source, CAppPaths::ProgramFolder(), settings.userFolder);
    CCtlService service(store, source, host);
    CCtlReply result = CCtlReply::Refused({kTextNotStored, {}});
    service.Run(request, [&result](const CCtlReply& reply) { result = reply; });
    return result;
}
} // namespace

int main(int argc, char** argv) {
    // The ODBC files of the per-user folder, before Qt starts threads.
    {
        CStoreSettings settings;
        settings.userFolder = CAppPaths::UserDataFolder();
        settings.odbcFolder = settings.userFolder;
        COdbcConfig(settings).PrepareEnvironment();
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("gmouse-ctl"));
    // Standard error carries the one-line reason only; QT_LOGGING_RULES
    // turns the log back on.
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));

    CLanguage language;
    language.Load(CAppPaths::AssetFolder());

    CCtlParsed parsed = CCtlRequest::FromArguments(app.arguments().mid(1));
    if (!parsed.request) {
        PrintLine(stderr, parsed.message.Text(language));
        if (parsed.exitCode == 1) {
            std::fprintf(stderr,
                         "%s gmouse-ctl [--json] list | select N | show [N] | "
                         "dpi --levels DPI,DPI,... [--current K] | rate 125|250|500|1000 | "
                         "export N FILE | import N FILE | upload\n",
                         language.String(kTextUsage).toLocal8Bit().constData());
        }
        return parsed.exitCode;
    }
    CCtlRequest request = *parsed.request;
    if (request.kind == CCtlRequest::Kind::Import) {
        if (const std::optional<CCtlReply> refused = ReadImportFile(&request)) {
            return Finish(language, request, *refused);
        }
    }

    CSingleInstance instance(QString::fromLatin1(kInstanceName), CAppPaths::UserDataFolder(),
                             CAppPaths::RuntimeFolder());
    QDeadlineTimer deadline(kBusyWaitMs);
    bool reached = false;
    while (true) {
        const CSingleInstance::Claim claim = instance.TryClaim(false);
        if (claim == CSingleInstance::Claim::FolderUnusable) {
            return Finish(language, request, CCtlReply::Refused({kTextNoDatabase, {}}));
        }
        if (claim == CSingleInstance::Claim::First) {
            // Nobody else runs: the work is done here, under the lock.
            const CCtlReply reply = RunHere(language, request);
            instance.Release();
            return Finish(language, request, reply);
        }
        const std::optional<QByteArray> answer =
            instance.Ask(request.ToJsonLine(), kAnswerWaitMs, &reached);
        if (answer) {
            const std::optional<CCtlReply> reply = CCtlReply::FromJson(*answer);
            if (!reply) {
                return Finish(language, request, CCtlReply::Refused({kTextNoAnswer, {}}));
            }
            return Finish(language, request, *reply);
        }
        if (deadline.hasExpired()) {
            break;
        }
        // Another gmouse-ctl holds the lock, or the program is starting and
        // does not take requests yet.
        QThread::msleep(100);
    }
    return Finish(language, request, CCtlReply::Refused({reached ? kTextNoAnswer : kTextBusy, {}}));
}
