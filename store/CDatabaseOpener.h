#pragma once
// The receiver of the database worker thread: lives on that thread and
// handles its one request, MSG_OPEN_DATABASE (wParam 1):
//
//  1. register the data source "kqvDB" (on failure: "ODBC Create Err!", go on);
//     a missing database file is then built from the shipped SQL files;
//  2.-4. environment handle, ODBC 3 behaviour, connection handle (on failure:
//     stop at once, no message, config.ini untouched);
//  5. connect as "sa" with an empty password (on failure: the connection
//     message of the language files with the database path and what to check,
//     go on); a connection to a file that is not a readable profile database
//     counts as failed too, so the program never works on a broken file;
//     once connected, the database watches its file (see CDatabase);
//  6. write "bNetWare" = 0 under "Setting" in config.ini.
//
// Every path ends the open attempt on the database, so a thread waiting in
// CDatabase::WaitUntilOpen() is released at once.
#include "CMessageTarget.h"
#include "CStoreSettings.h"

#include <QObject>

#include <functional>

class CDatabase;
class CLanguage;

class CDatabaseOpener : public QObject, public CMessageTarget {
    Q_OBJECT
public:
    // showMessage is called on this object's thread with the text of a
    // failure message; it must not block on the thread that waits for the
    // connection (CMsgThreads forwards it to its own thread).
    CDatabaseOpener(CDatabase& db, const CLanguage& language, CStoreSettings settings,
                    std::function<void(const QString&)> showMessage);

    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override;
    bool event(QEvent* e) override;

    // The handling of MSG_OPEN_DATABASE, on the calling thread.
    void OpenLocalDatabase();

signals:
    // Emitted on the worker thread when the open attempt has ended.
    void OpenAttemptEnded();

public:
    static QString RegistrationFailedText() { return QStringLiteral("ODBC Create Err!"); }

private:
    bool VerifyDatabase();

    CDatabase& m_db;
    const CLanguage& m_language;
    CStoreSettings m_settings;
    std::function<void(const QString&)> m_showMessage;
};
