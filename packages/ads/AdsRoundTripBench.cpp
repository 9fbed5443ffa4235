#include <benchmark/benchmark.h>

#include "ads/AdsTestSupport.h"
#include "ads/ApplovinInterstitialProvider.h"

namespace BW::Ads {
namespace {

// One load of a unit through the simulated network and back: the unit's request, the network's
// answer on its own thread, the hand-over to the main queue and the unit's event there. The answer
// is a no-fill, which leaves the unit ready to load again; a fill takes the same path.
void BM_LoadAndCallbackRoundTrip(benchmark::State& state) {
  engine::FrameLoop loop;
  auto network = Testing::MakeNetwork(R"({"default": {"fill_rate": 0, "latency_ms": 0}})");
  double now = 0;
  network->Timeline().SetClock([&now] { return now; });
  auto settings = std::make_shared<ApplovinStaticAdsSettings>();
  auto unit = ApplovinInterstitialProvider::Create(Testing::Unit("i", "i", AdChannel::Main), settings, network, loop);
  unit->SetSettings(Testing::Unit("i", "i", AdChannel::Main));
  std::int64_t answers = 0;
  auto connection = unit->LoadFailed.Connect([&](Providers::IAdUnit&, const AdFailure&) { ++answers; });
  for (auto _ : state) {
    unit->Load();
    now += 1;
    network->Timeline().Pump();
    loop.DrainMainQueue();
  }
  if (answers != state.iterations()) state.SkipWithError("a load was not answered");
  state.counters["answers"] = static_cast<double>(answers);
}
// Process CPU time, so the network thread's share of each round trip is counted too.
BENCHMARK(BM_LoadAndCallbackRoundTrip)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace BW::Ads
