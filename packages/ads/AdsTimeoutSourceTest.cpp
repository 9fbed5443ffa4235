/*
 * Checks the span clock by ticking it by hand with chosen deltas and watching both the token and
 * IsTimedOut.
 */
#include <gtest/gtest.h>

#include "ads/AdsTimeoutSource.h"

namespace BW::Ads {
namespace {

TEST(AdsTimeoutSource, FiresOnTheTickThatReachesTheSpanAndOnlyForTheLatestSpan) {
  struct Case {
    const char* name;
    double span;
    double dt;
    // Ticks that must pass without firing; the next one has to fire. With a span of 1 and 0.3 per
    // tick, three ticks reach 0.9 and the fourth 1.2.
    int ticksBeforeFiring;
  };
  const Case cases[] = {
      {"tenths add up to the span", 10, 0.1, 99},
      {"a tick past the span", 1, 0.3, 3},
      {"zero fires at the next tick", 0, 0.1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdsTimeoutSource source;
    auto token = source.Token(c.span);
    for (int i = 0; i < c.ticksBeforeFiring; ++i) source.Tick(c.dt);
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_FALSE(source.IsTimedOut());
    source.Tick(c.dt);
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(source.IsTimedOut());
  }
}

TEST(AdsTimeoutSource, AResetOrANewSpanRetiresTheEarlierToken) {
  AdsTimeoutSource source;
  auto first = source.Token(1);
  source.Tick(0.5);
  auto second = source.Token(1);
  // If the count carried over from the first span, 0.5 + 0.6 would already pass 1. Counted anew it
  // is 0.6, and the next tick brings it to 1.0.
  source.Tick(0.6);
  EXPECT_FALSE(second.IsCancellationRequested()) << "the new span counts from when it was taken";
  source.Tick(0.4);
  EXPECT_TRUE(second.IsCancellationRequested());
  EXPECT_FALSE(first.IsCancellationRequested());

  auto third = source.Token(1);
  source.Reset();
  source.Tick(5);
  EXPECT_FALSE(third.IsCancellationRequested());
  EXPECT_FALSE(source.IsTimedOut());
  EXPECT_FALSE(source.Elapsed().has_value());
}

TEST(AdsTimeoutSource, ACallbackMayResetTheSourceWhileItFires) {
  AdsTimeoutSource source;
  auto token = source.Token(1);
  bool sawTimeout = false;
  auto registration = token.Register([&] {
    // Read before the Reset, which clears the flag; this shows that the flag is set before the
    // callbacks run.
    sawTimeout = source.IsTimedOut();
    source.Reset();
  });
  source.Tick(1);
  EXPECT_TRUE(sawTimeout);
  EXPECT_FALSE(source.IsTimedOut());
  auto next = source.Token(1);
  source.Tick(0.5);
  EXPECT_FALSE(next.IsCancellationRequested());
}

}  // namespace
}  // namespace BW::Ads
