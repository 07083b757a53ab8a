/*
 * Fills every folder from CAppPaths and keeps the ODBC ini files beside the user's database.
 */
#include "CStoreSettings.h"

#include "CAppPaths.h"

CStoreSettings CStoreSettings::Defaults() {
    CStoreSettings s;
    s.programFolder = CAppPaths::ProgramFolder();
    s.sqlFolder = CAppPaths::AssetFolder() + QStringLiteral("sql/");
    s.userFolder = CAppPaths::UserDataFolder();
    s.odbcFolder = s.userFolder;
    return s;
}
