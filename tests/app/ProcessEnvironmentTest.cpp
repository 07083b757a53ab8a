#include "CMouseApp.h"
#include "COdbcConfig.h"
#include "CStoreSettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The program points unixODBC at its per-user folder before the application
// object exists. The database worker, started when Qt's threads already run,
// must then leave the environment alone: writing a variable again moves its
// storage under any thread reading it.
TEST(ProcessEnvironmentTest, OdbcFilesAreChosenOnceBeforeTheApplication) {
    QTemporaryDir user;
    const QByteArray oldData = qgetenv("GMOUSE_DATA_DIR");
    qputenv("GMOUSE_DATA_DIR", QFile::encodeName(user.path()));

    CMouseApp::PrepareProcessEnvironment();
    const QString folder = QDir(user.path()).absolutePath();
    EXPECT_EQ(qEnvironmentVariable("ODBCSYSINI"), folder);
    EXPECT_EQ(qEnvironmentVariable("ODBCINI"), folder + QStringLiteral("/odbc.ini"));

    const char* sysIni = std::getenv("ODBCSYSINI");
    const char* ini = std::getenv("ODBCINI");
    CStoreSettings settings;
    settings.userFolder = folder + QLatin1Char('/');
    settings.odbcFolder = settings.userFolder;
    COdbcConfig(settings).PrepareEnvironment();
    EXPECT_EQ(std::getenv("ODBCSYSINI"), sysIni) << "ODBCSYSINI was written again";
    EXPECT_EQ(std::getenv("ODBCINI"), ini) << "ODBCINI was written again";

    qputenv("GMOUSE_DATA_DIR", oldData);
}

} // namespace
