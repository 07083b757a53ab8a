// Macro files: any bytes are either refused (with a reason, and nothing of
// the file kept) or read as a macro that a window could have made, which
// writes back to a file that reads as the same macro.
#include "CFuzzScratch.h"
#include "CMacroFile.h"
#include "CMacroLines.h"
#include "FuzzEntries.h"
#include "MacroWord.h"

#include <QByteArray>

int FuzzEntries::MacroFile(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const CMacroFile::ReadResult r = CMacroFile::Read(bytes);
    if (r.error != CMacroFile::Error::None) {
        FUZZ_CHECK(r.macro.words.empty() && r.macro.name.isEmpty());
        FUZZ_CHECK((r.error == CMacroFile::Error::NotAMacroFile) == (r.line == 0));
        FUZZ_CHECK(r.line <= static_cast<int>(bytes.count('\n')) + 2);
        return 0;
    }
    FUZZ_CHECK(!r.macro.name.isEmpty() && r.macro.name.size() <= CMacroFile::kMaxNameLength);
    FUZZ_CHECK(CMacroLines::CountActions(r.macro.words) <= CMacroFile::kMaxActions);
    for (uint32_t w : r.macro.words) {
        FUZZ_CHECK(MacroWord::Type(w) <= 4);
    }
    const QByteArray written = CMacroFile::Write(r.macro);
    const CMacroFile::ReadResult again = CMacroFile::Read(written);
    FUZZ_CHECK(again.error == CMacroFile::Error::None);
    FUZZ_CHECK(again.macro.name == r.macro.name);
    FUZZ_CHECK(again.macro.words == r.macro.words);
    FUZZ_CHECK(CMacroFile::Write(again.macro) == written);
    return 0;
}
