#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/SqlitePreferences.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh temporary directory, removed afterwards.
struct BenchStore {
  BenchStore() {
    std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    prefs = std::make_unique<engine::SqlitePreferences>(dir / "prefs.sqlite");
    for (int i = 0; i < 200; ++i) prefs->SetInt("key_" + std::to_string(i), i);  // a played-in store
  }
  ~BenchStore() {
    prefs.reset();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  fs::path dir;
  std::unique_ptr<engine::SqlitePreferences> prefs;
};

// One committed write, as every wallet change and the once-a-second level statistics do.
void BM_PreferencesSetIntCommitted(benchmark::State& state) {
  BenchStore store;
  int value = 0;
  for (auto _ : state) store.prefs->SetInt("level_stats_time_on_level", ++value);
  benchmark::DoNotOptimize(store.prefs->GetInt("level_stats_time_on_level"));
}
BENCHMARK(BM_PreferencesSetIntCommitted)->Unit(benchmark::kMicrosecond);

// The frame budget counts the slowest writes, not the mean: each of 10,000 committed writes is
// timed on the calling (main) thread, and the counters give its percentiles in milliseconds. The
// goal is p99.9 <= 0.5 ms, which a checkpoint on the calling thread would miss by far.
void BM_PreferencesWriteLatencyPercentiles(benchmark::State& state) {
  BenchStore store;
  std::vector<double> milliseconds;
  milliseconds.reserve(static_cast<std::size_t>(state.max_iterations));
  int value = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    store.prefs->SetInt("level_stats_time_on_level", ++value);
    milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  const auto at = [&](double fraction) {
    return milliseconds[std::min(milliseconds.size() - 1, static_cast<std::size_t>(fraction * milliseconds.size()))];
  };
  state.counters["p50_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["p99.9_ms"] = at(0.999);
  state.counters["max_ms"] = milliseconds.back();
}
BENCHMARK(BM_PreferencesWriteLatencyPercentiles)->Iterations(10'000)->Unit(benchmark::kMicrosecond);

// A record saved as JSON text, the size of a league save.
void BM_PreferencesSetStringRecordCommitted(benchmark::State& state) {
  BenchStore store;
  std::string record(2048, 'x');
  int value = 0;
  for (auto _ : state) {
    record[++value % record.size()] = 'y';
    store.prefs->SetString("RATING_DATA", record);
  }
}
BENCHMARK(BM_PreferencesSetStringRecordCommitted)->Unit(benchmark::kMicrosecond);

void BM_PreferencesGetInt(benchmark::State& state) {
  BenchStore store;
  for (auto _ : state) benchmark::DoNotOptimize(store.prefs->GetInt("key_100"));
}
BENCHMARK(BM_PreferencesGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
