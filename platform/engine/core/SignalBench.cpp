#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Signal.h"

namespace {

// One raise reaching ten listeners, the size of a busy model event (moves, wallet counts).
void BM_SignalRaiseTenHandlers(benchmark::State& state) {
  engine::Signal<int> signal;
  std::vector<engine::ScopedConnection> connections;
  long long sum = 0;
  for (int i = 0; i < 10; ++i) connections.emplace_back(signal.Connect([&sum](int v) { sum += v; }));
  for (auto _ : state) {
    signal.Raise(1);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_SignalRaiseTenHandlers);

}  // namespace
