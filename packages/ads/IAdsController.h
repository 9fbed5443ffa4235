#pragma once
// What the loaders, the loading observer, the selection and the banner locks ask of the ads
// controller that owns them: its registry, settings and session values, whether a unit may load or
// show now (with the reason when not), and the banner's enabling flag. The controller implements it;
// until then tests hand in their own.

#include <string>
#include <utility>

#include "ads/AdShowContext.h"
#include "ads/AdUnits.h"
#include "ads/AdsControllerConfig.h"
#include "ads/AdsSessionValues.h"
#include "utilities/flags/CompositeBool.h"

namespace BW::Ads {

class IAdsController {
 public:
  virtual ~IAdsController() = default;
  virtual const AdUnits& Units() const = 0;
  virtual const AdsControllerConfig& Config() const = 0;
  virtual IAdsSessionValues& SessionValues() = 0;
  // (ok, reason when refused).
  virtual std::pair<bool, std::string> CanLoadAdUnit(const Providers::IAdUnit& unit) = 0;
  virtual std::pair<bool, std::string> CanShowAdUnit(const Providers::IAdUnit& unit,
                                                     const Tools::AdShowContext& context) = 0;
  // The banner shows only while every dependency of this flag is true.
  virtual Utilities::CompositeBool& IsBannerEnabled() = 0;
};

}  // namespace BW::Ads
