/*
 * Answers the controller's show and autoload checks for ad units on a configured list, matched
 * without regard to letter case. The constructor installs a conditions object that refers back to
 * the plugin, and each check reads the list and the mute flag through that reference, so a change
 * to either counts from the next check. Units off the list pass both checks.
 */
#include "ads/RewardedOnlyFallbackPlugin.h"

#include <algorithm>

#include <fmt/format.h>

#include "ads/AdsDebug.h"

namespace BW::Ads::RewardedOnlyFallback {

using Tools::AdShowContext;
using Tools::AdsDebug;

namespace {
const char* UsageName(AdShowContext::UsagePurpose usage) {
  switch (usage) {
    case AdShowContext::UsagePurpose::Interstitial: return "Interstitial";
    case AdShowContext::UsagePurpose::DoubleInterstitial: return "DoubleInterstitial";
    case AdShowContext::UsagePurpose::RewardedAd: return "RewardedAd";
  }
  return "Unknown";
}
}  // namespace

bool RewardedOnlyFallbackConfig::IsRewardedOnlyFallback(std::string_view adUnitId) const {
  return std::any_of(UnitIds.begin(), UnitIds.end(),
                     [adUnitId](const std::string& id) { return Tools::EqualsIgnoreCase(id, adUnitId); });
}

bool RewardedOnlyFallbackConditions::CanShowAdUnit(const std::string& adUnitId, const AdShowContext& context) {
  if (!plugin_.Config().IsRewardedOnlyFallback(adUnitId)) return true;
  // Muting wins over usage: even a rewarded request is refused, and this early return leaves no
  // log line.
  if (plugin_.Mute()) return false;
  const bool allowed = context.Usage == AdShowContext::UsagePurpose::RewardedAd;
  AdsDebug::Log(fmt::format("[RewardedOnlyFallbackConditions] CanShowAdUnit {0} => {1} (usage={2})", adUnitId,
                            Tools::BoolText(allowed), UsageName(context.Usage)));
  return allowed;
}

// No usage is known at load time, so a listed unit still loads unless muted, ready for a later
// rewarded request.
bool RewardedOnlyFallbackConditions::CanAutoloadAdUnit(const std::string& adUnitId) {
  return !plugin_.Config().IsRewardedOnlyFallback(adUnitId) || !plugin_.Mute();
}

RewardedOnlyFallbackPlugin::RewardedOnlyFallbackPlugin(IAdsController& adsController, RewardedOnlyFallbackConfig config)
    : AdsPluginBase(adsController), config_(std::move(config)) {
  SetExtraConditions(std::make_shared<RewardedOnlyFallbackConditions>(*this));
}

}  // namespace BW::Ads::RewardedOnlyFallback
