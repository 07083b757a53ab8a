#include "COdbcConfig.h"

#include "Logging.h"

#include <QDir>
#include <QFileInfo>

#include <odbcinst.h>

#ifndef GMOUSE_SQLITE_ODBC_DRIVER
#define GMOUSE_SQLITE_ODBC_DRIVER "libsqlite3odbc.so"
#endif

COdbcConfig::COdbcConfig(CStoreSettings settings) : m_settings(std::move(settings)) {}

void COdbcConfig::PrepareEnvironment() const {
    QDir().mkpath(m_settings.odbcFolder);
    QString folder = m_settings.odbcFolder;
    if (folder.endsWith(QLatin1Char('/')) && folder.size() > 1) {
        folder.chop(1);
    }
    // The program sets both before its application object exists; once other
    // threads run, an unchanged variable is not written again (a write can
    // move the environment under a thread reading it).
    const auto set = [](const char* name, const QByteArray& value) {
        if (qgetenv(name) != value) {
            qputenv(name, value);
        }
    };
    set("ODBCSYSINI", QFile::encodeName(folder));
    set("ODBCINI", QFile::encodeName(m_settings.odbcFolder + QStringLiteral("odbc.ini")));
}

QString COdbcConfig::SetupLibraryPath() const {
    return m_settings.programFolder + QStringLiteral("libgmouse_odbcsetup.so");
}

QString COdbcConfig::ExtensionPath() const {
    return m_settings.programFolder + QStringLiteral("libgmouse_sqlnow.so");
}

QString COdbcConfig::SqliteDriverPath() {
    // The path found when the program was built; if the driver has moved, the
    // bare name lets the loader search its usual folders.
    const QString built = QStringLiteral(GMOUSE_SQLITE_ODBC_DRIVER);
    if (QFileInfo::exists(built)) {
        return built;
    }
    for (const char* candidate : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so",
                                  "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so",
                                  "/usr/lib64/libsqlite3odbc.so", "/usr/lib/libsqlite3odbc.so"}) {
        if (QFileInfo::exists(QString::fromLatin1(candidate))) {
            return QString::fromLatin1(candidate);
        }
    }
    return QStringLiteral("libsqlite3odbc.so");
}

bool COdbcConfig::InstallDriver() const {
    const QByteArray section = kDriverName;
    const struct {
        const char* key;
        QByteArray value;
    } entries[] = {
        {"Description", "SQLite3 ODBC driver with the gmouse setup library"},
        {"Driver", QFile::encodeName(SqliteDriverPath())},
        {"Setup", QFile::encodeName(SetupLibraryPath())},
        {"Threading", "2"},
    };
    for (const auto& e : entries) {
        if (!SQLWritePrivateProfileString(section.constData(), e.key, e.value.constData(),
                                          "odbcinst.ini")) {
            qCWarning(lcStore, "cannot write the ODBC driver entry (%s)", e.key);
            return false;
        }
    }
    return true;
}

QByteArray COdbcConfig::RegistrationText() const {
    QByteArray text;
    auto add = [&text](const QByteArray& entry) {
        text += entry;
        text += '\0';
    };
    add(QByteArray("DSN=") + kDataSource);
    add("Description=gmouse profiles");
    add("Database=" + QFile::encodeName(m_settings.DatabasePath()));
    // The program builds a missing database itself; the driver must not
    // silently create an empty one in its place.
    add("NoCreat=1");
    add("Timeout=" + QByteArray::number(m_settings.busyTimeoutMs));
    add("LoadExt=" + QFile::encodeName(ExtensionPath()));
    // Write-ahead logging: a commit is one append to the log instead of a
    // rollback journal written, synced and deleted; atomic all the same.
    add("JournalMode=WAL");
    text += '\0';
    return text;
}

bool COdbcConfig::RegisterDataSource() const {
    if (!InstallDriver()) {
        return false;
    }
    const QByteArray text = RegistrationText();
    if (!SQLConfigDataSource(nullptr, ODBC_ADD_DSN, kDriverName, text.constData())) {
        DWORD code = 0;
        char message[512] = {};
        WORD length = 0;
        if (SQLInstallerError(1, &code, message, sizeof message, &length) == SQL_SUCCESS) {
            qCWarning(lcStore, "data source registration failed: %s", message);
        } else {
            qCWarning(lcStore, "data source registration failed");
        }
        return false;
    }
    return true;
}
