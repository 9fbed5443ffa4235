/*
 * Drives the postbid controller and the unit selection with fake interstitial units that record
 * the floors and loads they receive. A fixture builds the units, the config and the controller,
 * and its helpers first change a fake unit and then report the event, the order the controller
 * relies on when it looks for ready units. The tests follow the floor through fills, no-fills and
 * ignored failures, then the strategy through shows, and finally the winner among filled units.
 */
#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"
#include "ads/MultiUnitSelection.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Ads {
namespace {

using Testing::FakeAdsController;
using Testing::FakeInterstitial;
using Testing::Unit;

// Two main interstitials and one postbid interstitial; coefficient 2, 10 % steps down to 0.01,
// default floor 0.015, two postbid shows in a row at most.
struct PostbidFixture {
  // Member order matters: the controller takes its clocks from the loop, and the postbid
  // controller keeps references into the fake controller, so it is declared last and destroyed
  // first.
  engine::FrameLoop loop;
  FakeAdsController controller{AdsControllerConfig(), AdsClocks::Of(loop)};
  std::shared_ptr<FakeInterstitial> m1 = std::make_shared<FakeInterstitial>(Unit("m1", "m1", AdChannel::Main));
  std::shared_ptr<FakeInterstitial> m2 = std::make_shared<FakeInterstitial>(Unit("m2", "m2", AdChannel::Main));
  std::shared_ptr<FakeInterstitial> p1 = std::make_shared<FakeInterstitial>(Unit("p1", "p1", AdChannel::Postbid));
  std::unique_ptr<PostbidController> postbid;

  explicit PostbidFixture(std::int32_t showLimit = 2) {
    auto config = std::make_shared<Config::PostbidConfig>();
    config->Enabled = true;
    config->PostbidCoefficient = 2;
    config->ConsecutiveShowLimit = showLimit;
    config->ReductionPercentage = 0.1f;
    config->InterstitialReductionLimit = 0.01;
    config->DefaultInterstitialPriceFloor = 0.015;
    controller.MutableConfig().SetPostbid(config);
    auto& units = controller.MutableUnits();
    units.SetInterstitial(AdChannel::Main, m1);
    units.SetInterstitial(AdChannel::Main, m2);
    units.SetInterstitial(AdChannel::Postbid, p1);
    // The config and the units are in place before this, because the controller refers to both and
    // InitializeAdUnits visits the postbid units present at that moment.
    postbid = std::make_unique<PostbidController>(controller.Units(), controller.SessionValues(),
                                                  controller.Config().Postbid());
    postbid->InitializeAdUnits();
  }
  void MainFill(FakeInterstitial& unit, double revenue, std::string currency = "USD") {
    // The unit must be filled before the event, since the reference is computed from the units
    // that are ready when OnAdLoaded runs.
    unit.Fill(revenue, std::move(currency));
    postbid->OnAdLoaded(unit);
  }
  void NoFill(FakeInterstitial& unit, AdFailureReason reason = AdFailureReason::NoFill) {
    // Emptying the unit first removes it from the reference. The reason may also be a lost
    // connection or a timeout, which the controller is expected to ignore.
    unit.Empty();
    postbid->OnAdLoadFailed(unit, AdFailure::Of(reason));
  }
};

TEST(PostbidController, APostbidUnitStartsOnceWithTheDefaultFloorThenFollowsTheReference) {
  PostbidFixture f;
  EXPECT_EQ(f.p1->floors, std::vector<std::optional<double>>{0.015});
  EXPECT_EQ(f.p1->loads, 0) << "nothing starts before a main unit reports";
  f.MainFill(*f.m1, 0.02);
  EXPECT_EQ(f.p1->loads, 1);
  ASSERT_EQ(f.p1->floors.size(), 2u);
  // The reference of 0.02 times the coefficient 2 gives 0.04, the second floor sent after the
  // default.
  EXPECT_DOUBLE_EQ(*f.p1->floors.back(), 0.04);
  // The second fill pays less than the ready m1, so the reference stays 0.02. The unchanged floor
  // is not sent again, which is why the list keeps its size.
  f.MainFill(*f.m2, 0.01);
  EXPECT_EQ(f.p1->loads, 1) << "started once per run";
  EXPECT_EQ(f.p1->floors.size(), 2u) << "the best ready main unit still pays 0.02";
}

TEST(PostbidController, APostbidAdBelowARaisedFloorIsAskedToBurn) {
  PostbidFixture f;
  // The postbid ad pays 0.03, above the default floor of 0.015. The main fill below raises the
  // floor to 0.04, and the ad falls short of it.
  f.p1->Fill(0.03);
  Utilities::ScopedLogRecording log;
  f.MainFill(*f.m1, 0.02);
  std::vector<std::string> lines;
  for (const auto& line : log.Lines()) lines.push_back(line.message);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Burning ad of p1 as it no longer fulfills floor CPI. Revenue=0.03, Floor=0.04"),
            lines.end());
  // The request to burn does reach the unit. The fake answers with this message, which proves the
  // call without the ad being dropped.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Couldn't burn ad unit p1 because FakeUnit class does not support this operation."),
            lines.end());
  EXPECT_EQ(f.p1->loads, 0) << "a filled unit is not started";
}

