#pragma once
// A private folder for the fuzz entries, made once per process and removed at
// exit: the parsers under test read files, so each input is written to a file
// in it first.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

class CFuzzScratch {
public:
    // The folder, with a trailing '/'.
    static QString Folder();
    // Writes the bytes to `name` in the folder, replacing it; returns its path.
    static QString Write(const QString& name, const uint8_t* data, size_t size);
    // Writes an asset the entries need once (skin images, language texts).
    static QString WriteBytes(const QString& name, const QByteArray& bytes);
};

// Aborts with a message when a property every input must keep is broken.
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            CFuzzScratchFail(#cond, __FILE__, __LINE__);                                           \
        }                                                                                          \
    } while (0)

[[noreturn]] void CFuzzScratchFail(const char* what, const char* file, int line);
