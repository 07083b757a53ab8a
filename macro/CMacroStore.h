#pragma once
// The macro tables: the macro list, a macro's events, and create, copy,
// rename, delete and save, each with the statements of the catalogue.
//
// Operations of several statements run in one transaction. In particular a
// save (delete the events, write the counters, append every line) that fails
// or is interrupted anywhere leaves the macro exactly as it was.
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

class CDatabase;

struct MacroEntry {
    int id = 0;
    QString name;

    bool operator==(const MacroEntry&) const = default;
};

class CMacroStore {
public:
    explicit CMacroStore(CDatabase& db);

    // "Macro %03d" for a new macro.
    static QString NewMacroName(int number);
    // The source name with "(copy)" appended, no blank between.
    static QString CopyName(const QString& sourceName);
    // List entry value of a macro: id × 256 + 5; and back.
    static qintptr ListValue(int id) { return static_cast<qintptr>(id) * 256 + 5; }
    static int IdFromListValue(qintptr value) { return static_cast<int>(value >> 8); }

    // Macros of user 1 in id order.
    std::vector<MacroEntry> List();
    // The words of macro id in event order; empty when it has none.
    std::vector<uint32_t> LoadEvents(int id);
    // A new macro with no events and zero counters; its id, 0 on failure.
    int Create(const QString& name);
    // A new macro named CopyName(sourceName) with the events of sourceId in
    // order; counters stay 0 until it is saved. Its id, 0 on failure.
    int Copy(int sourceId, const QString& sourceName);
    bool Rename(int id, const QString& name);
    // Deletes the header, then the events (from the macro list).
    bool Delete(int id);
    // Deletes the header and the events with the editor's statements.
    bool DeleteFromEditor(int id);
    // Replaces all events of macro id by words, in order, and writes Action
    // (lines that are not delays) and MacroLen (all lines).
    bool Save(int id, std::span<const uint32_t> words);

private:
    int NewestId();

    CDatabase& m_db;
};
