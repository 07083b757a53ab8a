#pragma once
// A profile database in a fresh temporary folder, opened the way the program
// opens it: the worker thread registers the data source, builds the database
// from the shipped SQL files and connects through the real unixODBC driver
// manager and SQLite ODBC driver.
//
// The ODBC configuration files live in one folder per test process:
// unixODBC reads the location of odbcinst.ini once per process.
#include "CDatabase.h"
#include "CLanguage.h"
#include "CMsgThreads.h"
#include "CRecordingMessageBox.h"
#include "CStoreSettings.h"

#include <QTemporaryDir>

#include <memory>

class CTestDatabase {
public:
    CTestDatabase();
    ~CTestDatabase();

    // Settings for the temporary folder: the build's program folder and SQL
    // files, the shared ODBC folder.
    CStoreSettings settings;

    // The texts the program shows (English unless a test loads another).
    CLanguage language;

    // Starts the worker, asks it to open the database and waits; true when open.
    bool Open(int timeoutMs = 60000);

    // Runs a statement that is not part of the program's catalogue (test set-up).
    bool Exec(const char* sql);
    bool Exec(const QString& sql) { return Exec(sql.toUtf8().constData()); }
    // First column of the first row of a query, as text ("" when no row).
    QString Scalar(const QByteArray& sql);

    CDatabase db;
    CRecordingMessageBox messageBox;
    std::unique_ptr<CMsgThreads> worker;
    QTemporaryDir dir;
};
