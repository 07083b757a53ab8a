#pragma once
// Where the profile store finds its pieces. The program uses Defaults();
// tests point the folders at temporary ones.
#include <QString>

struct CStoreSettings {
    QString programFolder; // libgmouse_odbcsetup.so and libgmouse_sqlnow.so, with '/'
    QString sqlFolder;     // the *.sql files that build a new database, with '/'
    QString userFolder;    // vorak.db and config.ini, with '/'
    // odbcinst.ini and odbc.ini, with '/'. unixODBC reads the folder of
    // odbcinst.ini once per process, so it must not change during a run; the
    // program uses the per-user folder.
    QString odbcFolder;
    // How long a change waits for another program's lock before it fails: short,
    // so a locked database never freezes the window.
    int busyTimeoutMs = 500;

    QString DatabasePath() const { return userFolder + QStringLiteral("vorak.db"); }
    QString ConfigIniPath() const { return userFolder + QStringLiteral("config.ini"); }

    // Program folder, the asset folder's "sql/" folder and the per-user
    // folder of CAppPaths.
    static CStoreSettings Defaults();
};
