// How long a checkpoint's save takes: about ten changed keys written durably to the save file.
#include "bench/BenchScenes.h"
#include "engine/store/SqliteStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The save lives under TMPDIR (or /tmp): point TMPDIR at the disk whose sync time matters.
std::filesystem::path makeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvball-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern) : std::filesystem::path();
}

void BM_StoreFlush(benchmark::State& state) {
    const std::filesystem::path folder = makeFolder();
    if (folder.empty()) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    bench::NoLog log;
    std::vector<double> flushes;
    {
        engine::store::SqliteStore store(folder / "save.db", log);
        static const char* const colours[] = {"zelena", "cervena", "modra", "zluta", "fialova"};
        std::int32_t round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            ++round;
            store.setString("resumelevelname", "level" + std::to_string(round % 8 + 1) + "h");
            store.setFloat("t", static_cast<float>(round) * 0.5f);
            store.setFloat("checkpointx", static_cast<float>(round));
            store.setFloat("checkpointy", 1.5f);
            store.setFloat("checkpointz", -static_cast<float>(round));
            for (const char* colour : colours) {
                store.setInt(colour, round % 2);
            }
            state.ResumeTiming();
            const auto started = std::chrono::steady_clock::now();
            if (!store.save()) {
                state.SkipWithError("save failed");
                break;
            }
            flushes.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
        }
    }
    // A save stalls the frame it happens in, so the slow ones matter as much as the mean.
    std::sort(flushes.begin(), flushes.end());
    if (!flushes.empty()) {
        state.counters["p50_us"] = flushes[flushes.size() / 2];
        state.counters["p99_us"] = flushes[(flushes.size() - 1) * 99 / 100];
    }
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(BM_StoreFlush)->Unit(benchmark::kMicrosecond);
