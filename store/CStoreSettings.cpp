#include "CStoreSettings.h"

#include "CAppPaths.h"

CStoreSettings CStoreSettings::Defaults() {
    CStoreSettings s;
    s.programFolder = CAppPaths::ProgramFolder();
    s.sqlFolder = s.programFolder + QStringLiteral("sql/");
    s.userFolder = CAppPaths::UserDataFolder();
    s.odbcFolder = s.userFolder;
    return s;
}
