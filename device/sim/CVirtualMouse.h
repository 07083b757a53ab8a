#pragma once
// The mouse's side of the command set: checks each report it receives and
// keeps the decoded state per profile, plus a log of every report. Faulty
// reports are counted and logged, never fatal.
#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QVector>

class CVirtualMouse {
public:
    static constexpr int PROFILES = 5;
    static constexpr int MACRO_SLOTS = PROFILES * 16;
    static constexpr int FEATURE_SIZE = 8;
    static constexpr int OUTPUT_SIZE = 64;
    static constexpr int BLOCK_SIZE = 128;
    static constexpr int LOG_LIMIT = 10000;

    CVirtualMouse();

    // One feature / output report as received. Returns "" when it was
    // understood, else the reason it was rejected.
    QString Feature(const QByteArray& report);
    QString Output(const QByteArray& report);
    // A line from the driver that was not a readable report.
    void Malformed(const QString& what, const QString& reason);

    void Reset();
    int ActiveProfile() const { return m_activeProfile; }
    void SetActiveProfile(int profile) { m_activeProfile = profile; }
    // The mouse changed the active profile's DPI level itself.
    void SetActiveDpiLevel(int levelIndex);
    int Errors() const { return m_errors; }

    // Decoded state and log, as in the dump (without the plug state).
    QJsonObject State() const;

    // Microseconds on the machine's monotonic clock: the time stamp of each
    // logged report ("us") and of the last plug or unplug.
    static qint64 NowUs();

private:
    enum class Block { None, Config, ButtonMap, Macro };
    struct Profile {
        int interval = -1;
        int dpiLevel = -1;
        QByteArray config;
        QByteArray buttonMap;
    };

    QString Command(const QByteArray& report);
    void Log(const char* kind, const QByteArray& bytes, const QString& error);
    void CutPendingBlock();

    QVector<Profile> m_profiles;
    QMap<int, QByteArray> m_macros;
    int m_activeProfile = 1;
    int m_uploads = 0;
    int m_reports = 0;
    int m_errors = 0;
    Block m_block = Block::None;
    int m_blockTarget = 0;
    QByteArray m_blockData;
    QVector<QJsonObject> m_log;
    int m_logDropped = 0;
};
