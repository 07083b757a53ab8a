// Sending commands and 128-byte payloads: two zeroed reports, pauses after each.
#include "CCommandSender.h"
#include "DeviceCommands.h"

#include <chrono>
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
    std::chrono::nanoseconds Now() override { return now; }
    void SleepUntil(std::chrono::nanoseconds deadline) override {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        events.push_back("sleep " + std::to_string(ms.count()));
        // Wakes `lateness` after the deadline, as a busy machine does.
        now = std::max(now, deadline) + lateness;
        deadlines.push_back(deadline);
    }

    std::vector<std::string> events;
    std::vector<CommandReport> commands;
    std::vector<DataReport> reports;
    int featureResult = 1;
    std::vector<int> writeResults{64, 64};
    std::chrono::nanoseconds now{0};
    std::chrono::nanoseconds lateness{0};
    std::vector<std::chrono::nanoseconds> deadlines;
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

TEST(CommandSenderTest, PayloadIsDeliveredOnlyWhenBothHalvesAre) {
    RecordingLink link;
    link.writeResults = {64, 0};
    CCommandSender sender(link, link);
    EXPECT_EQ(sender.SendPayload(Pattern(1, 1)), 0);

    RecordingLink second;
    second.writeResults = {0, 64};
    CCommandSender other(second, second);
    EXPECT_EQ(other.SendPayload(Pattern(1, 1)), 0) << "a lost first half fails the payload";
    // A failed first half does not stop the second.
    EXPECT_EQ(second.reports.size(), 2u);

    RecordingLink both;
    CCommandSender whole(both, both);
    EXPECT_EQ(whole.SendPayload(Pattern(1, 1)), 64);
}

// Late wake-ups do not add up: a pause that follows a pause ends a fixed time
// after the previous one was due, while a pause after a report starts at the
// report's end, so no gap is shorter than asked.
TEST(CommandSenderTest, PausesEndAtAbsoluteTimesThatDoNotDrift) {
    using std::chrono::milliseconds;
    RecordingLink link;
    link.lateness = milliseconds(3);
    CCommandSender sender(link, link);
    sender.SendPayload(Pattern(1, 1)); // write at 0, due 10, woken 13; write, due 23, woken 26
    sender.Pause(20);                  // due 43 (23 + 20), not 46
    sender.Pause(20);                  // due 63
    sender.SendCommand(DeviceCommands::UploadStart());
    const std::vector<std::chrono::nanoseconds> expected{milliseconds(10), milliseconds(23),
                                                         milliseconds(43), milliseconds(63)};
    EXPECT_EQ(link.deadlines, expected);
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
