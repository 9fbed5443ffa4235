#pragma once
// Postbid units may fill only above what the main units of their format already offer. One floor
// state per postbid unit: its base is the best revenue of the ready main units (the reference) times
// the postbid coefficient; while every main unit of the format returns no fill each postbid no-fill
// discounts it, never below the format's limit. The floors go to the units, each postbid unit is
// started the first time it has one, a loaded postbid ad below a raised floor is asked to be burnt,
// and the consecutive postbid shows decide whether postbid units compete or only stand in.
// Prices per single impression in US dollars. Main thread only.

#include <map>
#include <optional>
#include <set>
#include <string>

#include "ads/AdUnits.h"
#include "ads/AdsSessionValues.h"

namespace BW::Ads {

namespace Tools {

class PostbidPriceFloorState {
 public:
  enum class Trigger : std::int32_t { ReferenceFill = 0, ReferenceNoFill = 1, PostbidFill = 2, PostbidNoFill = 3 };

  PostbidPriceFloorState(const Config::PostbidConfig& config, double reductionLimit, std::optional<double> baseValue,
                         float discount, bool canDiscount);

  // Whether the floor changed.
  bool Update(Trigger trigger, std::optional<double> triggerRevenue);
  bool RecalculatePriceFloor();
  std::optional<double> CalculatePriceFloor() const;

  std::optional<double> BaseValue;
  bool CanDiscount = false;
  float Discount = 0;
  std::optional<double> CurrentValue;

 private:
  const Config::PostbidConfig* config_;
  double reductionLimit_;
};

// Approximately equal as single-precision values.
bool ApproximatelyEqual(float a, float b);

}  // namespace Tools

class PostbidController {
 public:
  enum class PostbidStrategy : std::int32_t { Disable = 0, Prioritize = 1, Compare = 2, Fallback = 3 };

  PostbidController(const AdUnits& adUnits, IAdsSessionValues& sessionValues, const Config::PostbidConfig& config);

  // Before the network starts: every postbid unit gets its format's default floor.
  void InitializeAdUnits();
  void OnAdLoaded(Providers::IAdUnit& loadedUnit);
  void OnAdLoadFailed(Providers::IAdUnit& failedUnit, const AdFailure& failure);
  void OnInterstitialAdShown(const Providers::IAdUnit& unit);
  void OnRewardedAdShown(const Providers::IAdUnit& unit);
  // Interstitial or Rewarded; std::invalid_argument "{0} ad type is not supported by postbid." otherwise.
  bool ShouldUsePostbid(Ad adType) const;
  PostbidStrategy GetPostbidStrategy(Ad adType) const;
  static bool IsSupportedAdType(Ad type) { return type == Ad::Interstitial || type == Ad::Rewarded; }
  static bool SatisfiesPriceFloor(const AdDetails& fill, double priceFloor);
  static std::optional<double> GetRevenueInUsd(const std::optional<AdDetails>& details);

  const Tools::PostbidPriceFloorState* State(const std::string& unitId) const;

 private:
  std::optional<double> ReferenceRevenue(Ad type) const;
  void UpdateState(Providers::IAdUnit& unit, Tools::PostbidPriceFloorState::Trigger trigger,
                   std::optional<double> revenue);
  void TryStartupAdUnit(Providers::IAdUnit& unit);
  void CheckFormat(Ad type) const;

  const AdUnits& adUnits_;
  IAdsSessionValues& sessionValues_;
  const Config::PostbidConfig& config_;
  std::map<std::string, Tools::PostbidPriceFloorState> priceFloorStates_;
  std::set<std::string> noFillUnits_;
  std::set<std::string> startedPostbidUnits_;
};

const char* EnumName(PostbidController::PostbidStrategy strategy);

}  // namespace BW::Ads
