#pragma once
// The economy's bindings as its installer makes them, row by row: its own check and the game
// scene's both read this table.

#include "engine/testing/ContainerRows.h"

namespace BW::Economy::testing {

using enum engine::testing::Made;

inline constexpr engine::testing::BindingRow kEconomyBindingRows[] = {
    {"BW::Economy::OffersVariants", Instance}, {"BW::Economy::IOfferStorage", Lazy},
    {"BW::Economy::WalletsSettings", Instance}, {"BW::Economy::WalletService", Lazy},
    {"BW::Economy::WalletsInitialCountData", Lazy}, {"BW::Economy::SkinsSettings", Instance},
    {"BW::Economy::SkinService", Lazy}, {"BW::Economy::SkinLooks", Lazy},
    {"BW::Economy::ShopLevelLockSkinService", Lazy}, {"BW::Economy::ContentBarService", Lazy},
    {"BW::Economy::ShopService", Lazy}, {"BW::Analytics::CoinAnalyticsService", Lazy},
    {"BW::Economy::SkinMarkerManager", Lazy}, {"BW::Economy::CategoryMarkerManager", Lazy},
    {"BW::Economy::IconMarkerManager", Lazy}, {"BW::Economy::CoinMarkerController", Lazy},
    {"BW::Economy::LevelMarkerController", Lazy}, {"BW::Economy::RewardedMarkerController", Lazy},
    {"BW::Economy::SafeMarkerController", Lazy}, {"BW::Economy::ShopMarkersService", Initialised},
    {"BW::Economy::PiggyBankService", Lazy}, {"BW::Economy::PiggyBankModel", Lazy},
    {"BW::Economy::KeyAvailabilityService", Lazy}, {"BW::Economy::KeyDeposit", Lazy},
    {"BW::Economy::SafeAwardsSettings", Instance}, {"BW::Economy::SafeService", Lazy},
    {"BW::Economy::SafeState", Lazy}, {"BW::Economy::SafeAwardGenerator", Lazy},
    {"BW::Economy::SafeAnalytics", Lazy}, {"BW::Economy::SafeAwardsValidator", Lazy}};

}  // namespace BW::Economy::testing
