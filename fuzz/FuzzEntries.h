#pragma once
// The fuzzed entry points, one per input format the program reads. Each takes
// one input of any bytes, runs it through the program's own parsing code and
// checks what must hold for every input; a violated check aborts (a finding).
//
// The libFuzzer targets (FuzzMain.cpp) call them, and so does the normal test
// run, which replays every saved input of fuzz/corpus/ and fuzz/regressions/
// through the same functions built with the ordinary compiler and sanitizers.
//
// The skin entry builds widgets: it needs a QApplication (offscreen is
// enough). The others need at most a QCoreApplication.
#include <cstddef>
#include <cstdint>

namespace FuzzEntries {

int ProfileFile(const uint8_t* data, size_t size);  // .gmps profile files
int IniFile(const uint8_t* data, size_t size);      // CIniFile reads
int SkinFile(const uint8_t* data, size_t size);     // skin INI files and the page built from them
int LanguageFile(const uint8_t* data, size_t size); // lan_*.txt files
int Notification(const uint8_t* data, size_t size); // input reports and device messages
int MacroWord(const uint8_t* data, size_t size);    // macroinfo words, line texts, typed delays
int MacroFile(const uint8_t* data, size_t size);    // .gmmacro macro files
int CtlRequest(const uint8_t* data, size_t size);   // gmouse-ctl requests and replies on the socket

} // namespace FuzzEntries
