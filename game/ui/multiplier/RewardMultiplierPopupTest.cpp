/*
 * Drives the multiply popup through a fake ads service and recorded feedback, with frames stepped
 * by hand. MultiplierRig opens the popup in a test scene and counts what it raises; tests park the
 * cursor over an area, press the real buttons and, where an ad is involved, decide when and how it
 * finishes. A frame is a hundredth of a second, so frame counts stand for exact times. The last
 * tests cover the opener's coroutine and the factor table.
 */
#include "ui/multiplier/RewardMultiplierPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "ads/FakeAdsService.h"
#include "engine/localization/LocalizationSettings.h"
#include "screen/ScreenTestSupport.h"
#include "ui/GamePopupTemplates.h"
#include "ui/UiTestSupport.h"

namespace BW::Ui::Multiply {
namespace {

using Screen::FeedbackType;

// One opened popup with its fakes. Its handlers capture this, so a rig stays where it was built.
struct MultiplierRig {
  std::shared_ptr<Ads::FakeAdsService> ads = std::make_shared<Ads::FakeAdsService>();
  std::shared_ptr<Screen::Testing::RecordingFeedback> feedback = std::make_shared<Screen::Testing::RecordingFeedback>();
  // The binder reads ads and feedback, so both are declared before ui and exist whenever it runs.
  Testing::UiScene ui{[this](engine::Container& c) {
    c.Bind<Ads::IAdsService>().FromInstance(std::static_pointer_cast<Ads::IAdsService>(ads));
    c.Bind<Screen::IFeedbackService>().FromInstance(std::static_pointer_cast<Screen::IFeedbackService>(feedback));
  }};
  RewardMultiplierPopup* popup = nullptr;
  bool closed = false;
  int multiplied = 0;
  // Declared last and so destroyed first: no signal reaches the counters above while the rig is
  // torn down.
  engine::ScopedConnection onMultiplied, onClose;

  MultiplierRig(int coins, int stars, bool adFree) {
    RegisterGamePopupTemplates(*ui.templates);
    popup = ui.controller->ShowPopup<RewardMultiplierPopup>("RewardMultiplierPopup", {}, [&](RewardMultiplierPopup& p) {
      p.Setup(coins, stars, adFree);
    });
    onClose = popup->OnClose.Connect([this](auto&) { closed = true; });
    onMultiplied = popup->Multiplied.Connect([this] { ++multiplied; });
  }
  MultiplierCursor& Cursor() const { return *popup->multiplyWidget->cursor.Get(); }
  // Parks the cursor over the first area of that multiplier.
  void PointAt(Multiplier m) {
    // Without a clip nothing moves the cursor, so it stays where the test puts it.
    Cursor().clip = nullptr;
    for (const auto& area : popup->multiplyWidget->multiplyAreas) {
      if (area->multiplier != m) continue;
      auto* rect = Cursor().GetNode().GetComponent<engine::RectTransform>();
      // Copies the anchored x of the area, which works while cursor and areas are anchored alike.
      rect->SetAnchoredPosition({area->GetNode().GetComponent<engine::RectTransform>()->AnchoredPosition().x, 0});
      break;
    }
    // The widget picks its area in LateUpdate, so the new place counts only after a frame.
    ui.Frames(1);
  }
  void Multiply() const { popup->multiplyButton->Press(); }
  long Count(FeedbackType type) const { return std::count(feedback->raised.begin(), feedback->raised.end(), type); }
  bool Shown(const engine::Ref<engine::Node>& node) const { return node && node->ActiveInHierarchy(); }
};

class RewardMultiplierPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loads the English texts before each test of this fixture and stops the test if that fails.
    ASSERT_TRUE(Testing::LoadEnglishTexts());
  }
};

