/*
 * Converts one profile between its in-memory records and the INI-based ".gmps" file. Pack and
 * Unpack turn button and performance records into fixed little-endian byte structures. Export
 * writes these through CIniFile into a temporary file and renames it over the target. Read and
 * ReadFile load a size-limited file and hand its bytes to Parse, which checks each of the twelve
 * parts on its own and keeps only the sound ones, counting the rest as damaged.
 */
#include "CProfileFile.h"

#include "CIniFile.h"
#include "CSql.h"
#include "CValueRanges.h"
#include "Logging.h"
#include "SqlCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const QString kSection = QStringLiteral("Setting");
const QString kNameKey = QStringLiteral("profName");
const QString kPerformanceKey = QStringLiteral("DPIs");
const QString kMatchKey = QStringLiteral("profMatch");
// The programs fit the ProfileMatch column whole.
constexpr int kMaxMatchBytes = Sql::kProfileMatchBuffer - 1;

static_assert(sizeof(int32_t) == 4);

// Little-endian: 0x01020304 becomes bytes 04 03 02 01. Negative values go through their unsigned
// bit pattern, so -1 is stored as FF FF FF FF and GetInt gives -1 back.
void PutInt(uint8_t* at, int value) {
    const auto v = static_cast<uint32_t>(value);
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
    at[3] = static_cast<uint8_t>(v >> 24);
}

int GetInt(const uint8_t* at) {
    const uint32_t v = static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
                       (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
    return static_cast<int>(v);
}

// UTF-8, at most size - 1 bytes, never cutting a character, zero-terminated.
void PutText(uint8_t* at, int size, const QString& text) {
    const QByteArray utf8 = CSql::FitUtf8(text, size);
    std::memset(at, 0, static_cast<size_t>(size));
    std::memcpy(at, utf8.constData(), static_cast<size_t>(utf8.size()));
}

// Stops at the first zero byte, or takes the whole field when there is none, so an unterminated
// 32-byte keyName still yields 32 bytes of text.
QString GetText(const uint8_t* at, int size) {
    int n = 0;
    while (n < size && at[n] != 0) {
        ++n;
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(at), n);
}

QString ButtonKey(int i) {
    return QStringLiteral("BUTTON%1").arg(i);
}

// Sets the error text only when the caller asked for one, and returns the empty result, so each
// refusal takes one return statement.
std::optional<ImportedProfile> Refuse(QString* error, const QString& text) {
    if (error != nullptr) {
        *error = text;
    }
    return std::nullopt;
}

} // namespace

// Offsets follow the layout in the header: keyName fills 12..43, byString fills 64..163, and the
// last int32 at 176 ends exactly at kButtonSize 180. The array starts zeroed, and PutText also
// clears its whole field before copying.
CProfileFile::ButtonBytes CProfileFile::PackButton(const ButtonAssignment& r) {
    ButtonBytes b{};
    PutInt(&b[0], r.IDs);
    PutInt(&b[4], r.pID);
    PutInt(&b[8], r.keyID);
    PutText(&b[12], 32, r.keyName);
    PutInt(&b[44], r.iButton);
    PutInt(&b[48], r.iClick);
    PutInt(&b[52], r.byFun);
    PutInt(&b[56], r.byVKey);
    PutInt(&b[60], r.byID);
    PutText(&b[64], 100, r.byString);
    PutInt(&b[164], r.iMode);
    PutInt(&b[168], r.iCount);
    PutInt(&b[172], r.bDelay);
    PutInt(&b[176], r.iDelay);
    return b;
}

