#pragma once
// One database for a whole benchmark run, opened as the program opens it:
// a private folder, the program's SQL scripts and language file, the real
// ODBC driver through the database worker. Messages go to stderr.
#include "CDatabase.h"
#include "CLanguage.h"
#include "CMsgThreads.h"
#include "CStoreSettings.h"
#include "IMessageBox.h"

#include <QTemporaryDir>

#include <cstdio>
#include <memory>

class CBenchDatabase {
public:
    class QuietMessageBox : public IMessageBox {
    public:
        int Show(const QString& text, const QString&, Buttons) override {
            std::fprintf(stderr, "message: %s\n", qUtf8Printable(text));
            return IdOk;
        }
    };

    // binDir: the program folder of the build (skins, SQL, language files).
    explicit CBenchDatabase(const QString& binDir) {
        CStoreSettings s;
        s.programFolder = binDir;
        s.sqlFolder = s.programFolder + QStringLiteral("sql/");
        s.userFolder = dir.path() + QLatin1Char('/');
        s.odbcFolder = s.userFolder;
        language.Load(s.programFolder, QStringLiteral("en"));
        worker = std::make_unique<CMsgThreads>(db, box, language, s);
        worker->Start();
        worker->PostOpenDatabase();
        open = worker->WaitUntilOpen(60000);
    }

    QTemporaryDir dir;
    CLanguage language;
    CDatabase db;
    QuietMessageBox box;
    std::unique_ptr<CMsgThreads> worker;
    bool open = false;
};
