/*
 * Simulates the mouse's receiving side of the command set. Feature takes 8-byte command reports,
 * checks their length and checksum, then hands them to Command, which either updates profile state
 * or opens a block. Output takes 64-byte data reports that only count after a block-opening
 * command; two of them fill a 128-byte block, which is stored in the targeted profile or macro
 * slot. Every report is counted and logged with a time stamp, and each rejection raises the error
 * count. A feature report that arrives while a block is half filled discards that block, and State
 * renders all of it as JSON.
 */
#include "CVirtualMouse.h"

#include <QJsonArray>

#include <chrono>

namespace {
uint8_t ByteAt(const QByteArray& bytes, int index) {
    return static_cast<uint8_t>(bytes.at(index));
}

// Byte 7 must equal 0xFF minus the low byte of the sum of bytes 0..6; for 01 88 02 00 00 00 00 the
// sum is 0x8B, so the checksum byte must be 0x74.
bool ChecksumOk(const QByteArray& report) {
    unsigned sum = 0;
    for (int i = 0; i < 7; ++i) {
        sum += ByteAt(report, i);
    }
    return ByteAt(report, 7) == static_cast<uint8_t>(0xFF - (sum & 0xFF));
}

// Bytes first..6 must be zero.
bool RestZero(const QByteArray& report, int first) {
    for (int i = first; i < 7; ++i) {
        if (ByteAt(report, i) != 0) {
            return false;
        }
    }
    return true;
}

// An empty array, meaning that block was never received, shows as JSON null in the state rather
// than as an empty string.
QJsonValue HexOrNull(const QByteArray& bytes) {
    return bytes.isEmpty() ? QJsonValue() : QJsonValue(QString::fromLatin1(bytes.toHex()));
}

// The -1 defaults of Profile mean "never set" and show as null.
QJsonValue IntOrNull(int value) {
    return value < 0 ? QJsonValue() : QJsonValue(value);
}
} // namespace

// Five default profiles, so each interval and dpiLevel starts at -1 and each block starts empty.
CVirtualMouse::CVirtualMouse() : m_profiles(PROFILES) {}

// Assigning a fresh object resets everything together: profiles, macros, counters, log, the
// pending block and the active profile, which goes back to 1.
void CVirtualMouse::Reset() {
    *this = CVirtualMouse();
}

// Command 0x02 accepts profile 0, and with 0 active this call changes nothing.
void CVirtualMouse::SetActiveDpiLevel(int levelIndex) {
    if (m_activeProfile >= 1 && m_activeProfile <= PROFILES) {
        m_profiles[m_activeProfile - 1].dpiLevel = levelIndex;
    }
}

// The log keeps at most LOG_LIMIT entries. Once it is full, the oldest entry is dropped and
// counted in m_logDropped, so the dump shows how many were lost.
void CVirtualMouse::Log(const char* kind, const QByteArray& bytes, const QString& error) {
    QJsonObject entry{{QStringLiteral("kind"), QString::fromLatin1(kind)},
                      {QStringLiteral("hex"), QString::fromLatin1(bytes.toHex())},
                      {QStringLiteral("ok"), error.isEmpty()},
                      {QStringLiteral("us"), CVirtualMouse::NowUs()}};
    if (!error.isEmpty()) {
        entry.insert(QStringLiteral("error"), error);
        ++m_errors;
    }
    if (m_log.size() >= LOG_LIMIT) {
        m_log.removeFirst();
        ++m_logDropped;
    }
    m_log.append(entry);
}

void CVirtualMouse::Malformed(const QString& what, const QString& reason) {
    // Logged as a failure, so it raises m_errors, but it does not count as a report. The text is
    // kept to its first 256 Latin-1 bytes.
    Log("malformed", what.toLatin1().left(256), reason);
}

void CVirtualMouse::CutPendingBlock() {
    if (m_block != Block::None) {
        Log("block", m_blockData, QStringLiteral("block cut short"));
        m_block = Block::None;
        m_blockData.clear();
    }
}

// The report is counted and any pending block is cut before validation, so even a rejected feature
// report ends a block.
QString CVirtualMouse::Feature(const QByteArray& report) {
    ++m_reports;
    // Any feature report ends a block that is still waiting for data.
    CutPendingBlock();
    QString error;
    if (report.size() != FEATURE_SIZE) {
        error = QStringLiteral("wrong length");
    } else if (!ChecksumOk(report)) {
        error = QStringLiteral("bad checksum");
    } else {
        error = Command(report);
    }
    Log("feature", report, error);
    return error;
}

