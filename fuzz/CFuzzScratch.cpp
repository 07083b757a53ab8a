#include "CFuzzScratch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir& Dir() {
    // Lives until exit; QTemporaryDir removes the folder then. Inputs are
    // written many thousand times a second: a memory file system is used
    // when there is one.
    static QTemporaryDir dir((QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                  ? QStringLiteral("/dev/shm")
                                  : QDir::tempPath()) +
                             QStringLiteral("/gmouse-fuzz-XXXXXX"));
    return dir;
}

} // namespace

QString CFuzzScratch::Folder() {
    if (!Dir().isValid()) {
        std::fprintf(stderr, "fuzz: cannot create a scratch folder\n");
        std::abort();
    }
    return Dir().path() + QLatin1Char('/');
}

QString CFuzzScratch::WriteBytes(const QString& name, const QByteArray& bytes) {
    const QString path = Folder() + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Removed first so every input is a new file: readers that cache by file
    // identity see each input as a change.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

QString CFuzzScratch::Write(const QString& name, const uint8_t* data, size_t size) {
    return WriteBytes(
        name, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
}

void CFuzzScratchFail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz: check failed at %s:%d: %s\n", file, line, what);
    std::abort();
}