TEST_F(RewardMultiplierPopupTest, MultipliesByTheAreaUnderTheCursor) {
  struct Case {
    int coins, stars;
    bool adFree;
    Multiplier area;
    int resultCoins, resultStars;
    float factor;
  };
  // The enumerator names are not the factors: x2 pays 4 times, so 120 becomes 480; x3 pays 7
  // times, so 25 and 3 become 175 and 21; x1_5 pays 3 times, so 7 and 1 become 21 and 3. The first
  // case has no stars and needs an ad, the other two are free.
  for (const Case& c : {Case{120, 0, false, Multiplier::x2, 480, 0, 4.0f}, Case{25, 3, true, Multiplier::x3, 175, 21, 7.0f},
                        Case{7, 1, true, Multiplier::x1_5, 21, 3, 3.0f}}) {
    SCOPED_TRACE(c.coins);
    MultiplierRig rig(c.coins, c.stars, c.adFree);
    EXPECT_EQ(rig.Shown(rig.popup->starsContainer), c.stars > 0);
    EXPECT_EQ(rig.popup->continueButton->GetNode().ActiveInHierarchy(), !c.adFree);
    EXPECT_EQ(rig.Shown(rig.popup->adIcon), !c.adFree);
    EXPECT_EQ(rig.popup->coinCountText->GetText(), std::to_string(c.coins));
    EXPECT_EQ(rig.Count(FeedbackType::RewardMultiplierShow), 1);
    rig.PointAt(c.area);

    rig.Multiply();
    if (!c.adFree) {
      ASSERT_EQ(rig.ads->Requests.size(), 1u);
      EXPECT_EQ(rig.ads->Requests[0].placement, "reward_multiply");
      EXPECT_TRUE(rig.ads->Requests[0].rewarded);
      // Nothing is multiplied while the ad is still on screen.
      EXPECT_EQ(rig.multiplied, 0);
      rig.ads->Finish(Ads::AdCallbackResult::Completed());
    }
    // The free path must not ask for an ad at all.
    EXPECT_TRUE(rig.ads->Requests.empty() == c.adFree);
    EXPECT_EQ(rig.multiplied, 1);
    EXPECT_EQ(rig.popup->ResultCoins(), c.resultCoins);
    EXPECT_EQ(rig.popup->ResultStars(), c.resultStars);
    EXPECT_FLOAT_EQ(rig.popup->SelectedMultiplier(), c.factor);
    EXPECT_EQ(rig.popup->CurrentState(), RewardMultiplierPopup::State::Multiplied);
    EXPECT_FALSE(rig.popup->multiplyButton->Interactable());
    EXPECT_EQ(rig.Count(FeedbackType::RewardMultiplierSelect), 1);
  }
}

TEST_F(RewardMultiplierPopupTest, CountersShowTheNewAmountsOnlyAtTheDelayThenThePopupCloses) {
  MultiplierRig rig(30, 2, true);
  rig.PointAt(Multiplier::x2);
  rig.Multiply();
  EXPECT_EQ(rig.popup->ResultCoins(), 120);
  rig.ui.Frames(99);  // 0.99 s into the count-up
  EXPECT_EQ(rig.popup->coinCountText->GetText(), "30");
  EXPECT_EQ(rig.popup->starsCountText->GetText(), "2");
  // Now 1.01 s in, just past the delay: 30 and 2 times 4 show as 120 and 8. The popup is still
  // open, because the count-up timeline runs on beyond the delay.
  rig.ui.Frames(2);
  EXPECT_EQ(rig.popup->coinCountText->GetText(), "120");
  EXPECT_EQ(rig.popup->starsCountText->GetText(), "8");
  EXPECT_FALSE(rig.closed);
  rig.ui.Frames(80);
  EXPECT_TRUE(rig.closed);
}

TEST_F(RewardMultiplierPopupTest, AFailedAdResumesTheCursorAndContinuePaysTheBank) {
  MultiplierRig rig(40, 0, false);
  // Lets the cursor enter an area, since a tap before that would be ignored and no ad requested.
  rig.ui.Frames(20);
  ASSERT_NE(rig.popup->multiplyWidget->HoveredArea(), nullptr);
  rig.Multiply();
  const double stoppedAt = rig.Cursor().ElapsedTime();
  rig.ui.Frames(50);
  EXPECT_DOUBLE_EQ(rig.Cursor().ElapsedTime(), stoppedAt) << "the cursor waits while the ad is on screen";

  Ads::AdCallbackResult dismissed;
  // MultiplyTap branches on Success alone, so any other failure reason would take the same path.
  dismissed.Failure.Reason = Ads::AdFailureReason::Dismissed;
  rig.ads->Finish(dismissed);
  rig.ui.Frames(10);
  // Ten frames add 0.1 s to the time at the stop; the 50 frames spent under the ad add nothing.
  EXPECT_NEAR(rig.Cursor().ElapsedTime(), stoppedAt + 0.1, 1e-9);
  EXPECT_EQ(rig.multiplied, 0);
  EXPECT_EQ(rig.popup->ResultCoins(), 40);
  EXPECT_FALSE(rig.closed);

  rig.popup->continueButton->Press();
  EXPECT_TRUE(rig.closed);
  EXPECT_EQ(rig.popup->ResultCoins(), 40);
  EXPECT_FLOAT_EQ(rig.popup->SelectedMultiplier(), 1.0f);
}

TEST_F(RewardMultiplierPopupTest, OneTickPerAreaTheCursorEnters) {
  MultiplierRig rig(10, 0, true);
  std::vector<Multiplier> entered;
  // A second listener beside the popup's own, so the order of areas and the number of ticks can be
  // checked against each other.
  engine::ScopedConnection c =
      rig.popup->multiplyWidget->OnMultiplierChanged.Connect([&](MultiplyFactorArea& a) { entered.push_back(a.multiplier); });
  rig.ui.Frames(110);  // one sweep from the left end to the right
  EXPECT_EQ(entered, (std::vector<Multiplier>{Multiplier::x1_5, Multiplier::x2, Multiplier::x3, Multiplier::x2, Multiplier::x1_5}));
  EXPECT_EQ(rig.Count(FeedbackType::RewardMultiplierTick), 5);
  // The last area entered is x1_5, whose factor is 3: the caption shows the factor, not the
  // enumerator's name.
  EXPECT_EQ(rig.popup->multiplierIcons[0]->caption->GetText(), "x3");

  rig.popup->multiplyWidget->Pause();
  rig.ui.Frames(50);
  EXPECT_EQ(rig.Count(FeedbackType::RewardMultiplierTick), 5) << "staying inside one area ticks no more";
}