// Reads the same offsets as PackButton. No value is checked here; Parse hands the record to
// CValueRanges afterwards.
ButtonAssignment CProfileFile::UnpackButton(const ButtonBytes& b) {
    ButtonAssignment r;
    r.IDs = GetInt(&b[0]);
    r.pID = GetInt(&b[4]);
    r.keyID = GetInt(&b[8]);
    r.keyName = GetText(&b[12], 32);
    r.iButton = GetInt(&b[44]);
    r.iClick = GetInt(&b[48]);
    r.byFun = GetInt(&b[52]);
    r.byVKey = GetInt(&b[56]);
    r.byID = GetInt(&b[60]);
    r.byString = GetText(&b[64], 100);
    r.iMode = GetInt(&b[164]);
    r.iCount = GetInt(&b[168]);
    r.bDelay = GetInt(&b[172]);
    r.iDelay = GetInt(&b[176]);
    return r;
}

CProfileFile::PerformanceBytes CProfileFile::PackPerformance(const PerformanceRow& row) {
    PerformanceBytes b{};
    // The order of this array is the order in the file: indexes 3..7 are iDPIx and 12..18 are iCr,
    // which is how UnpackPerformance reads them back.
    const int values[19] = {row.IDs,      row.pID,      row.iDPI,     row.iDPIx[0], row.iDPIx[1],
                            row.iDPIx[2], row.iDPIx[3], row.iDPIx[4], row.i5Cnt,    row.iRat,
                            row.iAcc,     row.iBrDrSp,  row.iCr[0],   row.iCr[1],   row.iCr[2],
                            row.iCr[3],   row.iCr[4],   row.iCr[5],   row.iCr[6]};
    static_assert(sizeof(values) / sizeof(values[0]) * 4 == kPerformanceSize);
    for (int i = 0; i < 19; ++i) {
        PutInt(&b[static_cast<size_t>(i) * 4], values[i]);
    }
    return b;
}

PerformanceRow CProfileFile::UnpackPerformance(const PerformanceBytes& b) {
    int v[19];
    for (int i = 0; i < 19; ++i) {
        v[i] = GetInt(&b[static_cast<size_t>(i) * 4]);
    }
    PerformanceRow row;
    row.IDs = v[0];
    row.pID = v[1];
    row.iDPI = v[2];
    for (int i = 0; i < 5; ++i) {
        row.iDPIx[static_cast<size_t>(i)] = v[3 + i];
    }
    row.i5Cnt = v[8];
    row.iRat = v[9];
    row.iAcc = v[10];
    row.iBrDrSp = v[11];
    for (int i = 0; i < 7; ++i) {
        row.iCr[static_cast<size_t>(i)] = v[12 + i];
    }
    return row;
}

bool CProfileFile::Export(const QString& path, const QString& name, int pid,
                          const std::vector<ButtonAssignment>& buttons,
                          const std::optional<PerformanceRow>& performance, QString* error,
                          const std::optional<QString>& patterns) {
    const QFileInfo target(path);
    // Build the whole file beside the target, then put it in place in one step.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.gmps-XXXXXX"));
    if (!temp.open()) {
        if (error != nullptr) {
            *error = QStringLiteral("cannot write in %1").arg(target.absolutePath());
        }
        return false;
    }
    // Closed at once, because the file only needs to exist under its unique name before it is
    // handed to CIniFile.
    temp.close();

    CIniFile ini(temp.fileName());
    bool ok = ini.WriteString(kSection, kNameKey, name) &&
              ini.WriteInt(kSection, QStringLiteral("profID"), pid);
    // More than nine records are cut to nine. Fewer records write fewer BUTTON keys, and Parse
    // counts each absent key as a damaged part.
    const size_t count = std::min<size_t>(buttons.size(), kButtonCount);
    for (size_t i = 0; ok && i < count; ++i) {
        const ButtonBytes bytes = PackButton(buttons[i]);
        ok = ini.WriteStruct(kSection, ButtonKey(static_cast<int>(i)), bytes.data(), kButtonSize);
    }
    if (ok && performance) {
        const PerformanceBytes bytes = PackPerformance(*performance);
        ok = ini.WriteStruct(kSection, kPerformanceKey, bytes.data(), kPerformanceSize);
    }
    if (ok && patterns) {
        // Cut on a character boundary to fit the ProfileMatch column, so Parse's limit of
        // kMaxMatchBytes accepts whatever is exported.
        const QByteArray utf8 = CSql::FitUtf8(*patterns, Sql::kProfileMatchBuffer);
        ok = ini.WriteStruct(kSection, kMatchKey, utf8.constData(), static_cast<int>(utf8.size()));
    }
    if (ok) {
        // Gives the owner read and write access and everyone else read access, in place of the
        // temporary file's own permissions.
        QFile::setPermissions(temp.fileName(), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ReadGroup | QFile::ReadOther);
        // rename() replaces the target in one step: readers see the old file
        // or the new one, and a failure leaves the old file as it was.
        ok = ::rename(QFile::encodeName(temp.fileName()).constData(),
                      QFile::encodeName(path).constData()) == 0;
        // After a successful rename the object must not delete anything under the old name. On any
        // failure autoRemove stays on, and the temporary file goes when temp leaves scope.
        if (ok) {
            temp.setAutoRemove(false);
        }
    }
    if (!ok && error != nullptr) {
        *error = QStringLiteral("cannot write %1").arg(path);
    }
    qCInfo(lcStore) << "export of profile" << pid << "to" << path << (ok ? "done" : "failed");
    return ok;
}

