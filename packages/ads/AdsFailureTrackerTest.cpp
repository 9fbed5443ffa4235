/*
 * Drives the failure tracker and the crash key reporter by raising the controller's signals by
 * hand. TrackerRig collects what the tracker reports; the table test covers which error wins and
 * which endings report nothing, and the busy test covers an error without a unit. The last test
 * follows the three crash keys through steps, an ended show and Dispose.
 */
#include "ads/AdsFailureTracker.h"

#include <gtest/gtest.h>

#include "ads/AdsCrashlyticsReporter.h"
#include "ads/AdsPluginTestSupport.h"

namespace BW::Ads {
namespace {

using R = AdFailureReason;
using Testing::ProbeInterstitial;

// Member order matters: the tracker connects to the controller in its constructor, so the
// controller comes first, and connection comes last so that it is released before the reports its
// handler writes to.
struct TrackerRig {
  Testing::PluginHostController controller;
  AdsFailureTracker tracker{controller};
  std::shared_ptr<ProbeInterstitial> unit =
      Testing::AddUnit<ProbeInterstitial>(controller, "inter_main", "unit-a", AdChannel::Main);
  std::vector<AdsFailureTracker::FailInfo> reports;
  TrackerRig() {
    connection = tracker.OnAdFailure.Connect([this](const AdsFailureTracker::FailInfo& info) { reports.push_back(info); });
  }
  // Raises with placement "p" and format Rewarded whatever the case. The tests end the show at
  // "hint_bulb", which proves that the reported placement comes from the did-fail event and not
  // from the error.
  void Error(R reason, Providers::IAdUnit* at) {
    AdFailure failure = AdFailure::Of(reason);
    failure.Mediation = "AppLovin";
    controller.AnyAdErrorOccured.Raise(std::string("p"), Ad::Rewarded, at, failure);
  }
  engine::ScopedConnection connection;
};

// Each row raises its errors in order, ends the show one way and names the reason expected in the
// report; nullopt means no report at all.
TEST(AdsFailureTracker, ReportsTheFirstErrorOfAShowUnlessALoadFailureGivesWay) {
  enum class End { RewardedFail, InterstitialFail, RewardedShow, InterstitialShow };
  struct Case {
    const char* name;
    std::vector<R> errors;
    End end;
    std::optional<R> reported;
  } cases[] = {
      {"a load failure gives way to the next other error", {R::FailedToLoad, R::NoFill, R::Timeout}, End::RewardedFail, R::NoFill},
      {"a timeout stays before a load failure", {R::Timeout, R::FailedToLoad}, End::RewardedFail, R::Timeout},
      {"two load failures keep the first", {R::FailedToLoad, R::FailedToLoad}, End::InterstitialFail, R::FailedToLoad},
      {"the rewarded ad showed after all", {R::NoConnection}, End::RewardedShow, std::nullopt},
      {"the interstitial showed after all", {R::NoFill}, End::InterstitialShow, std::nullopt},
      {"a failure with no error before it", {}, End::InterstitialFail, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each row, so no cached error or report carries over from the row before.
    TrackerRig rig;
    for (R reason : c.errors) rig.Error(reason, rig.unit.get());
    switch (c.end) {
      case End::RewardedFail: rig.controller.RewardedDidFail.Raise(std::string("hint_bulb"), AdCallbackResult::NotReady()); break;
      case End::InterstitialFail: rig.controller.InterstitialDidFail.Raise(std::string("hint_bulb"), AdCallbackResult::NotReady()); break;
      case End::RewardedShow: rig.controller.RewardedDidShow.Raise(std::string("hint_bulb"), AdCallbackResult::Completed()); break;
      case End::InterstitialShow: rig.controller.InterstitialDidShow.Raise(std::string("hint_bulb")); break;
    }
    if (!c.reported) {
      EXPECT_TRUE(rig.reports.empty());
    } else {
      // Stops the test here if the count is wrong, since front() on an empty vector is undefined.
      ASSERT_EQ(rig.reports.size(), 1u);
      const auto& info = rig.reports.front();
      EXPECT_EQ(info.Failure.Reason, *c.reported);
      EXPECT_EQ(info.Placement, "hint_bulb");
      EXPECT_EQ(info.AdChannel, AdChannel::Main);
      EXPECT_EQ(info.AdUnit, "unit-a");
      EXPECT_EQ(info.Mediation, "AppLovin");
    }
    // Whatever ended the show, the next failed show starts from nothing.
    rig.controller.RewardedDidFail.Raise(std::string("x"), AdCallbackResult::NotReady());
    // The extra failure adds nothing: the count stays at 1 where the row reported and at 0 where
    // it did not, because both a report and a successful show leave the cache empty.
    EXPECT_EQ(rig.reports.size(), c.reported ? 1u : 0u);
  }
}

TEST(AdsFailureTracker, ABusyRefusalGivesOneReportWithoutAUnit) {
  TrackerRig rig;
  // As the controller refuses a request while another show runs.
  rig.controller.InterstitialWillShow.Raise(std::string("level_finish"));
  // The null unit is what leaves the channel and the unit id unset in the report.
  rig.controller.AnyAdErrorOccured.Raise(std::string("level_finish"), Ad::Interstitial, nullptr, AdFailure::Busy());
  rig.controller.InterstitialDidFail.Raise(std::string("level_finish"), AdCallbackResult::Busy());
  // A second failure for the same refusal finds the cache already emptied by the first, so there
  // is still one report.
  rig.controller.InterstitialDidFail.Raise(std::string("level_finish"), AdCallbackResult::Busy());
  ASSERT_EQ(rig.reports.size(), 1u);
  const auto& info = rig.reports.front();
  EXPECT_EQ(info.Failure.Reason, R::Busy);
  EXPECT_EQ(info.AdFormat, Ad::Interstitial);
  EXPECT_FALSE(info.AdChannel);
  EXPECT_FALSE(info.AdUnit);
  // Unset values print as empty text, which is why two spaces follow "in" and "mediation" and the
  // line ends in a space.
  EXPECT_EQ(info.ToString(), "Ad failure: Busy for Interstitial in  at level_finish at mediation  with ad unit ");
}

TEST(AdsCrashlyticsReporter, NamesTheAdOfTheRunningStepAndEmptiesTheKeysWhenTheShowEnds) {
  Testing::PluginHostController controller;
  sdk::crash::LocalCrashReporter crash;
  AdsCrashlyticsReporter reporter(controller, crash);
  auto unit = Testing::AddUnit<ProbeInterstitial>(controller, "inter_main", "unit-a", AdChannel::Main);
  // Filled before any step starts, because the reporter reads the loaded ad's details at the
  // moment of the step event.
  unit->Fill(0.01);
  // Works on a copy of the keys, so looking up an absent key adds it to the copy only; such a key
  // reads as empty.
  const auto keys = [&crash] {
    auto k = crash.View().customKeys;
    return std::vector<std::string>{k["ad_unit"], k["ad_network"], k["ad_mediation"]};
  };
  using Keys = std::vector<std::string>;

  controller.InterstitialStepStarted.Raise(InterstitialCommandStep::ShowMain, unit.get());
  EXPECT_EQ(keys(), (Keys{"unit-a", "Net-unit-a", "AppLovin"}));
  controller.InterstitialDidShow.Raise(std::string("level_finish"));
  EXPECT_EQ(keys(), (Keys{"", "", ""}));
  // An interstitial unit inside a rewarded show: the reporter names whichever unit the step
  // carries, whatever the format of the show.
  controller.RewardedStepStarted.Raise(RewardedCommandStep::ShowMainInterstitial, unit.get());
  EXPECT_EQ(keys(), (Keys{"unit-a", "Net-unit-a", "AppLovin"}));
  // No show has ended here; the step without a unit is enough to empty the keys.
  controller.RewardedStepStarted.Raise(RewardedCommandStep::LoadMainRewarded, nullptr);
  EXPECT_EQ(keys(), (Keys{"", "", ""}));

  reporter.Dispose();
  // The same event filled the keys at the start of the test; after Dispose they stay empty.
  controller.InterstitialStepStarted.Raise(InterstitialCommandStep::ShowMain, unit.get());
  EXPECT_EQ(keys(), (Keys{"", "", ""}));
}

}  // namespace
}  // namespace BW::Ads
