/*
 * Loads the league's settings files, wires the services into one RatingSystem and exposes its
 * parts through the container. The factory resolves the outside services, fills RatingSystemArgs,
 * loads the settings and constructs the system. The other bindings return members of that system,
 * so they share its model, observer and profiles. Settings that cannot be read fall back to
 * defaults and do not stop the installation.
 */
#include "rating/RatingInstaller.h"

#include <nlohmann/json.hpp>

#include "core/ISaveService.h"
#include "economy/ISkinSelection.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "remote/IRemoteConfigService.h"
#include "remote/RemoteValues.h"
#include "ui/IUiController.h"
#include "utilities/logging/DevLog.h"

namespace BW::Rating {

using Utilities::AppLogCategory;
using Utilities::DevLog;

namespace {

// T needs a static FromJson taking the json and a source name. The file path is passed as that
// name, so errors found in the fields can be traced to the file. The fallback is used only when
// reading the file fails; bad fields in a readable file are left to FromJson.
template <class T>
T LoadSettingsFile(const std::filesystem::path& file, T fallback) {
  nlohmann::json json;
  std::string error;
  if (!engine::TryReadJsonFile(file, json, error)) {
    engine::LogError(error + "; the built-in defaults are used");
    return fallback;
  }
  return T::FromJson(json, file.string());
}

}  // namespace

RatingSettingsBundle RatingSettingsBundle::Load(const std::filesystem::path& dir) {
  RatingSettingsBundle bundle;
  bundle.Bots = LoadSettingsFile(dir / "rating_bots.json", BotsConfigSettings(std::vector<BotsConfig>{}));
  bundle.Profiles = LoadSettingsFile(dir / "rating_bot_names.json", BotProfilesSettings{});
  bundle.Leagues = LoadSettingsFile(dir / "rating_leagues.json", RatingLeagueStaticDataSettings{});
  bundle.Rewards = LoadSettingsFile(dir / "rating_rewards.json", RatingRewardsSettings{});
  // Checks every bots config, since the one to be used is chosen by id later. A shortage is only
  // logged: with 7 names and 10 bots, bots 8 to 10 reuse the first three names of the shuffled
  // list.
  for (std::size_t i = 0; i < bundle.Bots.Count(); ++i) {
    const BotsConfig& config = bundle.Bots.Get(static_cast<std::int32_t>(i));
    if (bundle.Profiles.Names.size() < static_cast<std::size_t>(config.BotsCount)) {
      engine::LogError((dir / "rating_bot_names.json").string() + ": field 'Names' holds " +
                                                std::to_string(bundle.Profiles.Names.size()) + " names, config " +
                                                std::to_string(i) + " needs " + std::to_string(config.BotsCount) +
                                                "; names repeat");
    }
  }
  return bundle;
}

// Members are initialised in the order the struct declares them, and later ones take references to
// earlier ones, so a new member must be declared after everything it uses. Settings comes first
// because Config, StaticData, Profiles and Rewards read from it, not from the moved parameter.
// Save, time, loop and random are dereferenced here and must not be null.
RatingSystem::RatingSystem(RatingSettingsBundle settings, RatingSystemArgs args)
    : Settings(std::move(settings)),
      Config((DevLog::Info(AppLogCategory::Rating, "Load bots config id: " + std::to_string(args.botsConfigId)),
              Settings.Bots.Get(args.botsConfigId))),
      StaticData(Settings.Leagues),
      Avatars(std::make_shared<AvatarProvider>(args.avatars, args.currentBallIndex)),
      Profiles(Settings.Profiles, Avatars, *args.save, args.ballChanged, *args.random),
      Bots(*args.time),
      Model(*args.save, Profiles, *args.time, Bots, Observer, StaticData, Config, args.seeds, args.systemClock),
      LeagueService(Model),
      Rating(Model, LeagueService, Profiles, *args.loop),
      Debug(Rating, *args.time),
      LastSeen(Rating),
      Results(Rating, *args.save, args.wallets),
      Rewards(Settings.Rewards, args.wallets),
      Analytics(Observer, std::move(args.setUserProperty)),
      Orvik(Rating, Results, std::move(args.popups), Rewards, Analytics, LastSeen, args.ratingEnabled) {}

void InstallRating(engine::Container& container, RatingInstallArgs args) {
  container.Bind<RatingSystem>()
      .FromFactory([args](engine::Container& c) {
        auto remote = c.Resolve<Remote::IRemoteConfigService>();
        auto ui = c.Resolve<Ui::IUiController>();
        // Without a skin selection the ball signal stays null and the profile service does not
        // subscribe to ball changes.
        auto skins = c.TryResolve<Economy::ISkinSelection>();
        auto save = c.Resolve<Core::ISaveService>();
        auto random = c.Resolve<engine::IRandom>();
        RatingSystemArgs system;
        system.save = save.get();
        system.time = args.time.get();
        system.loop = args.loop;
        system.wallets = c.Resolve<Economy::IWalletService>();
        system.random = random.get();
        system.ratingEnabled = remote->GetRemoteValues().RatingEnabled();
        system.botsConfigId = remote->GetRemoteValues().RatingBotsConfigId();
        // Capturing the shared pointer keeps the UI controller alive as long as the popup opener
        // exists.
        system.popups = [ui](std::string name) { return ui->ShowPopupAsync(name); };
        system.setUserProperty = args.setUserProperty;
        system.avatars = args.avatars;
        system.currentBallIndex = args.currentBallIndex;
        system.ballChanged = skins ? &skins->BallChanged : nullptr;
        auto made = std::make_shared<RatingSystem>(RatingSettingsBundle::Load(args.settingsDirectory), system);
        // The system keeps plain references to these; tie their lifetimes to it.
        struct Owner {
          std::shared_ptr<RatingSystem> system;
          std::shared_ptr<void> keep[4];
        };
        auto owner = std::make_shared<Owner>(Owner{made, {save, random, args.time, skins}});
        // Aliasing pointer: it points at the system but counts references on Owner, so whoever
        // holds it also holds the save, random source, clock and skins.
        return std::shared_ptr<RatingSystem>(owner, owner->system.get());
      })
      .NonLazy();
  // The getters hand out references into the system; none of these bindings builds a second
  // instance.
  container.Bind<OrvikRatingService>()
      .As<IOrvikRatingService>()
      .FromGetter<RatingSystem>([](RatingSystem& s) -> OrvikRatingService& { return s.Orvik; });
  container.Bind<BotRatingService>()
      .As<IRatingService>()
      .FromGetter<RatingSystem>([](RatingSystem& s) -> BotRatingService& { return s.Rating; });
  container.Bind<DebugRatingService>().FromGetter<RatingSystem>([](RatingSystem& s) -> DebugRatingService& { return s.Debug; });
  container.Bind<PlayerRatingObserver>().FromGetter<RatingSystem>(
      [](RatingSystem& s) -> PlayerRatingObserver& { return s.Observer; });
  container.Bind<LastSeenPlaceTracker>().FromGetter<RatingSystem>(
      [](RatingSystem& s) -> LastSeenPlaceTracker& { return s.LastSeen; });
  container.Bind<ProfileService>().As<IProfileService>().FromGetter<RatingSystem>(
      [](RatingSystem& s) -> ProfileService& { return s.Profiles; });
}

AwardViewSettings LoadAwardViewSettings(const std::filesystem::path& file) { return LoadSettingsFile(file, AwardViewSettings{}); }

}  // namespace BW::Rating
