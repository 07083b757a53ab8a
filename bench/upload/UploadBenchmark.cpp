// Upload costs: building every payload of a profile whose nine buttons play
// 50-event macros (target: at most 50 us); a whole upload's wall time against
// the sum of its fixed pauses, median of 20 (target: within 1 %), on the
// calling thread and through the sender thread; and how late a timer of the
// calling thread fires while an upload of nine macro blocks runs (target: at
// most 20 ms).
#include "CBenchProfileSource.h"
#include "CDeviceImage.h"
#include "CHidLibrary.h"
#include "CHostPointerSettings.h"
#include "CKeyTranslator.h"
#include "CNullHostLink.h"
#include "CProfileUploader.h"
#include "CRegistry.h"
#include "CThreadSleeper.h"
#include "CUploadQueue.h"
#include "CXkbKeyLayout.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

void BM_BuildAllPayloads(benchmark::State& state) {
    CBenchProfileSource source;
    auto layout = CXkbKeyLayout::FromNames("us");
    CKeyTranslator keys(layout.get());
    CDeviceImage image;
    image.SetButtons(0, source.LoadButtons(CBenchProfileSource::kPid));
    image.SetPerformance(0, *source.LoadPerformance(CBenchProfileSource::kPid));
    for (auto _ : state) {
        image.ClearPayloads();
        image.BuildButtonMapAndMacros(0, source, keys);
        Payload128 config = image.BuildConfigBlock(0);
        benchmark::DoNotOptimize(config);
        benchmark::DoNotOptimize(image.ButtonMap());
        benchmark::ClobberMemory();
    }
    int blocks = 0;
    for (int i = 0; i < CDeviceImage::kMacroBlocks; ++i) {
        blocks += image.IsMacroBlockSet(i) ? 1 : 0;
    }
    state.counters["macro_blocks"] = blocks;
    state.counters["events_per_block"] = image.EventCounter();
}
BENCHMARK(BM_BuildAllPayloads)->Unit(benchmark::kMicrosecond);

constexpr double kNineBlockPausesMs = 110.0 + 9 * 20.0;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

void ReportAgainstPauses(benchmark::State& state, const std::vector<double>& ms) {
    const double median = Median(ms);
    state.counters["pauses_ms"] = kNineBlockPausesMs;
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["over_pauses_pct"] = 100.0 * (median - kNineBlockPausesMs) / kNineBlockPausesMs;
}

// The profile's payloads, the host link and the uploader of one benchmark.
struct UploadRig {
    QTemporaryDir dir;
    CRegistry registry{dir.filePath(QStringLiteral("registry.ini"))};
    CNullHostLink link;
    CHostPointerSettings pointer{registry, link};
    CThreadSleeper sleeper;
    CBenchProfileSource source;
    std::unique_ptr<CXkbKeyLayout> layout = CXkbKeyLayout::FromNames("us");
    CKeyTranslator keys{layout.get()};
    CProfileUploader uploader{source, link, sleeper, keys, pointer};
};

// A whole upload on the calling thread with the real sleeper and a link that
// does nothing: the fixed pauses are 110 ms plus 20 ms per macro block (nine
// here: 290 ms).
void BM_WholeUpload(benchmark::State& state) {
    UploadRig rig;
    CThreadSleeper::MinimiseTimerSlack();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(rig.uploader.Upload(0, CBenchProfileSource::kPid));
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    ReportAgainstPauses(state, ms);
}
BENCHMARK(BM_WholeUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// The same upload asked for on the calling thread and sent by the sender
// thread: from the request until its result is back on the calling thread.
// Also how late a 1 ms timer of the calling thread fires meanwhile.
void BM_UploadOnSenderThread(benchmark::State& state) {
    UploadRig rig;
    rig.uploader.StartSenderThread();
    std::vector<double> ms;
    double worstLatenessMs = 0;
    double requestMs = 0;
    for (auto _ : state) {
        bool done = false;
        QElapsedTimer clock;
        clock.start();
        qint64 lastTickNs = clock.nsecsElapsed();
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            worstLatenessMs = std::max(worstLatenessMs, (now - lastTickNs) / 1e6 - 1.0);
            lastTickNs = now;
        });
        timer.start(1);
        lastTickNs = clock.nsecsElapsed();
        rig.uploader.Request(0, CBenchProfileSource::kPid, nullptr, [&](bool) { done = true; });
        requestMs = std::max(requestMs, clock.nsecsElapsed() / 1e6);
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    ReportAgainstPauses(state, ms);
    state.counters["request_ms"] = requestMs;
    state.counters["timer_late_ms"] = worstLatenessMs;
}
BENCHMARK(BM_UploadOnSenderThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// The same upload through the real HID driver library to the virtual mouse
// (gmouse-sim): every report is a round trip over its socket, as a transfer
// to the mouse returns only once the report was taken. From the request to
// the result, as after a plug-in.
void BM_UploadToVirtualMouse(benchmark::State& state) {
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("sim.sock"));
    QProcess sim;
    sim.start(
        QStringLiteral(GMOUSE_BIN_DIR "gmouse-sim"),
        {QStringLiteral("serve"), QStringLiteral("--socket"), socket, QStringLiteral("--plugged")});
    QByteArray out;
    QDeadlineTimer deadline(10000);
    while (!out.contains("listening") && !deadline.hasExpired()) {
        sim.waitForReadyRead(100);
        out += sim.readAllStandardOutput();
    }
    qputenv("GMOUSE_SIM_SOCKET", socket.toLocal8Bit());
    CHidLibrary library;
    if (!out.contains("listening") ||
        !library.Bind(QStringLiteral(GMOUSE_BIN_DIR "libhiddriver.so"))) {
        state.SkipWithError("gmouse-sim or libhiddriver.so not available");
        return;
    }
    library.OpenDevice(nullptr);
    UploadRig rig;
    CProfileUploader uploader(rig.source, library, rig.sleeper, rig.keys, rig.pointer);
    uploader.StartSenderThread();
    std::vector<double> ms;
    int failed = 0;
    for (auto _ : state) {
        bool done = false;
        QElapsedTimer clock;
        clock.start();
        uploader.Request(0, CBenchProfileSource::kPid, nullptr, [&](bool ok) {
            failed += ok ? 0 : 1;
            done = true;
        });
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    ReportAgainstPauses(state, ms);
    state.counters["not_delivered"] = failed;
    library.Unbind();
    qunsetenv("GMOUSE_SIM_SOCKET");
    sim.terminate();
    sim.waitForFinished(5000);
}
BENCHMARK(BM_UploadToVirtualMouse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The upload logs each run at debug level; keep the figures readable.
    QLoggingCategory::setFilterRules(QStringLiteral("gmouse.*.debug=false"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
