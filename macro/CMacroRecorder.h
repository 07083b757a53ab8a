#pragma once
// What recording and insert capture make of input: the rules that turn key
// and button presses and releases, with the times they were seen, into macro
// lines (words), without any widget.
//
// Recording appends to a list it starts empty; a capture inserts into the
// existing lines before (kind 2) or after (kind 3) the line selected when it
// started, the insertion point moving past each inserted group so inserted
// lines keep their order. Delays are the measured gaps (Recorded), a fixed
// value (Fixed) or none (NoDelay).
//
// Recording: a key press after the first line gets a leading delay; a release
// is preceded by a delay (the hold time when nothing came between); a button
// click is taken at its release as delay (when not first), press, hold time,
// release. A Recorded delay is the gap since the event of the line before it. A press of the key
// already held (auto-repeat) adds nothing. Capture: a key press gets a leading delay only after
// another key press of the same capture, a click never does.
//
// Input is refused once the lines hold more than 49 actions (types 1-4); a
// click that arrives with 49 is still taken whole, so 51 is possible.
#include <QtGlobal>

#include <cstdint>
#include <vector>

enum class DelayMode : int { Recorded = 0, Fixed = 1, NoDelay = 2 };

class CMacroRecorder {
public:
    static constexpr int kActionLimit = 50;
    enum class Kind { Record = 0, InsertBefore = 2, InsertAfter = 3 };

    // Starts a recording: the lines are cleared. fixedSeconds is the
    // recorder's fixed delay, taken as typed.
    void StartRecording(DelayMode mode, double fixedSeconds, qint64 nowNs);
    // Starts an insert capture into `lines` at line `selected` (kind 2
    // before it, kind 3 after it); the delay is the insert dialog's value.
    void StartInsert(Kind kind, DelayMode mode, uint32_t delayMs, std::vector<uint32_t> lines,
                     int selected, qint64 nowNs);

    // One input event each; false when it was not taken (not running, limit
    // reached, a repeated press, a release without a held button).
    bool KeyDown(int code, qint64 nowNs);
    bool KeyUp(int code, qint64 nowNs);
    bool ButtonDown(int code, qint64 nowNs);
    bool ButtonUp(qint64 nowNs);
    void Stop() { m_running = false; }

    bool Running() const { return m_running; }
    // More than 49 actions: the recording or capture must end.
    bool LimitReached() const { return m_actions >= kActionLimit; }
    int Actions() const { return m_actions; }
    const std::vector<uint32_t>& Lines() const { return m_lines; }
    // The line to select after the last event (the last line placed).
    int LastLine() const { return m_last; }
    Kind CurrentKind() const { return m_kind; }

private:
    void Place(uint32_t word);
    void PlaceDelay(qint64 fromNs, qint64 toNs);
    bool Accepting() const { return m_running && !LimitReached(); }
    bool Inserting() const { return m_kind != Kind::Record; }

    std::vector<uint32_t> m_lines;
    Kind m_kind = Kind::Record;
    DelayMode m_mode = DelayMode::Fixed;
    uint32_t m_fixedMs = 50;
    bool m_running = false;
    int m_actions = 0;
    int m_inserted = 0;
    int m_point = 0; // next insertion index
    int m_last = -1;
    // When the last line placed happened: a Recorded delay is the gap since
    // then, so a played macro keeps the recorded timing also when keys
    // overlap.
    qint64 m_lastEventNs = 0;
    int m_heldKey = -1;
    int m_heldButton = -1;
    qint64 m_heldButtonNs = 0;
};
