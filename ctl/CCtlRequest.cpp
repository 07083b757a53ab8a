/*
 * Parses a gmouse-ctl command from the command line or from a JSON socket line into a CCtlRequest,
 * checks its values with Fault(), and writes it back as a JSON line. The command-line path
 * separates usage errors (exit 1) from refused values (exit 2); the JSON path refuses any line
 * that is not exactly one command's keys with integers where integers belong. Both paths end in
 * Fault(), so the service gets the same limits whichever way a command came in, and ToJsonLine()
 * writes only the keys FromJson() accepts for each kind.
 */
#include "CCtlRequest.h"

#include "CCtlTexts.h"
#include "CProfileFile.h"
#include "CProfileStore.h"
#include "CValueRanges.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <array>
#include <set>

using namespace gm::ctl;

namespace {
// Position in this array is the report-rate index stored in the performance row; RateIndex() and
// RatePerSecond() convert through it.
constexpr std::array<int, 4> kRates{125, 250, 500, 1000};
// Upper bound for an export path's length, checked in Fault().
constexpr int kMaxPathLength = 4096;

struct KindEntry {
    CCtlRequest::Kind kind;
    const char* name;
};
// One entry per Kind, giving the word typed on the command line and sent as "cmd" in JSON.
constexpr std::array<KindEntry, 8> kKinds{{
    {CCtlRequest::Kind::List, "list"},
    {CCtlRequest::Kind::Select, "select"},
    {CCtlRequest::Kind::Show, "show"},
    {CCtlRequest::Kind::Dpi, "dpi"},
    {CCtlRequest::Kind::Rate, "rate"},
    {CCtlRequest::Kind::Export, "export"},
    {CCtlRequest::Kind::Import, "import"},
    {CCtlRequest::Kind::Upload, "upload"},
}};

// Decimal digits only ("+5", " 5", "0x5" and "5.0" are not numbers here).
std::optional<int> Number(const QString& text) {
    // At most nine digits, so toInt() cannot overflow: 999999999 is below the int maximum.
    if (text.isEmpty() || text.size() > 9) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    return text.toInt();
}

CCtlMessage Msg(int id, QStringList args = {}) {
    return CCtlMessage{id, std::move(args)};
}

// Exit code 1: an unknown command or option, or a missing or extra argument; what names the
// offending word.
CCtlParsed Usage(const QString& what) {
    CCtlParsed p;
    p.exitCode = 1;
    p.message = Msg(kTextUnknownArgument, {what});
    return p;
}

// Exit code 2: the command is well formed but one of its values is refused.
CCtlParsed Refused(const CCtlMessage& message) {
    CCtlParsed p;
    p.exitCode = 2;
    p.message = message;
    return p;
}

// Fills the text's arguments with the rejected number and the store's profile limit.
CCtlMessage ProfileFault(int profile) {
    return Msg(kTextNoProfile,
               {QString::number(profile), QString::number(CProfileStore::kMaxProfiles)});
}

// A JSON value that is an integer the int type holds.
std::optional<int> JsonInt(const QJsonValue& v) {
    // JSON numbers are doubles, so any other type, a string such as "3" included, is not an
    // integer here.
    if (!v.isDouble()) {
        return std::nullopt;
    }
    const double d = v.toDouble();
    // Rejects values outside the int range and any fraction, e.g. 2.5 or 3e9; the range tests come
    // first, so the int cast is reached only for values that fit.
    if (d < -2147483648.0 || d > 2147483647.0 || d != static_cast<double>(static_cast<int>(d))) {
        return std::nullopt;
    }
    return static_cast<int>(d);
}
} // namespace

// Linear search of kKinds; a kind missing from the table gives an empty name.
QString CCtlRequest::KindName(Kind kind) {
    for (const KindEntry& e : kKinds) {
        if (e.kind == kind) {
            return QString::fromLatin1(e.name);
        }
    }
    return {};
}

// Exact, case-sensitive match: "List" or "list " is no command.
std::optional<CCtlRequest::Kind> CCtlRequest::KindOf(const QString& name) {
    for (const KindEntry& e : kKinds) {
        if (name == QLatin1String(e.name)) {
            return e.kind;
        }
    }
    return std::nullopt;
}

