/*
 * Turns prepared settings into a working set of parts. The simulated networks come first, because
 * the provider and the preloader factory are built on them; the provider then creates the units
 * that go into the registry. Install has to run after CreateUnits, since it connects only to the
 * units registered at that moment. From then on a unit's events drive the postbid floors, the
 * loader and the observer through the relays, which live in the same result as the parts they
 * call.
 */
#include "ads/AdUnitsInstaller.h"

#include "ads/AdsDebug.h"
#include "ads/SequentialAdsLoader.h"

namespace BW::Ads {

namespace {
// Checks the settings before the provider is asked, so a null record or a blank id costs one log
// line and no unit. The return type is spelled out because one branch returns nullptr and the
// other a pointer from make, which plain auto could not reconcile.
template <class Make>
auto CreateChecked(const Config::AdUnitSettingsPtr& settings, Make make) -> decltype(make(settings)) {
  if (!settings || !Config::AdUnitsConfig::IsValidAdUnitId(settings->AndroidId)) {
    Tools::AdsDebug::LogError("Ad unit settings \"" + (settings ? settings->Name : std::string()) +
                              "\" have no id; the unit is not created");
    return nullptr;
  }
  auto unit = make(settings);
  // The unit gets its settings before the caller can register it, so a unit read from the registry
  // already knows its name and channel.
  unit->SetSettings(settings);
  return unit;
}
}  // namespace

SimulatedAdNetworks AdUnitsInstaller::CreateSimulatedNetworks(engine::FrameLoop& loop,
                                                              const std::filesystem::path& scripts,
                                                              std::vector<std::string>& errors) {
  SimulatedAdNetworks networks;
  // Both scripts report into the same list, so a caller checks it once after the two reads.
  networks.mediation = std::make_shared<sdk::mediation::SimMediationSdk>(
      sdk::mediation::MediationScript::FromFile(scripts / "mediation.json", errors));
  networks.prebid =
      std::make_shared<sdk::prebid::SimPrebidSdk>(sdk::prebid::PrebidScript::FromFile(scripts / "prebid.json", errors));
  networks.mediation->Attach(loop);
  networks.prebid->Attach(loop);
  return networks;
}

std::shared_ptr<Providers::ApplovinAdsProvider> AdUnitsInstaller::CreateProvider(const AdsSettingsAsset& settings,
                                                                                 const SimulatedAdNetworks& networks,
                                                                                 engine::FrameLoop& loop) {
  return std::make_shared<Providers::ApplovinAdsProvider>(
      settings.applovin, std::vector<std::shared_ptr<Providers::IApplovinNetworkInitializer>>{}, networks.mediation, loop);
}

std::shared_ptr<Preloader::AmazonAdsPreloaderFactory> AdUnitsInstaller::CreatePreloaderFactory(
    const AdsSettingsAsset& settings, const SimulatedAdNetworks& networks, engine::FrameLoop& loop) {
  return std::make_shared<Preloader::AmazonAdsPreloaderFactory>(settings.amazon, settings.applovin, networks.prebid,
                                                               networks.mediation, loop, settings.preloadedChannels);
}

void AdUnitsInstaller::CreateUnits(Providers::IAdsProvider& provider, const AdsControllerConfig& config, AdUnits& units) {
  const auto& adUnits = config.adUnits;
  if (adUnits.Interstitials) {
    for (const auto& settings : *adUnits.Interstitials) {
      // A refused unit comes back null and is skipped, and the loop goes on with the others. A
      // non-null unit also proves that settings is non-null, which the channel read below relies
      // on.
      auto unit = CreateChecked(settings, [&](const auto& s) { return provider.CreateInterstitialAdUnit(s); });
      if (unit) units.SetInterstitial(settings->Channel, std::move(unit));
    }
  }
  if (adUnits.RewardedAds) {
    for (const auto& settings : *adUnits.RewardedAds) {
      // The registry has no second channel for rewarded units and throws for that pair, so the
      // record is refused here before a unit is made. Null settings pass this test and are
      // reported by CreateChecked.
      if (settings && settings->Channel == AdChannel::SecondInter) {
        Tools::AdsDebug::LogError("Rewarded unit \"" + settings->Name + "\" cannot load on the second channel");
        continue;
      }
      auto unit = CreateChecked(settings, [&](const auto& s) { return provider.CreateRewardedAdUnit(s); });
      if (unit) units.SetRewarded(settings->Channel, std::move(unit));
    }
  }
  if (adUnits.Banner) {
    auto unit = CreateChecked(adUnits.Banner, [&](const auto& s) { return provider.CreateBannerAdUnit(s); });
    if (unit) units.Banner.push_back(std::move(unit));
  }
}

std::unique_ptr<Loader::IAdsLoader> AdUnitsInstaller::CreateLoader(IAdsController& controller) {
  // Only the sequential strategy is tested for; any other value gets the parallel loader.
  if (controller.Config().loadingStrategy == AdsLoadingStrategy::Sequential) {
    return std::make_unique<Loader::SequentialAdsLoader>(controller);
  }
  return std::make_unique<Loader::ParallelAdsLoader>(controller);
}

AdUnitsInstallation AdUnitsInstaller::Install(IAdsController& controller, IAdsSessionValues& sessionValues) {
  AdUnitsInstallation parts;
  parts.loader = CreateLoader(controller);
  parts.observer = std::make_unique<Tools::AdsLoadingObserver>(controller);
  parts.postbid = std::make_unique<PostbidController>(controller.Units(), sessionValues, controller.Config().Postbid());
  // Runs before a relay is connected, so the default floors are in place before the first relayed
  // event. The selection below takes the postbid controller by reference, so that one has to exist
  // first.
  parts.postbid->InitializeAdUnits();
  parts.selection = std::make_unique<Tools::MultiUnitSelection>(controller, *parts.postbid);

  // The relays capture these raw pointers by value. The parts live on the heap, so moving the
  // installation to its owner leaves the pointers valid. The relays are the last member of the
  // installation and are therefore destroyed before the parts they point to.
  auto* loader = parts.loader.get();
  auto* observer = parts.observer.get();
  auto* postbid = parts.postbid.get();
  for (const auto& unit : controller.Units().AllFullscreenAdUnits()) {
    parts.relays += unit->Loaded.Connect([=](Providers::IAdUnit& loaded) {
      // The floors hear of the event before the loader, so a load started in answer meets floors
      // that already know of it. The observer comes last and checks its promises against the state
      // the other two leave.
      postbid->OnAdLoaded(loaded);
      loader->OnAdLoaded(loaded);
      observer->CheckPromises();
    });
    parts.relays += unit->LoadFailed.Connect([=](Providers::IAdUnit& failed, const AdFailure& failure) {
      postbid->OnAdLoadFailed(failed, failure);
      loader->OnAdLoadFailed(failed, failure);
      observer->CheckPromises();
    });
    parts.relays += unit->Shown.Connect(
        [=](Providers::IFullscreenAdUnit& shown, const std::string&, const AdCallbackResult& result) {
          // Two cases are enough because the loop covers fullscreen units only, so what is not
          // rewarded counts as an interstitial show.
          if (shown.Type() == Ad::Rewarded) {
            postbid->OnRewardedAdShown(shown);
          } else {
            postbid->OnInterstitialAdShown(shown);
          }
          loader->OnAdShown(shown, result);
        });
    // The postbid controller is not told, so a failed show does not count as a show there.
    parts.relays += unit->ShowFailed.Connect(
        [=](Providers::IFullscreenAdUnit& failed, const std::string&, const AdCallbackResult& result) {
          loader->OnAdShowFailed(failed, result.Failure);
          observer->CheckPromises();
        });
  }
  // Banners take no part in the floors or in the fullscreen loader; their load results matter only
  // to promises that are waiting for them.
  for (const auto& banner : controller.Units().Banner) {
    parts.relays += banner->Loaded.Connect([=](Providers::IAdUnit&) { observer->CheckPromises(); });
    parts.relays += banner->LoadFailed.Connect([=](Providers::IAdUnit&, const AdFailure&) { observer->CheckPromises(); });
  }
  return parts;
}

}  // namespace BW::Ads
