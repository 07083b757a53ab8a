#include "CTestDatabase.h"

#include "CQuery.h"

namespace {

// unixODBC fixes the folder of odbcinst.ini at its first use in a process;
// one folder per test process also keeps parallel test processes from
// rewriting each other's data source.
QString ProcessOdbcFolder() {
    static QTemporaryDir folder;
    return folder.path() + QLatin1Char('/');
}

} // namespace

CTestDatabase::CTestDatabase() {
    settings.programFolder = QStringLiteral(GMOUSE_TEST_BIN_DIR);
    settings.sqlFolder = settings.programFolder + QStringLiteral("sql/");
    settings.userFolder = dir.path() + QLatin1Char('/');
    settings.odbcFolder = ProcessOdbcFolder();
    language.Load(settings.programFolder, QStringLiteral("en"));
}

CTestDatabase::~CTestDatabase() {
    worker.reset();
}

bool CTestDatabase::Open(int timeoutMs) {
    worker = std::make_unique<CMsgThreads>(db, messageBox, language, settings);
    worker->Start();
    worker->PostOpenDatabase();
    return worker->WaitUntilOpen(timeoutMs);
}

bool CTestDatabase::Exec(const char* sql) {
    return db.Execute(QByteArray(sql));
}

QString CTestDatabase::Scalar(const QByteArray& sql) {
    CQuery q(db, sql);
    q.BindText(256);
    return q.Fetch() ? q.Text(0) : QString();
}
