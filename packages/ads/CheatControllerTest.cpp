/*
 * Drives the console with text lines against probe units and checks the returned flag, the calls
 * the probes recorded, the failures raised and the log. The two table tests build a fresh
 * ConsoleRig for each row, so one row's burns or floors cannot count in the next. The last test
 * compares the help text in full.
 */
#include "ads/CheatController.h"

#include <gtest/gtest.h>

#include <functional>

#include "ads/AdsPluginTestSupport.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Ads {
namespace {

using Testing::ProbeInterstitial;
using Testing::ProbeRewarded;

// Main interstitial, main and postbid rewarded, and a reserve interstitial whose id is "pi", the
// alias of the (empty) postbid interstitial group.
struct ConsoleRig {
  Testing::PluginHostController host;
  std::shared_ptr<ProbeInterstitial> mainInter = Testing::AddUnit<ProbeInterstitial>(host, "mi", "Inter-A", AdChannel::Main);
  std::shared_ptr<ProbeInterstitial> reserveInter = Testing::AddUnit<ProbeInterstitial>(host, "ri", "pi", AdChannel::Reserve);
  std::shared_ptr<ProbeRewarded> mainRewarded = Testing::AddUnit<ProbeRewarded>(host, "mr", "Rew-A", AdChannel::Main);
  std::shared_ptr<ProbeRewarded> postbidRewarded = Testing::AddUnit<ProbeRewarded>(host, "pr", "Rew-P", AdChannel::Postbid);
  CheatController console{host.Units()};
  std::vector<std::pair<std::string, AdFailure>> loadFailures;
  // Declared after loadFailures and the units, so it is destroyed before them; the handlers write
  // to loadFailures through this.
  engine::ConnectionBag connections;
  ConsoleRig() {
    // Just these two units are watched, so a failure raised on the reserve or postbid probe would
    // not be recorded. The casts give the braced list one element type.
    for (Providers::IAdUnit* unit : {static_cast<Providers::IAdUnit*>(mainInter.get()), static_cast<Providers::IAdUnit*>(mainRewarded.get())}) {
      connections += unit->LoadFailed.Connect([this](Providers::IAdUnit& u, const AdFailure& f) { loadFailures.emplace_back(u.AdUnitId(), f); });
    }
  }
};

// The spaced row, traced: "  BURN   inter-a " trims and splits into BURN, two empty words and
// inter-a. The first argument is therefore empty, and the id lookup finds no unit for it.
TEST(CheatController, RunsEachCommandOnTheUnitItsAliasOrIdNames) {
  struct Case {
    const char* text;
    bool result;
    std::function<void(ConsoleRig&)> check;
  } cases[] = {
      {"burn mi", true, [](ConsoleRig& r) { EXPECT_EQ(r.mainInter->burns, 1); }},
      {"  BURN   inter-a ", false, [](ConsoleRig& r) { EXPECT_EQ(r.mainInter->burns, 0); }},  // the empty word names no unit
      {"burn inter-a", true, [](ConsoleRig& r) { EXPECT_EQ(r.mainInter->burns, 1); }},
      {"burn pi", true, [](ConsoleRig& r) { EXPECT_EQ(r.reserveInter->burns, 1); }},  // empty group: the id lookup
      {"burn si", false, [](ConsoleRig& r) { EXPECT_EQ(r.mainInter->burns + r.reserveInter->burns, 0); }},
      {"cpi pr 0.5", true, [](ConsoleRig& r) { EXPECT_EQ(r.postbidRewarded->floors, (std::vector<std::optional<double>>{0.5})); }},
      {"set-cpi Postbid-Rewarded 0.02", true, [](ConsoleRig& r) { EXPECT_EQ(r.postbidRewarded->floors.size(), 1u); }},
      {"set-price-floor nobody 0.5", false, [](ConsoleRig&) {}},
      {"fail mr", true, [](ConsoleRig& r) {
         // A failed ASSERT leaves just this lambda, which keeps the lines below from indexing an
         // empty list.
         ASSERT_EQ(r.loadFailures.size(), 1u);
         EXPECT_EQ(r.loadFailures[0], (std::pair<std::string, AdFailure>{"Rew-A", AdFailure::NotReady()}));
       }},
      {"simulate-load-failure mr no-fill", true, [](ConsoleRig& r) {
         ASSERT_EQ(r.loadFailures.size(), 1u);
         EXPECT_EQ(r.loadFailures[0].second.Reason, AdFailureReason::NoFill);
         EXPECT_EQ(r.loadFailures[0].second.ErrorCode, 204);
       }},
      {"load-fail mi no-connection", true, [](ConsoleRig& r) {
         ASSERT_EQ(r.loadFailures.size(), 1u);
         EXPECT_EQ(r.loadFailures[0].first, "Inter-A");
         EXPECT_EQ(r.loadFailures[0].second.Reason, AdFailureReason::NoConnection);
         EXPECT_EQ(r.loadFailures[0].second.ErrorCode, -1009);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ConsoleRig rig;
    EXPECT_EQ(rig.console.Handle(c.text), c.result);
    c.check(rig);
  }
}

// The logged rows are those whose handler throws: "abc" and "0.5x" are not whole numbers, "inf" is
// not finite, "cpi pr" and "burn" lack an argument, and "nobody" finds no unit. "dance" and the
// empty line match no command, so nothing throws.
TEST(CheatController, AMalformedCommandIsLoggedAndFailsAnUnknownOneOnlyFails) {
  struct Case {
    const char* text;
    bool logged;
  } cases[] = {
      {"cpi pr abc", true}, {"cpi pr 0.5x", true}, {"cpi pr inf", true}, {"cpi pr", true}, {"burn", true}, {"fail nobody", true}, {"dance mi", false}, {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ConsoleRig rig;
    // Starts after the rig, so lines logged while building it stay out of the count.
    Utilities::ScopedLogRecording log;
    EXPECT_FALSE(rig.console.Handle(c.text));
    EXPECT_EQ(log.Lines().size(), c.logged ? 1u : 0u);
    if (c.logged) {
      EXPECT_EQ(log.Lines()[0].level, Utilities::LogLevel::Error);
    }
    // A refused line must leave no trace: arguments are checked before a floor is set or a failure
    // raised.
    EXPECT_TRUE(rig.postbidRewarded->floors.empty());
    EXPECT_TRUE(rig.loadFailures.empty());
  }
}

TEST(CheatController, HelpListsTheFourCommands) {
  ConsoleRig rig;
  Utilities::ScopedLogRecording log;
  EXPECT_TRUE(rig.console.Handle("HELP"));
  // Help joins its entries into one message, so the count is one despite the line breaks.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].message,
            "burn\n\t<ad-unit-id> - Unload loaded ad from ad unit.\n\n"
            "set-price-floor, set-cpi, cpi\n\t<ad-unit-id> <price-floor> - Override current floor for postbid unit.\n\n"
            "simulate-load-failure, load-fail, fail\n\t<ad-unit-id> [failure] - Raise an artificial loading failure. "
            "Failure: no-fill | no-connection | ???\n\n"
            "help\n\tPrint this message.");
}

}  // namespace
}  // namespace BW::Ads