// Wraps ReadFile with logging. Each fault of an accepted file is logged, and a refusal reason is
// both logged and handed to error.
std::optional<ImportedProfile> CProfileFile::Read(const QString& path, QString* error) {
    QString why;
    auto profile = ReadFile(path, &why);
    if (profile) {
        for (const QString& fault : std::as_const(profile->faults)) {
            qCWarning(lcStore) << "profile file" << path << "part damaged:" << fault;
        }
    } else {
        qCWarning(lcStore) << "profile file refused:" << why;
        if (error != nullptr) {
            *error = why;
        }
    }
    return profile;
}

std::optional<ImportedProfile> CProfileFile::ReadFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Refuse(error, QStringLiteral("cannot read %1").arg(path));
    }
    // A profile file is a few kilobytes; anything much larger is not one and
    // is not read into memory.
    if (file.size() > kMaxFileSize) {
        return Refuse(error, QStringLiteral("%1 is too large for a profile file").arg(path));
    }
    // Reads at most one byte past the limit. If the file grew after the size check, Parse sees
    // more than kMaxFileSize bytes and refuses it, so the read is never unbounded.
    const QByteArray content = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        return Refuse(error, QStringLiteral("cannot read %1").arg(path));
    }
    QString why;
    auto profile = Parse(content, &why);
    if (!profile) {
        return Refuse(error, QStringLiteral("%1: %2").arg(path, why));
    }
    return profile;
}

