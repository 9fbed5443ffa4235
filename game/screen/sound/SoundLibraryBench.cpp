#include <benchmark/benchmark.h>

#include "screen/FeelAssets.h"
#include "screen/sound/SoundLibrary.h"

namespace {

// Every clip is synthesised when the library is read at start-up; this is what that costs.
void BM_SynthesiseShippedSoundLibrary(benchmark::State& state) {
  const std::string file = std::string(BW_ASSETS_DIR) + "/" + std::string(BW::Screen::FeelAssets::SoundLibrary);
  for (auto _ : state) {
    BW::Screen::SoundLibrary library = BW::Screen::SoundLibrary::Load(file);
    benchmark::DoNotOptimize(library.Sounds().data());
  }
}
BENCHMARK(BM_SynthesiseShippedSoundLibrary)->Unit(benchmark::kMillisecond);

}  // namespace
