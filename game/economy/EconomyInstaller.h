#pragma once
// Binds the economy's services into the Gameplay container: wallets, offers, skins, the shop, its
// badges and content bar, the piggy bank, keys and the safe. Every service is one instance, bound as
// itself and as the interfaces the level flow, the HUD and the ball views (Screen::IBallSkins)
// resolve.
//
// The container must already hold (or have a parent holding) Core::ISaveService,
// Remote::IRemoteConfigService, Ads::IAdsService, Analytics::IAnalyticsService,
// Rating::IOrvikRatingService and engine::IRandom. Used when bound, else left out:
// Screen::IFeedbackService, Screen::IThemeLoader, Screen::SoundLibrary (the ball skins' hit sounds),
// Ui::IUiController (the guide opens "ShopPopup"), Gameplay::ILevelDataAdapter (the level of the
// safe's events) and IContentBarSpawner (the content bar's view; without one a level-locked skin
// unlocks as soon as its target is reached).

#include <filesystem>
#include <memory>

#include "engine/di/Container.h"
#include "screen/style/GameSettings.h"

namespace BW::Economy {

// settingsFolder holds wallets.json, offers.json, skins.json, piggy_bank.json and safe_awards.json;
// gameSettings gives the content-bar step and the safe's open weights.
void InstallEconomy(engine::Container& gameplay, const std::filesystem::path& settingsFolder,
                    std::shared_ptr<const Screen::GameSettings> gameSettings);

}  // namespace BW::Economy
