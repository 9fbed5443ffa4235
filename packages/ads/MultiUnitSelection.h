#pragma once
// Picks the unit to show when a group holds several, or postbid units compete with the main ones:
// among the units that are ready and that the controller permits for the request, the one whose
// loaded ad pays most; for the main-with-postbid choice the format's postbid strategy decides.
// A selection reads the units' states when called and keeps nothing. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/IAdsController.h"
#include "ads/PostbidController.h"

namespace BW::Ads::Tools {

class AdUnitRevenueCompetition {
 public:
  enum class Ordering : std::int32_t { Less = -1, Equal = 0, Greater = 1 };

  void Contest(const std::shared_ptr<Providers::IFullscreenAdUnit>& candidate, std::string* report, bool replaceOnDraw);
  bool HasWinner() const { return best_.has_value(); }
  // The best contestant, else the first unit entered (which may be none).
  std::shared_ptr<Providers::IFullscreenAdUnit> GetWinner(std::string* report) const;
  static Ordering CompareRevenue(const AdDetails& a, const AdDetails& b);

 private:
  std::optional<std::pair<std::shared_ptr<Providers::IFullscreenAdUnit>, AdDetails>> best_;
  std::shared_ptr<Providers::IFullscreenAdUnit> firstUnit_;
};

class MultiUnitSelection {
 public:
  MultiUnitSelection(IAdsController& adsController, PostbidController& postbidController)
      : adsController_(adsController), postbidController_(postbidController) {}

  std::shared_ptr<Providers::IFullscreenAdUnit> Select(Ad type, AdChannel channel, const AdShowContext& context,
                                                       bool verbose);
  std::shared_ptr<Providers::IFullscreenAdUnit> SelectMainWithPostbid(Ad type, const AdShowContext& context,
                                                                      bool verbose);
  bool IsReady(Ad type, AdChannel channel, const AdShowContext& context);
  std::vector<std::shared_ptr<Providers::IFullscreenAdUnit>> GetPermittedUnits(Ad type, AdChannel channel,
                                                                               const AdShowContext& context);

 private:
  using Units = std::vector<std::shared_ptr<Providers::IFullscreenAdUnit>>;
  bool TestEnabled(const std::shared_ptr<Providers::IFullscreenAdUnit>& unit, const AdShowContext& context,
                   std::string* report);
  // Enters the group's enabled units; true when one of them won.
  bool Enter(AdUnitRevenueCompetition& competition, const Units& units, const AdShowContext& context,
             std::string* report, bool replaceOnDraw);

  IAdsController& adsController_;
  PostbidController& postbidController_;
};

}  // namespace BW::Ads::Tools
