#pragma once
// The ODBC side of the set-up: where the driver manager looks for its files,
// our driver entry, and the registration of the data source "kqvDB".
//
// unixODBC reads its driver list from $ODBCSYSINI/odbcinst.ini and the user's
// data sources from $ODBCINI. Both are pointed into the ODBC folder of the
// settings (the per-user folder), so no root rights are needed and the user's
// own ~/.odbc.ini is never touched. unixODBC takes $ODBCSYSINI once per
// process: the folder cannot change during a run.
// The driver entry names the SQLite3 ODBC driver as Driver= and our setup
// library (which provides ConfigDSN) as Setup=, so SQLConfigDataSource works.
#include "CStoreSettings.h"

#include <QByteArray>
#include <QString>

class COdbcConfig {
public:
    static constexpr const char* kDataSource = "kqvDB";
    static constexpr const char* kUser = "sa";
    static constexpr const char* kPassword = "";
    static constexpr const char* kDriverName = "gmouse SQLite3 ODBC Driver";

    explicit COdbcConfig(CStoreSettings settings);

    // Sets ODBCSYSINI and ODBCINI. Must run before any ODBC call of the
    // process, and before other threads start reading the environment.
    void PrepareEnvironment() const;

    // Writes our driver entry to odbcinst.ini; false when it cannot be written.
    bool InstallDriver() const;

    // The registration text: "key=value" entries each ended by a NUL, the
    // list ended by a second NUL.
    QByteArray RegistrationText() const;

    // InstallDriver, then SQLConfigDataSource(ODBC_ADD_DSN); an existing data
    // source is updated. False when the installer refused.
    bool RegisterDataSource() const;

    QString SetupLibraryPath() const;
    QString ExtensionPath() const;
    static QString SqliteDriverPath();

private:
    CStoreSettings m_settings;
};
