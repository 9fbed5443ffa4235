/*
 * Runs the retention record through series of launches and through unreadable text, then checks
 * the first-session banner lock and the choice of a cooldown by day and ad type. In the launch
 * table one in-memory preferences object lives through a whole case, so each launch starts from
 * what the one before it saved. The lock test advances a frame loop under a fake controller, so
 * its seconds pass without real waiting.
 */
#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"
#include "ads/RetentionTracking.h"
#include "engine/prefs/MemoryPreferences.h"

namespace BW::Ads {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using Tools::RetentionTracking;

DateTime Local(int day, int hour, int minute) { return DateTime(2026, 3, day, hour, minute, 0, DateTimeKind::Local); }

TEST(RetentionTracking, OneMoreDayForEachLaterLaunchDay) {
  struct Launch {
    // A launch on an already counted day leaves the older time in place: after 8:00 on day 2, the
    // 12:00 and 22:00 launches still expect 8:00.
    DateTime at;
    std::uint32_t day;
    DateTime stored;
  };
  struct Case {
    const char* name;
    std::vector<Launch> launches;
  };
  const Case cases[] = {
      {"first launch", {{Local(1, 9, 0), 0, Local(1, 9, 0)}}},
      {"just past midnight", {{Local(1, 23, 59), 0, Local(1, 23, 59)}, {Local(2, 0, 1), 1, Local(2, 0, 1)}}},
      {"three launches in a day",
       {{Local(1, 8, 0), 0, Local(1, 8, 0)}, {Local(2, 8, 0), 1, Local(2, 8, 0)}, {Local(2, 12, 0), 1, Local(2, 8, 0)},
        {Local(2, 22, 0), 1, Local(2, 8, 0)}}},
      {"a ten-day gap", {{Local(1, 8, 0), 0, Local(1, 8, 0)}, {Local(11, 8, 0), 1, Local(11, 8, 0)}}},
      {"the clock set back", {{Local(5, 8, 0), 0, Local(5, 8, 0)}, {Local(4, 8, 0), 0, Local(5, 8, 0)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::MemoryPreferences preferences;
    RetentionTracking tracking(preferences);
    for (const auto& launch : c.launches) {
      const auto record = tracking.UpdateRetentionDay(launch.at);
      EXPECT_EQ(record.RetentionDay, launch.day);
      const auto stored = tracking.LoadRetentionData();
      ASSERT_TRUE(stored);
      EXPECT_EQ(stored->RetentionDay, launch.day);
      // Compared as universal ticks, so the check is on the instant and not on how the parsed
      // value states its zone.
      EXPECT_EQ(stored->LastLaunch.ToUniversalTime().Ticks(), launch.stored.ToUniversalTime().Ticks());
    }
  }
}

TEST(RetentionTracking, AnUnreadableRecordCountsAsTheFirstLaunch) {
  engine::MemoryPreferences preferences;
  RetentionTracking tracking(preferences);
  // Broken JSON, a negative count and a date that is no date. Each pass overwrites the good record
  // that the update of the pass before has saved.
  for (const char* text : {"{", R"({"RetentionDay": -3, "LastLaunch": "2026-03-01T08:00:00Z"})",
                           R"({"RetentionDay": 4, "LastLaunch": "yesterday"})"}) {
    preferences.SetString(RetentionTracking::kKey, text);
    EXPECT_FALSE(tracking.LoadRetentionData()) << text;
    EXPECT_EQ(tracking.UpdateRetentionDay(Local(3, 8, 0)).RetentionDay, 0u) << text;
  }
  tracking.SaveRetentionData(std::nullopt);
  EXPECT_FALSE(preferences.HasKey(RetentionTracking::kKey));
}

TEST(FirstSessionLockBannerCondition, OnlyTheFirstSessionHoldsTheBannerForItsTime) {
  for (std::int32_t session : {1, 2}) {
    engine::FrameLoop loop;
    AdsControllerConfig config;
    config.bannerFirstSessionLockDuration = 5;
    Testing::FakeAdsController controller(config, AdsClocks::Of(loop));
    auto always = controller.IsBannerEnabled().GetDependency(true);
    controller.SessionValues().SetSession(session);
    FirstSessionLockBannerCondition lock(controller.SessionValues(), controller.Config(), controller);
    lock.Enable();
    EXPECT_EQ(controller.IsBannerEnabled().Value(), session != 1) << session;
    // 4.9 s is just short of the 5 s lock; the next 0.2 s carries the time past it.
    loop.RunFor(4.9, 0.1);
    EXPECT_EQ(controller.IsBannerEnabled().Value(), session != 1) << session;
    loop.RunFor(0.2, 0.1);
    EXPECT_TRUE(controller.IsBannerEnabled().Value()) << session;
  }
}

TEST(RetentionBasedCooldownConfig, TheFirstMatchingOverrideWins) {
  using Cooldowns = Config::RetentionBasedCooldownConfig;
  // Day 1 falls in the first range (0 to 2, no ad type set) and gives 60. Day 5 is outside it, so
  // an interstitial takes the second override, 30, and a rewarded ad matches neither and gets the
  // default 90.
  Cooldowns config(90, {{60, 0u, 2u, std::nullopt}, {30, std::nullopt, std::nullopt, Ad::Interstitial}});
  EXPECT_EQ(config.SelectCooldown(1, Ad::Rewarded), 60);
  EXPECT_EQ(config.SelectCooldown(5, Ad::Interstitial), 30);
  EXPECT_EQ(config.SelectCooldown(5, Ad::Rewarded), 90);
  EXPECT_TRUE(config.IsDynamicCooldownActive());
  EXPECT_FALSE(Cooldowns(90, {{60, 0u, 2u, std::nullopt}}).IsDynamicCooldownActive());
}

}  // namespace
}  // namespace BW::Ads