std::optional<ImportedProfile> CProfileFile::Parse(const QByteArray& content, QString* error) {
    // Checked again here because Parse is also called directly on content that never went through
    // ReadFile.
    if (content.size() > kMaxFileSize) {
        return Refuse(error, QStringLiteral("too large for a profile file"));
    }
    const CIniFile ini = CIniFile::FromText(content);
    // The text counts as a profile file when profName, DPIs or any of BUTTON0..8 exists; profMatch
    // alone is not enough. The loop stops at the first key found.
    bool anyKey = ini.HasKey(kSection, kNameKey) || ini.HasKey(kSection, kPerformanceKey);
    for (int i = 0; i < kButtonCount && !anyKey; ++i) {
        anyKey = ini.HasKey(kSection, ButtonKey(i));
    }
    if (!anyKey) {
        return Refuse(error, QStringLiteral("not a profile file"));
    }

    ImportedProfile profile;
    // Each part calls this at most once, so damagedParts stays within 0..12 and pairs with one log
    // line per fault.
    auto damaged = [&profile](const QString& part, const QString& why) {
        ++profile.damagedParts;
        profile.faults.append(part + QStringLiteral(": ") + why);
    };

    if (!ini.HasKey(kSection, kNameKey)) {
        damaged(kNameKey, QStringLiteral("missing"));
    } else {
        const QString name = ini.ReadString(kSection, kNameKey);
        // A name that Fit would shorten is refused rather than imported in cut form.
        if (name.isEmpty()) {
            damaged(kNameKey, QStringLiteral("empty"));
        } else if (CSql::Fit(name, Sql::kProfileNameBuffer) != name) {
            // The name box cannot hold it whole.
            damaged(kNameKey, QStringLiteral("does not fit the name column"));
        } else {
            profile.name = name;
        }
    }

    for (int i = 0; i < kButtonCount; ++i) {
        const QString key = ButtonKey(i);
        ButtonBytes bytes{};
        if (!ini.HasKey(kSection, key)) {
            damaged(key, QStringLiteral("missing"));
            continue;
        }
        if (!ini.ReadStruct(kSection, key, bytes.data(), kButtonSize)) {
            damaged(key, QStringLiteral("wrong length or checksum"));
            continue;
        }
        const ButtonAssignment record = UnpackButton(bytes);
        const QString fault = CValueRanges::ButtonFault(record);
        if (!fault.isEmpty()) {
            damaged(key, fault);
            continue;
        }
        // The first accepted structure with a given keyID wins. If BUTTON1 and BUTTON4 both hold
        // keyID 3, BUTTON1 is kept and BUTTON4 is counted as damaged. Only accepted records are
        // compared, so a refused earlier part blocks nothing.
        const bool taken = std::any_of(
            profile.buttons.begin(), profile.buttons.end(),
            [&record](const ButtonAssignment& earlier) { return earlier.keyID == record.keyID; });
        if (taken) {
            damaged(key, QStringLiteral("key id %1 given twice").arg(record.keyID));
            continue;
        }
        // buttons keeps file order and holds only sound records, so it may have fewer than nine
        // entries.
        profile.buttons.push_back(record);
    }

    PerformanceBytes perf{};
    // The same three stages as a button: the key is present, the value decodes with its checksum,
    // and the row passes CValueRanges. Only a row passing all three is kept.
    if (!ini.HasKey(kSection, kPerformanceKey)) {
        damaged(kPerformanceKey, QStringLiteral("missing"));
    } else if (!ini.ReadStruct(kSection, kPerformanceKey, perf.data(), kPerformanceSize)) {
        damaged(kPerformanceKey, QStringLiteral("wrong length or checksum"));
    } else {
        const PerformanceRow row = UnpackPerformance(perf);
        const QString fault = CValueRanges::RowFault(row);
        if (fault.isEmpty()) {
            profile.performance = row;
        } else {
            damaged(kPerformanceKey, fault);
        }
    }

    // The programs: optional (older files lack them), of any length the
    // column keeps, valid UTF-8 without NUL.
    if (ini.HasKey(kSection, kMatchKey)) {
        const QString text = ini.ReadString(kSection, kMatchKey);
        // The value is two hex digits per byte plus two for the checksum byte, so a value of 10
        // characters holds 4 bytes. A value shorter than 2 characters gives a negative size, which
        // is clamped to 0 for the buffer and refused by the first test below.
        const qsizetype size = (text.size() - 2) / 2;
        QByteArray utf8(std::max<qsizetype>(size, 0), '\0');
        if (text.size() < 2 || size > kMaxMatchBytes ||
            !CIniFile::DecodeStruct(text, utf8.data(), static_cast<int>(size))) {
            damaged(kMatchKey, QStringLiteral("wrong length or checksum"));
        } else if (utf8.contains('\0')) {
            damaged(kMatchKey, QStringLiteral("holds a NUL byte"));
        } else {
            // A separate decoder reports invalid sequences through hasError(), where
            // QString::fromUtf8 would replace them without notice.
            QStringDecoder decoder(QStringDecoder::Utf8);
            const QString patterns = decoder(utf8);
            if (decoder.hasError()) {
                damaged(kMatchKey, QStringLiteral("not UTF-8"));
            } else {
                profile.patterns = patterns;
            }
        }
    }
    // Returned even when every part is damaged; the caller decides with HasSoundPart and
    // damagedParts.
    return profile;
}
