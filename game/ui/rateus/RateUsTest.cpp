/*
 * Drives the rate-us service and its popups in a simulated scene, with in-memory storage, a level
 * count set by hand and a scripted review manager. RateUsRig wires these together and counts how
 * often the callback ran. The tests ask for a prompt, press stars or close it, advance time by
 * frames, and check what was saved, reported and requested.
 */
#include <gtest/gtest.h>

#include "analytics/FakeAnalyticsService.h"
#include "core/PrefsSaveService.h"
#include "core/SaveKeys.h"
#include "engine/prefs/MemoryPreferences.h"
#include "screen/ScreenTestSupport.h"
#include "ui/GamePopupTemplates.h"
#include "ui/UiTestSupport.h"
#include "ui/rateus/RateUsInstaller.h"
#include "ui/rateus/RateUsPopup.h"
#include "ui/rateus/RateUsService.h"

namespace BW::Ui::RateUs {
namespace {

using Core::SaveKeys;
using sdk::review::ReviewErrorCode;

// Each count comes from the one public field, so a test moves the player by setting it; the prompt
// is then judged for the level one higher.
class CountedProgress final : public Gameplay::IUserProgressService {
 public:
  int regular = 0;
  int GetAllCompletedLevelsCount() const override { return regular; }
  int GetRegularCompletedLevelsCount() const override { return regular; }
  int GetCurrentProgressData(Gameplay::LevelCategory) const override { return regular; }
  bool NotifyLevelCompleted(Gameplay::LevelCategory) override { return true; }
  bool NotifyLevelsSkipped(Gameplay::LevelCategory, int) override { return true; }
  bool DebugSetCurrentProgressData(int) override { return true; }
};

// Member order matters: fields are initialised as declared, the container setup inside `ui` reads
// the services above it, and `service` is resolved from the finished container.
struct RateUsRig {
  std::shared_ptr<Core::PrefsSaveService> save =
      std::make_shared<Core::PrefsSaveService>(std::make_shared<engine::MemoryPreferences>());
  std::shared_ptr<CountedProgress> progress = std::make_shared<CountedProgress>();
  std::shared_ptr<Analytics::FakeAnalyticsService> analytics = std::make_shared<Analytics::FakeAnalyticsService>();
  std::shared_ptr<sdk::review::ReviewManager> review =
      std::make_shared<sdk::review::ReviewManager>(sdk::review::ReviewScript{ReviewErrorCode::NoError, ReviewErrorCode::NoError, 0.2, 0.5});
  Testing::UiScene ui{[this](engine::Container& c) {
    c.Bind<Core::ISaveService>().FromInstance(std::static_pointer_cast<Core::ISaveService>(save));
    c.Bind<Gameplay::IUserProgressService>().FromInstance(std::static_pointer_cast<Gameplay::IUserProgressService>(progress));
    c.Bind<Analytics::IAnalyticsService>().FromInstance(std::static_pointer_cast<Analytics::IAnalyticsService>(analytics));
    c.Bind<Screen::IFeedbackService>().FromInstance(
        std::static_pointer_cast<Screen::IFeedbackService>(std::make_shared<Screen::Testing::RecordingFeedback>()));
    InstallRateUs(c, review);
  }};
  std::shared_ptr<IRateUsService> service = ui.container->Resolve<IRateUsService>();
  int results = 0;

  // The service reads the count afresh on each ask, so it can be set here, after the service was
  // resolved, and changed again in mid-test.
  explicit RateUsRig(int completed) {
    progress->regular = completed;
    RegisterGamePopupTemplates(*ui.templates);
  }
  void Ask() { service->TryShowRateUs([this] { ++results; }); }
  // The cast gives null both when no popup is open and when the other kind is on top, so Prompt
  // and FollowUp also tell which of the two is showing.
  RateUsPopup* Prompt() const { return dynamic_cast<RateUsPopup*>(ui.controller->TopPopup()); }
  SadRateUsPopup* FollowUp() const { return dynamic_cast<SadRateUsPopup*>(ui.controller->TopPopup()); }
  int Lit(const RateUsPopup& p) const {
    int lit = 0;
    for (const auto& star : p.stars) lit += star->IsLit();
    return lit;
  }
  // A frame lasts 0.01 s, so 0.3 becomes 30 frames. The added 0.5 rounds to nearest, as the cast
  // alone would lose a frame when the product lands just under a whole number.
  void Seconds(double s) { ui.Frames(static_cast<int>(s * 100 + 0.5)); }
};

class RateUsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Testing::LoadEnglishTexts()); }
};

