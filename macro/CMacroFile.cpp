/*
 * Turns a macro into the text file format and reads such a file back. Write emits the header, the
 * name line, one keyword line per word and an end line with the line count. Read first checks the
 * header and the final newline, strips CRs, then checks the name, parses each middle line with
 * Word and Number, limits the action count and compares the end count. Any failure returns a fresh
 * result with only the error and a 1-based line number, so no part of a damaged file is returned.
 */
#include "CMacroFile.h"

#include "CMacroLines.h"
#include "MacroWord.h"

#include <QList>
#include <QStringDecoder>

#include <array>
#include <optional>

namespace {

const QByteArray kHeader = QByteArrayLiteral("gmouse-macro 1");
const QByteArray kName = QByteArrayLiteral("name ");
const QByteArray kEnd = QByteArrayLiteral("end");

struct Keyword {
    const char* word;
    MacroEventType type;
};
// Each keyword's position equals its type value, delay at 0 through button-up at 4; Write looks up
// the keyword by type.
constexpr std::array<Keyword, 5> kKeywords{{{"delay", MacroEventType::Delay},
                                            {"key-down", MacroEventType::KeyDown},
                                            {"key-up", MacroEventType::KeyUp},
                                            {"button-down", MacroEventType::ButtonDown},
                                            {"button-up", MacroEventType::ButtonUp}}};

// A decimal number of 1 to 8 digits without sign or leading zero, at most max.
std::optional<uint32_t> Number(const QByteArray& text, uint32_t max) {
    // "" and "007" are rejected, "0" is accepted. With at most 8 digits the value is below
    // 100,000,000, so it fits in 32 bits before the max check; for example "16777216" exceeds the
    // delay maximum and is rejected.
    if (text.isEmpty() || text.size() > 8 || (text.size() > 1 && text[0] == '0')) {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<uint32_t> Word(const QByteArray& line) {
    // Splitting on single blanks makes a doubled blank into an empty part, which Number rejects:
    // "delay  50" has three parts and fails the two-part delay rule.
    const QList<QByteArray> parts = line.split(' ');
    for (const Keyword& k : kKeywords) {
        if (parts[0] != k.word) {
            continue;
        }
        if (k.type == MacroEventType::Delay) {
            if (parts.size() != 2) {
                return std::nullopt;
            }
            const auto ms = Number(parts[1], MacroWord::kMaxDelayMs);
            return ms ? std::optional<uint32_t>(MacroWord::MakeDelay(*ms)) : std::nullopt;
        }
        if (parts.size() != 3) {
            return std::nullopt;
        }
        const auto code = Number(parts[1], 255);
        const auto tag = Number(parts[2], 65535);
        if (!code || !tag) {
            return std::nullopt;
        }
        return MacroWord::MakeEvent(k.type, static_cast<int>(*code), static_cast<int>(*tag));
    }
    return std::nullopt;
}

bool NameIsClean(const QString& name) {
    // The name must be 1 to 30 characters and not all blanks, with no control characters.
    // Surrogates are refused too, so any character outside the Basic Multilingual Plane makes the
    // name invalid.
    if (name.isEmpty() || name.size() > CMacroFile::kMaxNameLength || name.trimmed().isEmpty()) {
        return false;
    }
    for (QChar c : name) {
        if (c.category() == QChar::Other_Control || c.isSurrogate()) {
            return false;
        }
    }
    return true;
}

} // namespace

QString CMacroFile::FileName(const QString& name) {
    QString clean;
    for (QChar c : name) {
        // Characters that NameIsClean would refuse are replaced with blanks, so a written name
        // reads back. The trim only decides whether the name counts as empty; blanks at either end
        // are kept.
        clean += (c.category() == QChar::Other_Control || c.isSurrogate()) ? QLatin1Char(' ') : c;
    }
    clean = clean.left(kMaxNameLength);
    return clean.trimmed().isEmpty() ? QStringLiteral("Macro") : clean;
}

QByteArray CMacroFile::Write(const Macro& macro) {
    QByteArray out = kHeader + '\n' + kName + FileName(macro.name).toUtf8() + '\n';
    for (uint32_t w : macro.words) {
        const int type = MacroWord::Type(w);
        // The end count is the number of words of type 4 or less. Those are exactly the words that
        // get a line, because higher types are skipped, so the count matches the lines written.
        if (type == 0) {
            out += "delay " + QByteArray::number(MacroWord::DelayMs(w)) + '\n';
            continue;
        }
        const char* keyword =
            type >= 1 && type <= 4 ? kKeywords[static_cast<size_t>(type)].word : nullptr;
        if (keyword == nullptr) {
            continue; // no such line in a macro; left out, and out of the count
        }
        out += QByteArray(keyword) + ' ' + QByteArray::number(MacroWord::Code(w)) + ' ' +
               QByteArray::number(MacroWord::Tag(w)) + '\n';
    }
    int lines = 0;
    for (uint32_t w : macro.words) {
        lines += MacroWord::Type(w) <= 4 ? 1 : 0;
    }
    out += kEnd + ' ' + QByteArray::number(lines) + '\n';
    return out;
}

CMacroFile::ReadResult CMacroFile::Read(const QByteArray& bytes) {
    ReadResult r;
    const bool header = bytes.startsWith(kHeader + '\n') || bytes.startsWith(kHeader + "\r\n");
    if (bytes.size() > kMaxFileBytes || !header) {
        // Only the header line may end the file without its "\n".
        const bool headerOnly = bytes == kHeader || bytes == kHeader + '\r';
        r.error = headerOnly ? Error::DamagedLine : Error::NotAMacroFile;
        r.line = headerOnly ? 2 : 0;
        return r;
    }
    if (!bytes.endsWith('\n')) {
        r.error = Error::DamagedLine; // cut off inside its last line
        r.line = static_cast<int>(bytes.count('\n')) + 1;
        return r;
    }
    QList<QByteArray> lines = bytes.split('\n');
    // Splitting after the final "\n" leaves one empty element, which is removed.
    lines.removeLast(); // after the final "\n"
    for (QByteArray& l : lines) {
        if (l.endsWith('\r')) {
            l.chop(1);
        }
    }
    // A fresh ReadResult drops any words already parsed; the 0-based index becomes a 1-based line.
    auto damaged = [&r](int index) {
        r = ReadResult{};
        r.error = Error::DamagedLine;
        r.line = index + 1;
        return r;
    };
    if (lines[0] != kHeader) {
        r.error = Error::NotAMacroFile;
        return r;
    }
    if (lines.size() < 2 || !lines[1].startsWith(kName)) {
        return damaged(1);
    }
    // Even an empty macro needs three lines: header, name and end.
    if (lines.size() < 3) {
        return damaged(2); // no end line
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = utf8.decode(lines[1].mid(kName.size()));
    if (utf8.hasError() || !NameIsClean(name)) {
        return damaged(1);
    }
    r.macro.name = name;
    const int last = static_cast<int>(lines.size()) - 1;
    for (int i = 2; i < last; ++i) {
        const std::optional<uint32_t> w = Word(lines[i]);
        if (!w) {
            return damaged(i);
        }
        r.macro.words.push_back(*w);
        // The count is checked after every line, so the error names the line holding the 52nd
        // action; delays do not count.
        if (CMacroLines::CountActions(r.macro.words) > kMaxActions) {
            r = ReadResult{};
            r.error = Error::TooManyActions;
            r.line = i + 1;
            return r;
        }
    }
    const QList<QByteArray> end = lines[last].split(' ');
    // For a file to be accepted, the end line must be exactly "end N", with N equal to the number
    // of lines read; for example, three macro lines need "end 3".
    const auto count = end.size() == 2 && end[0] == kEnd ? Number(end[1], 0xFFFFFF) : std::nullopt;
    if (!count || *count != r.macro.words.size()) {
        return damaged(last);
    }
    return r;
}
