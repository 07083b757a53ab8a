#pragma once
// An INI file: "[Section]" headers and "key=value" lines, UTF-8.
//
// Section and key names compare case-insensitively. Every write rewrites the
// file through a temporary file and a rename, so a crash never leaves it half
// written. Results follow the profile-file convention: true (nonzero) means
// success.
//
// Structures (ReadStruct/WriteStruct) are kept as one value of uppercase hex
// digits, two per byte in memory order, followed by two more hex digits of a
// checksum: the sum of all bytes modulo 256. A value of the wrong length, with
// a non-hex digit or with a wrong checksum is refused and the buffer is left
// untouched.
#include <QByteArray>
#include <QString>
#include <QStringList>

class CIniFile {
public:
    explicit CIniFile(QString path = {});
    // The same reading from text held in memory; no file is involved and
    // every write fails.
    static CIniFile FromText(const QByteArray& utf8);

    void SetPath(const QString& path) {
        m_path = path;
        m_cacheValid = false;
        m_inMemory = false;
    }
    const QString& Path() const { return m_path; }

    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;
    int ReadInt(const QString& section, const QString& key, int defaultValue = 0) const;
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInt(const QString& section, const QString& key, int value);

    bool ReadStruct(const QString& section, const QString& key, void* buffer, int size) const;
    bool WriteStruct(const QString& section, const QString& key, const void* buffer, int size);

    // True when the key is present in the section (whatever its value).
    bool HasKey(const QString& section, const QString& key) const;

    static QString EncodeStruct(const void* buffer, int size);
    static bool DecodeStruct(const QString& text, void* buffer, int size);

private:
    bool Lookup(const QString& section, const QString& key, QString* value) const;
    // The file's lines, read again only when the file changed since the last
    // read (a page reads dozens of keys from one skin file).
    const QStringList& Lines() const;

    QString m_path;
    // Identity of the cached version: inode (every write replaces the file),
    // modification time in nanoseconds and size.
    struct Stamp {
        quint64 inode = 0;
        qint64 mtimeNs = 0;
        qint64 size = -1;
        bool operator==(const Stamp&) const = default;
    };
    mutable QStringList m_cache;
    mutable Stamp m_cacheStamp;
    mutable bool m_cacheValid = false;
    bool m_inMemory = false;
};