TEST_F(RateUsTest, PromptsAtTheConfiguredLevelsOnce) {
  struct Case {
    int completed;
    std::string storedKey;
    int iteration;  // 0: no prompt
  };
  // 15 completed levels mean level 16, the first configured entry, and 30 mean level 31, the
  // second. 20 and 14 match no entry; the last two cases do match, but a saved key holds the
  // prompt back.
  for (const Case& c : {Case{15, "", 1}, Case{30, "", 2}, Case{20, "", 0}, Case{14, "", 0}, Case{15, "com.bw.rateus_16", 0},
                        Case{30, std::string(SaveKeys::WE_WERE_APPRECIATED_KEY), 0}}) {
    SCOPED_TRACE(c.completed);
    RateUsRig rig(c.completed);
    if (!c.storedKey.empty()) rig.save->Save(c.storedKey, 1);
    rig.Ask();
    if (c.iteration == 0) {
      EXPECT_EQ(rig.results, 1) << "the callback runs at once";
      EXPECT_EQ(rig.Prompt(), nullptr);
      EXPECT_TRUE(rig.analytics->RateUsShows.empty());
      continue;
    }
    ASSERT_NE(rig.Prompt(), nullptr);
    EXPECT_EQ(rig.results, 0);
    EXPECT_EQ(rig.analytics->RateUsShows, std::vector<std::int32_t>{c.iteration});
    EXPECT_TRUE(rig.save->HasKey(SaveKeys::GetRateUsKey(c.completed + 1)));

    // The first ask saved this level's key, so the second runs its callback at once: results goes
    // from 0 to 1 and no second show is reported.
    rig.Ask();  // the level restarted
    EXPECT_EQ(rig.results, 1);
    EXPECT_EQ(rig.analytics->RateUsShows.size(), 1u);
  }
}

TEST_F(RateUsTest, AStarIsStoredAtOnceAndRoutedAfterItsDelay) {
  struct Case {
    int star;  // 0-based
    ReviewErrorCode requestError, launchError;
    bool sad;
    std::size_t reviewCalls;
  };
  // Two and three stars lead to the follow-up without touching the review manager; four and five
  // lead to the review. A good request is followed by a launch, making 2 calls even if the launch
  // fails, while a failed request stops at 1.
  for (const Case& c : {Case{1, ReviewErrorCode::NoError, ReviewErrorCode::NoError, true, 0},
                        Case{2, ReviewErrorCode::NoError, ReviewErrorCode::NoError, true, 0},
                        Case{4, ReviewErrorCode::NoError, ReviewErrorCode::NoError, false, 2},
                        Case{3, ReviewErrorCode::NetworkError, ReviewErrorCode::NoError, false, 1},
                        Case{4, ReviewErrorCode::NoError, ReviewErrorCode::InternalError, false, 2}}) {
    SCOPED_TRACE(c.star);
    RateUsRig rig(15);
    rig.review->SetScript({c.requestError, c.launchError, 0.2, 0.5});
    rig.Ask();
    RateUsPopup* prompt = rig.Prompt();
    ASSERT_NE(prompt, nullptr);
    rig.Seconds(0.3);
    prompt->stars[c.star]->button->Press();
    EXPECT_TRUE(rig.save->HasKey(SaveKeys::WE_WERE_APPRECIATED_KEY));
    EXPECT_EQ(rig.Lit(*prompt), c.star + 1);
    EXPECT_EQ(rig.analytics->RateUsSends, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, c.star + 1}}));
    prompt->stars[0]->button->Press();  // blocked: the rating stands
    EXPECT_EQ(rig.analytics->RateUsSends.size(), 1u);

    rig.Seconds(0.1);
    EXPECT_GT(prompt->stars[0]->GetNode().LocalScale().x, 1.05f) << "a lit star swells";
    // Brings the clock to 0.99 s after the tap, just short of the one-second delay, so nothing may
    // have been routed yet. The 0.02 s step further down crosses it.
    rig.Seconds(0.89);
    EXPECT_FLOAT_EQ(prompt->stars[c.star]->GetNode().LocalScale().x, 1.0f) << "and settles";
    EXPECT_EQ(rig.Prompt(), prompt);
    EXPECT_TRUE(rig.review->Calls().empty());
    rig.Seconds(0.02);
    if (c.sad) {
      ASSERT_NE(rig.FollowUp(), nullptr);
      EXPECT_TRUE(prompt->IsClosing());
      // The closing prompt leaves the callback to the follow-up, which runs it when it is closed
      // in turn.
      EXPECT_EQ(rig.results, 0);
      rig.Seconds(0.5);
      rig.FollowUp()->closeButtons[0]->Press();
      EXPECT_EQ(rig.results, 1);
    } else {
      EXPECT_EQ(rig.review->Calls().size(), 1u) << "the review is requested a second after the tap";
      // Long enough for the 0.2 s request and the 0.5 s launch, so the number of calls is final
      // here.
      rig.Seconds(0.8);
      EXPECT_EQ(rig.review->Calls().size(), c.reviewCalls);
      rig.Seconds(0.5);
      EXPECT_EQ(rig.results, 1) << "the prompt closes once the review flow ended, even after an error";
      EXPECT_EQ(rig.ui.controller->TopPopup(), nullptr);
    }
    rig.Seconds(1);
    EXPECT_EQ(rig.results, 1);
    // Level 31 is configured and has no key of its own yet, so only the key saved by the star can
    // hold this prompt back.
    rig.progress->regular = 30;
    rig.Ask();
    EXPECT_EQ(rig.Prompt(), nullptr) << "never again after a star";
  }
}

