// The notification input report and the reader thread that posts it.
#include "CReportReader.h"
#include "NotificationReport.h"
#include "PostRecorder.h"

#include <atomic>
#include <deque>
#include <gtest/gtest.h>
#include <new>
#include <poll.h>
#include <thread>
#include <vector>

namespace {
using Report = std::vector<uint8_t>;

// Copies the encoder's bytes into a vector; for 0x07020003 they are 5A 07 02 00 03 00 00 99.
Report Notification(uint32_t value) {
    const auto bytes = NotificationReport::Encode(value);
    return Report(bytes.begin(), bytes.end());
}

// Returns the scripted reports, then a read error (the device went away).
class ScriptedReports : public IReportSource {
public:
    explicit ScriptedReports(std::deque<Report> reports) : m_reports(std::move(reports)) {}
    // Ignores the wake descriptor. Copies at most size bytes of the next report and returns that
    // count; -1 once the script is empty.
    int Read(uint8_t* data, size_t size, int) override {
        if (m_reports.empty()) {
            return -1;
        }
        const Report report = m_reports.front();
        m_reports.pop_front();
        const size_t length = std::min(size, report.size());
        std::copy_n(report.begin(), length, data);
        return static_cast<int>(length);
    }

private:
    std::deque<Report> m_reports;
};
} // namespace

TEST(NotificationReportTest, DecodesOnlyWellFormedReports) {
    Report badChecksum = Notification(0x07020003);
    // Byte 7 is the checksum; flipping one bit of it leaves the rest well formed.
    badChecksum[7] ^= 0x01;
    Report otherMarker = Notification(0x07020003);
    otherMarker[0] = 0x01;
    // The numbers fit a checksum of 0xFF minus the low byte of the sum (0x5A+0x07+0x02+0x03 =
    // 0x66, 0xFF-0x66 = 0x99). Lowering the marker from 0x5A to 0x01 by 0x59 and raising the
    // checksum by 0x59 leaves only the marker wrong.
    otherMarker[7] = static_cast<uint8_t>(otherMarker[7] + 0x59);
    Report shortReport = Notification(0x07020003);
    shortReport.resize(7);
    Report longReport = Notification(0x000A0005);
    longReport.resize(64, 0);
    Report nonzeroPad = Notification(0x07020003);
    nonzeroPad[5] = 1;
    // Padding byte 5 goes up by 1 and the checksum down by 1, so only the nonzero padding is
    // wrong.
    nonzeroPad[7] = static_cast<uint8_t>(nonzeroPad[7] - 1);

    struct Case {
        const char* name;
        Report report;
        bool ok;
        uint32_t value;
    };
    const Case cases[] = {
        {"dpi", Notification(0x07020003), true, 0x07020003},
        {"wheel left", Notification(0x100000FF), true, 0x100000FF},
        {"all bits", Notification(0xFFFFFFFF), true, 0xFFFFFFFF},
        {"padded to 64 bytes", longReport, true, 0x000A0005},
        {"bad checksum", badChecksum, false, 0},
        {"other marker", otherMarker, false, 0},
        {"short", shortReport, false, 0},
        {"nonzero padding", nonzeroPad, false, 0},
    };
    for (const Case& c : cases) {
        const auto value = NotificationReport::Decode(c.report.data(), c.report.size());
        EXPECT_EQ(value.has_value(), c.ok) << c.name;
        // The value is read only after a successful decode, so a wrong has_value cannot
        // dereference an empty optional.
        if (c.ok && value) {
            EXPECT_EQ(*value, c.value) << c.name;
        }
    }
    EXPECT_EQ(Notification(0x07020003), (Report{0x5A, 0x07, 0x02, 0x00, 0x03, 0x00, 0x00, 0x99}));
}

TEST(ReportReaderTest, PostsNotificationsWithTheRightHalvesAndSkipsOtherReports) {
    // First byte 0x01 rather than the 0x5A marker, so the reader skips it.
    Report pointerMotion{0x01, 0x00, 0x05, 0xFB, 0, 0, 0, 0};
    Report corrupted = Notification(0x08010000);
    // Changing byte 3 without fixing the checksum makes this one fail to decode as well.
    corrupted[3] = 0x42;
    ScriptedReports source({Notification(0x07020003), pointerMotion, corrupted,
                            Notification(0x100000FF), Notification(0x000A0010)});
    PostRecorder recorder;
    CNotifySink sink;
    sink.Set(&recorder.window, 0x52D, 0x52E);
    CReportReader reader(sink);
    reader.Start(source);
    // Three of the five reports are valid. Each posts message 0x52D with the value's high 16 bits
    // as wParam and the low 16 as lParam: 0x07020003 gives "52d 702 3".
    ASSERT_TRUE(recorder.WaitFor(3));
    reader.Stop();
    EXPECT_EQ(recorder.Posts(), (std::vector<std::string>{"52d 702 3", "52d 1000 ff", "52d a 10"}));
}

TEST(ReportReaderTest, ReadErrorEndsTheReader) {
    ScriptedReports source({});
    PostRecorder recorder;
    CNotifySink sink;
    sink.Set(&recorder.window, 0x52D, 0x52E);
    CReportReader reader(sink);
    reader.Start(source);
    // The reader ends by itself once the device is gone.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls for up to 5 s because the reader ends by itself, with nothing to wait on.
    while (reader.IsRunning() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(reader.IsRunning());
    // Stop is still called after the thread ended on its own; the test expects that to work.
    reader.Stop();
    EXPECT_TRUE(recorder.Posts().empty());
}

namespace {
// Blocks like a device that sends nothing, counting the reads; throws on
// the read after `throwAfter` when asked to.
class QuietDevice : public IReportSource {
public:
    // Counts every read, throws bad_alloc once the count passes throwAfter, and otherwise blocks
    // until the reader signals its wake descriptor, then returns 0.
    int Read(uint8_t*, size_t, int wakeFd) override {
        if (++reads > throwAfter) {
            throw std::bad_alloc();
        }
        pollfd fd{wakeFd, POLLIN, 0};
        // An infinite timeout, so only the wake descriptor can end this read.
        poll(&fd, 1, -1);
        return 0;
    }
    std::atomic<int> reads{0};
    int throwAfter = 1000;
};
} // namespace

// Idle, the reader blocks in one read until it is stopped instead of reading
// in time slices.
TEST(ReportReaderTest, ReadsWithoutWakingUntilStopped) {
    QuietDevice device;
    CNotifySink sink;
    CReportReader reader(sink);
    reader.Start(device);
    // Long enough for many of the old 20 ms slices.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // One read in 200 ms shows the reader did not come back with new reads while idle.
    EXPECT_EQ(device.reads.load(), 1);
    reader.Stop();
    EXPECT_FALSE(reader.IsRunning());
    // It starts again after a stop.
    reader.Start(device);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (device.reads.load() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The restart makes exactly one new read, which blocks again.
    EXPECT_EQ(device.reads.load(), 2);
    reader.Stop();
}

// An exception from the device ends the reader's thread as a read error does,
// not the process.
TEST(ReportReaderTest, ThrowingDeviceEndsOnlyTheReader) {
    QuietDevice device;
    // With 0 the very first read throws.
    device.throwAfter = 0;
    CNotifySink sink;
    CReportReader reader(sink);
    reader.Start(device);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (reader.IsRunning() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(reader.IsRunning());
    reader.Stop();
}
