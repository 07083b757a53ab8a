#pragma once
// One command of gmouse-ctl, as typed and as sent to the running program.
//
// Both ways in are checked alike and strictly: FromArguments() for the
// command line, FromJson() for a line arriving on the program's socket (the
// exact keys of the command, integers where integers belong, nothing more).
// Every value then passes Fault(), which takes its limits from CValueRanges,
// the table the profile-file import checks against; what the database holds
// (how many profiles, how many levels) is checked where the command runs.
#include "CCtlMessage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct CCtlParsed;

class CCtlRequest {
public:
    enum class Kind { List, Select, Show, Dpi, Rate, Export, Import, Upload };

    // The longest request line the program reads: an import carries the file.
    static constexpr qint64 kMaxLine = 160 * 1024;

    Kind kind = Kind::List;
    int profile = 0;         // 1-based list number; 0: the selected profile (show)
    std::vector<int> levels; // dpi: the levels in DPI; empty keeps them
    int current = 0;         // dpi: 1-based current level; 0 keeps it
    int rate = 0;            // rate: reports per second
    QString path;            // export: absolute path of the file to write
    QByteArray content;      // import: the file's content
    bool json = false;       // command line only: print JSON

    // The command line without the program name.
    static CCtlParsed FromArguments(const QStringList& args);

    QByteArray ToJsonLine() const; // one line, '\n' at its end
    // A request line from the socket; nothing (and fault set) when it is not
    // exactly one well-formed command with sound values.
    static std::optional<CCtlRequest> FromJson(const QByteArray& line, CCtlMessage* fault);

    // The first value a window of the program could not store, or nothing.
    CCtlMessage Fault() const;

    // Report rate in reports per second to the stored index and back (-1
    // when it is none of 125, 250, 500, 1000).
    static int RateIndex(int perSecond);
    static int RatePerSecond(int index);

    static QString KindName(Kind kind);
    static std::optional<Kind> KindOf(const QString& name);
    // True when the command changes the database or the mouse.
    bool Changes() const;
};

// A parsed command line: the request, or the exit code (1 for a command or
// option that does not exist or a missing or extra argument, 2 for a
// well-formed command with a value that is refused) and the message.
struct CCtlParsed {
    std::optional<CCtlRequest> request;
    int exitCode = 0;
    CCtlMessage message;
};
