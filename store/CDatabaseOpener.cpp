#include "CDatabaseOpener.h"

#include "CDatabase.h"
#include "CDatabaseCreator.h"
#include "CDatabaseFiles.h"
#include "CIniFile.h"
#include "COdbcConfig.h"
#include "CQuery.h"
#include "CSql.h"
#include "CStoreFailureText.h"
#include "Logging.h"
#include "Messages.h"
#include "SqlCatalogue.h"

CDatabaseOpener::CDatabaseOpener(CDatabase& db, const CLanguage& language, CStoreSettings settings,
                                 std::function<void(const QString&)> showMessage)
    : m_db(db), m_language(language), m_settings(std::move(settings)),
      m_showMessage(std::move(showMessage)) {}

bool CDatabaseOpener::event(QEvent* e) {
    return CMessageTarget::DispatchEvent(e) || QObject::event(e);
}

qintptr CDatabaseOpener::OnMessage(quint32 message, quintptr wParam, qintptr) {
    if (message == gm::MSG_OPEN_DATABASE && wParam == 1) {
        OpenLocalDatabase();
        emit OpenAttemptEnded();
        return 1;
    }
    return 0;
}

void CDatabaseOpener::OpenLocalDatabase() {
    if (m_db.OpenFinished()) {
        return; // one connection per run
    }
    const COdbcConfig odbc(m_settings);

    // 1. Register the data source, then build a missing database file.
    if (!odbc.RegisterDataSource()) {
        m_showMessage(RegistrationFailedText());
    } else if (!CDatabaseCreator(m_settings).CreateIfMissing()) {
        qCWarning(lcStore, "the profile database %s could not be built",
                  qUtf8Printable(m_settings.DatabasePath()));
    }

    // Files SQLite left beside the database with the mode of a read-only
    // database follow the umask again.
    CDatabaseFiles::NormalizeCompanions(m_settings.DatabasePath());

    // 2.-5. Handles and connection.
    const CDatabase::ConnectResult result =
        m_db.Connect(COdbcConfig::kDataSource, COdbcConfig::kUser, COdbcConfig::kPassword);
    if (result == CDatabase::ConnectResult::HandleError) {
        m_db.FinishOpen(false);
        return;
    }
    bool connected = result == CDatabase::ConnectResult::Connected;
    if (connected) {
        m_db.EnableStatements(true);
        connected = VerifyDatabase();
        m_db.EnableStatements(false);
    }
    if (connected) {
        m_db.WatchFile(m_settings.DatabasePath());
    } else {
        qCWarning(lcStore,
                  "cannot connect to the profile database %s: check that its folder can be "
                  "written and that it is a gmouse profile database",
                  qUtf8Printable(m_settings.DatabasePath()));
        m_showMessage(CStoreFailureText::ForConnectFailure(&m_language, m_settings.DatabasePath()));
    }

    // 6. The network flag; nothing reads it back.
    CIniFile(m_settings.ConfigIniPath())
        .WriteInt(QStringLiteral("Setting"), QStringLiteral("bNetWare"), 0);
    // Released only now, so whoever waits sees the messages queued and
    // config.ini written.
    m_db.FinishOpen(connected);
    qCInfo(lcStore, "database %s", connected ? "open" : "not available");
}

bool CDatabaseOpener::VerifyDatabase() {
    // The driver opens any file; the first statement tells whether it is a
    // profile database.
    CQuery q(m_db, CSql::Format(Sql::kSelectMaxPid));
    q.BindInt();
    if (!q.Ok()) {
        return false;
    }
    while (q.Fetch()) {
    }
    return true;
}
