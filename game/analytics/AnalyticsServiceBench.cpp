// What one game event costs on the main thread with the event log and the preferences on disk (each
// record and each stored counter is its own committed write): a hint (one record, two counters) and a
// level start and finish (five records, a dozen stored values). A frame has 16 ms; an event should
// stay far below one millisecond. Run: build/<dir>/game/game_benchmarks --benchmark_filter=Analytics
#include <benchmark/benchmark.h>

#include "analytics/AnalyticsTestRun.h"
#include "engine/testing/TempDirectory.h"

namespace BW::Analytics {
namespace {

void AnalyticsHintUse(benchmark::State& state) {
  engine::testing::TempDirectory dir("analytics-bench");
  Testing::AnalyticsRun run(dir.Path());
  run.Boot();
  run.StartLevel(3);
  for (auto _ : state) run.Service().TrackHintUse(*run.model, Gameplay::HintType::Direction);
}
BENCHMARK(AnalyticsHintUse)->Unit(benchmark::kMicrosecond);

void AnalyticsLevelStartAndFinish(benchmark::State& state) {
  engine::testing::TempDirectory dir("analytics-bench");
  Testing::AnalyticsRun run(dir.Path());
  run.Boot();
  run.StartLevel(3);
  for (auto _ : state) {
    run.Service().TrackLevelStart(*run.model);
    run.Service().TrackLevelFinish(*run.model, 4, 10, 0);
  }
}
BENCHMARK(AnalyticsLevelStartAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace BW::Analytics