TEST(PostbidController, WhileEveryMainUnitFailsPostbidNoFillsLowerTheFloorToTheLimit) {
  PostbidFixture f;
  f.MainFill(*f.m1, 0.02);
  // After this first no-fill m2 has not reported yet, so discounting is still closed. It opens
  // with the no-fill of m2.
  f.NoFill(*f.m1);
  f.NoFill(*f.m2);
  const std::size_t before = f.p1->floors.size();
  // Each step takes 10 % of the base of 0.04, that is 0.004. The eighth would give 0.008 and is
  // held at the limit of 0.01. The small tolerance below allows for the discount being summed in
  // single precision.
  const double expected[] = {0.036, 0.032, 0.028, 0.024, 0.02, 0.016, 0.012, 0.01};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    f.NoFill(*f.p1);
    ASSERT_EQ(f.p1->floors.size(), before + i + 1);
    EXPECT_NEAR(*f.p1->floors.back(), expected[i], 1e-7) << "no-fill " << i + 1;
  }
  // The discount still grows to 90 %, but the result stays at the limit, so no floor is sent.
  f.NoFill(*f.p1);
  EXPECT_EQ(f.p1->floors.size(), before + 8) << "at the limit the floor no longer changes";
  // The new base is 0.03 times 2, and the full 0.06 shows that nothing of the old discount is
  // left.
  f.MainFill(*f.m1, 0.03);
  EXPECT_NEAR(*f.p1->floors.back(), 0.06, 1e-9) << "a main fill ends the discount";
  EXPECT_FALSE(f.postbid->State("p1")->CanDiscount);
}

TEST(PostbidController, LostConnectionsTimeoutsAndOtherCurrenciesLeaveTheFloorAlone) {
  PostbidFixture f;
  f.MainFill(*f.m1, 0.02);
  const auto floors = f.p1->floors;
  // Both main units are empty after these calls, yet neither counts as a no-fill, so the condition
  // that every main unit failed is not met and p1 gets no discount.
  f.NoFill(*f.m1, AdFailureReason::NoConnection);
  f.NoFill(*f.m2, AdFailureReason::Timeout);
  f.NoFill(*f.p1, AdFailureReason::NoConnection);
  EXPECT_EQ(f.p1->floors, floors);
  EXPECT_FALSE(f.postbid->State("p1")->CanDiscount);
  f.m1->Empty();
  // The unit is ready, but its revenue is not in US dollars, so it offers no reference and the
  // base from the earlier 0.02 remains.
  f.MainFill(*f.m2, 0.5, "EUR");
  EXPECT_EQ(f.p1->floors, floors) << "no reference in US dollars: the base stays";
  // An amount in another currency passes a floor it could not reach as a number, while a missing
  // revenue fails even a floor of 0.
  EXPECT_TRUE(PostbidController::SatisfiesPriceFloor(AdDetails{"x", "n", 0.0001, "EUR", ""}, 1.0));
  EXPECT_FALSE(PostbidController::SatisfiesPriceFloor(AdDetails{"x", "n", std::nullopt, "USD", ""}, 0.0));
}

TEST(PostbidController, ConsecutivePostbidShowsTurnTheStrategyToFallback) {
  using Strategy = PostbidController::PostbidStrategy;
  PostbidFixture f;
  auto reserve = std::make_shared<FakeInterstitial>(Unit("r", "r", AdChannel::Reserve));
  EXPECT_EQ(f.postbid->GetPostbidStrategy(Ad::Interstitial), Strategy::Compare);
  f.postbid->OnInterstitialAdShown(*f.p1);
  // Two shows in a row reach the limit of 2, and the comparison is strict, so postbid no longer
  // competes.
  f.postbid->OnInterstitialAdShown(*f.p1);
  EXPECT_FALSE(f.postbid->ShouldUsePostbid(Ad::Interstitial));
  EXPECT_EQ(f.postbid->GetPostbidStrategy(Ad::Interstitial), Strategy::Fallback);
  // A reserve show leaves the counter at 2. The main show below sets it back to 0.
  f.postbid->OnInterstitialAdShown(*reserve);
  EXPECT_EQ(f.postbid->GetPostbidStrategy(Ad::Interstitial), Strategy::Fallback);
  f.postbid->OnInterstitialAdShown(*f.m1);
  EXPECT_TRUE(f.postbid->ShouldUsePostbid(Ad::Interstitial));
  EXPECT_EQ(f.postbid->GetPostbidStrategy(Ad::Rewarded), Strategy::Disable) << "no rewarded postbid units";
  EXPECT_THROW(f.postbid->ShouldUsePostbid(Ad::Banner), std::invalid_argument);
  // With a limit of 0 not even the first show is allowed, because 0 is not below 0.
  PostbidFixture never(0);
  EXPECT_EQ(never.postbid->GetPostbidStrategy(Ad::Interstitial), Strategy::Fallback);
}

