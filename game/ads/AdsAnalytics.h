#pragma once
// Turns ads news into analytics: every paid impression becomes a revenue record carrying the level
// last loaded ("level_id", "position", "mode") and the mediation waterfall it came from, and every
// failed show the failure tracker reports becomes an ad-not-shown record. One per game scene, started
// by the game's ads service. Main thread only, inside the controller's event raising.

#include <memory>

#include "ads/AdsFailureTracker.h"
#include "engine/core/Signal.h"

namespace BW::Analytics {
class IAnalyticsService;
}
namespace BW::Gameplay {
class ILevelDataAdapter;
}

namespace BW::Ads {

class IAdsController;
namespace Info {
struct RevenuePaidInfo;
}

class AdsAnalytics {
 public:
  // Makes the failure tracker, which listens to the controller from now on.
  AdsAnalytics(std::shared_ptr<IAdsController> controller, std::shared_ptr<Analytics::IAnalyticsService> analytics,
               std::shared_ptr<Gameplay::ILevelDataAdapter> levelData);

  // Reports from now on; a second call changes nothing.
  void Start();

  AdsFailureTracker& FailureTracker() { return *failureTracker_; }

 private:
  void OnRevenuePaid(const Info::RevenuePaidInfo& info);
  void OnAdFailure(const AdsFailureTracker::FailInfo& info);

  std::shared_ptr<IAdsController> controller_;
  std::shared_ptr<Analytics::IAnalyticsService> analytics_;
  std::shared_ptr<Gameplay::ILevelDataAdapter> levelData_;
  std::unique_ptr<AdsFailureTracker> failureTracker_;
  engine::ConnectionBag connections_;
};

}  // namespace BW::Ads
