// Store timings on a real database file through the ODBC driver:
// saving a 100-line macro, adding a profile, loading a profile's nine
// button rows. Run by hand: bench_store [--benchmark_repetitions=5].
#include "CBenchDatabase.h"
#include "CDatabase.h"
#include "CLanguage.h"
#include "CMacroStore.h"
#include "CMsgThreads.h"
#include "CProfileSource.h"
#include "CProfileStore.h"
#include "IMessageBox.h"
#include "MacroWord.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Built on first call, inside whichever benchmark runs first and after main has created the Qt
// application. It is shared by all three benchmarks, so the database is opened once per process;
// each benchmark skips when it did not open.
CBenchDatabase& Db() {
    static CBenchDatabase db(QStringLiteral(GMOUSE_BENCH_BIN_DIR));
    return db;
}

// Times the store's save of one 100-word macro: 25 rounds of a 30 ms delay, key down, a 40 ms
// delay and key up, with keys counting up from 0x41. Every iteration saves the same words to the
// same macro id.
void BM_SaveMacro100Lines(benchmark::State& state) {
    if (!Db().open) {
        state.SkipWithError("database not open");
        return;
    }
    CMacroStore store(Db().db);
    const int id = store.Create(QStringLiteral("Bench"));
    std::vector<uint32_t> lines;
    for (int i = 0; i < 25; ++i) {
        lines.push_back(MacroWord::MakeDelay(30));
        lines.push_back(MacroWord::MakeEvent(MacroEventType::KeyDown, 0x41 + i, 0));
        lines.push_back(MacroWord::MakeDelay(40));
        lines.push_back(MacroWord::MakeEvent(MacroEventType::KeyUp, 0x41 + i, 1));
    }
    for (auto _ : state) {
        // The first failed save ends the run with an error instead of timing failures.
        if (!store.Save(id, lines)) {
            state.SkipWithError("save failed");
            break;
        }
    }
}
BENCHMARK(BM_SaveMacro100Lines)->Unit(benchmark::kMillisecond);

void BM_AddProfile(benchmark::State& state) {
    if (!Db().open) {
        state.SkipWithError("database not open");
        return;
    }
    CProfileStore store(Db().db);
    for (auto _ : state) {
        const int pid = store.AddProfile(CProfileStore::AddedProfileName(1), 0, QString());
        // Only the add is timed. The delete runs with timing paused and keeps the profile count
        // from growing across iterations; a pid of 0 counts as a failed add.
        state.PauseTiming();
        if (pid == 0 || !store.DeleteProfile(pid)) {
            state.SkipWithError("add failed");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddProfile)->Unit(benchmark::kMillisecond);

void BM_LoadNineButtonRows(benchmark::State& state) {
    if (!Db().open) {
        state.SkipWithError("database not open");
        return;
    }
    CProfileSource source(Db().db);
    // Takes the first listed profile, so the database must hold at least one. The loop stops with
    // an error unless the load yields exactly nine rows.
    const int pid = source.ListProfileIds().at(0);
    for (auto _ : state) {
        std::vector<ButtonAssignment> rows = source.LoadButtons(pid);
        if (rows.size() != 9) {
            state.SkipWithError("wrong row count");
            break;
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_LoadNineButtonRows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
