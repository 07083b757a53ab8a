#pragma once
// Builders for every 8-byte command the program sends to the mouse, the
// checksum that closes each one, and the numbering of profiles and macro
// slots on the wire. All pure functions over fixed-size buffers.
//
// Command layout: byte 0 the command code, bytes 1..6 arguments (unused ones
// zero), byte 7 the checksum 0xFF minus the sum of bytes 0..6 (mod 256).
#include "IHidLink.h"

#include <cstdint>

namespace DeviceCommands {

static_assert(sizeof(CommandReport) == 8, "a command is one 8-byte feature report");
static_assert(sizeof(DataReport) == 64, "a data report is one 64-byte output report");
static_assert(sizeof(Payload128) == 128, "a payload is two data reports");

// Command codes.
constexpr uint8_t CMD_UPLOAD_START = 0x01;
constexpr uint8_t CMD_ACTIVATE_PROFILE = 0x02;
constexpr uint8_t CMD_REPORT_RATE = 0x03;
constexpr uint8_t CMD_DPI_LEVEL = 0x04;
constexpr uint8_t CMD_CONFIG_BLOCK = 0x0C;
constexpr uint8_t CMD_BUTTON_MAP = 0x0D;
constexpr uint8_t CMD_MACRO_BLOCK = 0x0F;
// Second argument of the block commands: the size of the block that follows.
constexpr uint8_t BLOCK_SIZE_ARG = 0x80;

constexpr int PROFILE_COUNT = 5;
constexpr int MACRO_SLOTS_PER_PROFILE = 16;
constexpr int RATE_SETTING_MAX = 4;
constexpr int DPI_LEVEL_COUNT = 5;

// 0xFF minus the sum of bytes 0..6, modulo 256.
uint8_t Checksum(const CommandReport& report);
// Writes the checksum into byte 7 and returns the report.
CommandReport WithChecksum(CommandReport report);
// A zeroed command with the code and up to three arguments, checksum set.
CommandReport Make(uint8_t code, uint8_t arg1 = 0, uint8_t arg2 = 0, uint8_t arg3 = 0);

// Wire numbers: profile list position + 1 (position -1, nothing selected,
// gives 0); macro slot = position * 16 + slot + 1.
int ProfileWireNumber(int position);
int MacroSlotWireNumber(int position, int slot);

// Polling interval in milliseconds for a stored rate setting: 8, 4, 2, 1 for
// 0..3, and 2 for 4. A setting outside 0..4 is clamped to the nearest valid
// one (and logged), so an undefined interval never reaches the mouse.
uint8_t ReportInterval(int rateSetting);

// 01 88 02: start of an upload.
CommandReport UploadStart();
// 03 P R: report rate of profile P.
CommandReport ReportRate(int profileWire, int rateSetting);
// 04 P L: active DPI level of profile P; L = level index + 1, an index
// outside 0..4 is sent as level 1.
CommandReport DpiLevel(int profileWire, int levelIndex);
// 0C P 80: a 128-byte configuration block of profile P follows.
CommandReport ConfigBlock(int profileWire);
// 0D P 80: a 128-byte button map of profile P follows.
CommandReport ButtonMap(int profileWire);
// 0F M 80: a 128-byte macro block for macro slot M follows.
CommandReport MacroBlock(int macroSlotWire);
// 02 S: make profile S the mouse's active profile.
CommandReport ActivateProfile(int profileWire);

} // namespace DeviceCommands
