/*
 * Turns callback-style ad calls into awaitable tasks, and runs a unit's load now or after a delay.
 * Each wrapper creates a completion source, hands a copy to the callback and returns the source's
 * task, so the result reaches the awaiting code through state that both copies share. The delayed
 * load runs as a detached coroutine that holds the unit weakly. Default answers for optional unit
 * operations and text helpers for logs sit alongside.
 */
#include "ads/ScheduleLoadUtility.h"

#include "ads/AdsDebug.h"

namespace BW::Ads::Providers {

const char* EnumName(AdUnitStatus status) {
  switch (status) {
    case AdUnitStatus::Empty: return "Empty";
    case AdUnitStatus::LoadingScheduled: return "LoadingScheduled";
    case AdUnitStatus::Loading: return "Loading";
    case AdUnitStatus::Filled: return "Filled";
    case AdUnitStatus::Showing: return "Showing";
  }
  return "Unknown";
}

// Fallback for unit classes without a burn operation: false tells the caller that nothing was
// done.
bool IAdUnit::Burn() {
  Tools::AdsDebug::Log("Couldn't burn ad unit " + AdUnitId() + " because " + ClassName() +
                       " class does not support this operation.");
  return false;
}

bool IAdUnit::SetPriceFloor(std::optional<double>) {
  Tools::AdsDebug::LogWarning(std::string(ClassName()) + " doesn't support price floor setting.");
  return false;
}

bool IAdUnit::OverrideAutoRetry(std::optional<bool>) {
  Tools::AdsDebug::LogWarning(std::string(ClassName()) + " doesn't support auto retry setting.");
  return false;
}

std::string GetLogDetails(const IAdUnit& unit) {
  std::string text = "type=" + ToLogString(unit.Type()) + ", channel=" + ToLogString(unit.Channel());
  if (const auto& details = unit.LoadedAdDetails()) {
    text += ", network=" + details->Network;
    if (details->Revenue) text += ", revenue=" + Tools::InvariantNumber(*details->Revenue) + " " + details->RevenueCurrency;
  }
  return text;
}

// The callback keeps the source but not the unit, so a pending task does not by itself hold the
// unit alive.
engine::Task<AdCallbackResult> ShowAsync(std::shared_ptr<IFullscreenAdUnit> unit, std::string placement) {
  engine::TaskCompletionSource<AdCallbackResult> source;
  unit->Show(placement, [source](const AdCallbackResult& result) mutable { source.TrySetResult(result); });
  return source.Task();
}

engine::Task<AdCallbackResult> LoadAsync(std::shared_ptr<IRewardedAdUnit> unit) {
  engine::TaskCompletionSource<AdCallbackResult> source;
  unit->Load([source](const AdCallbackResult& result) mutable { source.TrySetResult(result); });
  return source.Task();
}

engine::Task<bool> InitializeAsync(std::shared_ptr<IAdsProvider> provider, const AdsControllerConfig& config) {
  engine::TaskCompletionSource<bool> source;
  provider->Initialize(config, [source](bool started) mutable { source.TrySetResult(started); });
  return source.Task();
}

}  // namespace BW::Ads::Providers

namespace BW::Ads::Preloader {

engine::Task<bool> InitializeAsync(std::shared_ptr<IAdsPreloader> preloader) {
  engine::TaskCompletionSource<bool> source;
  preloader->Initialize([source](bool ok) mutable { source.TrySetResult(ok); });
  return source.Task();
}

namespace {
// Runs `call` before returning, which is why the callers below may capture their preloader
// parameter by reference.
template <class Call>
engine::Task<> Done(Call call) {
  engine::TaskCompletionSource<> source;
  call([source]() mutable { source.TrySetResult(); });
  return source.Task();
}
}  // namespace

engine::Task<> PreloadInterstitialAsync(std::shared_ptr<IAdsPreloader> preloader) {
  return Done([&](std::function<void()> done) { preloader->PreloadInterstitial(std::move(done)); });
}
engine::Task<> PreloadRewardedAdAsync(std::shared_ptr<IAdsPreloader> preloader) {
  return Done([&](std::function<void()> done) { preloader->PreloadRewardedAd(std::move(done)); });
}
engine::Task<> PreloadBannerAsync(std::shared_ptr<IAdsPreloader> preloader) {
  return Done([&](std::function<void()> done) { preloader->PreloadBanner(std::move(done)); });
}

}  // namespace BW::Ads::Preloader

namespace BW::Ads::Tools {

namespace {
// Parameters are taken by value because the coroutine outlives the call that starts it; the weak
// pointer lets the unit be destroyed during the wait.
engine::Task<> LoadAfter(std::weak_ptr<Providers::IAdUnit> unit, double seconds) {
  co_await engine::Delay(seconds, engine::Clock::Realtime);
  if (auto alive = unit.lock()) alive->Load();
}
}  // namespace

void ScheduleLoadImpl(const std::shared_ptr<Providers::IAdUnit>& unit, Providers::AdUnitStatus& status, double seconds) {
  if (status != Providers::AdUnitStatus::Empty) return;
  // The negated test also sends NaN down the immediate path, where `seconds <= 0` would let it
  // reach the delay.
  if (!(seconds > 0)) {
    unit->Load();
    return;
  }
  // Set before the wait starts, so a second call during it stops at the Empty check above.
  status = Providers::AdUnitStatus::LoadingScheduled;
  LoadAfter(unit, seconds).Forget();
}

}  // namespace BW::Ads::Tools