// List, Show and Export only read; the service calls its host's BeforeChange() for the kinds
// listed here.
bool CCtlRequest::Changes() const {
    return kind == Kind::Select || kind == Kind::Dpi || kind == Kind::Rate ||
           kind == Kind::Import || kind == Kind::Upload;
}

// For example 500 gives 2, while 300 gives -1, which Fault() turns into a refusal.
int CCtlRequest::RateIndex(int perSecond) {
    for (size_t i = 0; i < kRates.size(); ++i) {
        if (kRates[i] == perSecond) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Indices outside the table give 0 instead of reading past it, e.g. 4 or -1 both give 0.
int CCtlRequest::RatePerSecond(int index) {
    return index >= 0 && index < static_cast<int>(kRates.size())
               ? kRates[static_cast<size_t>(index)]
               : 0;
}

// Checks the profile number first, then the kind's own values, and returns the first fault's
// message, or an unset message when all pass.
CCtlMessage CCtlRequest::Fault() const {
    const bool needsProfile = kind == Kind::Select || kind == Kind::Export || kind == Kind::Import;
    // Select, Export and Import need a profile in 1..kMaxProfiles; other kinds are checked only
    // when a number was given, so Show with 0 passes and means the selected profile.
    if ((needsProfile || profile != 0) &&
        !(profile >= 1 && profile <= CProfileStore::kMaxProfiles)) {
        return ProfileFault(profile);
    }
    switch (kind) {
    case Kind::Dpi: {
        // A dpi command must change something: new levels, a new current level, or both.
        if (levels.empty() && current == 0) {
            return Msg(kTextBadLevels);
        }
        // The number of levels given must lie in the allowed level-count range.
        if (!levels.empty() && !CValueRanges::kDpiLevelCount.Contains(int(levels.size()))) {
            return Msg(kTextBadLevels);
        }
        for (const int level : levels) {
            // Each level must be a whole multiple of kDpiUnit, and its stored unit count, level /
            // kDpiUnit, must lie in kDpiLevel's range.
            if (level % CValueRanges::kDpiUnit != 0 ||
                !CValueRanges::kDpiLevel.Contains(level / CValueRanges::kDpiUnit)) {
                return Msg(kTextBadLevels);
            }
        }
        // Without new levels the stored count is unknown here, so current is checked against the
        // largest allowed count and the service checks it against the stored one; with two levels
        // given, current 3 is refused here.
        const int count = levels.empty() ? CValueRanges::kDpiLevelCount.max : int(levels.size());
        if (current != 0 && !(current >= 1 && current <= count)) {
            return Msg(kTextBadCurrent);
        }
        break;
    }
    case Kind::Rate:
        if (RateIndex(rate) < 0) {
            return Msg(kTextBadRate);
        }
        break;
    case Kind::Export:
        // The path must be non-empty, absolute, at most kMaxPathLength characters and free of NUL
        // characters, since a JSON request's path reaches the service exactly as sent.
        if (path.isEmpty() || path.size() > kMaxPathLength || !QDir::isAbsolutePath(path) ||
            path.contains(QChar(0))) {
            return Msg(kTextCannotWrite, {path});
        }
        break;
    case Kind::Import:
        // Oversized content is refused before any parsing, with the same text as an unreadable
        // file.
        if (content.size() > CProfileFile::kMaxFileSize) {
            return Msg(kTextNotProfileFile);
        }
        break;
    default:
        break;
    }
    return {};
}

// Turns the argument list into a request or into a usage or refusal result; a request returned
// here has already passed Fault().
CCtlParsed CCtlRequest::FromArguments(const QStringList& arguments) {
    CCtlRequest r;
    QStringList args;
    // "--json" is accepted at any position and removed before the command word is looked up.
    for (const QString& a : arguments) {
        if (a == QLatin1String("--json")) {
            r.json = true;
        } else {
            args << a;
        }
    }
    if (args.isEmpty()) {
        // No command at all is a usage error with an empty word.
        return Usage(QString());
    }
    const std::optional<Kind> kind = KindOf(args.first());
    if (!kind) {
        return Usage(args.first());
    }
    r.kind = *kind;
    const QStringList rest = args.mid(1);
    // Reads a profile number: anything other than digits, or 0, is refused with exit 2 and the
    // text as typed; the upper limit is left to Fault().
    auto profileArg = [&](const QString& text) -> std::optional<CCtlMessage> {
        const std::optional<int> n = Number(text);
        if (!n || *n == 0) {
            return Msg(kTextNoProfile, {text, QString::number(CProfileStore::kMaxProfiles)});
        }
        r.profile = *n;
        return std::nullopt;
    };
    switch (r.kind) {
    case Kind::List:
    case Kind::Upload:
        if (!rest.isEmpty()) {
            return Usage(rest.first());
        }
        break;
    case Kind::Select:
    case Kind::Show:
        // Select and Show take at most one argument; Select needs it, while Show without one keeps
        // profile 0, the selected profile.
        if (rest.size() > 1) {
            return Usage(rest.at(1));
        }
        if (rest.isEmpty()) {
            if (r.kind == Kind::Select) {
                return Usage(args.first());
            }
            break;
        }
        if (auto fault = profileArg(rest.first())) {
            return Refused(*fault);
        }
        break;
    case Kind::Rate: {
        if (rest.size() != 1) {
            // Exactly one value: with none the command word is reported, with more the first extra
            // one.
            return Usage(rest.size() > 1 ? rest.at(1) : args.first());
        }
        const std::optional<int> n = Number(rest.first());
        // A non-numeric rate is a refused value (exit 2), not a usage error; a numeric rate
        // outside kRates is refused later by Fault().
        if (!n) {
            return Refused(Msg(kTextBadRate));
        }
        r.rate = *n;
        break;
    }
    case Kind::Dpi:
        // Options come in pairs, in any order, e.g. "dpi --levels 800,1600 --current 2" gives
        // levels {800, 1600} and current 2; an unknown option, or one with no value after it, is a
        // usage error.
        for (qsizetype i = 0; i < rest.size(); ++i) {
            const QString& option = rest.at(i);
            if ((option != QLatin1String("--levels") && option != QLatin1String("--current")) ||
                i + 1 >= rest.size()) {
                return Usage(option);
            }
            const QString value = rest.at(++i);
            if (option == QLatin1String("--levels")) {
                // Giving --levels twice is a usage error; --current below is treated the same way.
                if (!r.levels.empty()) {
                    return Usage(option);
                }
                // An empty part, as in "800,,1600" or a trailing comma, is not a number and
                // refuses the command.
                for (const QString& part : value.split(QLatin1Char(','))) {
                    const std::optional<int> n = Number(part);
                    if (!n) {
                        return Refused(Msg(kTextBadLevels));
                    }
                    r.levels.push_back(*n);
                }
            } else {
                if (r.current != 0) {
                    return Usage(option);
                }
                const std::optional<int> n = Number(value);
                // --current 0 is refused because 0 means keep the stored current level.
                if (!n || *n == 0) {
                    return Refused(Msg(kTextBadCurrent));
                }
                r.current = *n;
            }
        }
        // Reached only when no option was given at all.
        if (r.levels.empty() && r.current == 0) {
            return Usage(args.first());
        }
        break;
    case Kind::Export:
    case Kind::Import:
        // Export and Import take exactly a profile number and a file path.
        if (rest.size() != 2) {
            return Usage(rest.size() > 2 ? rest.at(2) : args.first());
        }
        if (auto fault = profileArg(rest.first())) {
            return Refused(*fault);
        }
        // The file itself is read or written by the caller.
        r.path = QDir::current().absoluteFilePath(rest.at(1));
        break;
    }
    // The value checks run after the syntax, so a well-formed command with a bad value exits with
    // 2.
    if (const CCtlMessage fault = r.Fault(); fault.IsSet()) {
        return Refused(fault);
    }
    CCtlParsed p;
    p.request = r;
    return p;
}

// Writes exactly the keys FromJson() requires for the kind; json is never sent, and Select and
// Show write their profile even when it is 0.
QByteArray CCtlRequest::ToJsonLine() const {
    QJsonObject o{{QStringLiteral("cmd"), KindName(kind)}};
    switch (kind) {
    case Kind::Select:
    case Kind::Show:
        o.insert(QStringLiteral("profile"), profile);
        break;
    // Both keys are always written, so an empty array and 0 stand for keeping the stored levels
    // and current level.
    case Kind::Dpi: {
        QJsonArray a;
        for (const int l : levels) {
            a.append(l);
        }
        o.insert(QStringLiteral("levels"), a);
        o.insert(QStringLiteral("current"), current);
        break;
    }
    case Kind::Rate:
        o.insert(QStringLiteral("rate"), rate);
        break;
    case Kind::Export:
        o.insert(QStringLiteral("profile"), profile);
        o.insert(QStringLiteral("path"), path);
        break;
    case Kind::Import:
        o.insert(QStringLiteral("profile"), profile);
        // The file bytes travel as Base64 text, which FromJson() decodes strictly.
        o.insert(QStringLiteral("content"), QString::fromLatin1(content.toBase64()));
        break;
    case Kind::List:
    case Kind::Upload:
        break;
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

// Accepts only a line that parses to an object with a known "cmd", exactly that kind's keys and
// well-typed values; fault is set on every return.
std::optional<CCtlRequest> CCtlRequest::FromJson(const QByteArray& line, CCtlMessage* fault) {
    *fault = Msg(kTextUnknownArgument, {QString()});
    // fault was preset to an unknown-argument message, so each early return below reports that;
    // only a Fault() failure replaces it. Over-long lines are rejected before parsing.
    if (line.size() > kMaxLine) {
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    // A missing or non-string "cmd" reads as an empty name, which matches no kind.
    const std::optional<Kind> kind = KindOf(o.value(QStringLiteral("cmd")).toString());
    if (!kind) {
        return std::nullopt;
    }
    CCtlRequest r;
    r.kind = *kind;
    // Each key the kind allows is added as it is read; the loop at the end rejects every other
    // key.
    std::set<QString> keys{QStringLiteral("cmd")};
    // Marks name as allowed and stores its value only when it is an int; a missing or non-integer
    // value returns false.
    auto intKey = [&](const char* name, int* out) {
        const QString key = QString::fromLatin1(name);
        keys.insert(key);
        const std::optional<int> v = JsonInt(o.value(key));
        if (v) {
            *out = *v;
        }
        return v.has_value();
    };
    // ok is and-ed through every check, so one failure rejects the line while the kind's remaining
    // keys are still registered.
    bool ok = true;
    switch (r.kind) {
    case Kind::List:
    case Kind::Upload:
        break;
    case Kind::Select:
    case Kind::Show:
        ok = intKey("profile", &r.profile);
        break;
    case Kind::Rate:
        ok = intKey("rate", &r.rate);
        break;
    case Kind::Dpi: {
        // Dpi needs both keys: "current" as an integer, 0 keeping it, and "levels" as an array of
        // at most five integers; a bad element is pushed as 0, but ok is already false.
        ok = intKey("current", &r.current);
        keys.insert(QStringLiteral("levels"));
        const QJsonValue levels = o.value(QStringLiteral("levels"));
        ok = ok && levels.isArray() && levels.toArray().size() <= 5;
        for (const QJsonValue& v : levels.toArray()) {
            const std::optional<int> n = JsonInt(v);
            ok = ok && n.has_value();
            r.levels.push_back(n.value_or(0));
        }
        break;
    }
    case Kind::Export: {
        ok = intKey("profile", &r.profile);
        keys.insert(QStringLiteral("path"));
        const QJsonValue path = o.value(QStringLiteral("path"));
        // The path is taken as it stands; Fault() then requires it to be absolute.
        ok = ok && path.isString();
        r.path = path.toString();
        break;
    }
    case Kind::Import: {
        ok = intKey("profile", &r.profile);
        keys.insert(QStringLiteral("content"));
        const QJsonValue content = o.value(QStringLiteral("content"));
        ok = ok && content.isString();
        // Strict decoding: any character outside the Base64 alphabet rejects the line instead of
        // being skipped.
        const auto decoded = QByteArray::fromBase64Encoding(
            content.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        ok = ok && decoded.decodingStatus == QByteArray::Base64DecodingStatus::Ok;
        r.content = decoded.decoded;
        break;
    }
    }
    // Any key not registered above, e.g. "profile" on a list command, rejects the line.
    for (auto it = o.begin(); it != o.end(); ++it) {
        ok = ok && keys.count(it.key()) == 1;
    }
    if (!ok) {
        return std::nullopt;
    }
    // A well-formed line with a bad value reports Fault()'s message, so the sender can tell it
    // from a malformed line.
    if (const CCtlMessage f = r.Fault(); f.IsSet()) {
        *fault = f;
        return std::nullopt;
    }
    *fault = {};
    return r;
}
