/*
 * Checks the list and mute rules through a host controller, one table row at a time with a fresh
 * host and plugin. Each row gives the unit, usage and mute flag, then the expected show answer,
 * the autoload answer and whether a log line appears. The configured spelling INTER-FB differs
 * from the rows' Inter-FB and inter-fb, so the listed rows also cover matching without regard to
 * case.
 */
#include "ads/RewardedOnlyFallbackPlugin.h"

#include <gtest/gtest.h>

#include "ads/AdsPluginTestSupport.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Ads::RewardedOnlyFallback {
namespace {

using Usage = Tools::AdShowContext::UsagePurpose;

TEST(RewardedOnlyFallback, ListedUnitsServeOnlyRewardedRequestsAndRestWhileMuted) {
  struct Case {
    const char* unit;
    Usage usage;
    bool mute;
    bool show;
    bool autoload;
    bool logged;
  } cases[] = {
      {"Inter-FB", Usage::Interstitial, false, false, true, true},
      {"inter-fb", Usage::DoubleInterstitial, false, false, true, true},
      {"Inter-FB", Usage::RewardedAd, false, true, true, true},
      {"Inter-FB", Usage::RewardedAd, true, false, false, false},
      {"Inter-A", Usage::Interstitial, false, true, true, false},
      {"Inter-A", Usage::Interstitial, true, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + (c.mute ? " muted" : ""));
    Testing::PluginHostController host;
    // Never enabled: the conditions hold from registration on.
    auto plugin = std::make_shared<RewardedOnlyFallbackPlugin>(host, RewardedOnlyFallbackConfig{{"INTER-FB", "Rew-X"}});
    host.RegisterPlugin(plugin);
    plugin->SetMute(c.mute);
    // Recording starts after registration and muting, so the count below covers just the two
    // checks in between.
    Utilities::ScopedLogRecording log;
    EXPECT_EQ(host.conditions.CanShowAdUnit(c.unit, Tools::AdShowContext("level_finish", c.usage, true)), c.show);
    EXPECT_EQ(host.conditions.CanAutoloadAdUnit(c.unit), c.autoload);
    EXPECT_EQ(log.Lines().size(), c.logged ? 1u : 0u);
    EXPECT_TRUE(host.conditions.CanShowInterstitial("level_finish"));
  }
}

}  // namespace
}  // namespace BW::Ads::RewardedOnlyFallback
