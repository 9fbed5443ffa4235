/*
 * Checks the three ways a wait on a (format, channel) group can end: a fill, a cancelled token, or
 * the observer's destruction. The tests set the state of fake units by hand and then call
 * CheckPromises themselves, in the place of a controller reacting to a unit event. Waiters resume
 * inline, so results and the subscription count are checked right after the call, without stepping
 * the frame loop. The last test goes further and changes the list of waits from inside a resumed
 * coroutine.
 */
#include <gtest/gtest.h>

#include "ads/AdsLoadingObserver.h"
#include "ads/AdsTestSupport.h"

namespace BW::Ads {
namespace {

using Testing::FakeAdsController;
using Testing::FakeInterstitial;
using Testing::Unit;

// Member order matters: the controller's clocks refer to loop and the observer keeps a reference
// to the controller, so each is declared after what it uses and destroyed before it.
struct ObserverFixture {
  engine::FrameLoop loop;
  FakeAdsController controller{AdsControllerConfig(), AdsClocks::Of(loop)};
  std::shared_ptr<FakeInterstitial> main1 = std::make_shared<FakeInterstitial>(Unit("m1", "m1", AdChannel::Main));
  std::shared_ptr<FakeInterstitial> main2 = std::make_shared<FakeInterstitial>(Unit("m2", "m2", AdChannel::Main));
  std::shared_ptr<FakeInterstitial> reserve = std::make_shared<FakeInterstitial>(Unit("r", "r", AdChannel::Reserve));
  std::shared_ptr<FakeInterstitial> postbid = std::make_shared<FakeInterstitial>(Unit("p", "p", AdChannel::Postbid));
  Tools::AdsLoadingObserver observer{controller};

