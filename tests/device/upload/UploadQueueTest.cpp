// The sender thread: the reports and pauses of an upload as they leave on the
// real clock, the order of uploads asked for while another runs, the
// replacement of a waiting upload of the same profile, a responsive caller
// thread, and a clean end while an upload runs.
#include "CFakeClock.h"
#include "CFakeHostPointer.h"
#include "CFakeProfileSource.h"
#include "CHidRecorder.h"
#include "CHostPointerSettings.h"
#include "CKeyTranslator.h"
#include "CProfileUploader.h"
#include "CRegistry.h"
#include "CThreadSleeper.h"
#include "CUploadQueue.h"
#include "DeviceCommands.h"
#include "UploadTestUtil.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace UploadTestUtil;
using Clock = std::chrono::steady_clock;

namespace {

// Records every report with the real time it was handed over, from any
// thread. While closed, the gate holds the first report until opened.
class CTimedRecorder : public IHidLink {
public:
    struct Report {
        std::vector<uint8_t> bytes;
        Clock::time_point at;
    };

    int SetFeature(const CommandReport& report) override {
        return Record({report.begin(), report.end()});
    }
    int WriteUSB(const DataReport& report) override {
        return Record({report.begin(), report.end()}) * 64;
    }

    void Open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = false;
        m_changed.notify_all();
    }
    void Close() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
    }
    std::vector<Report> Reports() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }
    size_t Count() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports.size();
    }
    // The first byte of each report: the command code, or a job's marker.
    std::vector<int> Markers() const {
        std::vector<int> out;
        for (const Report& r : Reports()) {
            out.push_back(r.bytes[1]);
        }
        return out;
    }

private:
    int Record(std::vector<uint8_t> bytes) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_reports.push_back({std::move(bytes), Clock::now()});
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_closed; });
        return 1;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Report> m_reports;
    bool m_closed = false;
};

// A job of `commands` commands carrying `marker` in byte 1, `pauseMs` apart.
UploadJob MarkedJob(int profileId, int marker, int commands = 2, int pauseMs = 5) {
    UploadJob job;
    job.profileId = profileId;
    for (int i = 0; i < commands; ++i) {
        if (i > 0) {
            job.Pause(pauseMs);
        }
        job.Command(DeviceCommands::Make(DeviceCommands::CMD_ACTIVATE_PROFILE,
                                         static_cast<uint8_t>(marker)));
    }
    return job;
}

class UploadQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_registry = std::make_unique<CRegistry>(m_dir.filePath(QStringLiteral("registry.ini")));
        m_pointerSettings = std::make_unique<CHostPointerSettings>(*m_registry, m_pointer);
        m_source.ids = {7};
        m_source.buttons[7] = {Button(1, 1),  Button(2, 2),  Button(3, 3),
                               Button(4, 7),  Button(5, 8),  Button(6, 14),
                               Button(7, 15), Button(8, 54), Button(9, 5, 0x04)};
        PerformanceRow row;
        row.pID = 7;
        row.iDPIx = {8, 16, 24, 32, 100};
        row.i5Cnt = 4;
        m_source.performance[7] = row;
    }

    // Waits (on the event loop) until the recorder holds `count` reports.
    bool WaitForReports(size_t count) {
        return QTest::qWaitFor([&] { return m_link.Count() >= count; }, 5000);
    }

    QTemporaryDir m_dir;
    CFakeHostPointer m_pointer;
    std::unique_ptr<CRegistry> m_registry;
    std::unique_ptr<CHostPointerSettings> m_pointerSettings;
    CKeyTranslator m_keys{nullptr};
    CFakeProfileSource m_source;
    CThreadSleeper m_sleeper;
    CTimedRecorder m_link;
};

// The profile leaves the sender thread as it leaves the calling thread: the
// same reports in the same order, and no gap shorter than the fixed pauses
// (measured against a clock that moves only by the pauses).
TEST_F(UploadQueueTest, SameReportsAndAtLeastTheSameGaps) {
    CFakeClock fakeClock;
    CHidRecorder expected(fakeClock);
    CProfileUploader direct(m_source, expected, fakeClock, m_keys, *m_pointerSettings);
    ASSERT_TRUE(direct.Upload(0, 7));

    CProfileUploader threaded(m_source, m_link, m_sleeper, m_keys, *m_pointerSettings);
    threaded.StartSenderThread();
    int results = 0;
    bool delivered = false;
    QObject context;
    ASSERT_TRUE(threaded.Request(0, 7, &context, [&](bool ok) {
        EXPECT_EQ(QThread::currentThread(), context.thread());
        ++results;
        delivered = ok;
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return results == 1; }, 5000));
    EXPECT_TRUE(delivered);

    const auto sent = m_link.Reports();
    ASSERT_EQ(sent.size(), expected.reports.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(Hex(sent[i].bytes), Hex(expected.reports[i].bytes)) << "report " << i;
        if (i > 0) {
            const auto gap = sent[i].at - sent[i - 1].at;
            const auto least =
                std::chrono::milliseconds(expected.reports[i].atMs - expected.reports[i - 1].atMs);
            EXPECT_GE(gap, least) << "gap before report " << i;
        }
    }
}

