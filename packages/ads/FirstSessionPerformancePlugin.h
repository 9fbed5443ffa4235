#pragma once
// Reports, once per install, the first interstitial that fills in the first session: its revenue,
// network and unit, through the analytics tracker's first-interstitial event. Nothing is stored: a
// first session closed before any fill sends nothing, and later sessions never send it. The game's
// ads service registers it.

#include <memory>

#include "ads/AdsPluginBase.h"
#include "analytics/IAnalyticsTracker.h"
#include "engine/async/Task.h"

namespace BW::Ads::PerformanceTracking {

class FirstSessionPerformancePlugin : public AdsPluginBase {
 public:
  FirstSessionPerformancePlugin(IAdsController& adsController, Analytics::IAnalyticsTracker& analyticsTracker);
  ~FirstSessionPerformancePlugin() override;

  virtual void SendFirstInterstitialSaveEvent(const AdDetails& details, const Providers::IAdUnit& unit);

 protected:
  void OnEnabled() override;
  // A running wait goes on: the first fill of the session is still worth reporting.
  void OnDisabled() override {}
  const char* PluginName() const override { return "FirstSessionPerformancePlugin"; }

 private:
  engine::Task<> TrackFirstInterstitial(std::shared_ptr<bool> alive);
  AdUnits::UnitPtr FindFilledInterstitial() const;

  Analytics::IAnalyticsTracker& analyticsTracker_;
  // A wait still running when the plugin goes ends at the next fill without touching it. (Cancelling
  // it here instead would call into the loading observer, which may be gone first.)
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace BW::Ads::PerformanceTracking
