/*
 * Tests the ads loading popup, the curtain and the banner-hiding component in a small UI scene.
 * Each test opens elements through the controller, steps frames so that fades and delayed
 * destruction can happen, and then reads the components' state directly. Checks made without
 * stepping a frame first are deliberate: they show that an effect is immediate.
 */
#include "ui/AdsLoadingPopup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/localization/LocalizationSettings.h"
#include "ui/HideBannerPopup.h"
#include "ui/UiTestSupport.h"

namespace BW::Ui {
namespace {

using Testing::PlainElement;
using Testing::UiScene;
using UiSpawn::UiSpawnConstants;

constexpr const char* kLoading = UiSpawnConstants::PopupNames::ADS_LOADING_POPUP;

// The banner shows while nothing holds it hidden.
class BannerAds final : public Ads::IAdsService {
 public:
  void Init() override {}
  engine::Task<Ads::AdCallbackResult> ShowInterstitial(std::string) override { return {}; }
  engine::Task<Ads::AdCallbackResult> ShowRewardedVideo(std::string) override { return {}; }
  Utilities::CompositeBool& BannerVisibility() override { return banner_; }
  float GetBannerHeight() override { return 50; }

 private:
  // Starts visible, so a false value in the banner test can only come from a dependency.
  Utilities::CompositeBool banner_{true};
};

class AdsPopupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes the framework skip the test body, so no test runs without its
    // texts.
    ASSERT_TRUE(Testing::LoadEnglishTexts());
  }
  static std::string English(const char* key) { return engine::LocalizationSettings::Shared().GetLocalizedString("general", key); }
  // The reference is tested first, so an unset or destroyed node counts as not shown.
  static bool Shown(const engine::Ref<engine::Node>& node) { return node && node->ActiveInHierarchy(); }
  // A press at the middle of the screen, through the UI's pointer routing.
  static void TouchMiddle(UiScene& ui) {
    ui.events.Process(engine::EventSystem::PointerSample{{540, 960}, true, true, false, false});
    ui.events.Process(engine::EventSystem::PointerSample{{540, 960}, false, false, true, false});
  }
};

TEST_F(AdsPopupsTest, WaitModeIgnoresBackUntilTheCloseButtonsShow) {
  UiScene ui;
  auto* popup = ui.controller->ShowPopup<AdsLoadingPopup>(kLoading);
  ASSERT_NE(popup, nullptr);
  popup->ShowCloseButton(false);
  popup->ShowLoadingAnimation(true);
  ui.Frames(30);
  EXPECT_EQ(popup->descriptionText->GetText(), English("popup.ads.video_coming_soon"));
  // If the lookup gave back the key for a missing text, the check above could still pass; this one
  // proves that a translation was found.
  EXPECT_NE(popup->descriptionText->GetText(), "popup.ads.video_coming_soon");
  EXPECT_TRUE(Shown(popup->loadingAnimation));
  for (const auto& c : popup->closeButtonsContainers) EXPECT_FALSE(Shown(c));
  // Thirty frames are enough for the backdrop to end its own fade at its target.
  EXPECT_FLOAT_EQ(popup->popupMate->canvasGroup->alpha, popup->popupMate->targetValue);

  ui.PressBack();
  EXPECT_EQ(ui.controller->TopPopup(), popup);

  popup->ShowCloseButton(true);
  for (const auto& c : popup->closeButtonsContainers) EXPECT_TRUE(Shown(c));
  ui.PressBack();
  EXPECT_EQ(ui.controller->TopPopup(), nullptr);
  // The pointer is still valid because no frame has run since the close began.
  EXPECT_TRUE(popup->IsClosing());
}

TEST_F(AdsPopupsTest, ErrorModeShowsItsTextAndItsButtonsClose) {
  // Pressing a button closes the popup, so each button gets a new scene. Index 0 is the OK button
  // and 1 the cross, in the order the template adds them.
  for (std::size_t button = 0; button < 2; ++button) {
    UiScene ui;
    auto* popup = ui.controller->ShowPopup<AdsLoadingPopup>(kLoading);
    popup->ShowCloseButton(true);
    popup->ShowLoadingAnimation(false);
    popup->ShowText(std::make_shared<engine::LocalizedString>("general", "popup.check_internet_connection"));
    ui.Frames(1);
    EXPECT_EQ(popup->descriptionText->GetText(), English("popup.check_internet_connection"));
    popup->ShowText("Unknown error type :7");
    // Selecting the locale again must not bring back the earlier localized text: plain text has to
    // end that binding.
    engine::LocalizationSettings::Shared().SetSelectedLocale("en");
    ui.Frames(1);
    EXPECT_EQ(popup->descriptionText->GetText(), "Unknown error type :7");
    EXPECT_FALSE(Shown(popup->loadingAnimation));
    ASSERT_EQ(popup->closeButtons.size(), 2u);
    popup->closeButtons[button]->Press();
    EXPECT_TRUE(popup->IsClosing());
    // The count drops when the close begins, not when the fade-out ends.
    EXPECT_EQ(ui.controller->OpenedUIElementsCount(), 0);
  }
}

