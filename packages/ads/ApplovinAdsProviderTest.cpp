/*
 * Checks the mediation provider against a scripted network, and the test provider that stands in
 * when no network is used. The network tests create units, start the provider and move the loop by
 * hand past the scripted delays. They collect the start callback's answers in a list instead of a
 * flag, so a missing or a repeated answer shows as well as a wrong one. The last test needs no
 * loop steps, since the test units answer within the call.
 */
#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"
#include "ads/NoAdsProvider.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Ads::Providers {
namespace {

using Testing::MakeNetwork;
using Testing::Unit;

// The provider is declared last and so destroyed first, while the network it unsubscribes from and
// the loop it refers to still exist.
struct ProviderFixture {
  engine::FrameLoop loop;
  std::shared_ptr<sdk::mediation::SimMediationSdk> network;
  std::shared_ptr<ApplovinStaticAdsSettings> settings = std::make_shared<ApplovinStaticAdsSettings>();
  std::unique_ptr<ApplovinAdsProvider> provider;

  explicit ProviderFixture(std::string_view script) : network(MakeNetwork(script)) {
    network->Attach(loop);
    settings->sdkKey = "test-key";
    provider = std::make_unique<ApplovinAdsProvider>(settings, std::vector<std::shared_ptr<IApplovinNetworkInitializer>>{},
                                                     network, loop);
  }
};

TEST(ApplovinAdsProvider, TheNetworkStartsWithEveryUnitAndUnforcedUnitsLeaveBackToBackLoading) {
  // The expected parameter is empty where it must not be set at all, which differs from being set
  // to an empty string.
  struct Case {
    const char* name;
    bool backToBack;
    bool withReserves;
    std::optional<std::string> parameter;
  };
  // With reserves the units are created as m1, r1, s1, m2, r2, b. Leaving out the forced m1 and m2
  // and the banner gives "r1,s1,r2". Without reserves no managed unit is left, so nothing is set
  // although back-to-back loading is off.
  const Case cases[] = {
      {"reserve and second units", false, true, "r1,s1,r2"},
      {"back-to-back enabled", true, true, std::nullopt},
      {"only the forced main units", false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProviderFixture f(R"({"init": {"result": "success", "delay_ms": 500}})");
    auto forced = [](const char* id) {
      auto settings = Unit(id, id, AdChannel::Main);
      settings->ForceBackToBackLoading = true;
      return settings;
    };
    f.provider->CreateInterstitialAdUnit(forced("m1"));
    if (c.withReserves) {
      f.provider->CreateInterstitialAdUnit(Unit("r1", "r1", AdChannel::Reserve));
      f.provider->CreateInterstitialAdUnit(Unit("s1", "s1", AdChannel::SecondInter));
    }
    f.provider->CreateRewardedAdUnit(forced("m2"));
    if (c.withReserves) f.provider->CreateRewardedAdUnit(Unit("r2", "r2", AdChannel::Reserve));
    f.provider->CreateBannerAdUnit(Unit("banner", "b", AdChannel::Main));
    AdsControllerConfig config;
    config.enableBackToBackLoading = c.backToBack;
    std::vector<bool> started;
    f.provider->Initialize(config, [&](bool ok) { started.push_back(ok); });
    // Checked before the loop runs, so the parameter, the ids and the key must all be handed over
    // within the call to Initialize.
    EXPECT_EQ(f.network->GlobalExtraParameter("disable_b2b_ad_unit_ids"), c.parameter);
    EXPECT_EQ(f.network->InitializedUnitIds(), f.provider->AdUnitIds());
    EXPECT_EQ(f.network->InitializedUnitIds().back(), "b");
    EXPECT_TRUE(f.network->HasSdkKey());
    // The scripted start takes 0.5 seconds: nothing may be answered at 0.4, and one answer must be
    // there at 0.7.
    f.loop.RunFor(0.4, 0.1);
    EXPECT_TRUE(started.empty());
    f.loop.RunFor(0.3, 0.1);
    EXPECT_EQ(started, std::vector<bool>{true});
    // The fixture leaves the mute setting alone, so this relies on its default.
    EXPECT_TRUE(f.network->IsMuted()) << "ads start muted";
  }
}

TEST(ApplovinAdsProvider, AStartTheNetworkNeverReportsIsGivenUpAndTheAdsGoOn) {
  // The first list is compared at 9 seconds, before the 10 second limit, and the second after 39
  // seconds in all, late enough for a second answer to show up.
  struct Case {
    const char* script;
    std::vector<bool> at9s;
    std::vector<bool> at11s;
  };
  // A start never reported is answered true by the limit. A failure at 2 seconds stays false, as
  // the limit must not answer again. A success at 10.5 seconds comes after the limit's answer and
  // must not add another.
  const Case cases[] = {
      {R"({"init": {"result": "never"}})", {}, {true}},
      {R"({"init": {"result": "failure", "delay_ms": 2000}})", {false}, {false}},
      {R"({"init": {"result": "success", "delay_ms": 10500}})", {}, {true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ProviderFixture f(c.script);
    std::vector<bool> started;
    // Recording begins before the start, so the lines written while the key is handed over are
    // searched too.
    Utilities::ScopedLogRecording log;
    f.provider->Initialize(AdsControllerConfig(), [&](bool ok) { started.push_back(ok); });
    f.loop.RunFor(9, 0.1);
    EXPECT_EQ(started, c.at9s);
    f.loop.RunFor(30, 0.1);
    EXPECT_EQ(started, c.at11s) << "answered once";
    for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find("test-key"), std::string::npos) << "the key is never logged";
  }
}

TEST(NoAdsProvider, TestUnitsFillAndShowAtOnce) {
  engine::FrameLoop loop;
  NoAdsProvider provider;
  EXPECT_FALSE(provider.SupportsReserveAdChannel(Ad::Interstitial));
  // The cast is unchecked and holds only while the test provider returns this unit type; it gives
  // access to the members used below.
  auto unit = std::static_pointer_cast<NoopInterstitialAdUnit>(provider.CreateInterstitialAdUnit(Unit("i", "i", AdChannel::Main)));
  EXPECT_EQ(unit->LoadedAdDetails()->Network, "TestNetwork");
  unit->Load();
  std::vector<AdCallbackResult> results;
  unit->Show("p", [&](const AdCallbackResult& r) { results.push_back(r); });
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].Success);
  EXPECT_TRUE(unit->IsReady()) << "ready again before Show returns";
  // With autoloading off, the next show uses up the ad and the unit stays empty, which shows that
  // the refill above came from autoloading.
  unit->Autoload = false;
  unit->Show("p", nullptr);
  EXPECT_FALSE(unit->IsReady());
  auto rewarded = provider.CreateRewardedAdUnit(Unit("r", "r", AdChannel::Main));
  rewarded->Load();
  int answered = 0;
  // Adds one only for a successful result, so a failed answer would leave the count at zero.
  rewarded->Load([&](const AdCallbackResult& r) { answered += r.Success; });
  EXPECT_EQ(answered, 1) << "a filled test unit answers at once";
}

}  // namespace
}  // namespace BW::Ads::Providers