TEST(PostbidPriceFloorState, FloorChangesAreComparedInSinglePrecision) {
  // The relative difference of about 1e-7 lies within the tolerance of 1e-6. The next pair differs
  // by about 1e-4, far more than the roughly 4e-8 allowed at that size.
  EXPECT_TRUE(Tools::ApproximatelyEqual(0.04f, 0.04f * (1 + 1e-7f)));
  EXPECT_FALSE(Tools::ApproximatelyEqual(0.04f, 0.0401f));
  EXPECT_TRUE(Tools::ApproximatelyEqual(0.0f, 0.0f)) << "no floor and a floor of 0 are the same";
}

// The selection's revenue table: one fresh competition per row.
TEST(MultiUnitSelection, TheBestPayingPermittedUnitWinsUnderEachStrategy) {
  struct Row {
    const char* name;
    // An empty value leaves the unit unfilled. The currency column applies to main2 only.
    std::optional<double> main1, main2, post;
    const char* currency2;
    int postbidShows;  // 0: Compare, 2: Fallback
    bool disablePostbid;
    const char* winner;
  };
  // A draw between main units goes to the earlier one, but the postbid unit wins a draw under
  // Compare. A revenue in another currency cannot be ranked, so even 0.5 in EUR counts as a draw
  // against 0.010.
  const Row rows[] = {
      {"the higher main revenue", 0.010, 0.012, std::nullopt, "USD", 0, false, "m2"},
      {"a draw keeps the earlier", 0.012, 0.012, std::nullopt, "USD", 0, false, "m1"},
      {"compare: postbid takes a draw", 0.012, std::nullopt, 0.012, "USD", 0, false, "p1"},
      {"fallback: main wins the draw", 0.012, std::nullopt, 0.012, "USD", 2, false, "m1"},
      {"fallback: main wins even when postbid pays more", 0.010, std::nullopt, 0.05, "USD", 2, false, "m1"},
      {"disable: postbid is never contested", 0.010, std::nullopt, 0.05, "USD", 0, true, "m1"},
      {"another currency is a draw", 0.010, 0.5, std::nullopt, "EUR", 0, false, "m1"},
      {"compare: a cheaper postbid unit loses", 0.010, std::nullopt, 0.001, "USD", 0, false, "m1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A new fixture for each row keeps the consecutive postbid shows of one row from changing the
    // strategy of the next.
    PostbidFixture f;
    if (row.disablePostbid) f.controller.MutableConfig().Postbid().Enabled = false;
    // The units are filled without telling the postbid controller, so no floor rises and the
    // outcome depends on the selection alone.
    if (row.main1) f.m1->Fill(*row.main1);
    if (row.main2) f.m2->Fill(*row.main2, row.currency2);
    if (row.post) f.p1->Fill(*row.post);
    for (int i = 0; i < row.postbidShows; ++i) f.postbid->OnInterstitialAdShown(*f.p1);
    Tools::MultiUnitSelection selection(f.controller, *f.postbid);
    auto winner = selection.SelectMainWithPostbid(Ad::Interstitial, Tools::AdShowContext::Interstitial("p", false), true);
    ASSERT_TRUE(winner);
    EXPECT_EQ(winner->AdUnitId(), row.winner);
  }
}

TEST(MultiUnitSelection, WithoutDetailsOrPermissionTheFirstUnitOrNoneIsChosen) {
  PostbidFixture f;
  Tools::MultiUnitSelection selection(f.controller, *f.postbid);
  const auto context = Tools::AdShowContext::Interstitial("p", false);
  Utilities::ScopedLogRecording log;
  EXPECT_FALSE(selection.Select(Ad::Interstitial, AdChannel::Main, context, true));
  EXPECT_NE(log.Lines().back().message.find("No suitable unit was found. Using  as default.\n"), std::string::npos);
  // Setting the status alone makes the units filled without any ad details. With no revenue to
  // compare, the first unit is chosen.
  f.m1->SetStatus(Providers::AdUnitStatus::Filled);
  f.m2->SetStatus(Providers::AdUnitStatus::Filled);
  EXPECT_EQ(selection.Select(Ad::Interstitial, AdChannel::Main, context, false)->AdUnitId(), "m1");
  // Even a small known revenue beats a unit without details, so the choice moves to m2.
  f.m2->Fill(0.001);
  EXPECT_EQ(selection.Select(Ad::Interstitial, AdChannel::Main, context, false)->AdUnitId(), "m2");
  // Both units are still filled, so the empty result comes from the refused permission alone.
  f.controller.refusedShows = {"m1", "m2"};
  EXPECT_FALSE(selection.IsReady(Ad::Interstitial, AdChannel::Main, context));
  EXPECT_TRUE(selection.GetPermittedUnits(Ad::Interstitial, AdChannel::Main, context).empty());
}

}  // namespace
}  // namespace BW::Ads