TEST_F(AdsPopupsTest, TapToRevealStaysHiddenUntilTouchedButNotWhileClosing) {
  UiScene ui;
  auto* popup = ui.controller->ShowPopup<AdsLoadingPopup>(kLoading);
  popup->SetTapToReveal();
  ui.Frames(40);
  EXPECT_FLOAT_EQ(popup->Group()->alpha, 0.0f);
  TouchMiddle(ui);
  // No frame runs between the touch and this check, so the reveal is a jump, not a fade.
  EXPECT_FLOAT_EQ(popup->Group()->alpha, 1.0f);
  EXPECT_FALSE(popup->TapToRevealRequired());

  auto* closing = ui.controller->ShowPopup<AdsLoadingPopup>(kLoading);
  closing->SetTapToReveal();
  ui.Frames(1);
  closing->Close();
  // The element still exists while it closes, so a touch at this moment must not bring it back
  // into view.
  TouchMiddle(ui);
  EXPECT_FLOAT_EQ(closing->Group()->alpha, 0.0f);
  EXPECT_TRUE(closing->TapToRevealRequired());
}

TEST_F(AdsPopupsTest, TheCurtainCoversTheScreenAndGoesWhenDestroyed) {
  UiScene ui;
  auto* curtain = ui.controller->ShowPopup<DoubleInterMatePopup>(UiSpawnConstants::PopupNames::DOUBLE_INTER_MATE_POPUP);
  ASSERT_NE(curtain, nullptr);
  ui.Frames(30);
  // A point near the corner shows that the curtain reaches well beyond the middle of the screen.
  EXPECT_TRUE(ui.events.IsPointerOverUI({10, 10}));
  // Destroying the node skips Close; the controller learns of it from the OnClose raised when the
  // element is freed, which takes a frame.
  ui.scene.Destroy(curtain->GetNode());
  ui.Frames(1);
  EXPECT_EQ(ui.controller->OpenedUIElementsCount(), 0);
  EXPECT_FALSE(ui.events.IsPointerOverUI({10, 10}));
}

TEST_F(AdsPopupsTest, HideBannerPopupsHoldTheBannerWhileOnScreen) {
  auto ads = std::make_shared<BannerAds>();
  UiScene ui([&](engine::Container& c) { c.Bind<Ads::IAdsService>().FromInstance(ads); });
  const auto hiding = [](bool allowOverlapped) {
    return std::function<void(PlainElement&)>([allowOverlapped](PlainElement& p) {
      // The flag is captured by value because this function runs after the outer call has
      // returned.
      p.GetNode().AddComponent<HideBannerPopup>().allowOverlapped = allowOverlapped;
    });
  };
  ui.RegisterPopup("Hiding", hiding(false));
  ui.RegisterPopup("HidingUnlessCovered", hiding(true));
  ui.RegisterPopup("Plain");
  const auto banner = [&] { return ads->BannerVisibility().Value(); };

  // Two holders: the banner comes back only when both are gone.
  auto* first = ui.controller->ShowPopup<PlainElement>("Hiding");
  EXPECT_FALSE(banner());
  auto* second = ui.controller->ShowPopup<PlainElement>("Hiding");
  first->Close();
  // Close alone does not release the hold. That happens when the component is disabled, so the
  // fade-out and the destruction need time to finish.
  ui.Frames(40);
  EXPECT_FALSE(banner());
  second->Close();
  ui.Frames(40);
  EXPECT_TRUE(banner());

  // allowOverlapped: the hold is lifted while another popup covers it.
  auto* covered = ui.controller->ShowPopup<PlainElement>("HidingUnlessCovered");
  EXPECT_FALSE(banner());
  auto* cover = ui.controller->ShowPopup<PlainElement>("Plain");
  EXPECT_TRUE(banner());
  cover->Close();
  // The cover is still fading out here, but its overlap mark went when its close began, so the
  // hold is back at once.
  EXPECT_FALSE(banner());
  covered->Close();
  ui.Frames(40);
  EXPECT_TRUE(banner());
}

}  // namespace
}  // namespace BW::Ui
