#pragma once
// The language text numbers gmouse-ctl uses for its own messages.
namespace gm::ctl {
inline constexpr int kTextUsage = 1474;           // "usage:"
inline constexpr int kTextNoProfile = 1475;       // no profile %1, numbered 1 to %2
inline constexpr int kTextBadLevels = 1476;       // DPI levels
inline constexpr int kTextBadCurrent = 1477;      // current level
inline constexpr int kTextBadRate = 1478;         // report rate
inline constexpr int kTextCannotRead = 1479;      // file %1 cannot be read
inline constexpr int kTextCannotWrite = 1480;     // file %1 cannot be written
inline constexpr int kTextDamagedFile = 1481;     // %1 of 12 parts damaged
inline constexpr int kTextNoDatabase = 1482;      // database cannot be used
inline constexpr int kTextNotStored = 1483;       // change not stored
inline constexpr int kTextNotConnected = 1484;    // mouse not connected
inline constexpr int kTextNotDelivered = 1485;    // mouse did not take everything
inline constexpr int kTextNoAnswer = 1486;        // running gmouse did not answer
inline constexpr int kTextBusy = 1487;            // lock held, no program to ask
inline constexpr int kTextStoredNotSent = 1488;   // stored, mouse not connected
inline constexpr int kTextUnknownArgument = 1489; // unknown command or argument
inline constexpr int kTextNotProfileFile = 111;   // not a gaming mouse profile

// The texts a reply from the running program may carry.
// language string ids
inline constexpr int kReplyTexts[] = {1475, 1476, 1477, 1478, 1479, 1480, 1481, 1482,
                                      1483, 1484, 1485, 1486, 1487, 1488, 1489, 111};
constexpr bool IsCtlText(int id) {
    for (const int text : kReplyTexts) {
        if (text == id) {
            return true;
        }
    }
    return false;
}
} // namespace gm::ctl
