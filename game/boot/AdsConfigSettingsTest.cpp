/*
 * Tests how Prepare joins units, applies the interstitial floor and behaves when called again,
 * then the day window and unit id lookup of MultiUnitsBlock. The helpers build a settings object
 * with known ids and extra units with their own progress ranges.
 */
#include "boot/AdsConfigSettings.h"

#include <gtest/gtest.h>

namespace BW::Boot {
namespace {

using Ads::Config::AdUnitSettings;
using Ads::Tools::RangeFilter;

AdsConfigSettings WithUnits() {
  AdsConfigSettings asset;
  // The last Android id is left empty so that one default interstitial drops out, while iOS has
  // all six.
  asset.settings.android = {"a-b", "a-im", "a-rm", "a-ir", "a-rr", ""};
  asset.settings.ios = {"i-b", "i-im", "i-rm", "i-ir", "i-rr", "i-is"};
  // One field that Prepare must overwrite and, below it, one that it must leave alone.
  asset.config.bannerInitialPlacement = "editor_value";
  asset.config.useReserveAdChannel = true;
  return asset;
}

std::shared_ptr<AdUnitSettings> Extra(const char* name, const char* id, RangeFilter progress) {
  auto unit = std::make_shared<AdUnitSettings>(name, "", id, Ads::AdChannel::Main);
  unit->ProgressToLoad = progress;
  return unit;
}

TEST(AdsConfigSettingsTest, PrepareJoinsTheUnitsAndHoldsEveryInterstitialUntilTheMinimumProgress) {
  AdsConfigSettings asset = WithUnits();
  // The range {1, 3} differs from the floor used below, so the test can tell that it was replaced.
  asset.interstitialMultiUnits = {Extra("inter_day", "x-i", {1, 3})};
  asset.rewardedAdMultiUnits = {Extra("rew_day", "x-r", {2, 9})};

  const Ads::AdsControllerConfig& config = asset.Prepare(true, 5);
  const auto& interstitials = *config.adUnits.Interstitials;
  // Two defaults plus the extra one, which comes last at index 2.
  ASSERT_EQ(interstitials.size(), 3u);  // inter_second has no Android id
  EXPECT_EQ(interstitials[0]->Id(), "a-im");
  EXPECT_EQ(interstitials[2]->Name, "inter_day");
  for (const auto& unit : interstitials) EXPECT_EQ(unit->ProgressToLoad, RangeFilter(5, std::nullopt)) << unit->Name;
  const auto& rewarded = *config.adUnits.RewardedAds;
  ASSERT_EQ(rewarded.size(), 3u);
  // Rewarded units are outside the floor: the extra keeps its own range and the default keeps an
  // unset one.
  EXPECT_EQ(rewarded[2]->ProgressToLoad, RangeFilter(2, 9));
  EXPECT_EQ(rewarded[0]->ProgressToLoad, RangeFilter());
  EXPECT_EQ(config.bannerInitialPlacement, "gameplay_bottom");
  EXPECT_TRUE(config.enableBackToBackLoading);
  EXPECT_TRUE(config.useReserveAdChannel);  // the asset's own field stands

  // This call replaces the units inside the same record, so the unit lists taken above are not
  // read after it.
  const Ads::AdsControllerConfig& again = asset.Prepare(false, 0);
  EXPECT_EQ(&again, &config);
  EXPECT_EQ(again.adUnits.Interstitials->size(), 3u);  // rebuilt, not appended again
  asset.interstitialMultiUnits.clear();
  EXPECT_EQ(asset.Prepare(false, 0).adUnits.Interstitials->size(), 2u);  // no extra units: only the defaults
}

TEST(AdsConfigSettingsTest, MultiUnitsBlockDaysAndIds) {
  struct Case {
    std::uint32_t start;
    bool ignoreStart;
    std::uint32_t end;
    bool ignoreEnd;
    std::uint32_t day;
    bool within;
  };
  // The window is 3 to 7 throughout: the first four cases probe just outside and on each bound,
  // the rest lift one bound or both.
  const Case cases[] = {{3, false, 7, false, 2, false}, {3, false, 7, false, 3, true}, {3, false, 7, false, 7, true},
                        {3, false, 7, false, 8, false}, {3, true, 7, false, 0, true},  {3, false, 7, true, 99, true},
                        {3, true, 7, true, 0, true},    {3, true, 7, true, 1000, true}};
  for (const Case& c : cases) {
    AdsConfigSettings::MultiUnitsBlock block{c.start, c.ignoreStart, c.end, c.ignoreEnd, "rew", "inter"};
    EXPECT_EQ(block.IsDayWithinRange(c.day), c.within) << c.start << ".." << c.end << " day " << c.day;
  }
  // GetUnitId doesn't look at the days, so an all-zero window will do here.
  AdsConfigSettings::MultiUnitsBlock block{0, false, 0, false, "rew", "inter"};
  EXPECT_EQ(block.GetUnitId(Ads::Ad::Rewarded), "rew");
  EXPECT_EQ(block.GetUnitId(Ads::Ad::Interstitial), "inter");
  // Banner stands for the formats without an id in the block, which reach the default branch.
  EXPECT_THROW(block.GetUnitId(Ads::Ad::Banner), std::out_of_range);
}

}  // namespace
}  // namespace BW::Boot