TEST_F(RewardMultiplierPopupTest, MultiplyBeforeAnyAreaOrASecondTimeDoesNothing) {
  {
    MultiplierRig rig(10, 1, false);
    rig.Cursor().clip = nullptr;
    // Far outside the strip and set before the first frame, so no area has ever been selected.
    rig.Cursor().GetNode().GetComponent<engine::RectTransform>()->SetAnchoredPosition({2000, 0});
    rig.ui.Frames(1);
    ASSERT_EQ(rig.popup->multiplyWidget->HoveredArea(), nullptr);
    rig.Multiply();
    EXPECT_TRUE(rig.ads->Requests.empty());
    EXPECT_EQ(rig.multiplied, 0);
    // The tap must return before it reaches Pause, or the cursor would be left standing with no ad
    // to resume it.
    EXPECT_TRUE(rig.Cursor().Enabled());
  }
  for (bool adFree : {false, true}) {
    MultiplierRig rig(10, 1, adFree);
    rig.PointAt(Multiplier::x2);
    rig.Multiply();
    // With an ad pending multiplyBusy_ turns this press away; on the free path multiplied_ is set
    // as well.
    rig.Multiply();  // while the ad is on screen, or once multiplied
    if (!adFree) rig.ads->Finish(Ads::AdCallbackResult::Completed());
    rig.Multiply();
    EXPECT_EQ(rig.ads->Requests.size(), adFree ? 0u : 1u);
    EXPECT_EQ(rig.multiplied, 1);
    // Multiplied once, 10 becomes 40; a second pass over the result would give 160.
    EXPECT_EQ(rig.popup->ResultCoins(), 40);
  }
}

TEST_F(RewardMultiplierPopupTest, TheFlowPaysWhatThePopupSettled) {
  {
    MultiplierRig rig(10, 2, true);
    // Only the rig's scene is wanted here. Its own popup goes first, so that TopPopup finds the
    // one the flow opens.
    rig.popup->CloseImmediately();
    rig.ui.Frames(1);
    MultiplierPayout seen;
    int told = 0;
    // The task runs at once up to its first wait, so the popup is already open on the next line.
    engine::Task<MultiplierPayout> flow =
        ShowRewardMultiplier(*rig.ui.controller, 30, 2, true, [&](const RewardMultiplierPopup& p) { told = p.ResultCoins(); });
    auto* popup = dynamic_cast<RewardMultiplierPopup*>(rig.ui.controller->TopPopup());
    ASSERT_NE(popup, nullptr);
    // Stops the cursor at its starting place, over x1_5 with the factor 3, so 30 and 2 become 90
    // and 6.
    popup->multiplyWidget->cursor->clip = nullptr;
    rig.ui.Frames(1);
    popup->multiplyButton->Press();
    // The callback runs inside the press and already sees the settled result, while the flow
    // itself waits for the close.
    EXPECT_EQ(told, 90);
    EXPECT_FALSE(flow.IsCompleted());
    rig.ui.Frames(200);
    ASSERT_TRUE(flow.IsCompleted());
    seen = flow.Result();
    EXPECT_EQ(seen.coins, 90);
    EXPECT_EQ(seen.stars, 6);
    EXPECT_FLOAT_EQ(seen.multiplier, 3.0f);
    EXPECT_TRUE(seen.multiplied);
  }
  Testing::UiScene bare;  // no templates of the game's popups
  engine::Task<MultiplierPayout> refused = ShowRewardMultiplier(*bare.controller, 30, 2, false);
  // With no popup to wait for, the coroutine finishes without suspending and returns the amounts
  // it was given.
  ASSERT_TRUE(refused.IsCompleted());
  EXPECT_EQ(refused.Result().coins, 30);
  EXPECT_FALSE(refused.Result().multiplied);
}

TEST(MultiplierExtensionsTest, FactorsAndAValueOutsideTheTable) {
  EXPECT_FLOAT_EQ(MultiplierExtensions::AsMathFactor(Multiplier::x1_5), 3.0f);
  EXPECT_FLOAT_EQ(MultiplierExtensions::AsMathFactor(Multiplier::x2), 4.0f);
  EXPECT_FLOAT_EQ(MultiplierExtensions::AsMathFactor(Multiplier::x3), 7.0f);
  // A value that is not in the table must throw instead of falling back to some factor.
  EXPECT_THROW(MultiplierExtensions::AsMathFactor(static_cast<Multiplier>(3)), std::invalid_argument);
}

}  // namespace
}  // namespace BW::Ui::Multiply
