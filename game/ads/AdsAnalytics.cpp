/*
 * Forwards two streams of ad events to the analytics service, copying each event into a record of
 * that service's own type. The failure tracker exists from construction, but nothing is sent until
 * Start connects both handlers. After that each handler builds its record on the stack and hands
 * it over in one call, keeping no state between events.
 */
#include "ads/AdsAnalytics.h"

#include "ads/IAdsController.h"
#include "analytics/AdInfos.h"
#include "analytics/GameModelParamsProvider.h"
#include "analytics/IAnalyticsService.h"
#include "gameplay/ILevelDataAdapter.h"

namespace BW::Ads {

// The tracker is built from the member, not the parameter, which has been moved from by then. This
// relies on controller_ being declared before failureTracker_, and on a controller that is not
// null.
AdsAnalytics::AdsAnalytics(std::shared_ptr<IAdsController> controller,
                           std::shared_ptr<Analytics::IAnalyticsService> analytics,
                           std::shared_ptr<Gameplay::ILevelDataAdapter> levelData)
    : controller_(std::move(controller)),
      analytics_(std::move(analytics)),
      levelData_(std::move(levelData)),
      failureTracker_(std::make_unique<AdsFailureTracker>(*controller_)) {}

void AdsAnalytics::Start() {
  // The bag doubles as the started flag. Without this check a second call would connect both
  // handlers again and every event would be reported twice.
  if (!connections_.Empty()) return;
  connections_ += controller_->RevenuePaid.Connect([this](const Info::RevenuePaidInfo& info) { OnRevenuePaid(info); });
  connections_ += failureTracker_->OnAdFailure.Connect(
      [this](const AdsFailureTracker::FailInfo& info) { OnAdFailure(info); });
}

void AdsAnalytics::OnRevenuePaid(const Info::RevenuePaidInfo& info) {
  std::vector<Analytics::AnalyticParameter> parameters;
  // Level parameters come before the waterfall's, and are left out when there is no adapter or it
  // has no loaded model to give.
  if (const auto model = levelData_ ? levelData_->LastLoadedGameModel() : nullptr) {
    const Analytics::GameModelParamsProvider level(*model);
    parameters = {level.LevelId(), level.Position(), level.Mode()};
  }
  if (const Info::RevenueWaterfallInfo& w = info.WaterfallInfo; !w.IsEmpty()) {
    const Analytics::WaterfallParameters waterfall{{w.Name, w.TestName, w.Latency, w.NetworkName, w.NetworkLatency}};
    for (auto& parameter : waterfall.GetWaterfallParameters()) parameters.push_back(std::move(parameter));
  }
  Analytics::AdShowInfo show;
  show.Revenue = info.Revenue;
  show.Currency = info.Currency;
  show.Placement = info.Placement;
  show.AdFormat = ToLogString(info.Type);
  show.Network = info.Network;
  show.AdditionalParameters = std::move(parameters);
  show.AdUnitIdentifier = info.AdUnitIdentifier;
  show.Mediation = info.Mediation;
  analytics_->TrackRevenue(show);
}

void AdsAnalytics::OnAdFailure(const AdsFailureTracker::FailInfo& info) {
  Analytics::AdFailInfo fail;
  fail.Placement = info.Placement;
  fail.CountInRow = 0;
  fail.Reason = ToLogString(info.Failure.Reason);
  fail.ErrorCode = info.Failure.ErrorCode;
  fail.AdFormat = ToLogString(info.AdFormat);
  // An absent network, unit or mediation is sent as an empty string.
  fail.Network = info.Failure.Network.value_or("");
  fail.AdUnitName = info.AdUnit.value_or("");
  fail.Mediation = info.Mediation.value_or("");
  analytics_->TrackAdNotShown(fail);
}

}  // namespace BW::Ads
