/*
 * Helpers for the database file and its -journal, -wal and -shm companions. They remove all of
 * these together, read the process umask without changing it, and give files the mode 0666 minus
 * that umask; for example, umask 022 gives 0644 and 077 gives 0600. UriOf turns a path into a
 * percent-encoded file: URI for connection strings.
 */
#include "CDatabaseFiles.h"

#include "Logging.h"

#include <QFile>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

QStringList CDatabaseFiles::Companions(const QString& databasePath) {
    return {databasePath + QStringLiteral("-journal"), databasePath + QStringLiteral("-wal"),
            databasePath + QStringLiteral("-shm")};
}

// Tries every file even after a failure; a file that is not there is not a failure.
bool CDatabaseFiles::Remove(const QString& databasePath) {
    bool ok = true;
    for (const QString& file : QStringList{databasePath} + Companions(databasePath)) {
        if (QFile::exists(file) && !QFile::remove(file)) {
            qCWarning(lcStore, "cannot remove %s", qUtf8Printable(file));
            ok = false;
        }
    }
    return ok;
}

mode_t CDatabaseFiles::UserFileMode() {
    // umask() can only be read by setting it, which races with other threads
    // creating files; the kernel reports it in /proc.
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    // Files in /proc report no size: read until the end instead of asking.
    if (status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // Parsed in base 8, so "Umask:\t0027" gives 027 and a mode of 0640.
                const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok) {
                    mask = static_cast<mode_t>(value & 0777);
                }
                break;
            }
        }
    }
    return static_cast<mode_t>(0666 & ~mask);
}

bool CDatabaseFiles::ApplyUserMode(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (::chmod(name.constData(), UserFileMode()) != 0) {
        qCWarning(lcStore, "cannot set the mode of %s", name.constData());
        return false;
    }
    return true;
}

void CDatabaseFiles::NormalizeCompanions(const QString& databasePath) {
    const mode_t wanted = UserFileMode();
    for (const QString& file : Companions(databasePath)) {
        const QByteArray name = QFile::encodeName(file);
        struct stat st {};
        // lstat is used so a symbolic link at a companion's name is skipped, not followed. Only
        // regular files owned by the effective user are touched, and chmod runs only when the
        // permission bits differ.
        if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid()) {
            continue;
        }
        if ((st.st_mode & 0777) != wanted) {
            ApplyUserMode(file);
        }
    }
}

QByteArray CDatabaseFiles::UriOf(const QString& path) {
    // Every byte except letters, digits, "-._~" and '/' is percent-encoded; for example, /a b;c
    // becomes file:/a%20b%3Bc.
    return QByteArray("file:") + QFile::encodeName(path).toPercentEncoding("/");
}
