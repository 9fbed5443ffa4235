/*
 * Drives the plugin through a host controller and a probe unit that records each floor written to
 * it. The first test walks one plugin through a chain of state changes, comparing the full floor
 * history, the refresh count and the current ranges after every step. The second swaps the
 * configuration of an enabled plugin and checks both the unit it leaves and the unit it takes
 * over.
 */
#include "ads/PremiumEarlyInterstitialsPlugin.h"

#include <gtest/gtest.h>

#include <functional>

#include "ads/AdsPluginTestSupport.h"

namespace BW::Ads::PremiumEarlyInterstitials {
namespace {

using Testing::ProbeInterstitial;
using Tools::RangeFilter;
using Floors = std::vector<std::optional<double>>;

const UnitProperties kEnabled{RangeFilter(0, 20), RangeFilter(1, 20)};
const UnitProperties kDisabled{RangeFilter(3, std::nullopt), RangeFilter(3, std::nullopt)};

// Both bounds of the premium range count: progress 3 is still premium and 4 is not.
PremiumEarlyInterstitialsConfig Config(std::optional<double> regular) {
  return {"inter_main", RangeFilter(0, 3), 0.5, regular, kEnabled, kDisabled};
}

// Each step acts and then expects the floors written so far, the loop refreshes and the ranges.
TEST(PremiumEarlyInterstitials, ThePremiumFloorFollowsTheRangeWhileActiveAndTheRangesFollowTheActivity) {
  // Without a regular floor, leaving premium must still write an empty value; the expected lists
  // then hold nullopt at that place.
  for (const std::optional<double> regular : {std::optional(0.1), std::optional<double>()}) {
    SCOPED_TRACE(regular ? "regular floor 0.1" : "no regular floor");
    Testing::PluginHostController host;
    // The upper-case name differs from the configured "inter_main", so finding the unit depends on
    // a lookup that ignores case.
    auto unit = Testing::AddUnit<ProbeInterstitial>(host, "INTER_MAIN", "M-1", AdChannel::Main);
    auto plugin = std::make_shared<PremiumEarlyInterstitialsPlugin>(host, Config(regular));
    host.SessionValues().SetGameProgress(5);
    host.RegisterPlugin(plugin);
    // Steps build on each other, so their order matters. Floors and syncs are running totals: a
    // floor change alone adds no sync, while enabling, muting, unmuting and disabling add one
    // each, reaching 4.
    struct Step {
      const char* name;
      std::function<void()> act;
      Floors floors;
      int syncs;
      const UnitProperties* ranges;
      bool loadedAtOnce = false;
    } steps[] = {
        {"enabled outside the range", [&] { plugin->Enable(); }, {}, 1, &kEnabled},
        {"entering the range", [&] { unit->SetStatus(Providers::AdUnitStatus::LoadingScheduled); host.SetGameProgress(2); },
         {0.5}, 1, &kEnabled, true},
        {"staying in it", [&] { host.SetGameProgress(3); }, {0.5}, 1, &kEnabled},
        {"muted", [&] { plugin->SetMute(true); }, {0.5, regular}, 2, &kDisabled},
        {"unmuted", [&] { plugin->SetMute(false); }, {0.5, regular, 0.5}, 3, &kEnabled},
        {"leaving the range", [&] { host.SetGameProgress(4); }, {0.5, regular, 0.5, regular}, 3, &kEnabled},
        {"disabled", [&] { plugin->Disable(); }, {0.5, regular, 0.5, regular}, 4, &kDisabled},
        {"progress while disabled", [&] { host.SetGameProgress(1); }, {0.5, regular, 0.5, regular}, 4, &kDisabled},
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step.name);
      step.act();
      EXPECT_EQ(unit->floors, step.floors);
      EXPECT_EQ(host.syncs, step.syncs);
      EXPECT_EQ(unit->Settings()->ProgressToLoad, step.ranges->ProgressToLoad);
      EXPECT_EQ(unit->Settings()->ProgressToShow, step.ranges->ProgressToShow);
      if (step.loadedAtOnce) {
        EXPECT_EQ(unit->Status(), Providers::AdUnitStatus::Loading);
      }
    }
  }
}

TEST(PremiumEarlyInterstitials, ANewConfigurationUndoesTheOldOnesEffectFirst) {
  Testing::PluginHostController host;
  auto first = Testing::AddUnit<ProbeInterstitial>(host, "inter_main", "M-1", AdChannel::Main);
  auto second = Testing::AddUnit<ProbeInterstitial>(host, "inter_other", "M-2", AdChannel::Main);
  auto plugin = std::make_shared<PremiumEarlyInterstitialsPlugin>(host, Config(0.1));
  // Inside the premium range, so enabling writes the 0.5 floor straight away.
  host.SessionValues().SetGameProgress(1);
  host.RegisterPlugin(plugin);
  plugin->Enable();
  auto config = Config(0.2);
  config.AdUnitName = "inter_other";
  plugin->UpdateConfig(config);
  // The restored floor is 0.1 from the old configuration, not 0.2 from the new one.
  EXPECT_EQ(first->floors, (Floors{0.5, 0.1}));
  EXPECT_EQ(first->Settings()->ProgressToLoad, kDisabled.ProgressToLoad);
  EXPECT_EQ(second->floors, (Floors{0.5}));
  EXPECT_EQ(second->Settings()->ProgressToLoad, kEnabled.ProgressToLoad);
  EXPECT_TRUE(plugin->IsPremiumUnit(*second));
  EXPECT_FALSE(plugin->IsPremiumUnit(*first));
}

}  // namespace
}  // namespace BW::Ads::PremiumEarlyInterstitials
