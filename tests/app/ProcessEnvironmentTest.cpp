#include "CMouseApp.h"
#include "COdbcConfig.h"
#include "CStoreSettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>

namespace {
// Every setenv of this process (Qt's qputenv among them) is counted per
// variable of interest, then passed on to the C library.
std::atomic<int> g_odbcWrites{0};
} // namespace

extern "C" int setenv(const char* name, const char* value, int overwrite) {
    using Fn = int (*)(const char*, const char*, int);
    static const Fn next = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "setenv"));
    if (std::strncmp(name, "ODBC", 4) == 0) {
        ++g_odbcWrites;
    }
    return next(name, value, overwrite);
}

namespace {

// The program points unixODBC at its per-user folder before the application
// object exists. The database worker, started when Qt's threads already run,
// must then leave the environment alone: a write while other threads read the
// environment is a data race, even with the same value.
TEST(ProcessEnvironmentTest, OdbcFilesAreChosenOnceBeforeTheApplication) {
    QTemporaryDir user;
    const QByteArray oldData = qgetenv("GMOUSE_DATA_DIR");
    qputenv("GMOUSE_DATA_DIR", QFile::encodeName(user.path()));

    CMouseApp::PrepareProcessEnvironment();
    const QString folder = QDir(user.path()).absolutePath();
    EXPECT_EQ(qEnvironmentVariable("ODBCSYSINI"), folder);
    EXPECT_EQ(qEnvironmentVariable("ODBCINI"), folder + QStringLiteral("/odbc.ini"));

    ASSERT_GT(g_odbcWrites.load(), 0) << "the counter sees the writes";

    const int writes = g_odbcWrites.load();
    CStoreSettings settings;
    settings.userFolder = folder + QLatin1Char('/');
    settings.odbcFolder = settings.userFolder;
    COdbcConfig(settings).PrepareEnvironment();
    EXPECT_EQ(g_odbcWrites.load(), writes) << "the ODBC variables were written again";
    EXPECT_EQ(qEnvironmentVariable("ODBCSYSINI"), folder);

    // Another folder is still taken (tests point the store elsewhere).
    QTemporaryDir other;
    settings.odbcFolder = other.path() + QLatin1Char('/');
    COdbcConfig(settings).PrepareEnvironment();
    EXPECT_EQ(qEnvironmentVariable("ODBCSYSINI"), QDir(other.path()).absolutePath());

    qputenv("GMOUSE_DATA_DIR", oldData);
}

} // namespace