  // main1 is registered before main2, which makes it the first unit of the Main group; the
  // cancellation test depends on that order.
  ObserverFixture() {
    auto& units = controller.MutableUnits();
    units.SetInterstitial(AdChannel::Main, main1);
    units.SetInterstitial(AdChannel::Main, main2);
    units.SetInterstitial(AdChannel::Reserve, reserve);
    units.SetInterstitial(AdChannel::Postbid, postbid);
  }
};

TEST(AdsLoadingObserver, AFillOfAnyUnitOfTheGroupEndsEveryWaitOnIt) {
  ObserverFixture f;
  auto first = f.observer.WhenLoaded(Ad::Interstitial, AdChannel::Main);
  auto second = f.observer.WhenLoaded(Ad::Interstitial, AdChannel::Main);
  auto other = f.observer.WhenLoaded(Ad::Interstitial, AdChannel::Reserve);
  f.main2->SetLastFailure(AdFailure::Of(AdFailureReason::NoFill));
  f.observer.CheckPromises();
  EXPECT_FALSE(first.IsCompleted()) << "a failure resolves nothing";
  // Filling the second unit shows that the whole group is looked at, not just its first unit.
  f.main2->Fill(0.01);
  f.observer.CheckPromises();
  ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
  EXPECT_TRUE(first.Result().Success && second.Result().Success);
  EXPECT_FALSE(other.IsCompleted()) << "a fill in another group resolves nothing";
  // Both Main waits have left the list; the one on Reserve is still open.
  EXPECT_EQ(f.observer.SubscriptionCount(), 1u);
  auto again = f.observer.WhenLoaded(Ad::Interstitial, AdChannel::Main);
  EXPECT_TRUE(again.IsCompleted()) << "an already filled group answers at once";
  EXPECT_EQ(f.observer.SubscriptionCount(), 1u);
}

// The app's end takes the controller and its observer with it: a wait still open (a plugin's, on
// a fill that never came) ends then, so its coroutine is not left suspended and leaked.
TEST(AdsLoadingObserver, AWaitStillOpenWhenTheObserverGoesEndsNotReady) {
  engine::FrameLoop loop;
  FakeAdsController controller{AdsControllerConfig(), AdsClocks::Of(loop)};
  auto observer = std::make_unique<Tools::AdsLoadingObserver>(controller);
  engine::CancellationTokenSource source;
  auto open = observer->WhenLoaded(Ad::Interstitial, AdChannel::Main, source.Token());
  auto other = observer->WhenLoaded(Ad::Interstitial, AdChannel::Reserve, source.Token());
  ASSERT_FALSE(open.IsCompleted());
  // Nothing was filled or cancelled before this, so the destructor alone must end both waits.
  observer.reset();
  ASSERT_TRUE(open.IsCompleted() && other.IsCompleted());
  EXPECT_EQ(open.Result(), AdCallbackResult::NotReady());
  source.Cancel();  // the registrations of the gone observer do nothing now
}

TEST(AdsLoadingObserver, ACancelledWaitGetsTheFirstUnitsLastFailureOrNotReady) {
  // main2 has Timeout recorded in every case, so a Timeout result would mean the wrong unit was
  // asked. In the first row main1 holds NoFill and the wait gives NoFill; in the second main1
  // holds nothing and the wait gives NotReady, not main2's Timeout.
  struct Case {
    const char* name;
    std::optional<AdFailureReason> firstUnitFailure;
    bool cancelBefore;
    AdFailureReason expected;
  };
  const Case cases[] = {
      {"no fill", AdFailureReason::NoFill, false, AdFailureReason::NoFill},
      {"nothing recorded", std::nullopt, false, AdFailureReason::NotReady},
      {"cancelled before the call", AdFailureReason::NoConnection, true, AdFailureReason::NoConnection},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ObserverFixture f;
    f.main2->SetLastFailure(AdFailure::Of(AdFailureReason::Timeout));
    if (c.firstUnitFailure) f.main1->SetLastFailure(AdFailure::Of(*c.firstUnitFailure));
    engine::CancellationTokenSource timeout;
    // A token cancelled beforehand has to end the wait within WhenLoaded itself and leave no
    // subscription behind.
    if (c.cancelBefore) timeout.Cancel();
    auto wait = f.observer.WhenLoaded(Ad::Interstitial, AdChannel::Main, timeout.Token());
    if (!c.cancelBefore) {
      EXPECT_FALSE(wait.IsCompleted());
      timeout.Cancel();
    }
    ASSERT_TRUE(wait.IsCompleted());
    EXPECT_EQ(wait.Result().Failure.Reason, c.expected);
    EXPECT_EQ(f.observer.SubscriptionCount(), 0u);
  }
}

// Runs in the caller up to its first co_await, so the three subscriptions exist as soon as the
// call returns.
engine::Task<> FirstOfThree(Tools::AdsLoadingObserver* observer, engine::CancellationTokenSource* sources,
                            std::vector<AdChannel>* finished) {
  std::vector<engine::Task<AdCallbackResult>> waits;
  for (int i = 0; i < 3; ++i) {
    waits.push_back(observer->WhenLoaded(Ad::Interstitial, AdUnits::SingleInterstitialChannels[static_cast<std::size_t>(i)],
                                        sources[i].Token()));
  }
  auto first = engine::WhenAny(waits);
  auto [index, result] = co_await first;
  finished->push_back(AdUnits::SingleInterstitialChannels[index]);
  // The winner's continuation runs inside CheckPromises: it cancels the other two waits and starts a new one.
  for (int i = 0; i < 3; ++i) sources[i].Cancel();
  // No token is passed, so in this test only a Postbid fill ends this wait.
  co_await observer->WhenLoaded(Ad::Interstitial, AdChannel::Postbid);
  finished->push_back(AdChannel::Postbid);
}

TEST(AdsLoadingObserver, AContinuationThatCancelsTheOtherWaitsLeavesTheListWhole) {
  ObserverFixture f;
  engine::CancellationTokenSource sources[3];
  std::vector<AdChannel> finished;
  auto race = FirstOfThree(&f.observer, sources, &finished);
  EXPECT_EQ(f.observer.SubscriptionCount(), 3u);
  f.reserve->Fill(0.01);
  // The count goes from 3 to 2 as the Reserve entry is taken out, to 0 when the continuation
  // cancels the others, and to 1 with its new Postbid wait.
  f.observer.CheckPromises();
  EXPECT_EQ(finished, std::vector<AdChannel>{AdChannel::Reserve});
  EXPECT_EQ(f.observer.SubscriptionCount(), 1u) << "only the wait started by the continuation is left";
  f.postbid->Fill(0.01);
  f.observer.CheckPromises();
  EXPECT_EQ(finished, (std::vector<AdChannel>{AdChannel::Reserve, AdChannel::Postbid}));
  EXPECT_TRUE(race.IsCompletedSuccessfully());
  EXPECT_EQ(f.observer.SubscriptionCount(), 0u);
}

}  // namespace
}  // namespace BW::Ads
