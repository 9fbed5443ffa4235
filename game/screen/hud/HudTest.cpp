/*
 * Builds the game HUD on in-memory wallets and a stepped clock, then checks what its widgets show
 * as money, flights and time move. Each test makes its own Hud, whose constructor wires the
 * wallets, effects and services together; the test then changes a wallet or starts a flight or
 * bubble, steps the clock and reads the widgets. A frame is 0.01 s, so frame counts read as
 * hundredths of a second. Localization is set up in shared settings, which outlive a single Hud.
 */
#include "screen/hud/GameHud.h"

#include <gtest/gtest.h>

#include "economy/FakeWalletService.h"
#include "gameplay/GameModel.h"
#include "gameplay/LevelText.h"
#include "core/localization/LocalizationSetup.h"
#include "engine/localization/LocalizationSettings.h"
#include "screen/FeelAssets.h"
#include "screen/ScreenTestSupport.h"
#include "screen/gamescreen/GameScreenTestSupport.h"

namespace BW::Screen {
namespace {

// Without an attractor the coins have nothing to pull them to the counter, which leaves the end of
// the flight as the only moment to release them.
ParticleData FlyCoinsRow(bool attractor) {
  ParticleData row;
  row.Id = ParticleIds::FlyCoins;
  row.IsCached = true;
  row.ParticleTemplate.duration = 0.1f;
  row.ParticleTemplate.startLifetime = {1.5f, 1.5f};
  row.ParticleTemplate.bursts = {{0, 5, 1, 0}};
  // Coins are drawn to the counter at HUD speeds, in screen pixels.
  if (attractor) row.ParticleAttractorTemplate = ParticleAttractorSettings{0.2f, 900, 2400, 20};
  // The tests that wait for a flight to end allow at least 3 s of frames, so raising this means
  // raising their frame counts too.
  row.MaxPlaySeconds = 3;
  return row;
}

// The HUD in a plain scene on a stepped clock, its wallets in memory.
struct Hud {
  explicit Hud(bool attractor = true) {
    scene.Attach(clock.loop);
    Core::SetUpLocalization(engine::LocalizationSettings::Shared(), Testing::Shipped("localization"));
    coins = wallets->Put("coins", 0);
    wallets->Put("keys", 0);
    hints = wallets->Put("direction_hint", 0);
    vfx = std::make_shared<VfxFactory>(scene.CreateNode("FX"), scene.CreateNode("UI FX"),
                                       ParticleStorage({FlyCoinsRow(attractor)}), feedback);
    vfx->Start();
    // The values follow the member order of GameHudServices: no rating, piggy bank, hints or
    // screen, and two empty actions. Without a rating service the league button is hidden.
    hud = BuildGameHud(scene, scene.CreateNode("Screen"),
                       {wallets, analytics, keys, nullptr, nullptr, vfx, feedback, nullptr, nullptr, {}, {}});
  }
  FlyCounterCoins& Fly() { return *hud.navigation->FlyCounterCoins(); }
  Economy::WalletCounter& Counter() { return *hud.navigation->CoinCounter(); }
  // Frames of 0.01 s until the counter shows more than it did (at most `limit`); how many ran.
  int UntilCounterRises(int limit = 400) {
    const int shown = Counter().Count();
    // The limit ends the wait when no coin lands, so the caller's own check fails instead of the
    // test hanging.
    int frames = 0;
    while (frames < limit && Counter().Count() == shown) clock.Frames(1), ++frames;
    return frames;
  }

