/*
 * Builds the 8-byte command reports. Each builder goes through Make, which zero-fills the report,
 * places the code and arguments, and has WithChecksum stamp byte 7. Callers first turn list
 * positions into wire numbers with the two numbering helpers.
 */
#include "DeviceCommands.h"

#include "Logging.h"

#include <algorithm>

namespace DeviceCommands {

namespace {
uint8_t Byte(int value) {
    // Keeps only the low 8 bits, so wire number 257 goes out as 1.
    return static_cast<uint8_t>(value & 0xFF);
}
} // namespace

uint8_t Checksum(const CommandReport& report) {
    unsigned sum = 0;
    for (int i = 0; i < 7; ++i) {
        sum += report[static_cast<size_t>(i)];
    }
    // Example: UploadStart gives bytes 01 88 02 00 00 00 00, which sum to 0x8B, so byte 7 is 0xFF
    // - 0x8B = 0x74.
    return static_cast<uint8_t>(0xFF - (sum & 0xFF));
}

CommandReport WithChecksum(CommandReport report) {
    report[7] = Checksum(report);
    return report;
}

CommandReport Make(uint8_t code, uint8_t arg1, uint8_t arg2, uint8_t arg3) {
    CommandReport report{};
    report[0] = code;
    report[1] = arg1;
    report[2] = arg2;
    report[3] = arg3;
    return WithChecksum(report);
}

int ProfileWireNumber(int position) {
    return position + 1;
}

int MacroSlotWireNumber(int position, int slot) {
    // Example: position 1, slot 3 gives 1 * 16 + 3 + 1 = 20.
    return position * MACRO_SLOTS_PER_PROFILE + slot + 1;
}

uint8_t ReportInterval(int rateSetting) {
    static constexpr uint8_t kIntervals[RATE_SETTING_MAX + 1] = {8, 4, 2, 1, 2};
    // A setting of 7 is clamped to 4 and sends 2 ms; a setting of -1 is clamped to 0 and sends 8
    // ms.
    const int clamped = std::clamp(rateSetting, 0, RATE_SETTING_MAX);
    if (clamped != rateSetting) {
        qCWarning(lcDevice, "report rate setting %d is out of range; sending setting %d instead",
                  rateSetting, clamped);
    }
    return kIntervals[clamped];
}

CommandReport UploadStart() {
    return Make(CMD_UPLOAD_START, 0x88, 0x02);
}

CommandReport ReportRate(int profileWire, int rateSetting) {
    return Make(CMD_REPORT_RATE, Byte(profileWire), ReportInterval(rateSetting));
}

CommandReport DpiLevel(int profileWire, int levelIndex) {
    // Index 2 is sent as level byte 3.
    const int level = (levelIndex >= 0 && levelIndex < DPI_LEVEL_COUNT) ? levelIndex + 1 : 1;
    return Make(CMD_DPI_LEVEL, Byte(profileWire), Byte(level));
}

CommandReport ConfigBlock(int profileWire) {
    return Make(CMD_CONFIG_BLOCK, Byte(profileWire), BLOCK_SIZE_ARG);
}

CommandReport ButtonMap(int profileWire) {
    return Make(CMD_BUTTON_MAP, Byte(profileWire), BLOCK_SIZE_ARG);
}

CommandReport MacroBlock(int macroSlotWire) {
    return Make(CMD_MACRO_BLOCK, Byte(macroSlotWire), BLOCK_SIZE_ARG);
}

CommandReport ActivateProfile(int profileWire) {
    return Make(CMD_ACTIVATE_PROFILE, Byte(profileWire));
}

} // namespace DeviceCommands
