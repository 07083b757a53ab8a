// Sending commands and 128-byte payloads: two zeroed reports, pauses after each.
#include "CCommandSender.h"
#include "DeviceCommands.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Records the transfers and pauses in the order they happen.
class RecordingLink : public IHidLink, public ISleeper {
public:
    int SetFeature(const CommandReport& report) override {
        events.push_back("feature");
        commands.push_back(report);
        return featureResult;
    }
    int WriteUSB(const DataReport& report) override {
        events.push_back("write");
        reports.push_back(report);
        return writeResults.at(reports.size() - 1);
    }
    void SleepMs(int milliseconds) override {
        events.push_back("sleep " + std::to_string(milliseconds));
    }

    std::vector<std::string> events;
    std::vector<CommandReport> commands;
    std::vector<DataReport> reports;
    int featureResult = 1;
    std::vector<int> writeResults{64, 64};
};

Payload128 Pattern(int firstHalfSeed, int secondHalfSeed) {
    Payload128 payload{};
    for (size_t i = 0; i < 64; ++i) {
        payload[i] = static_cast<uint8_t>(firstHalfSeed == 0 ? 0 : firstHalfSeed + i);
        payload[64 + i] = static_cast<uint8_t>(secondHalfSeed == 0 ? 0 : secondHalfSeed + i * 3);
    }
    return payload;
}
} // namespace

TEST(CommandSenderTest, PayloadIsAlwaysTwoReportsWithPauses) {
    struct Case {
        const char* name;
        Payload128 payload;
    };
    const Case cases[] = {
        {"both halves", Pattern(1, 7)},
        {"second half all zero", Pattern(5, 0)},
        {"all zero", Pattern(0, 0)},
    };
    for (const Case& c : cases) {
        RecordingLink link;
        CCommandSender sender(link, link);
        sender.SendPayload(c.payload);

        const std::vector<std::string> expected{"write", "sleep 10", "write", "sleep 10"};
        EXPECT_EQ(link.events, expected) << c.name;
        ASSERT_EQ(link.reports.size(), 2u) << c.name;
        EXPECT_TRUE(std::equal(link.reports[0].begin(), link.reports[0].end(), c.payload.begin()))
            << c.name;
        EXPECT_TRUE(
            std::equal(link.reports[1].begin(), link.reports[1].end(), c.payload.begin() + 64))
            << c.name;
    }
}

TEST(CommandSenderTest, PayloadResultIsTheLastWrite) {
    RecordingLink link;
    link.writeResults = {64, 0};
    CCommandSender sender(link, link);
    EXPECT_EQ(sender.SendPayload(Pattern(1, 1)), 0);

    RecordingLink second;
    second.writeResults = {0, 64};
    CCommandSender other(second, second);
    EXPECT_EQ(other.SendPayload(Pattern(1, 1)), 64);
    // A failed first half does not stop the second.
    EXPECT_EQ(second.reports.size(), 2u);
}

TEST(CommandSenderTest, CommandIsOneFeatureReportWithoutPause) {
    RecordingLink link;
    link.featureResult = 0;
    CCommandSender sender(link, link);
    const CommandReport command = DeviceCommands::ReportRate(2, 3);
    EXPECT_EQ(sender.SendCommand(command), 0);
    ASSERT_EQ(link.commands.size(), 1u);
    EXPECT_EQ(link.commands[0], command);
    EXPECT_EQ(link.events, std::vector<std::string>{"feature"});
}
