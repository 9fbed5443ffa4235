/*
 * Drives the overlay through a real scene, frame loop and simulated network, and checks both what
 * is on screen and which events come out. The fixture loads and shows an ad in steps of 0.1 s, and
 * its callbacks write down each event with its time in tenths of a second, so a case can compare
 * the whole list at once.
 */
#include "sdk/mediation/SimAdOverlay.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace sdk::mediation {
namespace {

// A network whose units fill at once and show for five seconds, on a stepped loop, with the overlay
// on a canvas node; each answer is written down with the time it came.
struct OverlayFixture {
  explicit OverlayFixture(bool watchedByPlayer, const char* show = R"({"kind": "close", "after_ms": 5000, "rewarded": false})") {
    std::vector<std::string> errors;
    const std::string script = std::string(R"({"default": {"latency_ms": 0, "loads": [{"kind": "fill"}], "shows": [)") + show + "]}}";
    network = std::make_shared<SimMediationSdk>(MediationScript::FromText(script, "script.json", errors));
    EXPECT_TRUE(errors.empty());
    network->SetWatchedByPlayer(watchedByPlayer);
    network->Attach(loop);
    scene.Attach(loop);
    // 131 differs from the script's default banner height of 50, so the banner test can tell which
    // source the strip used.
    overlay = &scene.CreateNode("Ads").AddComponent<SimAdOverlay>(network, [] { return 131.0f; });
    for (FullscreenAds* family : {&network->Interstitials, &network->RewardedAds}) {
      family->ReceivedReward.Subscribe([this](const std::string&, const Reward&, const AdInfo&) { Note("reward"); });
      family->Hidden.Subscribe([this](const std::string&, const AdInfo&) { Note("hidden"); });
    }
  }
  void Note(const std::string& what) {
    std::lock_guard lock(mutex);
    // Adding 0.5 before the cut rounds to the nearest tenth, so a loop time of 5.0999 still reads
    // 51.
    events.push_back(what + " at " + std::to_string(static_cast<int>(loop.Now(engine::Clock::Realtime) * 10 + 0.5)));
  }
  std::vector<std::string> Events() {
    std::lock_guard lock(mutex);
    return events;
  }
  void Show(FullscreenAds& family) {
    family.Load("unit");
    loop.Step(0.1);
    ASSERT_TRUE(family.IsReady("unit"));
    family.Show("unit", "level_finish");
    // The load uses up the first step, so the show starts at 0.1 s and a 5 s ad ends at 5.1 s, the
    // 51 in the cases below.
    start = loop.Now(engine::Clock::Realtime);
    loop.Step(0.1);  // the card comes up
  }
  // The small margin stops rounding in the summed steps from adding one step too many.
  void RunUntil(double secondsAfterStart) {
    while (loop.Now(engine::Clock::Realtime) < start + secondsAfterStart - 1e-6) loop.Step(0.1);
  }
  engine::Node* Card() { return scene.Find("Ads/SimAdCard"); }

  // Declared first, so destroyed last: the scene and the network are attached to it.
  engine::FrameLoop loop;
  engine::Scene scene{"Overlay"};
  std::shared_ptr<SimMediationSdk> network;
  SimAdOverlay* overlay = nullptr;
  double start = 0;
  std::mutex mutex;
  std::vector<std::string> events;
};

TEST(SimAdOverlay, TheCardCountsDownAndARewardComesOnlyForAnAdWatchedToTheEnd) {
  struct Case {
    const char* name;
    bool rewarded;
    bool watchedByPlayer;
    const char* show;
    std::optional<double> closeAt;  // seconds after the show; none: left to run
    std::vector<std::string> events;  // the time in tenths of a second since the loop began
  };
  const char* const kClose = R"({"kind": "close", "after_ms": 5000, "rewarded": false})";
  const char* const kStays = R"({"kind": "never_close", "after_ms": 5000})";
  // Closing at 4.9 presses the button at loop time 5.0, short of the end at 5.1, so no reward is
  // due although the next step reaches 5.1. Closing at 6.0 presses at 6.1, past the end, and the
  // answer follows one step later, at 6.2.
  const std::vector<Case> cases{
      {"rewarded, watched to the end", true, true, kClose, std::nullopt, {"reward at 51", "hidden at 51"}},
      {"rewarded, closed a tenth early", true, true, kClose, 4.9, {"hidden at 51"}},
      {"interstitial, closed early", false, true, kClose, 3.0, {"hidden at 32"}},
      {"rewarded, the script's viewer skips it", true, false, kClose, std::nullopt, {"hidden at 51"}},
      {"rewarded, kept open, closed after its time", true, true, kStays, 6.0, {"reward at 62", "hidden at 62"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OverlayFixture f(c.watchedByPlayer, c.show);
    f.Show(c.rewarded ? f.network->RewardedAds : f.network->Interstitials);
    ASSERT_NE(f.Card(), nullptr);
    EXPECT_EQ(f.overlay->CountdownText(), c.rewarded ? "Reward in 5 s" : "Ad \u00b7 5 s");
    // Lands between whole seconds, at loop time 2.2 with about 2.9 s left; at an even 3.0,
    // rounding could tip the text to 4.
    f.RunUntil(2.05);
    EXPECT_EQ(f.overlay->CountdownText(), c.rewarded ? "Reward in 3 s" : "Ad \u00b7 3 s");
    if (c.closeAt) {
      f.RunUntil(*c.closeAt);
      ASSERT_NE(f.Card(), nullptr);
      f.Card()->Find("Close")->GetComponent<engine::Button>()->Press();
      f.loop.Step(0.1);
      EXPECT_EQ(f.Card(), nullptr) << "the card goes with the close";
      EXPECT_FALSE(f.network->CloseShowing()) << "nothing is left to close";
    }
    // Runs past the scripted end at 5 s, so a second hidden event from the show's timer after an
    // early close would appear in the list.
    f.RunUntil(8);
    EXPECT_EQ(f.Events(), c.events);
    EXPECT_EQ(f.Card(), nullptr);
  }
}

TEST(SimAdOverlay, TheBannerStripShowsWhileTheBannerShowsAtTheHeightGiven) {
  OverlayFixture f(true);
  f.network->Banners.CreateBanner("banner", BannerPosition::BottomCenter);
  f.loop.Step(0.1);
  EXPECT_EQ(f.scene.Find("Ads/SimAdBanner"), nullptr) << "not shown yet";
  f.network->Banners.ShowBanner("banner");
  f.loop.Step(0.1);
  engine::Node* strip = f.scene.Find("Ads/SimAdBanner");
  ASSERT_NE(strip, nullptr);
  EXPECT_FLOAT_EQ(strip->GetComponent<engine::RectTransform>()->SizeDelta().y, 131);
  EXPECT_EQ(strip->GetComponent<engine::RectTransform>()->AnchorMax().y, 0) << "along the bottom";
  f.network->Banners.HideBanner("banner");
  f.loop.Step(0.1);
  EXPECT_EQ(f.scene.Find("Ads/SimAdBanner"), nullptr);
}

}  // namespace
}  // namespace sdk::mediation
