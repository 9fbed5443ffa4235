#pragma once
// The league's composition root in the game scene. RatingSystem builds every piece in dependency
// order from the shipped settings (assets/settings/rating_*.json) and the remote values read once
// when it is made ("rating_enabled", "rating_bots_config_id"); InstallRating binds it and its
// pieces into the game scene's container, made eagerly by Initialize().

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/di/Container.h"
#include "engine/random/IRandom.h"
#include "rating/OrvikRatingService.h"

namespace BW::Rating {

struct RatingSettingsBundle {
  BotsConfigSettings Bots{std::vector<BotsConfig>{}};
  BotProfilesSettings Profiles;
  RatingLeagueStaticDataSettings Leagues;
  RatingRewardsSettings Rewards;
  // Reads the four files; a missing or broken file is reported by path and its defaults are used.
  static RatingSettingsBundle Load(const std::filesystem::path& settingsDirectory);
};

struct RatingSystemArgs {
  Core::ISaveService* save = nullptr;
  const Utilities::ITimeSource* time = nullptr;
  engine::FrameLoop* loop = nullptr;
  std::shared_ptr<Economy::IWalletService> wallets;
  engine::IRandom* random = nullptr;
  bool ratingEnabled = false;
  std::int32_t botsConfigId = 0;
  OrvikRatingService::PopupOpener popups;
  RatingAnalyticsService::UserPropertySetter setUserProperty;
  // The ball-skin avatars in category order, the selected ball's index and its change signal.
  std::vector<std::string> avatars;
  std::function<std::int32_t()> currentBallIndex;
  engine::Signal<>* ballChanged = nullptr;
  // Injected in tests; the device's entropy and steady clock otherwise.
  BotRatingModel::SeedSource seeds;
  LeagueDynamicData::SystemClock systemClock;
};

struct RatingSystem {
  RatingSystem(RatingSettingsBundle settings, RatingSystemArgs args);

  RatingSettingsBundle Settings;
  BotsConfig Config;
  PlayerRatingObserver Observer;
  LeaguesStaticDataProvider StaticData;
  std::shared_ptr<AvatarProvider> Avatars;
  ProfileService Profiles;
  BotService Bots;
  BotRatingModel Model;
  RatingLeagueService LeagueService;
  BotRatingService Rating;
  DebugRatingService Debug;
  LastSeenPlaceTracker LastSeen;
  RatingResultsTracker Results;
  OrvikRewardsService Rewards;
  RatingAnalyticsService Analytics;
  OrvikRatingService Orvik;
};

struct RatingInstallArgs {
  std::filesystem::path settingsDirectory;
  engine::FrameLoop* loop = nullptr;
  std::shared_ptr<Utilities::ITimeSource> time;
  RatingAnalyticsService::UserPropertySetter setUserProperty;
  // The ball skins' avatars in category order and the selected ball's index; empty: every avatar is 0.
  std::vector<std::string> avatars;
  std::function<std::int32_t()> currentBallIndex;
};

// Needs in the container (or its parents): Core::ISaveService, Economy::IWalletService,
// engine::IRandom, Remote::IRemoteConfigService and Ui::IUiController; Economy::ISkinSelection is
// optional (its ball change renames the player's row). Binds RatingSystem
// (eager) and, from it, IOrvikRatingService, IRatingService, DebugRatingService,
// PlayerRatingObserver, LastSeenPlaceTracker and IProfileService. The award views are the game
// scene's own binding, read with LoadAwardViewSettings.
void InstallRating(engine::Container& container, RatingInstallArgs args);

// The award views of the gift popups (rating_award_views.json in the shipped settings); a missing or
// broken file is reported by path and the built-in defaults are used.
AwardViewSettings LoadAwardViewSettings(const std::filesystem::path& file);

}  // namespace BW::Rating
