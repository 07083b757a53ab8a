/*
 * Reads a process's executable name from /proc: the exe link's file name, else comm; a
 * non-positive pid or nothing readable gives an empty string.
 */
#include "CProcessExecutable.h"

#include <QFile>
#include <QFileInfo>

QString CProcessExecutable::Name(qint64 pid) {
    if (pid <= 0) {
        return {};
    }
    const QString proc = QStringLiteral("/proc/%1/").arg(pid);
    const QString target = QFileInfo(proc + QStringLiteral("exe")).symLinkTarget();
    if (!target.isEmpty()) {
        // A replaced executable reads "name (deleted)".
        QString name = QFileInfo(target).fileName();
        name.remove(QStringLiteral(" (deleted)"));
        return name;
    }
    QFile comm(proc + QStringLiteral("comm"));
    if (comm.open(QIODevice::ReadOnly)) {
        // trimmed() drops the newline that comm ends with.
        return QString::fromUtf8(comm.read(64)).trimmed();
    }
    return {};
}
