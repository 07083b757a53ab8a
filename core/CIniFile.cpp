/*
 * Reads and writes INI text, matching section and key names case-insensitively. Every read goes
 * through Lines(), which caches the file's lines and reloads them when the file's inode,
 * modification time or size changes. An object built by FromText keeps its lines only in memory
 * and refuses writes. A write reads the file again, edits the first matching section and replaces
 * the whole file through QSaveFile. Binary structs are stored as uppercase hex followed by a
 * one-byte checksum.
 */
#include "CIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <cstring>
#include <limits>

#include <sys/stat.h>

namespace {

// A trailing CR is stripped so CRLF files read like LF files, and only the single empty piece left
// by a final newline is dropped: "a\r\nb\n" gives "a" and "b".
QStringList SplitLines(const QByteArray& utf8) {
    const QString text = QString::fromUtf8(utf8);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

QStringList ReadLines(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as no lines, so lookups return their defaults and a write
    // starts a new file.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return SplitLines(file.readAll());
}

// Returns the section name when the line is a "[Section]" header.
bool SectionHeader(const QString& line, QString* name) {
    const QString t = line.trimmed();
    // Both the line and the name are trimmed: " [ Main ] " gives "Main".
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
        *name = t.mid(1, t.size() - 2).trimmed();
        return true;
    }
    return false;
}

bool KeyLine(const QString& line, QString* key, QString* value) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) {
        return false;
    }
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    // A line with no '=' or with an empty key, as in "=x", is not a key line. WriteString passes a
    // null value because it needs only the key.
    if (eq <= 0) {
        return false;
    }
    *key = t.left(eq).trimmed();
    if (value != nullptr) {
        *value = t.mid(eq + 1).trimmed();
    }
    return true;
}

bool Same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

CIniFile::CIniFile(QString path) : m_path(std::move(path)) {}

CIniFile CIniFile::FromText(const QByteArray& utf8) {
    CIniFile ini;
    ini.m_cache = SplitLines(utf8);
    ini.m_inMemory = true;
    return ini;
}

const QStringList& CIniFile::Lines() const {
    if (m_inMemory) {
        return m_cache;
    }
    Stamp stamp;
    struct stat st {};
    // When stat fails the stamp stays default, so a file that stays missing is not read again.
    if (::stat(QFile::encodeName(m_path).constData(), &st) == 0) {
        stamp.inode = static_cast<quint64>(st.st_ino);
        stamp.mtimeNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        stamp.size = static_cast<qint64>(st.st_size);
    }
    // Any change in inode, time or size triggers a reread. The returned reference stays valid
    // until the next reload.
    if (!m_cacheValid || !(stamp == m_cacheStamp)) {
        m_cache = ReadLines(m_path);
        m_cacheStamp = stamp;
        m_cacheValid = true;
    }
    return m_cache;
}

bool CIniFile::Lookup(const QString& section, const QString& key, QString* value) const {
    bool inSection = false;
    for (const QString& line : Lines()) {
        QString name;
        if (SectionHeader(line, &name)) {
            // Every header resets the flag, so a repeated section name is searched again, and the
            // first matching key in file order wins.
            inSection = Same(name, section);
            continue;
        }
        QString k;
        QString v;
        if (inSection && KeyLine(line, &k, &v) && Same(k, key)) {
            *value = v;
            return true;
        }
    }
    return false;
}

bool CIniFile::HasKey(const QString& section, const QString& key) const {
    QString v;
    return Lookup(section, key, &v);
}

QString CIniFile::ReadString(const QString& section, const QString& key,
                             const QString& defaultValue) const {
    QString v;
    // A key present with an empty value returns an empty string, not the default.
    return Lookup(section, key, &v) ? v : defaultValue;
}

int CIniFile::ReadInt(const QString& section, const QString& key, int defaultValue) const {
    QString v;
    if (!Lookup(section, key, &v)) {
        return defaultValue;
    }
    // Decimal only ("010" is ten, not eight): an optional sign, then digits;
    // anything after them is ignored, as with the usual profile readers
    // ("12abc" -> 12). A value without digits reads as 0.
    qsizetype end = 0;
    // Trace "-7x": the sign moves end to 1, the digit moves it to 2, and "-7" parses as -7.
    if (end < v.size() && (v[end] == QLatin1Char('-') || v[end] == QLatin1Char('+'))) {
        ++end;
    }
    const qsizetype firstDigit = end;
    while (end < v.size() && v[end] >= QLatin1Char('0') && v[end] <= QLatin1Char('9')) {
        ++end;
    }
    if (end == firstDigit) {
        return 0;
    }
    // A number an int cannot hold is never wrapped into another one: the key
    // counts as missing.
    bool ok = false;
    const qlonglong n = v.left(end).toLongLong(&ok, 10);
    // More digits than a long long holds makes ok false. "3000000000" fits a long long but not an
    // int. Both cases return the default.
    if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(n);
}

