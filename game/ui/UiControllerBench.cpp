// Opening and closing the ads notice (backdrop, card, localized texts, buttons, spinner) through the
// UI controller. Goal: the open call under 1 ms of CPU. Run: build/<dir>/game/game_benchmarks
// --benchmark_filter=Popup
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/localization/LocalizationSettings.h"
#include "ui/AdsLoadingPopup.h"
#include "ui/UiTestSupport.h"

namespace BW::Ui {
namespace {

constexpr const char* kPopup = UiSpawn::UiSpawnConstants::PopupNames::ADS_LOADING_POPUP;

void LoadTexts() { engine::LocalizationSettings::Shared().LoadDirectory(std::filesystem::path(BW_ASSETS_DIR) / "localization"); }

// The open call alone; closing and freeing the popup are not timed.
void BM_ShowPopup(benchmark::State& state) {
  LoadTexts();
  Testing::UiScene ui;
  ui.Frames(1);
  for (auto _ : state) {
    auto* popup = ui.controller->ShowPopup<AdsLoadingPopup>(kPopup);
    benchmark::DoNotOptimize(popup);
    state.PauseTiming();
    popup->Close();
    ui.Frames(2, 0.25);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShowPopup)->Unit(benchmark::kMicrosecond);

// Open, the frames of both fades (its texts laid out), close and free.
void BM_OpenAndClosePopup(benchmark::State& state) {
  LoadTexts();
  Testing::UiScene ui;
  ui.Frames(1);
  for (auto _ : state) {
    auto* popup = ui.controller->ShowPopup<AdsLoadingPopup>(kPopup);
    ui.Frames(1, 0.25);
    popup->Close();
    ui.Frames(2, 0.25);
  }
}
BENCHMARK(BM_OpenAndClosePopup)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace BW::Ui
