#pragma once
// The files that make up the profile database on disk: the database itself
// and the files SQLite keeps beside it ("-journal", "-wal", "-shm").
//
// SQLite gives the files it creates beside a database the mode of the
// database file, so a "-shm" made while the database was read-only stays
// read-only after the database is writable again. The program makes every
// file it creates follow the user's umask instead.
#include <QString>
#include <QStringList>

#include <sys/types.h>

class CDatabaseFiles {
public:
    // The companions of a database path: "-journal", "-wal", "-shm".
    static QStringList Companions(const QString& databasePath);
    // Removes the database file and its companions; true when none is left.
    static bool Remove(const QString& databasePath);
    // 0666 without the bits of the process's umask (read without changing it).
    static mode_t UserFileMode();
    // Gives the file the mode UserFileMode(); false when it cannot.
    static bool ApplyUserMode(const QString& path);
    // Gives the existing companions owned by this user the mode UserFileMode().
    static void NormalizeCompanions(const QString& databasePath);
    // The path as a SQLite URI ("file:" and the path, percent-encoded), so
    // characters a connection string cannot carry (';', '{', '}') reach the
    // driver unchanged.
    static QByteArray UriOf(const QString& path);
};
