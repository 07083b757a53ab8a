#pragma once
// The in-memory copy of the profiles sent to the mouse: per profile position
// the nine button records and the performance row, and the payloads built
// from them for one upload (button map, macro blocks with their flags,
// configuration block).
#include "ButtonAssignment.h"
#include "IHidLink.h"
#include "PerformanceRow.h"

#include <array>
#include <cstdint>
#include <vector>

class CKeyTranslator;
class IProfileSource;

class CDeviceImage {
public:
    static constexpr int kProfiles = 5;
    static constexpr int kButtons = 9;
    static constexpr int kMacroBlocks = 100;
    static constexpr int kSlotsPerProfile = 16;
    static constexpr int kKeyNameMax = 31;
    static constexpr int kStringMax = 99;

    struct Profile {
        std::array<ButtonAssignment, kButtons> buttons;
        PerformanceRow performance;
    };

    static constexpr bool IsValidPosition(int position) {
        return position >= 0 && position < kProfiles;
    }

    // Successive rows fill button positions 0, 1, 2, ...; rows beyond the
    // ninth are ignored, positions without a row keep their record, and texts
    // are cut to fit the record. Returns the number of rows taken.
    int SetButtons(int position, const std::vector<ButtonAssignment>& rows);
    void SetPerformance(int position, const PerformanceRow& row);
    // The profile at `position`; an empty profile for a position out of range.
    const Profile& ProfileAt(int position) const;

    // Zeroes the button map, every macro block and flag, and the event
    // counter.
    void ClearPayloads();
    // Fills the button map and the macro blocks of the profile at `position`
    // from its button records; user macros are read through `macros` and
    // their keys translated by `keys`.
    void BuildButtonMapAndMacros(int position, IProfileSource& macros, const CKeyTranslator& keys);
    // The configuration block of the profile at `position`.
    Payload128 BuildConfigBlock(int position) const;

    const Payload128& ButtonMap() const { return m_buttonMap; }
    // Macro block `index` (0..99); an all-zero block for an index out of range.
    const Payload128& MacroBlock(int index) const;
    bool IsMacroBlockSet(int index) const;
    // Events written and counted into the last user macro block built.
    int EventCounter() const { return m_eventCounter; }

private:
    std::array<Profile, kProfiles> m_profiles{};
    Payload128 m_buttonMap{};
    std::array<Payload128, kMacroBlocks> m_macroBlocks{};
    std::array<bool, kMacroBlocks> m_macroFlags{};
    int m_eventCounter = 0;
};
