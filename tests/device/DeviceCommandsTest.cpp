// Command framing: checksums, the bytes of every command, wire numbering.
#include "DeviceCommands.h"

#include <gtest/gtest.h>
#include <numeric>

using namespace DeviceCommands;

namespace {
// Copies the given bytes to the front of a zeroed report, so Bytes({}) is all zero and the unnamed
// bytes stay 0.
CommandReport Bytes(std::initializer_list<uint8_t> bytes) {
    CommandReport report{};
    std::copy(bytes.begin(), bytes.end(), report.begin());
    return report;
}

// For a finished command the low byte of the sum of all bytes is 0xFF, because the checksum in
// byte 7 is 0xFF minus the sum of bytes 0 to 6.
unsigned SumOfAll(const CommandReport& report) {
    return std::accumulate(report.begin(), report.end(), 0u) & 0xFF;
}
} // namespace

// For example, 0x03 + 0x01 + 0x08 = 0x0C, and 0xFF - 0x0C = 0xF3; an all-zero report gives 0xFF.
TEST(DeviceCommandsTest, ChecksumOfKnownCommands) {
    struct Case {
        CommandReport bytes;
        uint8_t checksum;
    };
    const Case cases[] = {
        {Bytes({0x03, 0x01, 0x08}), 0xF3},
        {Bytes({0x02, 0x01}), 0xFC},
        {Bytes({0x01, 0x88, 0x02}), 0x74},
        {Bytes({}), 0xFF},
        // The sum wraps modulo 256: 0xFF + 0xFF + 0x03 = 0x201 -> 0x01.
        {Bytes({0xFF, 0xFF, 0x03}), 0xFE},
        // Byte 7 is not part of the sum.
        {Bytes({0x02, 0x01, 0, 0, 0, 0, 0, 0x55}), 0xFC},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Checksum(c.bytes), c.checksum);
    }
}

// Each builder writes the command bytes and then the checksum, for example 0x0C + 0x05 + 0x80 =
// 0x91 and 0xFF - 0x91 = 0x6E for the config block.
TEST(DeviceCommandsTest, BuildersProduceTheCommandBytes) {
    struct Case {
        const char* name;
        CommandReport built;
        CommandReport expected;
    };
    const Case cases[] = {
        {"upload start", UploadStart(), Bytes({0x01, 0x88, 0x02, 0, 0, 0, 0, 0x74})},
        {"report rate", ReportRate(1, 0), Bytes({0x03, 0x01, 0x08, 0, 0, 0, 0, 0xF3})},
        {"activate", ActivateProfile(1), Bytes({0x02, 0x01, 0, 0, 0, 0, 0, 0xFC})},
        {"activate none", ActivateProfile(ProfileWireNumber(-1)),
         Bytes({0x02, 0x00, 0, 0, 0, 0, 0, 0xFD})},
        {"dpi level", DpiLevel(2, 3), Bytes({0x04, 0x02, 0x04, 0, 0, 0, 0, 0xF5})},
        {"config block", ConfigBlock(5), Bytes({0x0C, 0x05, 0x80, 0, 0, 0, 0, 0x6E})},
        {"button map", ButtonMap(1), Bytes({0x0D, 0x01, 0x80, 0, 0, 0, 0, 0x71})},
        {"macro block", MacroBlock(20), Bytes({0x0F, 0x14, 0x80, 0, 0, 0, 0, 0x5C})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.built, c.expected) << c.name;
        EXPECT_EQ(SumOfAll(c.built), 0xFFu) << c.name;
    }
}

// Byte 2 of the rate command is the interval in milliseconds: settings 0 to 3 give 8, 4, 2 and 1.
// A negative setting gives 8, and any setting above 3 gives 2.
TEST(DeviceCommandsTest, ReportIntervalForEachRateSetting) {
    struct Case {
        int setting;
        uint8_t interval;
    };
    // Settings outside 0..4 are clamped to the nearest valid one.
    const Case cases[] = {{0, 8},  {1, 4}, {2, 2},   {3, 1},   {4, 2},
                          {-1, 8}, {5, 2}, {255, 2}, {-100, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(ReportInterval(c.setting), c.interval) << "setting " << c.setting;
        EXPECT_EQ(ReportRate(3, c.setting)[2], c.interval) << "setting " << c.setting;
    }
}

// Indexes 0 to 4 give levels 1 to 5, and any other index gives level 1.
TEST(DeviceCommandsTest, DpiLevelIsIndexPlusOneAndOutOfRangeIsLevelOne) {
    struct Case {
        int index;
        uint8_t level;
    };
    const Case cases[] = {{0, 1}, {2, 3}, {4, 5}, {5, 1}, {-1, 1}, {200, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(DpiLevel(1, c.index)[2], c.level) << "index " << c.index;
    }
}

// A profile's wire number is its position plus 1, with -1 (no profile) giving 0. A macro slot is
// position * 16 + slot + 1, so (1, 3) gives 16 + 3 + 1 = 20 and (4, 15) gives 80.
TEST(DeviceCommandsTest, WireNumbering) {
    EXPECT_EQ(ProfileWireNumber(0), 1);
    EXPECT_EQ(ProfileWireNumber(4), 5);
    EXPECT_EQ(ProfileWireNumber(-1), 0);

    struct Case {
        int position;
        int slot;
        int wire;
    };
    const Case cases[] = {{0, 0, 1}, {1, 3, 20}, {0, 15, 16}, {1, 0, 17}, {4, 15, 80}};
    for (const Case& c : cases) {
        EXPECT_EQ(MacroSlotWireNumber(c.position, c.slot), c.wire)
            << "position " << c.position << " slot " << c.slot;
    }
}
