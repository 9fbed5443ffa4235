// A full update of the player's league: every one of the 199 bot scores recomputed from the seed
// and the clock, written back, and the 200 rows sorted, as after each star the player gets. Goal:
// at most 50 us. Run: build/<dir>/game/game_benchmarks --benchmark_filter=LeagueUpdate
#include <benchmark/benchmark.h>

#include "rating/RatingTestSupport.h"

namespace BW::Rating {
namespace {

void BM_LeagueUpdateWithSort(benchmark::State& state) {
  Testing::PinnedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  Testing::SetClock clock;
  clock.now = Testing::Local(2026, 12, 17, 15, 20);
  Testing::RatingRun run(std::make_shared<engine::MemoryPreferences>(), clock);
  run.orvik().Init();
  LeagueDynamicData* league = run.model().GetLeague(run.model().PlayerLeagueId());
  std::int32_t score = 0;
  for (auto _ : state) {
    league->SetScore(ProfileData::PLAYER_ID, ++score % 400);
    const auto& table = league->UpdateMembersPosition();
    benchmark::DoNotOptimize(table.data());
  }
  state.counters["rows"] = static_cast<double>(league->UpdateMembersPosition().size());
}
BENCHMARK(BM_LeagueUpdateWithSort)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace BW::Rating
