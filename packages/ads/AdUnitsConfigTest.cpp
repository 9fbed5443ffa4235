/*
 * Pins down how settings text becomes ranges, units and controller options, and what happens when
 * the text is wrong. The range tests come first because the unit fields compared later are ranges.
 * The asset tests then go from JSON text through FromText, and in the good case through Prepare,
 * to the config the controller reads. Errors are collected in a list instead of being thrown, so
 * those tests check both the messages and the values left behind.
 */
#include <gtest/gtest.h>

#include "ads/AdsSettingsAsset.h"

namespace BW::Ads {
namespace {

using Tools::RangeFilter;

// Both bounds are inclusive and a missing bound leaves its side open: (3..) holds 3 and 1000 but
// not 2, and (..3) holds -5 but not 4.
TEST(RangeFilter, ContainsWritesAndReadsItsBounds) {
  EXPECT_TRUE(RangeFilter(3, std::nullopt).Contains(3));
  EXPECT_TRUE(RangeFilter(3, std::nullopt).Contains(1000));
  EXPECT_FALSE(RangeFilter(3, std::nullopt).Contains(2));
  EXPECT_TRUE(RangeFilter(std::nullopt, 3).Contains(-5));
  EXPECT_FALSE(RangeFilter(std::nullopt, 3).Contains(4));
  EXPECT_TRUE(RangeFilter().Contains(-2147483647));
  EXPECT_EQ(RangeFilter(3, 10).ToString(), "(3..10)");
  EXPECT_EQ(RangeFilter(3, std::nullopt).ToString(), "(3..)");
  EXPECT_EQ(RangeFilter(std::nullopt, 10).ToString(), "(..10)");
  EXPECT_EQ(RangeFilter().ToString(), "(any)");

  struct Case {
    const char* text;
    bool ok;
    RangeFilter range;
  };
  // A single ".." is what makes text a range: "7" has none and "1..2..3" has two, so both fail. A
  // side that cannot be read as a number is left open without failing the parse, so "x..y"
  // succeeds as (any) and "3...5" keeps only its lower bound 3. Parentheses, outer blanks and
  // signs are accepted.
  const Case cases[] = {{" (any) ", true, {}},
                        {"5..", true, {5, std::nullopt}},
                        {"3...5", true, {3, std::nullopt}},
                        {"1..2..3", false, {}},
                        {"x..y", true, {}},
                        {"(-4..+7)", true, {-4, 7}},
                        {"7", false, {}}};
  for (const auto& c : cases) {
    // Starts from (1..1) so that a failed parse is seen to reset its output to the open range
    // instead of leaving the old bounds in place.
    RangeFilter parsed(1, 1);
    EXPECT_EQ(RangeFilter::TryParse(c.text, parsed), c.ok) << c.text;
    EXPECT_EQ(parsed, c.range) << c.text;
  }
  // Text written by ToString must read back as the same range, so the two formats have to change
  // together.
  RangeFilter back;
  ASSERT_TRUE(RangeFilter::TryParse(RangeFilter(3, 10).ToString(), back));
  EXPECT_EQ(back, RangeFilter(3, 10));
}

TEST(AdUnitsConfig, ValidateNamesTheFirstMissingPieceAndLookupsIgnoreCase) {
  auto unit = [](const char* id) { return std::make_shared<Config::AdUnitSettings>("n", "", id, AdChannel::Main); };
  // The pieces are filled in below in the order Validate checks them, so each addition moves the
  // message on to the next missing piece: banner, interstitials, rewarded.
  Config::AdUnitsConfig config;
  EXPECT_EQ(Config::AdUnitsConfig::Validate(nullptr).second, "Received no ad units");
  EXPECT_EQ(Config::AdUnitsConfig::Validate(&config).second, "Banner ad unit is required");
  // Three blanks are not an empty string, and Validate asks only for emptiness here, so the
  // message moves on to the interstitials.
  config.Banner = unit("   ");
  EXPECT_EQ(Config::AdUnitsConfig::Validate(&config).second, "Interstitial ad unit is required");
  config.Interstitials = std::vector{unit("Inter_A")};
  EXPECT_EQ(Config::AdUnitsConfig::Validate(&config).second, "Rewarded ad unit is required");
  config.RewardedAds = std::vector{unit("rew")};
  EXPECT_TRUE(Config::AdUnitsConfig::Validate(&config).first) << "a banner id of blanks passes";
  EXPECT_TRUE(config.FindById("inter_a"));
  // The text equals the banner's id exactly, so a null result can only come from the banner being
  // outside the search.
  EXPECT_FALSE(config.FindById("   ")) << "the banner is not searched";
}

TEST(AdsControllerConfig, ChannelsAndStartUpDelays) {
  AdsControllerConfig config;
  EXPECT_FALSE(config.IsAdChannelEnabled(AdChannel::Postbid));
  EXPECT_FALSE(config.UsePostbid());
  config.canFallbackToDoubleInterstitial = true;
  EXPECT_TRUE(config.IsAdChannelEnabled(AdChannel::SecondInter));
  EXPECT_EQ(config.GetStartupLoadingDelay(Ad::Rewarded, AdChannel::Main), 0);
  EXPECT_EQ(config.GetStartupLoadingDelay(Ad::Interstitial, AdChannel::Reserve), 3);
  // Clearing the rate after setting it must undo both halves: the flag goes off and the stored 30
  // returns to 0.
  config.SetBannerRefreshRate(30);
  config.SetBannerRefreshRate(std::nullopt);
  EXPECT_FALSE(config.useCustomBannerRefreshRate);
  EXPECT_EQ(config.bannerRefreshRate, 0);
  EXPECT_THROW(config.SetPostbid(nullptr), std::invalid_argument);
  // A value outside the known channels throws instead of answering false, so a bad cast is not
  // mistaken for a disabled channel.
  EXPECT_THROW(config.IsAdChannelEnabled(static_cast<AdChannel>(0)), std::out_of_range);
}

TEST(AdsSettingsAsset, TheDefaultUnitsDropBlankIdsAndPrepareAddsTheExtras) {
  std::vector<std::string> errors;
  auto asset = AdsSettingsAsset::FromText(R"({"android": {"banner": "b", "interstitial": "i", "rewarded": "r",
      "interstitial_reserve": "ir", "rewarded_reserve": " ", "interstitial_second": "is"},
      "extra_rewarded": [{"name": "rew_extra", "android_id": "rx", "channel": "postbid"}]})",
                                          "ads_settings.json", errors);
  // gtest evaluates the streamed message only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  const auto config = asset.Prepare(true, 4);
  const auto& units = config.adUnits;
  // Of the three rewarded entries "r", " " and "rx", the blank one is dropped, which leaves two,
  // with the extra unit after the default one.
  ASSERT_EQ(units.RewardedAds->size(), 2u) << "the blank reserve rewarded id is dropped";
  EXPECT_EQ(units.RewardedAds->at(1)->Channel, AdChannel::Postbid);
  ASSERT_EQ(units.Interstitials->size(), 3u);
  // The 4 given to Prepare becomes the lower bound of the load range of the interstitials, with no
  // upper bound.
  for (const auto& inter : *units.Interstitials) EXPECT_EQ(inter->ProgressToLoad, RangeFilter(4, std::nullopt));
  EXPECT_EQ(units.Interstitials->at(0)->Name, "inter_main");
  EXPECT_TRUE(units.Interstitials->at(0)->ForceBackToBackLoading);
  EXPECT_FALSE(units.Interstitials->at(1)->AutoRetry);
  EXPECT_EQ(config.bannerInitialPlacement, "gameplay_bottom");
  EXPECT_TRUE(config.enableBackToBackLoading);
}

