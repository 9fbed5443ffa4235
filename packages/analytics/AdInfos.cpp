/*
 * Turns the ad records into one line of log text and the waterfall into event parameters. Both
 * texts pass their string fields through the OrNull pair, so an unset field reads "null".
 */
#include "analytics/AdInfos.h"

#include <fmt/format.h>

namespace BW::Analytics {

namespace {
std::string OrNull(const std::string& text) { return text.empty() ? "null" : text; }
// Only an absent value becomes "null"; a present but empty one prints as nothing, so a Currency of
// "" gives "currency=," and a missing one "currency=null,".
std::string OrNull(const std::optional<std::string>& text) { return text ? *text : "null"; }
}  // namespace

std::string AdShowInfo::ToString() const {
  return fmt::format(
      "revenue={}, currency={}, placement={}, adFormat={}, network={}, networkPlacementId={}, creativeId={}, "
      "adUnit={}, mediation={}",
      Revenue, OrNull(Currency), OrNull(Placement), OrNull(AdFormat), OrNull(Network), OrNull(NetworkPlacementId),
      OrNull(AdReviewCreativeId), OrNull(AdUnitIdentifier), OrNull(Mediation));
}

// An absent name is sent as empty text, so all five parameters are there in the same order even
// for an empty record.
std::vector<AnalyticParameter> WaterfallParameters::GetWaterfallParameters() const {
  return {
      {"waterfall_name", Info.Name.value_or("")},
      {"waterfall_test_name", Info.TestName.value_or("")},
      {"waterfall_latency", Info.Latency},
      {"waterfall_network_name", Info.NetworkName.value_or("")},
      {"waterfall_network_latency", Info.NetworkLatency},
  };
}

std::string AdFailInfo::ToString() const {
  return fmt::format("placement={0}, countInRow={1}, reason={2}, ", OrNull(Placement), CountInRow, OrNull(Reason)) +
         fmt::format("errorCode={0}, adformat={1}, network={2}, AdUnitName={3}, ", ErrorCode, OrNull(AdFormat),
                     OrNull(Network), OrNull(AdUnitName)) +
         "GameMode=" + OrNull(GameMode) + ", Mediation=" + OrNull(Mediation);
}

}  // namespace BW::Analytics
