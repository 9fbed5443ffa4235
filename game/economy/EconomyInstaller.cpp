#include "economy/EconomyInstaller.h"

#include <fmt/format.h>

#include "ads/IAdsService.h"
#include "analytics/FirebaseService.h"
#include "analytics/IAnalyticsService.h"
#include "core/ISaveService.h"
#include "economy/WalletKey.h"
#include "economy/keys/KeyAvailabilityService.h"
#include "economy/piggybank/PiggyBankService.h"
#include "economy/safe/SafeService.h"
#include "economy/shop/ContentBarService.h"
#include "economy/shop/OffersVariants.h"
#include "economy/shop/ShopMarkersService.h"
#include "economy/shop/ShopService.h"
#include "economy/skins/SkinLooks.h"
#include "economy/skins/SkinService.h"
#include "economy/wallets/WalletService.h"
#include "engine/core/Log.h"
#include "engine/random/IRandom.h"
#include "gameplay/ILevelDataAdapter.h"
#include "rating/IOrvikRatingService.h"
#include "remote/IRemoteConfigService.h"
#include "screen/sound/SoundLibrary.h"
#include "screen/theme/IThemeLoader.h"
#include "ui/IUiController.h"
#include "utilities/ui/LockScreen.h"

namespace BW::Economy {
namespace {

Remote::RemoteValues& Remote(engine::Container& c) { return c.Resolve<Remote::IRemoteConfigService>()->GetRemoteValues(); }

}  // namespace

void InstallEconomy(engine::Container& g, const std::filesystem::path& folder,
                    std::shared_ptr<const Screen::GameSettings> gameSettings) {
  if (!gameSettings) gameSettings = std::make_shared<Screen::GameSettings>();
  g.Bind<OffersVariants>().FromInstance(std::make_shared<OffersVariants>(OffersVariants::Load(folder / "offers.json")));
  g.Bind<IOfferStorage>().FromFactory([](engine::Container& c) -> std::shared_ptr<IOfferStorage> {
    const int variant = Remote(c).ShopOffersVariant();
    engine::LogInfo(fmt::format("Load shop offers variant: {0}", variant));
    return c.Resolve<OffersVariants>()->Get(variant);
  });
  g.Bind<WalletsSettings>().FromInstance(std::make_shared<WalletsSettings>(WalletsSettings::Load(folder / "wallets.json")));
  g.Bind<WalletService>().As<IWalletService>().FromFactory([](engine::Container& c) {
    return std::make_shared<WalletService>(c.Resolve<WalletsSettings>(), c.Resolve<Core::ISaveService>(),
                                           c.Resolve<WalletsInitialCountData>());
  });
  g.Bind<WalletsInitialCountData>().FromFactory([](engine::Container& c) {
    auto data = std::make_shared<WalletsInitialCountData>();
    if (Remote(c).DirectionHintPrice() > 0) data->Counts[std::string(WalletKey::DirectionHint)] = 1;
    return data;
  });
  g.Bind<SkinsSettings>().FromInstance(std::make_shared<SkinsSettings>(SkinsSettings::Load(folder / "skins.json")));
  g.Bind<SkinService>().As<ISkinService, ISkinSelection>().FromFactory([](engine::Container& c) {
    SkinService::HitSoundResolver sounds;
    if (auto library = c.TryResolve<Screen::SoundLibrary>()) {
      sounds = [library](const std::vector<HitSoundRef>& refs) {
        std::vector<Screen::Sound> out;
        for (const HitSoundRef& ref : refs) out.push_back(library->CustomSound(ref.Clip, ref.Volume));
        return out;
      };
    }
    return std::make_shared<SkinService>(c.Resolve<SkinsSettings>(), c.TryResolve<Screen::IThemeLoader>(),
                                         c.Resolve<Core::ISaveService>(), c.TryResolve<Screen::IFeedbackService>(),
                                         std::move(sounds));
  });
  g.Bind<SkinLooks>().AsSelf().As<Screen::IBallSkins>().FromFactory(
      [](engine::Container& c) { return std::make_shared<SkinLooks>(c.Resolve<ISkinSelection>()); });
  g.Bind<ShopLevelLockSkinService>().FromFactory([](engine::Container& c) {
    return std::make_shared<ShopLevelLockSkinService>(c.Resolve<IWalletService>(), c.Resolve<ISkinService>(),
                                                      c.Resolve<IOfferStorage>());
  });
  g.Bind<ContentBarService>().AsSelf().As<IContentBarService>().FromFactory([gameSettings](engine::Container& c) {
    std::weak_ptr<Ui::IUiController> ui = c.TryResolve<Ui::IUiController>();
    ContentBarService::Hooks hooks{[](bool on) { on ? Utilities::LockScreen::On() : Utilities::LockScreen::Off(); },
                                   [ui] {
                                     if (auto controller = ui.lock()) controller->ShowPopup("ShopPopup");
                                   }};
    return std::make_shared<ContentBarService>(gameSettings->ContentBarLevelStep, Remote(c).ShopGuideEnabled(),
                                               c.Resolve<Core::ISaveService>(), c.TryResolve<IContentBarSpawner>(),
                                               c.Resolve<ShopLevelLockSkinService>(), c.Resolve<ShopMarkersService>(),
                                               c.Resolve<ISkinService>(), std::move(hooks));
  });
  g.Bind<ShopService>().FromFactory([](engine::Container& c) {
    return std::make_shared<ShopService>(c.Resolve<IOfferStorage>(), c.Resolve<IWalletService>(),
                                         c.Resolve<Ads::IAdsService>(), c.Resolve<ShopMarkersService>(),
                                         c.Resolve<Analytics::IAnalyticsService>(),
                                         c.TryResolve<Screen::IFeedbackService>(), c.Resolve<ISkinService>());
  });
  g.Bind<Analytics::CoinAnalyticsService>();
  g.Bind<SkinMarkerManager>().FromFactory([](engine::Container& c) {
    return std::make_shared<SkinMarkerManager>(c.Resolve<IOfferStorage>(), c.Resolve<ISkinService>(),
                                               c.ResolveAll<IMarkerController>(), c.Resolve<Core::ISaveService>());
  });
  g.Bind<CategoryMarkerManager>();
  g.Bind<IconMarkerManager>();
  // The order of these four is the order a skin's price is offered to them.
  g.Bind<CoinMarkerController>().As<IMarkerController>();
  g.Bind<LevelMarkerController>().As<IMarkerController>();
  g.Bind<RewardedMarkerController>().As<IMarkerController>();
  g.Bind<SafeMarkerController>().As<IMarkerController>();
  g.Bind<ShopMarkersService>().AsSelf().As<IShopMarkersService>();
  const PiggyBankSettings piggy = LoadPiggyBankSettings(folder / "piggy_bank.json");
  g.Bind<PiggyBankService>().AsSelf().As<IPiggyBankService>().FromFactory([piggy](engine::Container& c) {
    return std::make_shared<PiggyBankService>(c.Resolve<IWalletService>(), piggy, c.Resolve<Core::ISaveService>(),
                                              Remote(c).PiggyBankCapacity(), c.Resolve<Rating::IOrvikRatingService>());
  });
  g.Bind<PiggyBankModel>().FromGetter<PiggyBankService>([](PiggyBankService& s) { return s.SharedModel(); });
  g.Bind<KeyAvailabilityService>().AsSelf().As<IKeyAvailabilityService>().FromFactory([](engine::Container& c) {
    return std::make_shared<KeyAvailabilityService>(Remote(c).KeyUnlockLevel(), Remote(c).KeyLevelInterval(),
                                                    c.Resolve<Core::ISaveService>(), c.Resolve<KeyDeposit>());
  });
  // The "keys" wallet and the enabled flag are the deposit's alone, so they are given here.
  g.Bind<KeyDeposit>().AsSelf().As<IKeyDeposit>().FromFactory([](engine::Container& c) {
    return std::make_shared<KeyDeposit>(c.Resolve<IWalletService>()->GetByKey(WalletKey::Keys),
                                        Remote(c).KeyLevelInterval() > 0);
  });
  g.Bind<SafeAwardsSettings>().FromInstance(
      std::make_shared<SafeAwardsSettings>(SafeAwardsSettings::Load(folder / "safe_awards.json")));
  g.Bind<SafeService>().AsSelf().As<ISafeService>().WithArguments(SafeOpenWeightsSettings::From(
      gameSettings->SafeOpenWeights.First3, gameSettings->SafeOpenWeights.Random, gameSettings->SafeOpenWeights.Last));
  g.Bind<SafeState>();
  g.Bind<SafeAwardGenerator>();
  g.Bind<SafeAnalytics>().FromFactory([](engine::Container& c) {
    std::weak_ptr<Gameplay::ILevelDataAdapter> levels = c.TryResolve<Gameplay::ILevelDataAdapter>();
    return std::make_shared<SafeAnalytics>(c.Resolve<Analytics::IAnalyticsService>(), c.Resolve<IWalletService>(),
                                           [levels]() -> std::shared_ptr<Gameplay::IGameModel> {
                                             auto adapter = levels.lock();
                                             return adapter ? adapter->LastLoadedGameModel() : nullptr;
                                           });
  });
  g.Bind<SafeAwardsValidator>();
}

}  // namespace BW::Economy