TEST(AdsSettingsAsset, AMalformedUnitFieldKeepsItsDefaultAndIsNamed) {
  struct Case {
    const char* name;
    const char* text;
    const char* field;
  };
  // Each row breaks one field of otherwise readable JSON. The expected text is the full path of
  // the field, with the list index where there is one, so a message can be traced back to its
  // place in the settings.
  const Case cases[] = {
      {"an unknown channel", R"({"extra_interstitials": [{"name": "x", "android_id": "x", "channel": "side"}]})",
       "field 'extra_interstitials[0].channel'"},
      {"a range that is not one", R"({"extra_interstitials": [{"name": "x", "android_id": "x", "active_days": "soon"}]})",
       "field 'extra_interstitials[0].active_days'"},
      {"a blank id", R"({"extra_rewarded": [{"name": "x", "android_id": ""}]})", "field 'extra_rewarded[0].android_id'"},
      {"an unknown strategy", R"({"controller": {"loading_strategy": "random"}})", "field 'controller.loading_strategy'"},
      {"a negative delay", R"({"controller": {"ad_units_preload_interval": -3}})",
       "field 'controller.ad_units_preload_interval'"},
      {"a discount above one", R"({"controller": {"postbid": {"enabled": true, "reduction_percentage": 5}}})",
       "field 'controller.postbid.reduction_percentage'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> errors;
    auto asset = AdsSettingsAsset::FromText(c.text, "ads_settings.json", errors);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(c.field), std::string::npos) << errors.front();
    // The same defaults are checked for every row, whichever field it breaks: a delay of -3 leaves
    // the interval at 5, and a discount of 5 leaves the percentage at 0.
    EXPECT_EQ(asset.controller.loadingStrategy, AdsLoadingStrategy::Parallel);
    EXPECT_EQ(asset.controller.adUnitsPreloadInterval, 5);
    EXPECT_EQ(asset.controller.Postbid().ReductionPercentage, 0);
    for (const auto& unit : asset.extraInterstitials) {
      EXPECT_EQ(unit->Channel, AdChannel::Main);
      EXPECT_EQ(unit->ActiveDays, RangeFilter());
    }
    // A unit without an id cannot be kept with a default, so the whole entry is dropped. The other
    // rows configure no extra rewarded unit.
    EXPECT_TRUE(asset.extraRewarded.empty());
  }
  // Text that is not JSON at all must still yield an asset, and the first message says that the
  // defaults took over.
  std::vector<std::string> errors;
  AdsSettingsAsset::FromText("{", "ads_settings.json", errors);
  EXPECT_NE(errors.front().find("the default ads settings are used"), std::string::npos);
}

}  // namespace
}  // namespace BW::Ads
