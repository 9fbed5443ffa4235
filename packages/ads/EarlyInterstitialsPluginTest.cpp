/*
 * Checks the plugin through a host controller with probe units that record each floor and each
 * scheduled load they are given. Most tests start a rig at a level, change level, mute or config,
 * and compare those records, the host's sync count and the saved JSON. The stage lookup is tested
 * on a bare config. The rig's probes are two early units, one late and one in neither list, so
 * effects on the wrong units show up as well.
 */
#include "ads/EarlyInterstitialsPlugin.h"

#include <gtest/gtest.h>

#include "ads/AdsPluginTestSupport.h"
#include "engine/prefs/MemoryPreferences.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Ads::EarlyInterstitials {
namespace {

using Testing::ProbeInterstitial;
using Floors = std::vector<std::optional<double>>;
using Usage = Tools::AdShowContext::UsagePurpose;

// Each show multiplies an early unit's discount by 0.9 in these tests. "Other-1" is left out of
// both lists on purpose, which makes it unmanaged.
EarlyInterstitialsConfig Config(std::vector<Stage> stages, std::int32_t activationLevel = 0) {
  return {{"Early-1", "Early-2"}, {"Late-1"}, std::move(stages), 0.9, activationLevel};
}

// The units are added as members, before Start, because the plugin's constructor restores
// multipliers only for units the host already has.
struct EarlyRig {
  Testing::PluginHostController host;
  engine::MemoryPreferences prefs;
  std::shared_ptr<ProbeInterstitial> early1 = Testing::AddUnit<ProbeInterstitial>(host, "e1", "Early-1", AdChannel::Main);
  std::shared_ptr<ProbeInterstitial> early2 = Testing::AddUnit<ProbeInterstitial>(host, "e2", "Early-2", AdChannel::Reserve);
  std::shared_ptr<ProbeInterstitial> late = Testing::AddUnit<ProbeInterstitial>(host, "l", "Late-1", AdChannel::Main);
  std::shared_ptr<ProbeInterstitial> other = Testing::AddUnit<ProbeInterstitial>(host, "o", "Other-1", AdChannel::Postbid);
  std::shared_ptr<EarlyInterstitialsPlugin> plugin;

