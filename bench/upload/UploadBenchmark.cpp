// Upload costs: building every payload of a profile whose nine buttons play
// 50-event macros (target: at most 50 us), and a whole upload's wall time
// against the sum of its fixed pauses (target: within 3 %).
#include "CBenchProfileSource.h"
#include "CDeviceImage.h"
#include "CHostPointerSettings.h"
#include "CKeyTranslator.h"
#include "CNullHostLink.h"
#include "CProfileUploader.h"
#include "CRegistry.h"
#include "CThreadSleeper.h"
#include "CXkbKeyLayout.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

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

// A whole upload with the real sleeper and a link that does nothing: the
// fixed pauses are 110 ms plus 20 ms per macro block (nine here: 290 ms).
void BM_WholeUpload(benchmark::State& state) {
    QTemporaryDir dir;
    CRegistry registry(dir.filePath(QStringLiteral("registry.ini")));
    CNullHostLink link;
    CHostPointerSettings pointer(registry, link);
    CThreadSleeper sleeper;
    CBenchProfileSource source;
    auto layout = CXkbKeyLayout::FromNames("us");
    CKeyTranslator keys(layout.get());
    CProfileUploader uploader(source, link, sleeper, keys, pointer);
    constexpr double kPausesMs = 110.0 + 9 * 20.0;
    double worstMs = 0;
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(uploader.Upload(0, CBenchProfileSource::kPid));
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
    }
    const double meanMs = totalMs / static_cast<double>(state.iterations());
    state.counters["pauses_ms"] = kPausesMs;
    state.counters["mean_ms"] = meanMs;
    state.counters["worst_ms"] = worstMs;
    state.counters["over_pauses_pct"] = 100.0 * (meanMs - kPausesMs) / kPausesMs;
}
BENCHMARK(BM_WholeUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

int main(int argc, char** argv) {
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
