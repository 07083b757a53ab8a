#pragma once
// Macro files (".gmmacro"): one macro, its name and its lines, as UTF-8 text.
//
//   gmouse-macro 1
//   name Macro 001
//   key-down 65 0
//   delay 50
//   key-up 65 1
//   end 3
//
// The first line is exactly "gmouse-macro 1"; the second "name " and the
// macro's name (1 to 30 characters, no control characters). Then one line per
// macro line, in order, each a keyword and decimal numbers separated by one
// blank:
//   delay MS                 0..16777215 milliseconds
//   key-down CODE TAG        key press; CODE 0..255, TAG 0..65535
//   key-up CODE TAG          key release
//   button-down CODE TAG     mouse-button press (CODE: the button flags)
//   button-up CODE TAG       mouse-button release
// and last "end N" with N the number of macro lines, so a cut-off file is
// told from a short macro. Lines end with "\n" (a "\r" before it is allowed);
// nothing follows the end line. A macro holds at most 51 actions (lines that
// are not delays).
//
// Reading checks every line and refuses the whole file at the first one that
// does not follow these rules: nothing of a damaged file is used.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class CMacroFile {
public:
    static constexpr int kMaxNameLength = 30;
    static constexpr int kMaxActions = 51;
    static constexpr qint64 kMaxFileBytes = 64 * 1024;
    static constexpr const char* kSuffix = "gmmacro";

    enum class Error {
        None,
        NotAMacroFile, // header missing or wrong, or the file is too large
        DamagedLine,   // line `line` breaks a rule
        TooManyActions,
    };

    struct Macro {
        QString name;
        std::vector<uint32_t> words;
    };

    struct ReadResult {
        Error error = Error::None;
        int line = 0; // 1-based line of a DamagedLine
        Macro macro;
    };

    static QByteArray Write(const Macro& macro);
    static ReadResult Read(const QByteArray& bytes);

    // The name a macro may carry in a file: control characters become
    // blanks and the text is cut to 30 characters; empty gives "Macro".
    static QString FileName(const QString& name);
};