// Byte 0 is the code and bytes 1 and 2 are its arguments. Every later byte up to 6 must be zero,
// because byte 7 is the checksum.
QString CVirtualMouse::Command(const QByteArray& report) {
    const int code = ByteAt(report, 0);
    const int a1 = ByteAt(report, 1);
    const int a2 = ByteAt(report, 2);
    const auto badArgument = QStringLiteral("bad argument");
    const bool profileOk = a1 >= 1 && a1 <= PROFILES;
    switch (code) {
    // Upload start: the arguments are fixed, and the only effect is to count the upload.
    case 0x01:
        if (a1 != 0x88 || a2 != 0x02 || !RestZero(report, 3)) {
            return badArgument;
        }
        ++m_uploads;
        return {};
    // Only the upper bound is checked, so profiles 0..5 are accepted here.
    case 0x02:
        if (a1 > PROFILES || !RestZero(report, 2)) {
            return badArgument;
        }
        m_activeProfile = a1;
        return {};
    case 0x03:
        if (!profileOk || (a2 != 8 && a2 != 4 && a2 != 2 && a2 != 1) || !RestZero(report, 3)) {
            return badArgument;
        }
        m_profiles[a1 - 1].interval = a2;
        return {};
    // The level is sent as 1..5 and stored from zero, so a2 = 3 stores dpiLevel 2.
    case 0x04:
        if (!profileOk || a2 < 1 || a2 > 5 || !RestZero(report, 3)) {
            return badArgument;
        }
        m_profiles[a1 - 1].dpiLevel = a2 - 1;
        return {};
    case 0x0C:
    case 0x0D:
    // Opens a block: 0x0C and 0x0D target profiles 1..5, and 0x0F targets macro slots 1..80. The
    // data follows in Output reports.
    case 0x0F: {
        const bool targetOk = code == 0x0F ? (a1 >= 1 && a1 <= MACRO_SLOTS) : profileOk;
        if (!targetOk || a2 != 0x80 || !RestZero(report, 3)) {
            return badArgument;
        }
        m_block = code == 0x0C ? Block::Config : code == 0x0D ? Block::ButtonMap : Block::Macro;
        m_blockTarget = a1;
        m_blockData.clear();
        return {};
    }
    default:
        return QStringLiteral("unknown command");
    }
}

// Data reports only extend a block that a feature command opened. When none is open, the report is
// rejected but still logged.
QString CVirtualMouse::Output(const QByteArray& report) {
    ++m_reports;
    QString error;
    if (report.size() != OUTPUT_SIZE) {
        error = QStringLiteral("wrong length");
    } else if (m_block == Block::None) {
        error = QStringLiteral("data without command");
    } else {
        m_blockData.append(report);
        // Each accepted report adds exactly 64 bytes, so the size reaches 128 after the second
        // one, which stores the block and closes it.
        if (m_blockData.size() == BLOCK_SIZE) {
            switch (m_block) {
            case Block::Config:
                m_profiles[m_blockTarget - 1].config = m_blockData;
                break;
            case Block::ButtonMap:
                m_profiles[m_blockTarget - 1].buttonMap = m_blockData;
                break;
            case Block::Macro:
                m_macros.insert(m_blockTarget, m_blockData);
                break;
            // Unreachable, since m_block was checked above, but it keeps the switch exhaustive.
            case Block::None:
                break;
            }
            m_block = Block::None;
            m_blockData.clear();
        }
    }
    Log("output", report, error);
    return error;
}

// Profiles appear numbered 1..5 and macros are keyed by slot number as a string; the log is copied
// out oldest first.
QJsonObject CVirtualMouse::State() const {
    QJsonArray profiles;
    for (int i = 0; i < PROFILES; ++i) {
        const Profile& p = m_profiles[i];
        profiles.append(QJsonObject{{QStringLiteral("number"), i + 1},
                                    {QStringLiteral("interval"), IntOrNull(p.interval)},
                                    {QStringLiteral("dpiLevel"), IntOrNull(p.dpiLevel)},
                                    {QStringLiteral("config"), HexOrNull(p.config)},
                                    {QStringLiteral("buttonMap"), HexOrNull(p.buttonMap)}});
    }
    QJsonObject macros;
    for (auto it = m_macros.cbegin(); it != m_macros.cend(); ++it) {
        macros.insert(QString::number(it.key()), HexOrNull(it.value()));
    }
    QJsonArray log;
    for (const QJsonObject& entry : m_log) {
        log.append(entry);
    }
    return QJsonObject{{QStringLiteral("activeProfile"), m_activeProfile},
                       {QStringLiteral("uploads"), m_uploads},
                       {QStringLiteral("reports"), m_reports},
                       {QStringLiteral("errors"), m_errors},
                       {QStringLiteral("profiles"), profiles},
                       {QStringLiteral("macros"), macros},
                       {QStringLiteral("logDropped"), m_logDropped},
                       {QStringLiteral("log"), log}};
}

qint64 CVirtualMouse::NowUs() {
    // The monotonic clock every process of the machine shares, so timings can
    // be compared with what other programs record.
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
