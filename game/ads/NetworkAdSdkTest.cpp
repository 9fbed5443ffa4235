#include "ads/NetworkAdSdk.h"

#include <gtest/gtest.h>

#include "engine/prefs/MemoryPreferences.h"

namespace BW::Ads {
namespace {

TEST(NetworkAdSdk, TheSwitchAndUserIdReachTheNetworkAndEachNewDayOfLaunchesCountsOnce) {
  auto network = std::make_shared<sdk::mediation::SimMediationSdk>();
  auto preferences = std::make_shared<engine::MemoryPreferences>();
  NetworkAdSdk sdk(network, preferences);
  sdk.SetVerboseLogging(true);
  EXPECT_TRUE(network->IsVerboseLoggingEnabled());
  EXPECT_TRUE(sdk.IsVerboseLoggingEnabled());
  sdk.SetUserId("player-7");
  EXPECT_EQ(network->UserId(), "player-7");

  struct Launch {
    engine::DateTime at;
    std::uint32_t day;
  };
  const Launch launches[] = {
      {engine::DateTime(2026, 3, 1, 9, 0, 0), 0},    // the first
      {engine::DateTime(2026, 3, 1, 23, 59, 0), 0},  // the same day
      {engine::DateTime(2026, 3, 2, 0, 1, 0), 1},    // the next day
      {engine::DateTime(2026, 3, 12, 8, 0, 0), 2},   // ten days later still counts one
  };
  for (const auto& launch : launches) EXPECT_EQ(sdk.UpdateRetentionDay(launch.at), launch.day) << launch.at.ToIsoString();
  // The record is the ads library's, in the player's store, so a new SDK carries on from it.
  EXPECT_EQ(NetworkAdSdk(network, preferences).UpdateRetentionDay(engine::DateTime(2026, 3, 13, 8, 0, 0)), 3u);
}

}  // namespace
}  // namespace BW::Ads
