#include "boot/AdsConfigSettings.h"

#include <gtest/gtest.h>

namespace BW::Boot {
namespace {

AdsConfigSettings WithUnits() {
  AdsConfigSettings asset;
  asset.settings.android = {"a-im", "a-ir", "", "a-rm", "a-rr", "a-b"};
  asset.settings.ios = {"i-im", "i-ir", "i-is", "i-rm", "i-rr", "i-b"};
  asset.config.bannerInitialPlacement = "editor_value";
  asset.config.showBannerOnInit = false;
  return asset;
}

TEST(AdsConfigSettingsTest, PrepareJoinsTheUnitsAndHoldsEveryInterstitialUntilTheMinimumProgress) {
  AdsConfigSettings asset = WithUnits();
  asset.interstitialMultiUnits = {{"inter_day", "x-i", {1, 3}}};
  asset.rewardedAdMultiUnits = {{"rew_day", "x-r", {2, 9}}};

  const Ads::Setup::AdsControllerConfig& config = asset.Prepare(true, 5);
  ASSERT_EQ(config.adUnits.Interstitials.size(), 3u);  // inter_second has no Android id
  EXPECT_EQ(config.adUnits.Interstitials[0].UnitId, "i-im");
  EXPECT_EQ(config.adUnits.Interstitials[2].Name, "inter_day");
  for (const auto& unit : config.adUnits.Interstitials) EXPECT_EQ(unit.ProgressToLoad, (Ads::Setup::RangeFilter{5, std::nullopt}));
  ASSERT_EQ(config.adUnits.RewardedAds.size(), 3u);
  EXPECT_EQ(config.adUnits.RewardedAds[2].ProgressToLoad, (Ads::Setup::RangeFilter{2, 9}));
  EXPECT_EQ(config.bannerInitialPlacement, "gameplay_bottom");
  EXPECT_TRUE(config.enableBackToBackLoading);
  EXPECT_FALSE(config.showBannerOnInit);  // the asset's own field stands

  const Ads::Setup::AdsControllerConfig& again = asset.Prepare(false, 0);
  EXPECT_EQ(&again, &config);
  EXPECT_EQ(again.adUnits.Interstitials.size(), 3u);  // rebuilt, not appended again
  asset.interstitialMultiUnits.clear();
  EXPECT_EQ(asset.Prepare(false, 0).adUnits.Interstitials.size(), 2u);  // no extra units: only the defaults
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
  const Case cases[] = {{3, false, 7, false, 2, false}, {3, false, 7, false, 3, true}, {3, false, 7, false, 7, true},
                        {3, false, 7, false, 8, false}, {3, true, 7, false, 0, true},  {3, false, 7, true, 99, true},
                        {3, true, 7, true, 0, true},    {3, true, 7, true, 1000, true}};
  for (const Case& c : cases) {
    AdsConfigSettings::MultiUnitsBlock block{c.start, c.ignoreStart, c.end, c.ignoreEnd, "rew", "inter"};
    EXPECT_EQ(block.IsDayWithinRange(c.day), c.within) << c.start << ".." << c.end << " day " << c.day;
  }
  AdsConfigSettings::MultiUnitsBlock block{0, false, 0, false, "rew", "inter"};
  EXPECT_EQ(block.GetUnitId(Ad::Rewarded), "rew");
  EXPECT_EQ(block.GetUnitId(Ad::Interstitial), "inter");
  EXPECT_THROW(block.GetUnitId(Ad::Banner), std::out_of_range);
}

}  // namespace
}  // namespace BW::Boot
