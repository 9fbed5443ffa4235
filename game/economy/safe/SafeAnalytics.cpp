/*
 * Reports the moments of a safe visit. Each public method wraps its call in a lambda and hands it
 * to Send, which alone decides whether it runs, so the parameter providers are built only once a
 * service and a level model are at hand. The lambdas capture by reference, which holds because
 * Send calls them before it returns.
 */
#include "economy/safe/SafeAnalytics.h"

#include <algorithm>

#include "analytics/GameModelParamsProvider.h"

namespace BW::Economy {

void SafeAnalytics::Show(const SafeState& state) {
  Send([&](Analytics::IAnalyticsService& a, const Gameplay::IGameModel& level) {
    a.TrackSafeShow(Analytics::SafeParamsProvider(state), Analytics::GameModelParamsProvider(level));
  });
}

void SafeAnalytics::Finish(const SafeState& state) {
  Send([&](Analytics::IAnalyticsService& a, const Gameplay::IGameModel& level) {
    a.TrackSafeFinish(Analytics::SafeParamsProvider(state), Analytics::GameModelParamsProvider(level));
  });
}

void SafeAnalytics::AddKeys(const SafeState& state) {
  Send([&](Analytics::IAnalyticsService& a, const Gameplay::IGameModel& level) {
    a.TrackSafeAddKeys(Analytics::SafeParamsProvider(state), Analytics::GameModelParamsProvider(level));
  });
}

void SafeAnalytics::TrackSafeOpenBox(const SafeState& state, const SafeAwardValue& award) {
  const std::vector<std::shared_ptr<IWallet>> counters = wallets_->SafeAwards();
  // Places are told apart by wallet pointer, not by key: the second counter is at position 1 and
  // is sent as 2.
  const auto place = std::find(counters.begin(), counters.end(), award.PriceWallet) - counters.begin();
  const auto boxValue = static_cast<std::int32_t>(place) + 1;
  Send([&](Analytics::IAnalyticsService& a, const Gameplay::IGameModel& level) {
    a.TrackSafeOpenBox(boxValue, Analytics::SafeParamsProvider(state), Analytics::GameModelParamsProvider(level));
  });
}

void SafeAnalytics::Send(const std::function<void(Analytics::IAnalyticsService&, const Gameplay::IGameModel&)>& send) {
  if (!analytics_) return;
  auto model = lastModel_ ? lastModel_() : nullptr;
  if (!model) return;
  send(*analytics_, *model);
}

}  // namespace BW::Economy
