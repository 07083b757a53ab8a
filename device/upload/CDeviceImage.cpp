/*
 * Holds the profile records sent to the mouse and turns one profile at a time into upload
 * payloads. SetButtons and SetPerformance store rows per position. BuildButtonMapAndMacros writes
 * each button's 4-byte entry into the shared button map and, for entries that play a macro, fills
 * the macro block for that position and slot and sets its flag. A build never clears other blocks
 * or flags; only ClearPayloads does, so blocks from earlier builds stay set until it is called.
 * BuildConfigBlock works from the performance row alone.
 */
#include "CDeviceImage.h"

#include "ButtonMap.h"
#include "CKeyTranslator.h"
#include "ConfigBlock.h"
#include "IProfileSource.h"
#include "Logging.h"
#include "MacroBlock.h"
#include "UploadTables.h"

#include <algorithm>

// Block indices run from position × 16 + slot, so five profiles need 80 of the 100 blocks.
static_assert(CDeviceImage::kProfiles * CDeviceImage::kSlotsPerProfile <=
                  CDeviceImage::kMacroBlocks,
              "every macro slot of every profile has a block");
// Each of the nine buttons needs an entry in the slot table.
static_assert(CDeviceImage::kButtons == UploadTables::kButtonSlots.size());

// An invalid position changes nothing and returns 0. Each row is copied before its texts are cut
// to 31 and 99, so the caller's rows stay untouched.
int CDeviceImage::SetButtons(int position, const std::vector<ButtonAssignment>& rows) {
    if (!IsValidPosition(position)) {
        return 0;
    }
    if (rows.size() > static_cast<size_t>(kButtons)) {
        qCWarning(lcDevice,
                  "profile position %d has %zu button rows; rows after the ninth are ignored",
                  position, rows.size());
    }
    const int taken = static_cast<int>(std::min(rows.size(), static_cast<size_t>(kButtons)));
    auto& buttons = m_profiles[static_cast<size_t>(position)].buttons;
    for (int i = 0; i < taken; ++i) {
        ButtonAssignment record = rows[static_cast<size_t>(i)];
        record.keyName.truncate(kKeyNameMax);
        record.byString.truncate(kStringMax);
        buttons[static_cast<size_t>(i)] = std::move(record);
    }
    return taken;
}

void CDeviceImage::SetPerformance(int position, const PerformanceRow& row) {
    if (IsValidPosition(position)) {
        m_profiles[static_cast<size_t>(position)].performance = row;
    }
}

// Out of range, this returns a shared default profile, so callers always get a valid reference.
const CDeviceImage::Profile& CDeviceImage::ProfileAt(int position) const {
    static const Profile kNone{};
    return IsValidPosition(position) ? m_profiles[static_cast<size_t>(position)] : kNone;
}

void CDeviceImage::ClearPayloads() {
    m_buttonMap.fill(0);
    for (Payload128& block : m_macroBlocks) {
        block.fill(0);
    }
    m_macroFlags.fill(false);
    m_eventCounter = 0;
}

void CDeviceImage::BuildButtonMapAndMacros(int position, IProfileSource& macros,
                                           const CKeyTranslator& keys) {
    // Zeroed before the position check, so an invalid position leaves an all-zero map, and a valid
    // one holds only this profile's entries.
    m_buttonMap.fill(0);
    if (!IsValidPosition(position)) {
        return;
    }
    const auto& buttons = m_profiles[static_cast<size_t>(position)].buttons;
    for (int b = 0; b < kButtons; ++b) {
        const ButtonAssignment& button = buttons[static_cast<size_t>(b)];
        const int slot = UploadTables::kButtonSlots[static_cast<size_t>(b)];
        // For example, position 2 and slot 3 give block 35, which goes on the wire as 36.
        const int blockIndex = position * kSlotsPerProfile + slot;
        const ButtonMap::Entry entry = ButtonMap::MakeEntry(button.byFun, button.byID, button.iMode,
                                                            button.iCount, b, blockIndex + 1);
        // Entry bytes go at offsets 4 × slot to 4 × slot + 3, ordered by slot, not by button.
        std::copy(entry.begin(), entry.end(), m_buttonMap.begin() + 4 * slot);
        if (!ButtonMap::PlaysMacroBlock(entry)) {
            continue;
        }
        Payload128 block{};
        if (button.byFun == ButtonMap::kFunctionUserMacro) {
            const std::vector<uint32_t> words = macros.LoadMacroWords(button.byID);
            const MacroBlock::Conversion c =
                MacroBlock::FromUserMacro(words, button.iMode, button.iCount,
                                          [&keys](int vk) { return keys.DeviceCode(vk); });
            block = c.block;
            // Overwritten by each user macro, so after the loop it holds the count of the last one
            // built.
            m_eventCounter = c.counted;
            if (c.skipped > 0) {
                qCWarning(lcDevice, "macro %d: %d events of an unknown type were left out",
                          button.byID, c.skipped);
            }
            if (c.cut) {
                qCWarning(lcDevice,
                          "macro %d does not fit its 128-byte block; later events were left out",
                          button.byID);
            }
            if (c.pauseClamped) {
                qCWarning(lcDevice, "macro %d: a pause above 12.75 s was shortened to 12.75 s",
                          button.byID);
            }
        } else {
            // Other functions whose entry plays a block, such as function 54, get a fixed built-in
            // block.
            block = MacroBlock::Builtin(button.byFun);
        }
        m_macroBlocks[static_cast<size_t>(blockIndex)] = block;
        m_macroFlags[static_cast<size_t>(blockIndex)] = true;
    }
}

Payload128 CDeviceImage::BuildConfigBlock(int position) const {
    const PerformanceRow& row = ProfileAt(position).performance;
    // Only a warning is logged; the block is still built from the row.
    if (!ConfigBlock::OptionBDefined(row.iBrDrSp)) {
        qCWarning(lcDevice, "lighting option %d of effect %d is out of range; sent as option 2",
                  ConfigBlock::OptionB(row.iBrDrSp), ConfigBlock::Effect(row.iBrDrSp));
    }
    return ConfigBlock::Build(row);
}

const Payload128& CDeviceImage::MacroBlock(int index) const {
    static const Payload128 kNone{};
    // Out of range, this returns a shared all-zero block.
    return index >= 0 && index < kMacroBlocks ? m_macroBlocks[static_cast<size_t>(index)] : kNone;
}

bool CDeviceImage::IsMacroBlockSet(int index) const {
    return index >= 0 && index < kMacroBlocks && m_macroFlags[static_cast<size_t>(index)];
}
