#pragma once
// The user's texts for profile database failures, from the language files:
// why a change was not stored, and why the database could not be opened.
// Each message is made of short texts, one per line: what happened, the
// database file, what to do.
#include <QString>

class CDatabase;
class CLanguage;

class CStoreFailureText {
public:
    // Language file numbers.
    enum Id {
        ReadOnly = 1300,
        Busy = 1301,
        NotStored = 1302,
        Gone = 1303,
        Replaced = 1304,
        ConnectFailed = 1305,
        DatabaseFile = 1306,
        MakeWritable = 1307,
        CloseOther = 1308,
        SeeLog = 1309,
        KeptUntilEnd = 1310,
        NotWrittenBack = 1311,
        UsesNewFile = 1312,
        SavedIn = 1313,
        CheckFolder = 1314,
        MoveDamaged = 1315,
    };

    // Without texts (no language) only the paths remain.
    // The message for the database's last failed change, naming its file.
    static QString ForLastFailure(const CLanguage* language, const CDatabase& db);
    // The connection failure message with the database path and what to check.
    static QString ForConnectFailure(const CLanguage* language, const QString& databasePath);
};
