/*
 * Checks the touch-blocking lock, the safe area pair and the endless rotation and tiling
 * components. Safe area state is static, so the fixture resets it before and after each of its
 * tests and also puts back the platform flag and the screen size. Its tests add sources to a
 * canvas, step frames and count SafeAreaUpdated signals to see how often the area was applied.
 */
#include <gtest/gtest.h>

#include "engine/scene/Math.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTestSupport.h"
#include "utilities/ui/InfiniteDecorations.h"
#include "utilities/ui/LockScreen.h"
#include "utilities/ui/SafeAreaSource.h"

namespace BW::Utilities {
namespace {

TEST(LockScreen, OneBlockerTakesEveryTouchUntilSwitchedOff) {
  engine::FrameLoop loop;
  engine::SceneLoader loader(loop);
  loader.Register("Main", nullptr);
  loader.LoadScene("Main");
  engine::Canvas::SetScreenSize({1080, 1920});

  LockScreen::Off();  // before any On: nothing happens
  EXPECT_EQ(LockScreen::Locker(), nullptr);
  engine::EventSystem events;
  EXPECT_FALSE(events.IsPointerOverUI({10, 10}));
  LockScreen::On();
  LockScreen::On();
  ASSERT_NE(LockScreen::Locker(), nullptr);
  EXPECT_EQ(loader.ActiveScene()->Roots().size(), 1u) << "one blocker";
  EXPECT_EQ(LockScreen::Locker()->Name(), "[ LockScreen ]");
  EXPECT_TRUE(events.IsPointerOverUI({10, 10}));
  // Points near two opposite corners show that the blocker spans the 1080 x 1920 screen.
  EXPECT_TRUE(events.IsPointerOverUI({1070, 1910}));
  LockScreen::Off();
  EXPECT_FALSE(events.IsPointerOverUI({10, 10}));
}

// A 1080 x 2340 phone, canvas of the same pixel size at scale 1.
struct SafeAreaFixture : ::testing::Test {
  std::shared_ptr<engine::Screen> screen = std::make_shared<engine::Screen>();
  engine::testing::UiTestScene* ui = nullptr;
  std::unique_ptr<engine::testing::UiTestScene> owned;
  int updates = 0;
  engine::ScopedConnection connection;