// An upload asked for while another is being sent waits for it; a newer
// upload of a profile replaces its waiting one, and both callers hear the
// result of the one that was sent. Results arrive on the calling thread.
TEST_F(UploadQueueTest, WaitingUploadsKeepOrderAndNewerReplaceOlder) {
    CUploadQueue queue(m_link, m_sleeper);
    std::vector<int> results;
    auto Note = [&results](int marker) {
        return [&results, marker](bool ok) {
            EXPECT_TRUE(QThread::currentThread() == QCoreApplication::instance()->thread());
            results.push_back(ok ? marker : -marker);
        };
    };
    m_link.Close();
    queue.Enqueue(MarkedJob(1, 0x11), nullptr, Note(0x11));
    ASSERT_TRUE(WaitForReports(1)); // profile 1 is being sent, held at its first report
    queue.Enqueue(MarkedJob(2, 0x21), nullptr, Note(0x21));
    queue.Enqueue(MarkedJob(3, 0x31), nullptr, Note(0x31));
    queue.Enqueue(MarkedJob(2, 0x22), nullptr, Note(0x22)); // replaces 0x21
    queue.Enqueue(MarkedJob(1, 0x12), nullptr, Note(0x12)); // profile 1 runs: queued
    EXPECT_EQ(queue.Waiting(), 3u);
    EXPECT_TRUE(queue.Busy());
    m_link.Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 5; }, 5000));

    EXPECT_EQ(m_link.Markers(), (std::vector<int>{0x11, 0x11, 0x31, 0x31, 0x22, 0x22, 0x12, 0x12}));
    EXPECT_EQ(results, (std::vector<int>{0x11, 0x31, 0x21, 0x22, 0x12}));
}

// While the sender thread pauses between reports, the calling thread's
// event loop runs: a 5 ms timer keeps firing during an upload of nine macro
// blocks (290 ms of pauses).
TEST_F(UploadQueueTest, CallerThreadRunsTimersDuringAnUpload) {
    for (int key = 1; key <= 9; ++key) {
        m_source.buttons[7][static_cast<size_t>(key - 1)] = Button(key, 54);
    }
    CProfileUploader uploader(m_source, m_link, m_sleeper, m_keys, *m_pointerSettings);
    uploader.StartSenderThread();
    int ticksWhileSending = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (uploader.Queue()->Busy()) {
            ++ticksWhileSending;
        }
    });
    timer.start(5);
    bool done = false;
    QElapsedTimer requestTime;
    requestTime.start();
    ASSERT_TRUE(uploader.Request(0, 7, nullptr, [&](bool) { done = true; }));
    EXPECT_LT(requestTime.elapsed(), 200) << "the request does not wait for the 290 ms of pauses";
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    EXPECT_GE(ticksWhileSending, 5);
}

// Ending while an upload runs: the job stops before its next report, the
// thread is joined, and no result reaches a caller afterwards. A result for
// a caller that was destroyed is dropped.
TEST_F(UploadQueueTest, EndsCleanlyWhileAnUploadRuns) {
    int results = 0;
    {
        CUploadQueue queue(m_link, m_sleeper);
        queue.Enqueue(MarkedJob(1, 0x11, 40, 20), nullptr, [&results](bool) { ++results; });
        queue.Enqueue(MarkedJob(2, 0x21), nullptr, [&results](bool) { ++results; });
        ASSERT_TRUE(WaitForReports(2));
    }
    const size_t sent = m_link.Count();
    EXPECT_LT(sent, 40u) << "the running job stopped early";
    QCoreApplication::processEvents();
    EXPECT_EQ(results, 0);
    EXPECT_EQ(m_link.Count(), sent) << "nothing is sent after the end";

    CUploadQueue queue(m_link, m_sleeper);
    auto context = std::make_unique<QObject>();
    bool called = false;
    m_link.Close();
    queue.Enqueue(MarkedJob(1, 0x11), context.get(), [&called](bool) { called = true; });
    bool after = false;
    queue.Enqueue(MarkedJob(2, 0x21), nullptr, [&after](bool) { after = true; });
    ASSERT_TRUE(WaitForReports(sent + 1));
    context.reset();
    m_link.Open();
    // Results arrive in order: once the second is in, the first was handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return after; }, 5000));
    EXPECT_FALSE(called);
}

} // namespace
