#pragma once
// Where the program finds its files.
//
// Program folder: the folder of the executable, with a trailing separator;
// the program's private libraries (the HID library, the ODBC setup library,
// the SQL extension) sit there. Asset folder: the read-only assets (skins,
// language files, SQL scripts, config.data). In a build folder both are the
// same folder; in an installed tree the assets lie in share/gmouse, found
// from the program folder by the relative path the build recorded, so a tree
// copied or unpacked anywhere else works as well. Per-user folder: every file the program writes
// (database, config.ini, registry.ini, ODBC setup files, the instance lock). It is $GMOUSE_DATA_DIR
// when set, else $XDG_DATA_HOME/gmouse, else
// ~/.local/share/gmouse.
#include <QString>

class CAppPaths {
public:
    static QString ProgramFolder();  // with trailing '/'
    static QString AssetFolder();    // with trailing '/'
    static QString SkinFolder();     // AssetFolder() + "skins/"
    static QString UserDataFolder(); // with trailing '/', created on demand
    static QString RuntimeFolder();  // for sockets: $XDG_RUNTIME_DIR or the temp folder, with '/'

    // The asset folder of a program folder: the folder itself when it holds
    // the skins (a build folder), else the installed share folder relative
    // to it. Returns the program folder too when neither holds them.
    static QString AssetFolderOf(const QString& programFolder);

    // Tests point the program folder at the build's asset folder.
    static void SetProgramFolderForTesting(const QString& folder);
};
