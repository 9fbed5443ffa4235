/*
 * Feeds raw remote strings to the two readers and compares the resulting values and the reported
 * errors. Each row builds its own fake provider and error list, so no row sees the values or
 * messages of another. The first test covers the ads record with its overriding keys, the second
 * the pair of retry delays.
 */
#include <gtest/gtest.h>

#include "ads/AdsRemoteSettings.h"
#include "remote/FakeRemoteConfigProvider.h"

namespace BW::Ads {
namespace {

TEST(AdsRemoteSettings, TheFiveKeysOverrideTheRecordAndOutOfRangeValuesAreNeverUsed) {
  struct Case {
    const char* name;
    // A key left out of this map is read as 0, not as the record's value: the last row gives
    // neither interval and expects 0 for both, although the record says 40.
    std::map<std::string, std::string, std::less<>> values;
    float minimumInterval;
    float rewardedInterval;
    std::int32_t firstSessions;
    float secondsInApp;
    const char* message;  // nullptr: no message
  };
  // The record has no rewarded interval of its own. With "nan" in the rewarded key the expected
  // value is still 40, so the record's minimum interval serves both kinds.
  const std::string record = R"({"minimum_interval": 40, "skip": {"first_sessions": 3, "seconds_from_app_install": 9}})";
  const Case cases[] = {
      {"all keys given",
       {{"ads_config", record}, {"ads_minimum_interval", "30"}, {"ads_minimum_rewarded_interval", "15"},
        {"ads_skip_after_sessions", "1"}, {"ads_skip_after_seconds_in_app", "20"}},
       30, 15, 1, 20, nullptr},
      {"a negative interval",
       {{"ads_config", record}, {"ads_minimum_interval", "-1"}, {"ads_minimum_rewarded_interval", "15"}},
       40, 15, 0, 0, "ads_minimum_interval"},
      {"an endless interval",
       {{"ads_config", record}, {"ads_minimum_interval", "inf"}, {"ads_minimum_rewarded_interval", "nan"}},
       40, 40, 0, 0, "ads_minimum_rewarded_interval"},
      {"negative sessions",
       {{"ads_config", record}, {"ads_skip_after_sessions", "-2"}}, 0, 0, 3, 0, "ads_skip_after_sessions"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Remote::FakeRemoteConfigProvider remote;
    remote.Values = c.values;
    std::vector<std::string> errors;
    auto config = AdsRemoteSettings::ReadAdsConfig(remote, "{}", errors);
    EXPECT_EQ(config.defaultMinimumDelay, c.minimumInterval);
    EXPECT_EQ(config.defaultRewardedMinimumDelay, c.rewardedInterval);
    EXPECT_EQ(config.defaultSkipConfig.firstSessionsCount, c.firstSessions);
    EXPECT_EQ(config.defaultSkipConfig.secondsInApp, c.secondsInApp);
    if (c.message) {
      bool named = false;
      // One row can report several keys, as the endless interval does with "inf" and "nan", so the
      // whole list is searched and the order of messages is left free.
      for (const auto& error : errors) named |= error.find(c.message) != std::string::npos;
      EXPECT_TRUE(named) << (errors.empty() ? "no message" : errors.front());
    } else {
      // The streamed front() is evaluated only when the expectation fails, which is when the list
      // has an element.
      EXPECT_TRUE(errors.empty()) << errors.front();
    }
  }
}

TEST(AdsRemoteSettings, RetryDelaysOutsideTheirRangeKeepTheDefaults) {
  struct Case {
    const char* min;
    const char* max;
    float expectedMin, expectedMax;
    bool reported;
  };
  // The two delays stand or fall together: with -1 and 30 the valid 30 is dropped too, giving 2
  // and 64. Zero is refused, and 1000000 exceeds kMaxRetryDelay, which is 3600.
  const Case cases[] = {{"1", "30", 1, 30, false}, {"10", "5", 2, 64, true},       {"-1", "30", 2, 64, true},
                        {"1", "nan", 2, 64, true}, {"1", "1000000", 2, 64, true}, {"0", "0", 2, 64, true}};
  for (const auto& c : cases) {
    Remote::FakeRemoteConfigProvider remote;
    remote.Values = {{"ads_loading_min_delay", c.min}, {"ads_loading_max_delay", c.max}, {"ads_loading_auto_retry", "true"}};
    std::vector<std::string> errors;
    auto settings = AdsRemoteSettings::ReadRetrySettings(remote, errors);
    // The flag is read independently of the delays, so it holds even in the rows whose delays are
    // refused.
    EXPECT_TRUE(settings.overrideAutoRetry);
    EXPECT_EQ(settings.minDelay, c.expectedMin) << c.min << ".." << c.max;
    EXPECT_EQ(settings.maxDelay, c.expectedMax) << c.min << ".." << c.max;
    EXPECT_EQ(!errors.empty(), c.reported) << c.min << ".." << c.max;
  }
}

}  // namespace
}  // namespace BW::Ads
