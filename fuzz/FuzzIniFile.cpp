// CIniFile: reads of every section and key the input names, structure
// values, and writes into the input file that must read back.
#include "CFuzzScratch.h"
#include "CIniFile.h"
#include "FuzzEntries.h"

#include <QStringList>

#include <algorithm>

#include <vector>

namespace {

// Sections and keys named anywhere in the text (a rough scan: the reader
// decides what they are).
void Names(const QString& text, QStringList* sections, QStringList* keys) {
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            *sections << t.mid(1, t.size() - 2).trimmed();
        } else if (t.contains(QLatin1Char('='))) {
            *keys << t.section(QLatin1Char('='), 0, 0).trimmed();
        }
        if (sections->size() > 16 || keys->size() > 64) {
            break;
        }
    }
    *sections << QString() << QStringLiteral("Setting");
}

} // namespace

int FuzzEntries::IniFile(const uint8_t* data, size_t size) {
    const QString path = CFuzzScratch::Write(QStringLiteral("input.ini"), data, size);
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList sections;
    QStringList keys;
    Names(text, &sections, &keys);

    CIniFile ini(path);
    for (const QString& section : sections) {
        for (const QString& key : keys) {
            // Two different defaults tell a missing key from any value.
            const QString value = ini.ReadString(section, key, QStringLiteral("a"));
            const bool present = value == ini.ReadString(section, key, QStringLiteral("b"));
            FUZZ_CHECK(ini.HasKey(section, key) == present);
            (void)ini.ReadInt(section, key, -7);
            // A structure value that decodes encodes back to the same digits.
            const int bytes = static_cast<int>((value.size() - 2) / 2);
            if (bytes > 0 && bytes <= 4096) {
                std::vector<unsigned char> buffer(static_cast<size_t>(bytes), 0xA5);
                if (ini.ReadStruct(section, key, buffer.data(), bytes)) {
                    FUZZ_CHECK(CIniFile::EncodeStruct(buffer.data(), bytes) == value.toUpper());
                }
            }
        }
    }

    // Writes into the input file read back, whatever else the file holds.
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0).left(200);
    const int number = static_cast<int>(qHash(text));
    const unsigned char raw[5] = {static_cast<unsigned char>(size), 0, 0xFF, 0x10, 0x7F};
    CIniFile out(path);
    FUZZ_CHECK(out.WriteString(QStringLiteral("Fuzz"), QStringLiteral("Text"), firstLine));
    FUZZ_CHECK(out.WriteInt(QStringLiteral("Fuzz"), QStringLiteral("Number"), number));
    FUZZ_CHECK(out.WriteStruct(QStringLiteral("Setting"), QStringLiteral("Raw"), raw, 5));
    QString expected = firstLine;
    expected.replace(QLatin1Char('\r'), QLatin1Char(' '));
    expected.replace(QLatin1Char('\n'), QLatin1Char(' '));
    FUZZ_CHECK(CIniFile(path).ReadString(QStringLiteral("Fuzz"), QStringLiteral("Text")) ==
               expected.trimmed());
    FUZZ_CHECK(CIniFile(path).ReadInt(QStringLiteral("Fuzz"), QStringLiteral("Number")) == number);
    unsigned char back[5] = {};
    FUZZ_CHECK(
        CIniFile(path).ReadStruct(QStringLiteral("Setting"), QStringLiteral("Raw"), back, 5));
    FUZZ_CHECK(std::equal(raw, raw + 5, back));
    return 0;
}