  SafeAreaFixture() {
    SafeAreaSource::ResetShared();
    SafeAreaSource::mobilePlatform = true;
    screen->SetSize(1080, 2340);
    engine::Canvas::SetScreenSize({1080, 2340});
    owned = std::make_unique<engine::testing::UiTestScene>();
    ui = owned.get();
    engine::Canvas::SetScreenSize({1080, 2340});
    // With the reference equal to the screen, one canvas unit is one pixel, so the 48-unit top
    // offset is 48 pixels.
    ui->canvasNode->GetComponent<engine::CanvasScaler>()->referenceResolution = {1080, 2340};
    ui->canvas->UpdateLayout();
    // The signal is static and outlives the fixture, while the lambda captures this; the scoped
    // connection ties the two lifetimes together.
    connection = SafeAreaSource::SafeAreaUpdated().Connect([this] { ++updates; });
  }
  ~SafeAreaFixture() override {
    SafeAreaSource::mobilePlatform = false;
    SafeAreaSource::ResetShared();
    engine::Canvas::SetScreenSize({1080, 1920});
  }
};

TEST_F(SafeAreaFixture, TopOffsetIsAlwaysTakenAndPanelsFollowTheSharedAnchors) {
  engine::RectTransform& early = ui->Panel(*ui->canvasNode, "Early", {0, 0}, {10, 10});
  early.SetAnchors({0.2f, 0.2f}, {0.3f, 0.3f});
  early.GetNode().AddComponent<SafeArea>();
  EXPECT_EQ(early.AnchorMin(), glm::vec2(0, 0)) << "the starting anchors before any source applied";
  EXPECT_EQ(early.AnchorMax(), glm::vec2(1, 1));
  // Settings made on the template, before the component wakes.
  engine::Node& fixedNode = ui->scene.Instantiate(
      [](engine::Node& root, const engine::InstantiateArgs&) {
        root.AddComponent<engine::RectTransform>().SetAnchors({0.2f, 0.2f}, {0.3f, 0.3f});
        auto& area = root.AddComponent<SafeArea>();
        area.hasTopSafeArea = area.hasBottomSafeArea = false;
      },
      "Fixed", ui->canvasNode);
  engine::RectTransform& fixed = *fixedNode.GetComponent<engine::RectTransform>();

  ui->canvasNode->AddComponent<SafeAreaSource>(screen);
  ui->Step();
  EXPECT_EQ(updates, 1);
  // No cut-out is set yet, so only the offset counts: 2292 / 2340 = 0.9794872, the same number the
  // early panel must show below.
  EXPECT_NEAR(SafeAreaSource::AnchorMax().y, (2340.0f - 48) / 2340, 1e-6);
  EXPECT_NEAR(SafeAreaSource::SafeAreaInPoints().y, 48.0f / 2340 * 2340, 1e-3);
  EXPECT_NEAR(early.AnchorMax().y, 0.9794872f, 1e-6);
  // With both flags off, the panel keeps the anchors set on the template even after a source has
  // applied.
  EXPECT_EQ(fixed.AnchorMin(), glm::vec2(0.2f, 0.2f));
  EXPECT_EQ(fixed.AnchorMax(), glm::vec2(0.3f, 0.3f));

  // A cut-out moving to the other side without changing size is not applied again.
  screen->SetSafeArea({0, 0, 1080, 2340 - 80});
  ui->Step();
  // The height fell from 2340 to 2260, which counts as a change of size.
  EXPECT_EQ(updates, 2);
  screen->SetSafeArea({0, 80, 1080, 2340 - 80});
  ui->Step();
  EXPECT_EQ(updates, 2);
  // The area now starts at 80, yet its size is still 1080 x 2260, so the anchor stays at 0 instead
  // of moving to 80 / 2340.
  EXPECT_NEAR(SafeAreaSource::AnchorMin().y, 0, 1e-6);
}

// Two sources on separate canvases share one static state, so stepping both scenes still gives a
// single update.
TEST_F(SafeAreaFixture, OnlyTheFirstSourceAppliesBeforeItsFirstFrame) {
  ui->canvasNode->AddComponent<SafeAreaSource>(screen);
  engine::testing::UiTestScene second;
  second.canvasNode->AddComponent<SafeAreaSource>(screen);
  ui->Step();
  second.Step();
  EXPECT_EQ(updates, 1);
}

TEST(InfiniteDecorations, TurnByGameTimeAndScrollByTimeSinceStart) {
  engine::testing::UiTestScene ui;
  engine::Node& spinner = ui.scene.CreateNode("Spinner");
  auto& rotation = spinner.AddComponent<InfiniteRotation>();
  rotation.speed = 90;
  rotation.axis = {0, 1, 0};
  auto& tiles = ui.ImagePanel(*ui.canvasNode, "Stripes", {0, 0}, {10, 10});
  auto& offset = tiles.GetNode().AddComponent<InfiniteTileOffset>();
  offset.speed = {0.5f, 2};
  // Twenty steps of 0.05 s make one second, so 90 degrees about y carries the z axis onto the x
  // axis.
  for (int i = 0; i < 20; ++i) ui.Step(0.05);
  const glm::vec3 forward = spinner.LocalRotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(forward.x, 1, 1e-3) << "90 degrees in one second";
  // After 1 s: 0.5 of a width across, 2 widths up (wrapped to 0).
  EXPECT_NEAR(tiles.textureOffset.x, 0.5f, 1e-4);
  // Only the upper bound is checked, because rounding can leave two whole widths wrapped to 0 or
  // to just under 1.
  EXPECT_LT(tiles.textureOffset.y, 1.0f);
}

}  // namespace
}  // namespace BW::Utilities
