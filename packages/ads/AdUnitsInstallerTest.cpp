/*
 * Drives the installer from the settings on disk to filled units, in the order the parts need:
 * networks, provider, units, installation, and only then the start of the provider. Time moves
 * only when the loop is run, so waits are simulated and the outcome does not depend on the
 * machine's speed.
 */
#include <gtest/gtest.h>

#include "ads/AdUnitsInstaller.h"
#include "ads/AdsTestSupport.h"

namespace BW::Ads {
namespace {

// The shipped settings and scripts read cleanly, and the units they describe load over the
// simulated network once it has started.
TEST(AdUnitsInstaller, TheShippedSettingsFillTheirUnitsOverTheSimulatedNetwork) {
  engine::FrameLoop loop;
  std::vector<std::string> errors;
  auto asset = AdsSettingsAsset::FromFile(std::filesystem::path(BW_ASSETS_DIR) / "settings" / "ads_settings.json", errors);
  auto networks = AdUnitsInstaller::CreateSimulatedNetworks(loop, std::filesystem::path(BW_ASSETS_DIR) / "sdk", errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  Testing::FakeAdsController controller(asset.Prepare(false, 0), AdsClocks::Of(loop));
  auto provider = AdUnitsInstaller::CreateProvider(asset, networks, loop);
  AdUnitsInstaller::CreateUnits(*provider, controller.Config(), controller.MutableUnits());
  ASSERT_EQ(controller.Units().AllUnits().size(), 6u);
  EXPECT_EQ(controller.Units().AllUnits()[0]->Settings()->Name, "inter_main");
  auto parts = AdUnitsInstaller::Install(controller, controller.SessionValues());
  bool started = false;
  // The answer arrives on a later frame, so started is read only after the loop has run.
  provider->Initialize(controller.Config(), [&](bool ok) { started = ok; });
  auto preloader = AdUnitsInstaller::CreatePreloaderFactory(asset, networks, loop)->CreateProvider(AdChannel::Main);
  int preloaded = 0;
  preloader->Initialize(nullptr);
  preloader->PreloadInterstitial([&] { ++preloaded; });
  // Twenty steps of 0.1, enough for both the network start and the preload to answer; the preload
  // callback must have come exactly once.
  loop.RunFor(2, 0.1);
  EXPECT_TRUE(started);
  EXPECT_EQ(preloaded, 1);
  // Loading begins only here, once the network is up. The long run leaves room for start-up delays
  // and for the scripted answers.
  parts.loader->StartupAll(true, nullptr);
  loop.RunFor(120, 0.1);
  EXPECT_TRUE(controller.Units().IsReady(Ad::Interstitial, AdChannel::Main));
  EXPECT_TRUE(controller.Units().IsReady(Ad::Rewarded, AdChannel::Main));
}

}  // namespace
}  // namespace BW::Ads