bool CIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    if (m_inMemory || m_path.isEmpty() || key.isEmpty() || section.isEmpty()) {
        return false;
    }
    QString clean = value;
    // Line breaks become spaces, so the value stays on its line and cannot add a key.
    clean.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));

    QStringList lines = ReadLines(m_path);
    // The file is about to change, so the next Lines() reloads whatever the stamp says.
    m_cacheValid = false;
    qsizetype sectionStart = -1; // index of the header line
    qsizetype sectionEnd = -1;   // index after the last non-empty line of the section
    bool written = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (SectionHeader(lines[i], &name)) {
            // Reaching the next header after the target section without a match ends the scan, so
            // only the first section of that name is edited.
            if (sectionStart >= 0 && !written) {
                break;
            }
            if (Same(name, section) && sectionStart < 0) {
                sectionStart = i;
                sectionEnd = i + 1;
            }
            continue;
        }
        if (sectionStart < 0 || written) {
            continue;
        }
        QString k;
        if (KeyLine(lines[i], &k, nullptr) && Same(k, key)) {
            lines[i] = key + QLatin1Char('=') + clean;
            written = true;
        } else if (!lines[i].trimmed().isEmpty()) {
            // sectionEnd stays after the last non-empty line, so a new key goes before blank
            // lines: "[A]", "x=1", "", "[B]" gets "key=v" inserted at index 2.
            sectionEnd = i + 1;
        }
    }
    if (!written) {
        if (sectionStart < 0) {
            // A blank line separates a new section from earlier text, unless the file is empty or
            // already ends with a blank line.
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) {
                lines.append(QString());
            }
            lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
            lines.append(key + QLatin1Char('=') + clean);
        } else {
            lines.insert(sectionEnd, key + QLatin1Char('=') + clean);
        }
    }

    const QFileInfo info(m_path);
    QDir().mkpath(info.absolutePath());
    // QSaveFile writes to a separate file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly)) {
        return false;
    }
    out.write(lines.join(QLatin1Char('\n')).toUtf8());
    out.write("\n");
    return out.commit();
}

bool CIniFile::WriteInt(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

QString CIniFile::EncodeStruct(const void* buffer, int size) {
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    QString out;
    out.reserve(size * 2 + 2);
    unsigned sum = 0;
    // Each byte becomes two uppercase hex digits, followed by the low byte of the byte sum: {0x01,
    // 0xFF} sums to 0x100 and encodes as "01FF00".
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < size; ++i) {
        out += QLatin1Char(digits[bytes[i] >> 4]);
        out += QLatin1Char(digits[bytes[i] & 0x0F]);
        sum += bytes[i];
    }
    out += QLatin1Char(digits[(sum >> 4) & 0x0F]);
    out += QLatin1Char(digits[sum & 0x0F]);
    return out;
}

bool CIniFile::DecodeStruct(const QString& text, void* buffer, int size) {
    // The text must be exactly two digits per byte plus two checksum digits; size 0 accepts only
    // "00".
    if (size < 0 || text.size() != static_cast<qsizetype>(size) * 2 + 2) {
        return false;
    }
    auto hex = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        return -1;
    };
    QByteArray bytes(size, '\0');
    unsigned sum = 0;
    // The last pass reads the checksum pair, and lowercase digits are accepted. Nothing reaches
    // buffer until every digit and the checksum pass.
    for (int i = 0; i <= size; ++i) {
        const int hi = hex(text[2 * i]);
        const int lo = hex(text[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        const auto b = static_cast<unsigned char>(hi * 16 + lo);
        if (i < size) {
            bytes[i] = static_cast<char>(b);
            sum += b;
        } else if ((sum & 0xFF) != b) {
            return false;
        }
    }
    if (size > 0) {
        std::memcpy(buffer, bytes.constData(), static_cast<size_t>(size));
    }
    return true;
}

bool CIniFile::ReadStruct(const QString& section, const QString& key, void* buffer,
                          int size) const {
    QString v;
    if (!Lookup(section, key, &v)) {
        return false;
    }
    return DecodeStruct(v, buffer, size);
}

bool CIniFile::WriteStruct(const QString& section, const QString& key, const void* buffer,
                           int size) {
    if (size < 0) {
        return false;
    }
    return WriteString(section, key, EncodeStruct(buffer, size));
}
