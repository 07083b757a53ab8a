// Macro timings, run by hand (bench_macro, offscreen):
// - recorded delays against the real gaps: the editor records in Recorded
//   mode with its real clock while keys reach its event list at measured
//   gaps of 15 to 240 ms; the figures are how far each recorded delay is
//   from its gap (target: within 2 ms);
// - saving a 100-line macro (the editor's save: target at most 10 ms median)
//   and sending the profile again to the one button that plays it (target:
//   within 5 % of the upload's fixed pauses, 110 ms + 20 ms per macro block).
#include "CAppPaths.h"
#include "CBenchDatabase.h"
#include "CDatabase.h"
#include "CDeviceImage.h"
#include "CHostPointerSettings.h"
#include "CKeyTranslator.h"
#include "CLanguage.h"
#include "CMacroPage.h"
#include "CMacroStore.h"
#include "CMsgThreads.h"
#include "CNullHostLink.h"
#include "COwnerListBox.h"
#include "CProfileSource.h"
#include "CProfileStore.h"
#include "CProfileUploader.h"
#include "CRegistry.h"
#include "CThreadSleeper.h"
#include "CXkbKeyLayout.h"
#include "IMessageBox.h"
#include "MacroWord.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

CBenchDatabase& Db() {
    static CBenchDatabase db(QStringLiteral(GMOUSE_BENCH_BIN_DIR));
    return db;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// Waits until `until`, sleeping most of the way and spinning the rest.
void WaitUntil(Clock::time_point until) {
    const auto sleepUntil = until - std::chrono::milliseconds(2);
    if (Clock::now() < sleepUntil) {
        std::this_thread::sleep_until(sleepUntil);
    }
    while (Clock::now() < until) {
    }
}

void BM_RecordedDelaysAgainstRealGaps(benchmark::State& state) {
    if (!Db().open) {
        state.SkipWithError("database not open");
        return;
    }
    QWidget owner;
    owner.resize(900, 560);
    CMacroPage page(&Db().language, CMacroPage::Services{Db().db, Db().box, nullptr, nullptr},
                    &owner);
    owner.show();
    CMacroStore store(Db().db);
    std::vector<double> errors;
    for (auto _ : state) {
        const int id = store.Create(QStringLiteral("Timing"));
        page.SelectMacro(id);
        page.SetDelayMode(DelayMode::Recorded);
        page.SetRecording(true);
        std::vector<double> gaps;
        auto last = Clock::now();
        auto send = [&](QEvent::Type type, Qt::Key key, int gapMs) {
            const auto at = last + std::chrono::milliseconds(gapMs);
            WaitUntil(at);
            const auto now = Clock::now();
            QKeyEvent e(type, key, Qt::NoModifier);
            QApplication::sendEvent(page.Lines(), &e);
            gaps.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        };
        // 20 keys, press and release, gaps of 15 to 240 ms.
        for (int i = 0; i < 20; ++i) {
            const auto key = static_cast<Qt::Key>(Qt::Key_A + i);
            send(QEvent::KeyPress, key, i == 0 ? 5 : 15 + (i * 37) % 226);
            send(QEvent::KeyRelease, key, 15 + (i * 53) % 226);
        }
        page.SetRecording(false);
        const std::vector<uint32_t> words = page.Words();
        // Delays are lines 1, 3, 5, ...: the gap before each line after the first.
        size_t g = 1;
        for (size_t i = 1; i < words.size(); i += 2, ++g) {
            if (MacroWord::Type(words[i]) != 0 || g >= gaps.size()) {
                state.SkipWithError("unexpected lines");
                return;
            }
            errors.push_back(std::abs(MacroWord::DelayMs(words[i]) - gaps[g]));
        }
    }
    state.counters["delays"] = static_cast<double>(errors.size());
    state.counters["median_error_ms"] = Median(errors);
    state.counters["worst_error_ms"] = *std::max_element(errors.begin(), errors.end());
    std::vector<double> sorted = errors;
    std::sort(sorted.begin(), sorted.end());
    state.counters["p95_error_ms"] = sorted[sorted.size() * 95 / 100];
    state.counters["within_2ms_pct"] =
        100.0 *
        static_cast<double>(
            std::count_if(errors.begin(), errors.end(), [](double e) { return e <= 2.0; })) /
        static_cast<double>(errors.size());
}
BENCHMARK(BM_RecordedDelaysAgainstRealGaps)->Unit(benchmark::kMillisecond)->Iterations(10);

// The editor saves a 100-line macro that button 5 of the profile plays; the
// profile then goes to the mouse (a link that takes every report at once,
// the real pauses).
void BM_SaveAndSendAgain(benchmark::State& state) {
    if (!Db().open) {
        state.SkipWithError("database not open");
        return;
    }
    CProfileStore profiles(Db().db);
    const int pid = profiles.AddProfile(QStringLiteral("Bench"), 0, {});
    CMacroStore store(Db().db);
    const int id = store.Create(QStringLiteral("Hundred"));
    std::vector<uint32_t> lines;
    for (int i = 0; i < 25; ++i) {
        lines.push_back(MacroWord::MakeEvent(MacroEventType::KeyDown, 0x41 + i, 0));
        lines.push_back(MacroWord::MakeDelay(30));
        lines.push_back(MacroWord::MakeEvent(MacroEventType::KeyUp, 0x41 + i, 1));
        lines.push_back(MacroWord::MakeDelay(40));
    }
    store.Save(id, lines);
    CProfileSource source(Db().db);
    std::vector<ButtonAssignment> buttons = source.LoadButtons(pid);
    for (ButtonAssignment& b : buttons) {
        if (b.keyID == 5) {
            b.iButton = 4;
            b.byFun = 16;
            b.byVKey = b.byID = id;
            b.keyName = b.byString = QStringLiteral("Hundred");
            b.iMode = 1;
            b.iCount = 2;
            profiles.UpdateButton(pid, b);
        }
    }
    QWidget owner;
    CMacroPage page(&Db().language, CMacroPage::Services{Db().db, Db().box, nullptr, nullptr},
                    &owner);
    page.SelectMacro(id);

    QTemporaryDir dir;
    CRegistry registry(dir.filePath(QStringLiteral("registry.ini")));
    CNullHostLink link;
    CHostPointerSettings pointer(registry, link);
    CThreadSleeper sleeper;
    CThreadSleeper::MinimiseTimerSlack();
    auto layout = CXkbKeyLayout::FromNames("us");
    CKeyTranslator keys(layout.get());
    CProfileUploader uploader(source, link, sleeper, keys, pointer);

    CDeviceImage image;
    image.SetButtons(0, source.LoadButtons(pid));
    image.BuildButtonMapAndMacros(0, source, keys);
    int blocks = 0;
    for (int i = 0; i < CDeviceImage::kMacroBlocks; ++i) {
        blocks += image.IsMacroBlockSet(i) ? 1 : 0;
    }
    const double pausesMs = 110.0 + 20.0 * blocks;

    std::vector<double> storeMs;
    std::vector<double> sendMs;
    for (auto _ : state) {
        // A delay changed in place, as Modify does, then the editor's save.
        page.Lines()->setCurrentRow(1);
        const auto t0 = Clock::now();
        page.MoveLine(1);
        const auto t1 = Clock::now();
        uploader.Upload(0, pid);
        const auto t2 = Clock::now();
        storeMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        sendMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    state.counters["saves"] = page.SaveCount();
    state.counters["store_median_ms"] = Median(storeMs);
    state.counters["store_worst_ms"] = *std::max_element(storeMs.begin(), storeMs.end());
    state.counters["macro_blocks"] = blocks;
    state.counters["pauses_ms"] = pausesMs;
    state.counters["send_median_ms"] = Median(sendMs);
    state.counters["send_over_pauses_pct"] = 100.0 * (Median(sendMs) - pausesMs) / pausesMs;
}
BENCHMARK(BM_SaveAndSendAgain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CAppPaths::SetProgramFolderForTesting(QStringLiteral(GMOUSE_BENCH_BIN_DIR));
    QLoggingCategory::setFilterRules(QStringLiteral("gmouse.*.debug=false"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
