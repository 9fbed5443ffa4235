#include <benchmark/benchmark.h>

#include "engine/async/Task.h"

namespace engine {
namespace {

Task<int> AwaitOnce(Task<int> source) {
  const int value = co_await source;
  co_return value + 1;
}

// The hot path of every popup and SDK callback: a waiter suspends on a completion source and is
// resumed inline when the source is set on the main thread.
void BM_CompletionSourceResumesWaiter(benchmark::State& state) {
  FrameLoop loop;
  for (auto _ : state) {
    TaskCompletionSource<int> source;
    auto waiter = AwaitOnce(source.Task());
    source.TrySetResult(41);
    benchmark::DoNotOptimize(waiter.Result());
  }
}
BENCHMARK(BM_CompletionSourceResumesWaiter);

// Awaiting a finished task must not suspend: only the coroutine frame itself costs.
void BM_AwaitFinishedTask(benchmark::State& state) {
  FrameLoop loop;
  const auto finished = FromResult(41);
  for (auto _ : state) {
    auto waiter = AwaitOnce(finished);
    benchmark::DoNotOptimize(waiter.Result());
  }
}
BENCHMARK(BM_AwaitFinishedTask);

// One frame resuming `range` coroutines waiting on NextFrame.
void BM_FrameResumesWaits(benchmark::State& state) {
  FrameLoop loop;
  std::vector<Task<>> waits;
  waits.reserve(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    waits.clear();
    for (int i = 0; i < state.range(0); ++i) waits.push_back(NextFrame());
    state.ResumeTiming();
    loop.Step(1.0 / 60.0);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameResumesWaits)->Arg(16)->Arg(1024);

}  // namespace
}  // namespace engine