  // Level and saved text are set here, ahead of the plugin, which reads the saved text while it is
  // being constructed.
  explicit EarlyRig(std::int32_t level, std::string saved = {}) {
    host.SessionValues().SetGameProgress(level);
    if (!saved.empty()) prefs.SetString(EarlyIntersPriceFloorState::kKey, saved);
  }
  EarlyInterstitialsPlugin& Start(EarlyInterstitialsConfig config) {
    plugin = std::make_shared<EarlyInterstitialsPlugin>(host, std::move(config), prefs);
    host.RegisterPlugin(plugin);
    plugin->Enable();
    return *plugin;
  }
  std::string Saved() const { return prefs.GetString(EarlyIntersPriceFloorState::kKey); }
};

// The stages are given in the wrong order, so the lookup works only after sorting. Levels 5 and 10
// test the boundaries: a stage's MaxLevel already belongs to what follows it.
TEST(EarlyInterstitials, StagesAreSortedByTheirEndAndTheLatePhaseHasNone) {
  EarlyInterstitialsConfig config = Config({{0.05, 10}, {0.08, 5}});
  config.SortStages();
  const std::pair<std::int32_t, std::optional<double>> cases[] = {
      {0, 0.08}, {4, 0.08}, {5, 0.05}, {9, 0.05}, {10, std::nullopt}, {300, std::nullopt}};
  for (const auto& [level, floor] : cases) {
    SCOPED_TRACE(level);
    const Stage* stage = config.GetStage(level);
    EXPECT_EQ(stage ? std::optional(stage->PriceFloor) : std::nullopt, floor);
    EXPECT_EQ(config.IsEarlyLevel(level), floor.has_value());
  }
}

TEST(EarlyInterstitials, EachShowLowersTheUnitsFloorAndAStageChangeResetsIt) {
  EarlyRig rig(4);
  rig.Start(Config({{0.08, 5}, {0.05, 10}}));
  // Enabling sets the floor exactly once.
  EXPECT_EQ(rig.early1->floors, Floors{0.08});
  EXPECT_TRUE(rig.late->floors.empty());
  // Level 5 is the first one past the stage ending at 5, so the second stage's floor applies.
  rig.host.SetGameProgress(5);
  EXPECT_EQ(rig.early1->floors.back(), 0.05);
  for (int i = 0; i < 3; ++i) rig.plugin->OnAdShown(*rig.early1, "level_finish", AdCallbackResult::Completed());
  rig.plugin->OnAdShown(*rig.late, "level_finish", AdCallbackResult::Completed());
  // One floor from enabling, one from the stage change and three from the shows.
  ASSERT_EQ(rig.early1->floors.size(), 5u);
  // Starting from 0.05, each show multiplies by 0.9: 0.045, 0.0405, 0.03645.
  EXPECT_DOUBLE_EQ(*rig.early1->floors[2], 0.045);
  EXPECT_DOUBLE_EQ(*rig.early1->floors[3], 0.0405);
  EXPECT_DOUBLE_EQ(*rig.early1->floors[4], 0.03645);
  // Discounts are kept per unit, so the shows of the first early unit leave the second one's floor
  // alone.
  EXPECT_EQ(rig.early2->floors, (Floors{0.08, 0.05}));
  EXPECT_TRUE(rig.late->floors.empty());
  // The long number is what 0.9 multiplied three times gives in double arithmetic. The comparison
  // also fixes the key order and the order of the units.
  EXPECT_EQ(rig.Saved(), R"([{"AdUnitId":"Early-1","Multiplier":0.7290000000000001},{"AdUnitId":"Early-2","Multiplier":1.0}])");

  // The same stage keeps the discount; the early phase's end removes every floor and refreshes the loops.
  rig.host.SetGameProgress(6);
  EXPECT_DOUBLE_EQ(*rig.early1->floors.back(), 0.03645);
  // The level has gone from 4 to 5 to 6, crossing a stage but not the phase, so no sync is
  // expected yet.
  EXPECT_EQ(rig.host.syncs, 0);
  rig.host.SetGameProgress(10);
  EXPECT_EQ(rig.early1->floors.back(), std::nullopt);
  EXPECT_EQ(rig.early2->floors.back(), std::nullopt);
  EXPECT_EQ(rig.host.syncs, 1);
  // Entering the late phase resets the multipliers but keeps the entries; only disabling empties
  // the list.
  EXPECT_EQ(rig.Saved(), R"([{"AdUnitId":"Early-1","Multiplier":1.0},{"AdUnitId":"Early-2","Multiplier":1.0}])");

  rig.plugin->Disable();
  EXPECT_EQ(rig.Saved(), "[]");
}

// With a base of 0.05, a saved 0.5 gives 0.025, 1.5 is held to 0.05 and -0.2 to 0. A repeated id
// takes its last value, so 0.25 gives 0.0125. An unregistered unit is skipped silently, while a
// malformed entry or text warns and leaves the unit at the full floor.
TEST(EarlyInterstitials, SavedMultipliersComeBackHeldToZeroToOne) {
  struct Case {
    const char* saved;
    Floors early1;
    Floors early2;
    bool warned;
  } cases[] = {
      {R"([{"AdUnitId":"early-1","Multiplier":0.5}])", {0.025}, {0.05}, false},
      {R"([{"AdUnitId":"Early-1","Multiplier":1.5},{"AdUnitId":"Early-2","Multiplier":-0.2}])", {0.05}, {0.0}, false},
      {R"([{"AdUnitId":"Early-1","Multiplier":0.5},{"AdUnitId":"Gone","Multiplier":0.1},{"AdUnitId":"Early-1","Multiplier":0.25}])",
       {0.0125},
       {0.05},
       false},
      {R"([{"AdUnitId":"Early-1"},{"AdUnitId":"Early-2","Multiplier":0.5}])", {0.05}, {0.025}, true},
      {"not json", {0.05}, {0.05}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    EarlyRig rig(0, c.saved);
    // Recording must begin before Start, because the warnings come from the plugin's constructor.
    Utilities::ScopedLogRecording log;
    rig.Start(Config({{0.05, 10}}));
    EXPECT_EQ(rig.early1->floors, c.early1);
    EXPECT_EQ(rig.early2->floors, c.early2);
    const bool warned = std::any_of(log.Lines().begin(), log.Lines().end(), [](const auto& line) {
      return line.level == Utilities::LogLevel::Warn;
    });
    EXPECT_EQ(warned, c.warned);
  }
}

// The single stage ends at 10, so level 5 is early and level 12 late. The late unit at level 5 is
// the telling row: refused as an interstitial, allowed for a rewarded ad, and still loading in
// both cases.
TEST(EarlyInterstitials, ConditionsByPhaseMuteAndUsage) {
  struct Case {
    std::int32_t level;
    bool mute;
    const char* unit;
    Usage usage;
    bool show;
    bool autoload;
  } cases[] = {
      {5, false, "Early-1", Usage::Interstitial, true, true},
      {5, false, "Late-1", Usage::Interstitial, false, true},
      {5, false, "Late-1", Usage::RewardedAd, true, true},
      {5, false, "Other-1", Usage::Interstitial, true, true},
      {5, true, "early-1", Usage::Interstitial, true, false},
      {5, true, "Late-1", Usage::Interstitial, true, true},
      {12, false, "Early-1", Usage::Interstitial, true, false},
      {12, false, "Late-1", Usage::DoubleInterstitial, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " at level " + std::to_string(c.level) + (c.mute ? " muted" : ""));
    EarlyRig rig(c.level);
    rig.Start(Config({{0.05, 10}}));
    rig.plugin->SetMute(c.mute);
    // Asked through the host rather than the plugin's own object, so the registration made in the
    // constructor is tested too.
    auto& conditions = rig.host.conditions;
    EXPECT_EQ(conditions.CanShowAdUnit(c.unit, Tools::AdShowContext("level_finish", c.usage, false)), c.show);
    EXPECT_EQ(conditions.CanAutoloadAdUnit(c.unit), c.autoload);
  }
  // The activation level is 3: level 2 is refused, level 3 allowed, and level 2 allowed again once
  // muted.
  const std::tuple<std::int32_t, bool, bool> activation[] = {{2, false, false}, {3, false, true}, {2, true, true}};
  for (const auto& [level, mute, allowed] : activation) {
    EarlyRig rig(level);
    rig.Start(Config({{0.05, 10}}, 3));
    rig.plugin->SetMute(mute);
    EXPECT_EQ(rig.host.conditions.CanShowInterstitial("level_finish"), allowed) << level << " " << mute;
  }
}

TEST(EarlyInterstitials, UnmutingInTheEarlyPhaseRestartsTheEmptyEarlyUnitsOneIntervalApart) {
  EarlyRig rig(2);
  rig.Start(Config({{0.05, 10}}));
  // A filled unit has nothing to load, so the restart must pass over it.
  rig.early2->SetStatus(Providers::AdUnitStatus::Filled);
  rig.plugin->SetMute(true);
  // Muting alone causes no sync; the change back does.
  EXPECT_EQ(rig.host.syncs, 0);
  rig.plugin->SetMute(false);
  EXPECT_EQ(rig.host.syncs, 1);
  EXPECT_EQ(rig.early1->scheduled, std::vector<double>{0});
  EXPECT_TRUE(rig.early2->scheduled.empty());

  // Added after the plugin started and named only by the new config, which shows that a config
  // update looks units up afresh.
  Testing::AddUnit<ProbeInterstitial>(rig.host, "e3", "Early-3", AdChannel::Postbid);
  auto config = Config({{0.05, 10}});
  config.EarlyUnitIds = {"Missing", "Early-3", "Early-1"};
  // Made empty again so that the second restart picks it up.
  rig.early1->SetStatus(Providers::AdUnitStatus::Empty);
  rig.plugin->UpdateConfig(config);
  EXPECT_EQ(rig.host.syncs, 2);
  // The first 0 comes from unmuting. In the update the missing id takes no slot, "Early-3" gets
  // delay 0, and this unit follows one interval of 5 later.
  EXPECT_EQ(rig.early1->scheduled, (std::vector<double>{0, 5}));
}

}  // namespace
}  // namespace BW::Ads::EarlyInterstitials
