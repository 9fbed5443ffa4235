/*
 * Runs the pre-bid preloader against a scripted bid SDK and a simulated mediation network, with
 * time moved by hand through the frame loop. Each test builds its own fixture, whose script
 * decides how a slot answers. The tests then look at both ends: the requests the bid SDK was sent,
 * and the local extra parameters that reached the mediation units. Completion callbacks add
 * different amounts to one counter, so the total tells which calls were answered.
 */
#include <gtest/gtest.h>

#include <any>
#include <thread>

#include "ads/AmazonAdsPreloader.h"
#include "ads/AdsTestSupport.h"

namespace BW::Ads::Preloader {
namespace {

// The loop is declared first and so destroyed last, which the preloader needs because it holds a
// plain reference to it.
struct PreloaderFixture {
  engine::FrameLoop loop;
  std::shared_ptr<sdk::mediation::SimMediationSdk> mediation;
  std::shared_ptr<sdk::prebid::SimPrebidSdk> prebid;
  std::shared_ptr<ApplovinStaticAdsSettings> applovin = std::make_shared<ApplovinStaticAdsSettings>();
  std::shared_ptr<Config::AmazonAdsSettings> amazon = std::make_shared<Config::AmazonAdsSettings>();
  std::shared_ptr<IAdsPreloader> preloader;

  PreloaderFixture(std::string_view prebidScript, bool tablet = false)
      : mediation(Testing::MakeNetwork(tablet ? R"({"is_tablet": true})" : "{}")) {
    std::vector<std::string> errors;
    prebid = std::make_shared<sdk::prebid::SimPrebidSdk>(sdk::prebid::PrebidScript::FromText(prebidScript, "test", errors));
    prebid->Attach(loop);
    applovin->android = {"max_banner", "max_inter", "max_rew", "", "", ""};
    applovin->ResetPlatformDefaultValues();
    amazon->androidAmazonAppId = "app";
    amazon->androidInterstitialSlotId = "slot_inter";
    amazon->androidRewardedSlotId = "slot_rew";
    amazon->androidBannerPhoneSlotId = "slot_phone";
    amazon->androidBannerTabletSlotId = "slot_tablet";
    // Main is in the factory's default channel list, so this yields the pre-bid preloader and not
    // the no-op one.
    AmazonAdsPreloaderFactory factory(amazon, applovin, prebid, mediation, loop);
    preloader = factory.CreateProvider(AdChannel::Main);
    preloader->Initialize(nullptr);
  }
};

TEST(AmazonAdsPreloader, EachFormatIsAskedOnceAndItsAnswerGoesToItsUnit) {
  PreloaderFixture f(R"({"default": {"outcome": "success", "delay_ms": 200},
                         "slots": {"slot_rew": {"outcome": "failure", "message": "no bid", "delay_ms": 100}}})");
  // The first interstitial, the rewarded and the banner call add 1 each, giving 3. Had the second
  // interstitial call been answered too, the total would be 103.
  int done = 0;
  f.preloader->PreloadInterstitial([&] { ++done; });
  f.preloader->PreloadInterstitial([&] { done += 100; });
  f.preloader->PreloadRewardedAd([&] { ++done; });
  f.preloader->PreloadBanner([&] { ++done; });
  // One second covers both scripted delays, 200 ms and 100 ms, and stays under the 3 second bid
  // limit, so the answers complete the preloads and not the limit.
  f.loop.RunFor(1, 0.05);
  EXPECT_EQ(done, 3) << "a call while its format is in flight is never answered";
  f.preloader->PreloadInterstitial([&] { done += 10; });
  EXPECT_EQ(done, 13) << "an answered format completes at once";
  // Five preload calls were made, yet only one request per format went out.
  EXPECT_EQ(f.prebid->SentRequests().size(), 3u);
  using sdk::mediation::Family;
  // A won bid is stored under the response key and a refused one under the error key, so a failure
  // reaches the network as well.
  EXPECT_TRUE(f.mediation->LocalExtraParameter(Family::Interstitial, "max_inter", "amazon_ad_response").has_value());
  EXPECT_TRUE(f.mediation->LocalExtraParameter(Family::Rewarded, "max_rew", "amazon_ad_error").has_value());
  EXPECT_TRUE(f.mediation->LocalExtraParameter(Family::Banner, "max_banner", "amazon_ad_response").has_value());
}

TEST(AmazonAdsPreloader, TheBannerBidFitsTheDevice) {
  // A format is asked once per preloader, so each device kind needs a fresh fixture.
  for (bool tablet : {false, true}) {
    PreloaderFixture f("{}", tablet);
    f.preloader->PreloadBanner(nullptr);
    // The loop has not run yet, so this also shows that the request is sent within the preload
    // call itself.
    const auto request = f.prebid->SentRequests().at(0);
    EXPECT_EQ(request.width, tablet ? 728 : 320);
    EXPECT_EQ(request.height, tablet ? 90 : 50);
    EXPECT_EQ(request.slotId, tablet ? "slot_tablet" : "slot_phone");
  }
  PreloaderFixture f("{}");
  f.preloader->PreloadRewardedAd(nullptr);
  EXPECT_EQ(f.prebid->SentRequests().at(0).kind, sdk::prebid::RequestKind::Video);
  EXPECT_EQ(f.prebid->SentRequests().at(0).width, 320);
  EXPECT_EQ(f.prebid->SentRequests().at(0).height, 480);
}

TEST(AmazonAdsPreloader, ABidThatIsNeverAnsweredCompletesItsPreloadAfterTheLimit) {
  PreloaderFixture f(R"({"slots": {"slot_inter": {"outcome": "never"}}})");
  int done = 0;
  f.preloader->PreloadInterstitial([&] { ++done; });
  // Stops at 2.9 seconds, just short of the limit; the next run ends at 3.1 seconds, just past it.
  f.loop.RunFor(AmazonAdsPreloader::kBidTimeLimit - 0.1, 0.05);
  EXPECT_EQ(done, 0);
  f.loop.RunFor(0.2, 0.05);
  EXPECT_EQ(done, 1) << "loading goes on without the bid";
  f.preloader->PreloadInterstitial([&] { ++done; });
  // No loop step lies between the call and this check, so the completion is immediate even though
  // no bid ever came.
  EXPECT_EQ(done, 2);
  EXPECT_EQ(f.prebid->SentRequests().size(), 1u) << "the format is not asked again";
}

TEST(AmazonAdsPreloaderFactory, ChannelsNotListedGetTheNoOpPreloader) {
  PreloaderFixture f("{}");
  AmazonAdsPreloaderFactory factory(f.amazon, f.applovin, f.prebid, f.mediation, f.loop);
  auto reserve = factory.CreateProvider(AdChannel::Reserve);
  bool initialised = false;
  int done = 0;
  reserve->Initialize([&](bool ok) { initialised = ok; });
  reserve->PreloadBanner([&] { ++done; });
  reserve->PreloadInterstitial([&] { ++done; });
  reserve->PreloadRewardedAd([&] { ++done; });
  EXPECT_TRUE(initialised);
  EXPECT_EQ(done, 3);
  // The request list is shared with the fixture's own preloader, which was initialised but never
  // asked to preload, so an entry here could only come from the reserve channel's calls or from
  // initialising.
  EXPECT_TRUE(f.prebid->SentRequests().empty());
}

}  // namespace
}  // namespace BW::Ads::Preloader
