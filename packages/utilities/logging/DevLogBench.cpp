// The shipped logging configuration must cost no more than the caller's own message building: a
// DevLog call ends in the provider's early return.

#include <benchmark/benchmark.h>

#include "utilities/logging/DevLog.h"
#include "utilities/logging/SystemLogger.h"
#include "utilities/logging/LogProvider.h"

namespace BW::Utilities {
namespace {

void BM_DevLogShipped(benchmark::State& state) {
  for (auto _ : state) {
    DevLog::Info(AppLogCategory::Level, "Level started");
  }
}
BENCHMARK(BM_DevLogShipped);

// For comparison: dispatching to a sink that writes nothing.
void BM_DevLogDispatchingToSilentSink(benchmark::State& state) {
  auto sink = std::make_shared<SystemLogger>();
  LogProvider::Shared().Add(sink);
  LogProvider::Shared().SetDispatching(true);
  DevLog::SetLogLevel(LogLevel::All);
  for (auto _ : state) {
    DevLog::Info(AppLogCategory::Level, "Level started");
  }
  DevLog::SetLogLevel(LogLevel::Off);
  LogProvider::Shared().SetDispatching(false);
  LogProvider::Shared().Remove(sink);
}
BENCHMARK(BM_DevLogDispatchingToSilentSink);

}  // namespace
}  // namespace BW::Utilities
