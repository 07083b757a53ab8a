#pragma once
// Where the program finds its files.
//
// Program folder: the folder of the executable, with a trailing separator;
// read-only assets (skins, language files, config.data, the HID library) sit
// there. Per-user folder: every file the program writes (database,
// config.ini, registry.ini, ODBC setup files, the instance lock). It is
// $GMOUSE_DATA_DIR when set, else $XDG_DATA_HOME/gmouse, else
// ~/.local/share/gmouse.
#include <QString>

class CAppPaths {
public:
    static QString ProgramFolder();  // with trailing '/'
    static QString SkinFolder();     // ProgramFolder() + "skins/"
    static QString UserDataFolder(); // with trailing '/', created on demand
    static QString RuntimeFolder();  // for sockets: $XDG_RUNTIME_DIR or the temp folder, with '/'

    // Tests point the program folder at the build's asset folder.
    static void SetProgramFolderForTesting(const QString& folder);
};
