/*
 * Feeds pause and focus changes to the handler, directly and through an AppLifecycle, and counts
 * the requests reaching a recording controller. That controller holds each show's callback without
 * answering, so the number held is the number of requests.
 */
#include "ads/InterstitialReturnFromBackground.h"

#include <gtest/gtest.h>

#include "ads/GameAdsTestSupport.h"
#include "engine/app/AppLifecycle.h"

namespace BW::Ads {
namespace {

TEST(InterstitialReturnFromBackground, AsksOnceForEachReturnAfterAPause) {
  struct Case {
    const char* steps;  // P pause, U unpause, F focus, B blur (focus lost)
    std::size_t requests;
  };
  // In "PFPF" each focus uses up its own pause, giving 2; in "PFF" the second focus finds none
  // left, giving 1.
  const Case cases[] = {
      {"PPF", 1}, {"FF", 0}, {"PUF", 1}, {"PBF", 1}, {"PFF", 1}, {"PFPF", 2}, {"PB", 0},
  };
  for (const Case& c : cases) {
    Testing::ManualClock clock;
    auto controller = std::make_shared<Testing::RecordingController>(AdsClocks{clock.Function(), clock.Function()});
    controller->holdShows = true;
    InterstitialReturnFromBackground onReturn(controller, "return_from_background");
    for (const char* step = c.steps; *step; ++step) {
      if (*step == 'P' || *step == 'U') onReturn.OnApplicationPause(*step == 'P');
      if (*step == 'F' || *step == 'B') onReturn.OnApplicationFocus(*step == 'F');
    }
    EXPECT_EQ(controller->held.size(), c.requests) << c.steps;
  }
}

TEST(InterstitialReturnFromBackground, FollowsTheAppLifecycle) {
  Testing::ManualClock clock;
  auto controller = std::make_shared<Testing::RecordingController>(AdsClocks{clock.Function(), clock.Function()});
  controller->holdShows = true;
  engine::AppLifecycle lifecycle;
  InterstitialReturnFromBackground onReturn(controller, "return_from_background", &lifecycle);
  // A whole trip to the background and back: four changes, but one request, made at the final
  // focus.
  lifecycle.SetFocus(false);
  lifecycle.SetPaused(true);
  lifecycle.SetPaused(false);
  lifecycle.SetFocus(true);
  EXPECT_EQ(controller->held.size(), 1u);
}

}  // namespace
}  // namespace BW::Ads
