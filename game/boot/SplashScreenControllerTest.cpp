/*
 * Drives the splash through its fades in fixed steps of 0.05 seconds and reads the overlay's alpha
 * between them. The fixture uses the shipped overlay template, wrapped to count how often it is
 * built, and sets the fade to 0.5 seconds, which is ten steps. The tests cover a full fade, a Hide
 * during the fade-in and a repeated Hide.
 */
#include "boot/SplashScreenController.h"

#include <gtest/gtest.h>

#include "boot/BootInstaller.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

namespace BW::Boot {
namespace {

struct SplashFixture : ::testing::Test {
  // Members are destroyed in reverse order, so the scene and its splash go before the tween
  // manager and the loop they use.
  engine::FrameLoop loop;
  engine::TweenManager tweens{loop};
  engine::Scene scene;
  SplashScreenController* splash = nullptr;
  int overlaysMade = 0;

  SplashFixture() {
    auto templates = std::make_shared<engine::TemplateRegistry>();
    RegisterBootTemplates(*templates);
    // Copied before the same path is registered again, so the wrapper calls the shipped builder
    // and not itself.
    const engine::TemplateBuilder shipped = *templates->Find("Boot/SplashOverlay");
    templates->Register("Boot/SplashOverlay", [this, shipped](engine::Node& root, const engine::InstantiateArgs& args) {
      ++overlaysMade;
      shipped(root, args);
    });
    scene.SetTemplates(templates);
    scene.Attach(loop);
    splash = &scene.CreateNode("Splash").AddComponent<SplashScreenController>();
    splash->animationTime = 0.5f;
  }
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest step: 0.3 / 0.05 comes out just under 6 in floating point
    // and would be cut to 5.
    for (int i = 0; i < static_cast<int>(seconds / 0.05 + 0.5); ++i) loop.Step(0.05);
  }
  // -1 stands for no overlay, a value no fade reaches.
  float Alpha() const { return splash->Overlay() ? splash->Overlay()->alpha : -1.0f; }
  // The overlay is still there a step before the fade-out ends, and gone at its end.
  void ExpectGoneAtTheEndOfTheFadeOut() {
    Run(splash->animationTime - 0.05);
    EXPECT_GT(Alpha(), 0.0f);
    Run(0.05);
    EXPECT_EQ(splash->Overlay(), nullptr);
  }
};

TEST_F(SplashFixture, FadesInOverItsTimeAndOutToNothing) {
  splash->Show();
  EXPECT_EQ(Alpha(), 0.0f);
  Run(0.25);
  EXPECT_GT(Alpha(), 0.0f);
  EXPECT_LT(Alpha(), 1.0f);
  Run(0.25);
  EXPECT_EQ(Alpha(), 1.0f);

  splash->Hide();
  ExpectGoneAtTheEndOfTheFadeOut();
}

TEST_F(SplashFixture, HideDuringTheFadeInJumpsToFullAndFadesOutFromThere) {
  splash->Show();
  Run(0.2);
  splash->Hide();
  EXPECT_EQ(Alpha(), 1.0f);
  ExpectGoneAtTheEndOfTheFadeOut();
}

TEST_F(SplashFixture, ASecondHideRestartsTheFadeOutAndTheOverlayGoesOnceAtItsEnd) {
  splash->Show();
  Run(0.5);
  splash->Hide();
  // The first fade-out has 0.2 seconds left here. If it survived the second Hide, the overlay
  // would be gone before the check at 0.45 seconds.
  Run(0.3);
  splash->Hide();
  EXPECT_EQ(Alpha(), 1.0f);
  ExpectGoneAtTheEndOfTheFadeOut();
  splash->Hide();  // nothing left to hide
  EXPECT_EQ(scene.Find("Splash")->ChildCount(), 0u);

  splash->Show();  // a new overlay from the template
  EXPECT_EQ(overlaysMade, 2);
  EXPECT_EQ(Alpha(), 0.0f);
}

}  // namespace
}  // namespace BW::Boot