TEST_F(RateUsTest, CloseButtonAndBackKeyRunTheCallbackOnce) {
  for (bool back : {false, true}) {
    SCOPED_TRACE(back);
    RateUsRig rig(15);
    rig.Ask();
    rig.Seconds(0.5);
    if (back) rig.ui.PressBack();
    else rig.Prompt()->closeButtons[0]->Press();
    // No frame has passed since the press, so the callback must run within the close itself. The
    // second that follows would expose another run once the popup is gone.
    EXPECT_EQ(rig.results, 1);
    EXPECT_EQ(rig.ui.controller->TopPopup(), nullptr);
    rig.Seconds(1);
    EXPECT_EQ(rig.results, 1);
    EXPECT_FALSE(rig.save->HasKey(SaveKeys::WE_WERE_APPRECIATED_KEY));
    rig.progress->regular = 30;
    rig.Ask();
    EXPECT_NE(rig.Prompt(), nullptr) << "the next configured level asks again";
  }
}

TEST_F(RateUsTest, BackKeyDuringALowRatingStillLeadsToTheFollowUp) {
  RateUsRig rig(15);
  rig.Ask();
  rig.Seconds(0.3);
  rig.Prompt()->stars[0]->button->Press();
  rig.Seconds(0.5);
  // Half a second after the tap, inside the one-second delay: the key must neither run the
  // callback nor cancel the way to the follow-up, which is due at 1.0 s.
  rig.ui.PressBack();
  EXPECT_EQ(rig.results, 0);
  rig.Seconds(0.5);
  ASSERT_NE(rig.FollowUp(), nullptr);
  rig.Seconds(0.5);
  rig.ui.PressBack();
  EXPECT_EQ(rig.results, 1);
  EXPECT_EQ(rig.ui.controller->TopPopup(), nullptr);
  rig.Seconds(1);
  EXPECT_EQ(rig.results, 1);
}

TEST_F(RateUsTest, BackKeyWhileTheReviewRunsEndsThePromptOnce) {
  RateUsRig rig(15);
  // The last value goes from 0.5 to 5 so that the launched review is still running when the back
  // key is pressed.
  rig.review->SetScript({ReviewErrorCode::NoError, ReviewErrorCode::NoError, 0.2, 5});
  rig.Ask();
  rig.Seconds(0.3);
  rig.Prompt()->stars[4]->button->Press();
  rig.Seconds(3.1);  // past the input block, the review still on screen
  rig.ui.PressBack();
  EXPECT_EQ(rig.results, 1);
  // Reaches 8.1 s after the tap, past the review's end at about 6.2 s (1 s delay, 0.2 s request, 5
  // s launch), so the finished flow has had its chance to run the callback a second time.
  rig.Seconds(5);
  EXPECT_EQ(rig.results, 1);
}

}  // namespace
}  // namespace BW::Ui::RateUs
