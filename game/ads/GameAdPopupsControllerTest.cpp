/*
 * Exercises the popup controller alone on a real test UI scene, without the ads service. The tests
 * check which popups count as open, what they say and which parts they show. They follow a wait
 * popup through its replacement, each error reason, and the curtain.
 */
#include "ads/GameAdPopupsController.h"

#include <gtest/gtest.h>

#include "screen/ScreenTestSupport.h"
#include "ui/AdsLoadingPopup.h"
#include "ui/UiTestSupport.h"

namespace BW::Ads {
namespace {

using Reason = GameAdPopupsController::ErrorReason;

struct Fixture {
  Ui::Testing::UiScene ui;
  std::shared_ptr<Screen::Testing::FakeSystemInfo> system = std::make_shared<Screen::Testing::FakeSystemInfo>();
  // Declared after ui and system because its initializer uses both.
  GameAdPopupsController popups{ui.controller, system};

  Fixture() {
    EXPECT_TRUE(Ui::Testing::LoadEnglishTexts());
    system->internet = true;
  }
  // Collects what the player would still see; popups on their way out are left out by IsShowed.
  std::vector<Ui::AdsLoadingPopup*> Open() const {
    std::vector<Ui::AdsLoadingPopup*> open;
    for (auto* popup : ui.scene.FindComponents<Ui::AdsLoadingPopup>())
      if (popup->IsShowed()) open.push_back(popup);
    return open;
  }
  static std::string Text(const Ui::AdsLoadingPopup& popup) { return popup.descriptionText->GetText(); }
  static std::string English(const char* key) {
    return engine::LocalizationSettings::Shared().GetLocalizedString("general", key);
  }
};

// Covers the handover from the plain wait popup to the tap-to-reveal one, and then the close.
TEST(GameAdPopupsController, TheWaitPopupIsReplacedByItsTapToRevealCopy) {
  Fixture f;
  f.popups.ShowRewardWaitPopup(false);
  f.ui.Frames(1);
  Ui::AdsLoadingPopup* first = f.popups.WaitPopup();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->IsButtonsShowed());
  EXPECT_FALSE(first->TapToRevealRequired());
  EXPECT_EQ(Fixture::Text(*first), Fixture::English("popup.ads.video_coming_soon"));

  f.popups.ShowRewardWaitPopup(true);
  Ui::AdsLoadingPopup* second = f.popups.WaitPopup();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  // The first popup is still closing when the second is up, so both exist for a while. Open() must
  // nevertheless report only the second.
  EXPECT_TRUE(first->IsClosing());
  EXPECT_TRUE(second->TapToRevealRequired());
  EXPECT_EQ(f.Open(), std::vector<Ui::AdsLoadingPopup*>{second});

  f.popups.CloseRewardWaitPopup();
  EXPECT_EQ(f.popups.WaitPopup(), nullptr);
  EXPECT_TRUE(f.Open().empty());
}

TEST(GameAdPopupsController, ErrorNoticesCloseTheWaitAndNameTheReason) {
  struct Case {
    Reason reason;
    bool online;
    const char* key;
  };
  // Being offline changes only NotAvailable. Dismissed keeps its text offline, and an explicit
  // NoConnection keeps its text online.
  const Case cases[] = {
      {Reason::NotAvailable, true, "popup.ads.video_not_available"},
      {Reason::NotAvailable, false, "popup.check_internet_connection"},
      {Reason::Dismissed, false, "popup.ads.watch_full_video"},
      {Reason::NoConnection, true, "popup.check_internet_connection"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.system->internet = c.online;
    // Opened first so that the single popup found below proves the error closed the wait.
    f.popups.ShowRewardWaitPopup(false);
    f.popups.ShowErrorPopup(c.reason);
    f.ui.Frames(1);
    EXPECT_EQ(f.popups.WaitPopup(), nullptr);
    const auto open = f.Open();
    ASSERT_EQ(open.size(), 1u) << c.key;
    EXPECT_EQ(Fixture::Text(*open[0]), Fixture::English(c.key)) << c.key;
    // Buttons shown and spinner hidden are the reverse of the wait popup's state; they let the
    // player leave the notice.
    EXPECT_TRUE(open[0]->IsButtonsShowed());
    EXPECT_FALSE(open[0]->loadingAnimation->ActiveInHierarchy());
  }
}

TEST(GameAdPopupsController, TheCurtainOpensAndIsDestroyedWithoutClosing) {
  Fixture f;
  // With no curtain open this has to be harmless, because mate_ is still empty.
  f.popups.ShowMate(false);  // nothing to drop yet
  f.popups.ShowMate(true);
  ASSERT_EQ(f.ui.scene.FindComponents<Ui::DoubleInterMatePopup>().size(), 1u);
  f.popups.ShowMate(false);
  // Gives the scene a frame to carry out the destruction before the search.
  f.ui.Frames(1);
  EXPECT_TRUE(f.ui.scene.FindComponents<Ui::DoubleInterMatePopup>(true).empty());
}

}  // namespace
}  // namespace BW::Ads
