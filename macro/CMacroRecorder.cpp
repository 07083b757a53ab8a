/*
 * Turns timed key and button events into macro words placed at a moving insertion point, either
 * into a list started empty (recording) or into existing lines (insert capture). StartRecording or
 * StartInsert resets every counter and starts the recorder. Each event method then checks
 * Accepting, places an optional delay through PlaceDelay and the event word through Place, and
 * moves m_lastEventNs so the next Recorded delay is measured from that event. A button press only
 * remembers the button and its time; the whole click is written at ButtonUp.
 */
#include "CMacroRecorder.h"

#include "CMacroDelay.h"
#include "CMacroLines.h"
#include "MacroWord.h"

#include <algorithm>
#include <utility>

void CMacroRecorder::StartRecording(DelayMode mode, double fixedSeconds, qint64 nowNs) {
    m_lines.clear();
    m_kind = Kind::Record;
    m_mode = mode;
    // The recorder's seconds are converted by CMacroDelay's rule, while an insert takes the
    // dialog's milliseconds capped at kMaxDelayMs.
    m_fixedMs = CMacroDelay::RecorderSecondsToMs(fixedSeconds);
    m_running = true;
    m_actions = 0;
    m_inserted = 0;
    m_point = 0;
    m_last = -1;
    m_lastEventNs = nowNs;
    m_heldKey = -1;
    m_heldButton = -1;
}

void CMacroRecorder::StartInsert(Kind kind, DelayMode mode, uint32_t delayMs,
                                 std::vector<uint32_t> lines, int selected, qint64 nowNs) {
    m_lines = std::move(lines);
    // A capture never runs as Kind::Record: that kind is taken as InsertBefore, so Inserting()
    // stays true.
    m_kind = kind == Kind::Record ? Kind::InsertBefore : kind;
    m_mode = mode;
    m_fixedMs = std::min<uint32_t>(delayMs, MacroWord::kMaxDelayMs);
    m_running = true;
    m_actions = CMacroLines::CountActions(m_lines);
    m_inserted = 0;
    const int count = static_cast<int>(m_lines.size());
    // Without a selection: before the first line, or after the last.
    if (selected < 0 || selected >= count) {
        // Example with 4 lines and no selection: InsertAfter selects 3 and sets the point to 4,
        // the end; InsertBefore selects 0 and sets the point to 0. With no lines, InsertAfter
        // gives selected -1 and point 0.
        selected = m_kind == Kind::InsertBefore ? 0 : count - 1;
    }
    m_point = m_kind == Kind::InsertBefore ? selected : selected + 1;
    m_last = selected;
    m_lastEventNs = nowNs;
    m_heldKey = -1;
    m_heldButton = -1;
}

void CMacroRecorder::Place(uint32_t word) {
    const int at = std::clamp(m_point, 0, static_cast<int>(m_lines.size()));
    m_lines.insert(m_lines.begin() + at, word);
    m_last = at;
    m_point = at + 1;
}

void CMacroRecorder::PlaceDelay(qint64 fromNs, qint64 toNs) {
    switch (m_mode) {
    case DelayMode::Recorded: {
        // To the nearest millisecond, so a measured gap is never off by
        // more than half of one.
        const qint64 ns = std::max<qint64>(0, toNs - fromNs);
        // Adding half a million ns before dividing rounds: 1,499,999 ns gives 1 ms, and 1,500,000
        // gives 2.
        Place(MacroWord::MakeDelay(static_cast<uint64_t>((ns + 500000) / 1000000)));
        break;
    }
    case DelayMode::Fixed:
        Place(MacroWord::MakeDelay(m_fixedMs));
        break;
    case DelayMode::NoDelay:
        break;
    }
}

bool CMacroRecorder::KeyDown(int code, qint64 nowNs) {
    if (!Accepting() || code == m_heldKey) {
        return false;
    }
    const bool leadingDelay = Inserting() ? m_inserted != 0 : !m_lines.empty();
    if (leadingDelay) {
        PlaceDelay(m_lastEventNs, nowNs);
    }
    m_lastEventNs = nowNs;
    Place(MacroWord::MakeEvent(MacroEventType::KeyDown, code, 0));
    ++m_actions;
    ++m_inserted;
    m_heldKey = code;
    return true;
}

bool CMacroRecorder::KeyUp(int code, qint64 nowNs) {
    if (!Accepting()) {
        return false;
    }
    m_heldKey = -1;
    PlaceDelay(m_lastEventNs, nowNs);
    m_lastEventNs = nowNs;
    Place(MacroWord::MakeEvent(MacroEventType::KeyUp, code, 1));
    ++m_actions;
    return true;
}

bool CMacroRecorder::ButtonDown(int code, qint64 nowNs) {
    if (!Accepting()) {
        return false;
    }
    m_heldButton = code & 0xFF;
    m_heldButtonNs = nowNs;
    return true;
}

bool CMacroRecorder::ButtonUp(qint64 nowNs) {
    if (!Accepting() || m_heldButton < 0) {
        return false;
    }
    // Inside a capture a click gets no delay before its press, but the hold delay between press
    // and release is still placed. In NoDelay mode that delay is empty.
    if (!Inserting() && !m_lines.empty()) {
        PlaceDelay(m_lastEventNs, m_heldButtonNs);
    }
    Place(MacroWord::MakeEvent(MacroEventType::ButtonDown, m_heldButton, 0));
    PlaceDelay(m_heldButtonNs, nowNs);
    Place(MacroWord::MakeEvent(MacroEventType::ButtonUp, m_heldButton, 1));
    m_actions += 2;
    m_lastEventNs = nowNs;
    m_heldButton = -1;
    return true;
}
