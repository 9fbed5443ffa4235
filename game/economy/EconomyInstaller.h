#pragma once
// Binds the economy's services into the Gameplay container, in the game scene's order: the offer
// table, wallets, skins, the shop and its content bar, the coins' analytics property, the badges
// (three managers, then the four marker controllers, each as IMarkerController in the order a price
// is offered to them, then ShopMarkersService, the only one the container initialises), the piggy
// bank and its model, keys and the safe. Every service is one instance, bound as itself and as the
// interfaces the level flow, the HUD and the ball views (Screen::IBallSkins) resolve; each settings
// object just before the first service that needs it.
//
// The container must already hold (or have a parent holding) Core::ISaveService,
// Remote::IRemoteConfigService, Ads::IAdsService, Analytics::IAnalyticsService,
// Rating::IOrvikRatingService and engine::IRandom, and Analytics::FirebaseService once
// Analytics::CoinAnalyticsService is resolved (its Initialize is the caller's, after the
// container's). Used when bound, else left out:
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