  // Declaration order matters. The scene is destroyed before the clock whose loop it is attached
  // to, and the journal exists before the services built on it.
  Testing::SteppedClock clock;
  engine::Scene scene;
  Testing::Journal journal;
  std::shared_ptr<Economy::FakeWalletService> wallets = std::make_shared<Economy::FakeWalletService>();
  std::shared_ptr<Economy::FakeWallet> coins, hints;
  std::shared_ptr<Testing::JournalAnalytics> analytics = std::make_shared<Testing::JournalAnalytics>(journal);
  std::shared_ptr<Testing::JournalKeyAvailability> keys = std::make_shared<Testing::JournalKeyAvailability>(journal);
  std::shared_ptr<Testing::RecordingFeedback> feedback = std::make_shared<Testing::RecordingFeedback>();
  std::shared_ptr<VfxFactory> vfx;
  GameHud hud;
};

TEST(FlyCounterCoins, TheCounterHoldsTheFlyingCoinsBackAndCountsThemUpOverASecondFromTheFirstArrival) {
  Hud h;
  h.coins->Add(5);  // the wallet is paid before the flight
  engine::Task<> flight = h.Fly().Fly(5, h.Counter().Position() - glm::vec3(300, 300, 0));
  EXPECT_EQ(h.Counter().Count(), 0);
  EXPECT_TRUE(h.Fly().HasActiveFlights());
  h.UntilCounterRises();
  ASSERT_GT(h.Counter().Count(), 0) << "the first coin has landed";
  // Half of the one-second count-up, so some but not all of the five coins should show.
  h.clock.Frames(50);
  EXPECT_GT(h.Counter().Count(), 1);
  EXPECT_LT(h.Counter().Count(), 5) << "half way through the second";
  // With the 50 frames above this makes 1.01 s, one frame past the end of the count-up.
  h.clock.Frames(51);
  EXPECT_EQ(h.Counter().Count(), 5);
  EXPECT_GT(std::count(h.feedback->raised.begin(), h.feedback->raised.end(), FeedbackType::CoinCollect), 0);
  h.clock.Frames(300);
  EXPECT_TRUE(flight.IsCompleted());
  EXPECT_FALSE(h.Fly().HasActiveFlights());
}

TEST(FlyCounterCoins, OverlappingFlightsCountUntilBothEndAndAFlightOfNoCoinsStillCounts) {
  Hud h;
  h.coins->Add(3);
  engine::Task<> three = h.Fly().Fly(3, {0, 0, 0});
  // Only 0.2 s, so the second flight starts while the first is still under way.
  h.clock.Frames(20);
  engine::Task<> none = h.Fly().Fly(0, {0, 0, 0});
  EXPECT_EQ(h.Counter().HeldBack(), 3) << "a flight of no coins holds nothing back";
  bool countedWhileEither = true;
  for (int i = 0; i < 400 && !(three.IsCompleted() && none.IsCompleted()); ++i) {
    // Read before the step, while at least one task is known to be unfinished. Read after it, the
    // frame that ends the last flight would fail the check.
    countedWhileEither = countedWhileEither && h.Fly().HasActiveFlights();
    h.clock.Frames(1);
  }
  ASSERT_TRUE(three.IsCompleted() && none.IsCompleted());
  EXPECT_TRUE(countedWhileEither) << "a flight counts until its own effect has ended";
  EXPECT_FALSE(h.Fly().HasActiveFlights());
  h.clock.Frames(101);
  EXPECT_EQ(h.Counter().Count(), 3) << "each flight releases its own coins";
}

TEST(FlyCounterCoins, CoinsStillHeldWhenTheFlightEndsAreReleasedThen) {
  Hud h(false);  // an effect no coin ever lands from
  h.coins->Add(4);
  engine::Task<> flight = h.Fly().Fly(4, {0, 0, 0});
  EXPECT_EQ(h.Counter().Count(), 0);
  // 4 s, well past the effect's 3 s limit.
  h.clock.Frames(400);
  ASSERT_TRUE(flight.IsCompleted());
  EXPECT_EQ(h.Counter().Count(), 4);
  EXPECT_FALSE(h.Fly().HasActiveFlights());
}

TEST(GameHud, TheHintButtonShowsItsChargesUntilTheShownCountReachesZeroThenTheAdSign) {
  Hud h;
  engine::Node& badge = *h.hud.hintButton->GetNode().Find("Badge");
  engine::Node& count = *badge.Find("Count");
  engine::Node& ad = *badge.Find("Icon hud_ad");
  EXPECT_FALSE(count.ActiveSelf());
  EXPECT_TRUE(ad.ActiveSelf());
  h.hints->Add(2);
  EXPECT_TRUE(count.ActiveSelf());
  EXPECT_FALSE(ad.ActiveSelf());
  // Holding back both of the two charges brings the shown count to 0 though the wallet still has
  // them. The returned value is what cancels this hold later.
  const int held = h.hud.hintCounter->DelayCoins(2);
  EXPECT_FALSE(count.ActiveSelf()) << "charges held back count as spent";
  EXPECT_TRUE(ad.ActiveSelf());
  h.hud.hintCounter->CancelDelayedCoins(held);
  EXPECT_TRUE(count.ActiveSelf());
}

TEST(GameHud, TheLabelNamesTheLevelAndItsMarkersAndTheKeyCounterShowsFromItsUnlockLevel) {
  struct Case {
    int index;
    Gameplay::LevelMarker marker;
    const char* label;
    bool hard, bonus, keys;
  };
  Hud h;
  // The cases below lie under, exactly on and above this level. Indices start at 0, so index 4 is
  // level 5 and must already show the counter.
  h.keys->unlockLevel = 5;
  engine::Node& label = h.hud.navigation->Label()->GetNode();
  for (const Case c : {Case{0, Gameplay::LevelMarker::None, "Level 1", false, false, false},
                       Case{4, Gameplay::LevelMarker::Hard, "Level 5", true, false, true},
                       Case{11, Gameplay::LevelMarker::Bonus, "Level 12", false, true, true}}) {
    SCOPED_TRACE(c.label);
    auto model = std::make_shared<Gameplay::GameModel>(Gameplay::LevelFromText({"####", "#S.#", "####"}),
                                                       Gameplay::GameModelInitData{c.index, Gameplay::LevelCategory::Regular, c.marker});
    h.hud.navigation->SetGameModel(model);
    EXPECT_EQ(h.hud.navigation->Label()->Shown(), c.label);
    EXPECT_EQ(label.Find("Hard")->ActiveSelf(), c.hard);
    EXPECT_EQ(label.Find("Bonus")->ActiveSelf(), c.bonus);
    EXPECT_EQ(h.hud.navigation->KeyCounter()->GetNode().ActiveSelf(), c.keys);
  }
  // SetGameModel returns on null before touching the label or the key counter.
  h.hud.navigation->SetGameModel(nullptr);
  EXPECT_EQ(h.hud.navigation->Label()->Shown(), "Level 12") << "no model keeps what is shown";
}

TEST(GameHud, TheKeyCounterWaitsWhileFrozenAndTheBankPanelFillsWhenUnfrozen) {
  Hud h;
  Economy::KeyCounter& keys = *h.hud.navigation->KeyCounter();
  keys.Freeze(true);
  h.wallets->GetByKey("keys")->Add(2);
  EXPECT_EQ(keys.Shown(), 0);
  // No frames are stepped here, so the counter must catch up at the moment it is unfrozen.
  keys.Freeze(false);
  EXPECT_EQ(keys.Shown(), 2);
}

TEST(BoosterBar, TheBubbleWaitsPausedThenEachShowPlaysItFromItsDelayAndKeepsItsSequence) {
  Hud h;
  BoosterBar& bar = *h.hud.boosterBar;
  engine::Node& bubble = *bar.GetNode().Find("Ad Coins Bubble");
  ASSERT_TRUE(bubble.Find("Face/Text"));
  const auto alpha = [&] { return engine::CanvasGroup::EffectiveAlpha(*bubble.Find("Face/Text")); };
  // Longer than the whole 3.55 s sequence, so one that had started by itself would have moved on
  // by now.
  h.clock.Frames(400);
  EXPECT_FALSE(bar.IsBubbleShown());
  EXPECT_TRUE(bar.BubbleSequence().IsActive());
  EXPECT_FALSE(bar.BubbleSequence().IsPlaying()) << "paused from the start";
  EXPECT_EQ(bar.BubbleSequence().Elapsed(), 0);

  // Hundredths of a second after ShowBubble: a 0.5 s delay, 0.3 s up, held to 3.2 s, faded by 3.55 s.
  struct Check {
    int at;
    bool shown;
    float minAlpha, maxAlpha;
  };
  // The times sit just beside each change, not on it, so rounding in the clock cannot decide the
  // result: 49 and 51 straddle the delay, 319 is the end of the hold and 340 falls within the
  // fade. Alpha limits count only in rows where the bubble is shown.
  const Check checks[] = {{49, false, 0, 0}, {51, true, 0, 0.5f}, {85, true, 1, 1},
                          {319, true, 1, 1},  {340, true, 0.01f, 0.99f}, {356, false, 0, 0}};
  const auto play = [&](int from) {
    int now = from;
    for (const Check& c : checks) {
      SCOPED_TRACE(c.at);
      // Times in the table are absolute, so only the difference is stepped: 49 frames, then 2,
      // then 34 and so on.
      h.clock.Frames(c.at - now);
      now = c.at;
      EXPECT_EQ(bar.IsBubbleShown(), c.shown);
      if (c.shown) {
        EXPECT_GE(alpha(), c.minAlpha);
        EXPECT_LE(alpha(), c.maxAlpha);
      }
    }
  };
  bar.ShowBubble();
  play(0);
  EXPECT_TRUE(bar.BubbleSequence().IsComplete());
  EXPECT_TRUE(bar.BubbleSequence().IsActive()) << "kept for the next show";

  // Again, and again half way through: each show starts over, its delay included.
  bar.ShowBubble();
  // 1.5 s falls in the hold, with the bubble fully up, so the next show has something to
  // interrupt.
  h.clock.Frames(150);
  ASSERT_TRUE(bar.IsBubbleShown());
  bar.ShowBubble();
  EXPECT_FALSE(bar.IsBubbleShown());
  play(0);

  // A disabled bar does not hear the timeline: the sequence runs, the bubble stays down.
  bar.SetEnabled(false);
  bar.ShowBubble();
  // At 2 s a listening bar would have its bubble up, so a hidden one shows that the bar missed the
  // start.
  h.clock.Frames(200);
  EXPECT_TRUE(bar.BubbleSequence().IsPlaying());
  EXPECT_FALSE(bar.IsBubbleShown());
  bar.SetEnabled(true);
  // A full run after enabling shows that the bar hears the timeline again and that the unheard run
  // left nothing behind.
  bar.ShowBubble();
  play(0);
}

}  // namespace
}  // namespace BW::Screen
