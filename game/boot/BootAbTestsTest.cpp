/*
 * Checks how a player's A/B group is chosen, kept and reported, using a fake remote config and an
 * in-memory save store. Each simulated start rewrites the remote values and asks for the group
 * again through the same BootAbTests object, so only the save store carries a group from one start
 * to the next. The tracker turns each event into one line of text, which lets a test compare the
 * name and parameters together.
 */
#include "boot/BootAbTests.h"

#include <gtest/gtest.h>

#include "core/PrefsSaveService.h"
#include "engine/prefs/MemoryPreferences.h"
#include "remote/FakeRemoteConfigProvider.h"

namespace BW::Boot {
namespace {

struct RecordingTracker final : Analytics::IEventTracker {
  std::vector<std::string> tracked;
  void TrackEvent(const std::string& name, const Parameters& parameters) override {
    std::string text = name;
    for (const auto& [key, value] : parameters) text += " " + key + "=" + std::to_string(value);
    tracked.push_back(text);
  }
};

struct AbFixture : ::testing::Test {
  std::shared_ptr<Remote::FakeRemoteConfigService> remote = std::make_shared<Remote::FakeRemoteConfigService>();
  std::shared_ptr<Core::PrefsSaveService> saves =
      std::make_shared<Core::PrefsSaveService>(std::make_shared<engine::MemoryPreferences>());
  std::shared_ptr<RecordingTracker> tracker = std::make_shared<RecordingTracker>();
  // Declared last because members are initialised in order and this one copies the three pointers
  // above.
  BootAbTests tests{std::make_shared<BootSettings>(), remote, saves, tracker};

  // Two existing remote fields stand for the test's settings: the rating switch turns caching on,
  // and the bots config id is the group.
  static bool Cached(const Remote::RemoteValues& values) { return values.RatingEnabled(); }
  static int Group(const Remote::RemoteValues& values) { return values.RatingBotsConfigId(); }
  // A start of the app with these remote values.
  int Start(bool caching, int group) {
    remote->Provider->Values = {{"rating_enabled", caching ? "true" : "false"}, {"rating_bots_config_id", std::to_string(group)}};
    return tests.GetCached<int>(Cached, Group, "ab_group");
  }
};

TEST_F(AbFixture, TheFirstGroupSticksWhileCachingIsOnAndIsDroppedWhenItIsOff) {
  EXPECT_EQ(Start(true, 2), 2);
  EXPECT_EQ(Start(true, 5), 2);  // a later remote group is ignored
  // With caching off the remote 5 is returned and the saved 2 is removed, so the next cached start
  // has nothing to reuse and saves 7.
  EXPECT_EQ(Start(false, 5), 5);
  EXPECT_FALSE(saves->HasKey("ab_group"));
  EXPECT_EQ(Start(true, 7), 7);  // switched back on: the group of that moment is kept
  EXPECT_EQ(Start(true, 1), 7);
}

TEST_F(AbFixture, BoolGroupsStickTooAndOtherTypesAreRefused) {
  remote->Provider->Values = {{"rating_enabled", "true"}, {"camera_bump_enabled", "true"}};
  const auto bump = [](const Remote::RemoteValues& values) { return values.CameraBumpEnabled(); };
  EXPECT_TRUE(tests.GetCached<bool>(Cached, bump, "ab_bump"));
  remote->Provider->Values["camera_bump_enabled"] = "false";
  EXPECT_TRUE(tests.GetCached<bool>(Cached, bump, "ab_bump"));

  // A float compiles, since the save code is discarded for that type, and fails only when called.
  const auto delay = [](const Remote::RemoteValues& values) { return values.AdsLoadingMinDelay(); };
  try {
    tests.GetCached<float>(Cached, delay, "ab_delay");
    FAIL() << "a float group was accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Unsupported type");
  }
}

TEST_F(AbFixture, TheSelectedGroupIsTrackedAsItsVariation) {
  Start(true, 3);
  // The saved 3 must win over this newer 4, because the event takes its group through GetCached.
  remote->Provider->Values["rating_bots_config_id"] = "4";
  tests.SendSelectedGroupEvent("ab_rating", Cached, Group, "ab_group");
  EXPECT_EQ(tracker->tracked, std::vector<std::string>{"ab_rating variation_id=3"});
}

}  // namespace
}  // namespace BW::Boot
