/*
 * Checks how the game camera frames a level, reacts to bumps, runs its preview move and slides
 * from one level to the next. Each test builds a camera rig in the fixture's scene, changes a
 * setting or starts a motion, and compares the camera with numbers worked out by hand. Time passes
 * only when a test steps the frame loop, so delays, half-way points and the order of callbacks can
 * be checked exactly. The transition tests add two field nodes and a shared event list that the
 * callbacks write to.
 */
#include "screen/field/GameCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/GameplayTestFixture.h"
#include "remote/FakeRemoteConfigProvider.h"
#include "screen/field/GameFieldPanel.h"
#include "screen/field/LevelChangeTransition.h"

namespace BW::Screen {
namespace {

struct CameraFixture : ::testing::Test {
  // The loop comes first because the tween manager takes it on construction; members are destroyed
  // in reverse, so it also outlives the scene and the tweens.
  engine::FrameLoop loop;
  engine::Scene scene;
  engine::TweenManager tweens{loop};
  std::shared_ptr<Remote::FakeRemoteConfigService> remote = std::make_shared<Remote::FakeRemoteConfigService>();
  GameCameraConfig config;

  CameraFixture() { scene.Attach(loop); }
  // Reads the config and remote values as they stand at the call, so a test that tunes them, such
  // as the bump multiplier, does so before building the rig.
  GameCamera& Rig(int w = 1080, int h = 1920) { return BuildGameCameraRig(scene, config, remote, w, h); }
  void Steps(int n, double dt) {
    for (int i = 0; i < n; ++i) loop.Step(dt);
  }
};

TEST_F(CameraFixture, TheGivenNumbersOfTheFraming) {
  GameCamera& camera = Rig();
  const float tV = 0.5f;
  const int h = 20;
  const GameCamera::State small = camera.CalculateCameraState({4, 4});
  const GameCamera::State six = camera.CalculateCameraState({6, 6});
  EXPECT_EQ(small.Position, six.Position) << "small levels are framed as 6 x 6";

  // tan(fov / 2) = 0.5: a 1 x 20 level needs distance 20.
  camera.Camera().SetFieldOfView(glm::degrees(2 * std::atan(0.5f)));
  // The distance is 20 * 0.5 / 0.5 = 20. The orthographic size is then 20 * 0.4764741 = 9.529482,
  // and z is -20 * 0.4 = -8.
  camera.SetLevelSize({1, 20});
  EXPECT_NEAR(camera.Camera().OrthographicSize(), 9.529482f, 1e-5);
  EXPECT_NEAR(glm::distance(camera.GetNode().Position(), glm::vec3(0, 20, -8)), 0, 1e-5);

  camera.SetUiMargins(0.2f, 0.1f);
  // The margins take 0.2 and 0.1 of the screen, leaving 0.7 for the level: 20 / 0.7 * 0.5 / 0.5 is
  // about 28.57, up from 20.
  const float dH = static_cast<float>(h) / 0.7f * 0.5f / tV;
  EXPECT_NEAR(camera.GetNode().Position().y, dH, 1e-4) << "the height must fit the band the HUD leaves";
  camera.SetPerspectiveCamera(true);
  EXPECT_FALSE(camera.Camera().Orthographic());
  // With the distance of 28.57 this is -(2.571 - 1.429), about -1.14.
  EXPECT_NEAR(camera.GetNode().Position().z, -(0.09f * dH - 0.1f * dH * tV), 1e-4);
  EXPECT_NEAR(camera.GetNode().EulerAngles().x, 86, 1e-3);
  camera.SetPerspectiveCamera(false);
  EXPECT_NEAR(camera.GetNode().EulerAngles().x, 75, 1e-3);
}

TEST_F(CameraFixture, ABottomInsetRaisesTheLevelByThatShareOfTheScreenAndNothingElse) {
  for (bool perspective : {false, true}) {
    SCOPED_TRACE(perspective ? "perspective" : "orthographic");
    GameCamera& camera = Rig();
    camera.SetPerspectiveCamera(perspective);
    camera.SetUiMargins(0.16f, 0.14f);
    camera.SetLevelSize({7, 9});
    // The followed point is the centre of the floor, which lies one unit below the wall tops.
    const glm::vec3 before = camera.Camera().WorldToScreenPoint({0, -1, 0});
    const float size = camera.Camera().OrthographicSize();
    camera.SetBottomInset(0.05f);
    const glm::vec3 raised = camera.Camera().WorldToScreenPoint({0, -1, 0});
    // The inset of 0.05 is 96 pixels of 1920. The projection is tilted, so the shift may differ
    // from that by 3 percent, about 2.9 pixels.
    EXPECT_NEAR(raised.y - before.y, 0.05f * 1920, 0.05f * 1920 * 0.03f) << "up by the band";
    EXPECT_NEAR(raised.x, before.x, 0.5f);
    EXPECT_EQ(camera.Camera().OrthographicSize(), size) << "the level keeps its size";
    camera.SetLevelSize({9, 7});
    EXPECT_EQ(camera.BottomInset(), 0.05f) << "kept for the next level";
    // Clearing the inset and returning to the first size must give the first picture again, which
    // shows that insets do not add up over level changes.
    camera.SetBottomInset(0);
    camera.SetLevelSize({7, 9});
    EXPECT_NEAR(camera.Camera().WorldToScreenPoint({0, -1, 0}).y, before.y, 0.01f);
  }
}

TEST_F(CameraFixture, ALevelOfAnySizeStaysInsideTheViewClearOfTheHud) {
  const struct {
    int w, h;
  } screens[] = {{1080, 1920}, {1920, 1080}};
  const struct {
    int w, h;
  } levels[] = {{4, 4}, {7, 9}, {9, 7}, {12, 20}, {20, 12}, {30, 30}, {8, 40}};
  for (const auto& screen : screens)
    for (bool perspective : {false, true}) {
      GameCamera& camera = Rig(screen.w, screen.h);
      camera.SetPerspectiveCamera(perspective);
      // The allowed band runs from 0.18 to 0.9 of the screen height: 345.6 to 1728 pixels on the
      // tall screen, 194.4 to 972 on the wide one.
      camera.SetUiMargins(0.1f, 0.18f);
      for (const auto& level : levels) {
        SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h) + (perspective ? " perspective " : " ortho ") +
                     std::to_string(level.w) + "x" + std::to_string(level.h));
        camera.SetLevelSize({level.w, level.h});
        const engine::Camera& view = camera.Camera();
        // The edges of the background ring's hole (0.6 inside the level's outline, over the border
        // walls), at floor and wall-top height, with the field centred on the origin.
        for (float x : {-1.0f, 1.0f})
          for (float z : {-1.0f, 1.0f})
            for (float y : {-1.0f, 0.0f}) {
              // A 7 x 9 level gives corners at x = ±2.9 and z = ±3.9, the same hole that
              // GameField::Init cuts with its size less 1.2.
              const glm::vec3 s = view.WorldToScreenPoint({x * (level.w * 0.5f - 0.6f), y, z * (level.h * 0.5f - 0.6f)});
              EXPECT_GE(s.x, 0);
              EXPECT_LE(s.x, screen.w);
              // Perspective fits the level's plane; the far wall tops may reach a hair into the margin.
              const float slack = perspective ? 0.01f * screen.h : 0;
              EXPECT_GE(s.y, 0.18f * screen.h - slack);
              EXPECT_LE(s.y, 0.9f * screen.h + slack);
            }
      }
    }
}

TEST_F(CameraFixture, TheBumpSpringOnTheSteppedClock) {
  remote->Provider->Values["camera_bump_enabled"] = "true";
  config.Bump.Multiplier = 2;
  GameCamera& camera = Rig();
  camera.SetLevelSize({6, 6});
  engine::Node& effect = *camera.EffectTransform();
  loop.Step(0.05);  // the component starts

  camera.Bump({1, 0, 0});
  EXPECT_EQ(camera.BumpAnimator().Velocity(), glm::vec3(20, 0, 0));
  // Damping only: v' = v - 10 v dt, x += (v + v') / 2 dt, then the offset limit of 1.
  const float expected[] = {0.75f, 1.0f, 1.0f};
  for (float x : expected) {
    loop.Step(0.05);
    EXPECT_NEAR(camera.BumpAnimator().Position().x, x, 1e-5);
    EXPECT_NEAR(effect.LocalEulerAngles().z, 2 * x, 1e-3) << "a slide right rolls about z";
  }
  camera.Bump({0, 1, 0});
  loop.Step(0.05);
  EXPECT_GT(360 - effect.LocalEulerAngles().x, 0.1f) << "a slide up tilts about x";

  // This must be one long step: the same time in short steps would run the spring as usual instead
  // of resetting it.
  loop.Step(0.6);
  EXPECT_EQ(camera.BumpAnimator().Position(), glm::vec3(0)) << "a long gap resets the spring";
  EXPECT_EQ(camera.BumpAnimator().Velocity(), glm::vec3(0));

  camera.EnableBumpElastic(true);
  // Set on the running animator, since the rig is already built. The 200 steps give the spring
  // four seconds to settle.
  camera.BumpAnimator().Config().ElasticStrength = 100;
  camera.Bump({1, 0, 0});
  Steps(200, 0.02);
  EXPECT_NEAR(camera.BumpAnimator().Position().x, 0, 1e-3) << "the elastic pulls it home";

  camera.Bump({1, 0, 0});
  loop.Step(0.02);
  // Changing the stored value does not reset the spring by itself: the position is still off zero
  // after the next step, and only the Updated event brings it back.
  remote->Provider->Values["camera_bump_enabled"] = "false";
  camera.Bump({1, 0, 0});
  loop.Step(0.02);
  const glm::vec3 frozen = camera.BumpAnimator().Position();
  EXPECT_NE(frozen, glm::vec3(0));
  remote->Updated.Raise();
  EXPECT_EQ(camera.BumpAnimator().Position(), glm::vec3(0)) << "switched off remotely: reset at the update";
  EXPECT_EQ(effect.LocalRotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(CameraFixture, SlideStartsBumpTheCameraTheWayTheBallGoes) {
  remote->Provider->Values["camera_bump_enabled"] = "true";
  Gameplay::Testing::Play play({"#####", "#S..#", "#...#", "#####"});
  // The play has its own loop, so the scene moves over to it and the camera and the ball share one
  // clock.
  scene.Detach();
  scene.Attach(play.loop);
  GameCamera& camera = Rig();
  GameCameraFeedback feedback(camera, *play.model);
  // The moves follow one another: right along the top row, down the right side, then left along
  // the bottom. Each starts where the last one ended, so their order matters.
  const struct {
    char move;
    glm::vec3 velocity;
  } cases[] = {{'R', {20, 0, 0}}, {'D', {0, -20, 0}}, {'L', {-20, 0, 0}}};
  for (const auto& c : cases) {
    // Clears what the previous slide left, so the velocity read below comes from this move alone.
    camera.BumpAnimator().Reset(nullptr);
    play.model->MoveBall(Gameplay::DirectionFromLetter(c.move).value());
    EXPECT_EQ(camera.BumpAnimator().Velocity(), c.velocity) << c.move;
    play.driver->PlaySwipe(Gameplay::GridVector::Zero);  // settles the slide
  }
  feedback.Dispose();
  camera.BumpAnimator().Reset(nullptr);
  // The ball now stands at the bottom left with open cells to its right, so the move itself is
  // possible and the missing bump is due to the disposal.
  play.model->MoveBall(Gameplay::GridVector::Right);
  EXPECT_EQ(camera.BumpAnimator().Velocity(), glm::vec3(0)) << "disposed: no more bumps";
}

TEST_F(CameraFixture, TheShopPreviewMovesTheCameraAndItsSizeTogether) {
  GameCamera& camera = Rig();
  camera.SetLevelSize({6, 6});
  const glm::vec3 from = camera.GetNode().Position();
  const float fromSize = camera.Camera().OrthographicSize();
  camera.TranslateCamera({0, 4, -2}, 3, 0.5, engine::Ease::Linear);
  // Five steps are 0.25 s, half of the 0.5 s move. With linear easing both position and size must
  // be the mean of start and target.
  Steps(5, 0.05);
  EXPECT_NEAR(glm::distance(camera.GetNode().Position(), (from + glm::vec3(0, 4, -2)) * 0.5f), 0, 1e-4);
  EXPECT_NEAR(camera.Camera().OrthographicSize(), (fromSize + 3) * 0.5f, 1e-4);
  // Six more steps reach 0.55 s, just past the end, so rounding in the summed steps cannot leave
  // the move unfinished.
  Steps(6, 0.05);
  EXPECT_EQ(camera.GetNode().Position(), glm::vec3(0, 4, -2));
  EXPECT_EQ(camera.Camera().OrthographicSize(), 3);

  // A new rig sequence completes the one before it at once.
  engine::Sequence first = camera.StartBaseAnimation();
  first.Append(engine::DoMove(camera.GetNode(), {0, 9, 0}, 1));
  loop.Step(0.05);
  // Only 0.05 s of the one-second move has run. The old sequence must jump to its end at y = 9,
  // not stop where it was.
  camera.StartBaseAnimation();
  EXPECT_FALSE(first.IsActive());
  EXPECT_EQ(camera.GetNode().Position(), glm::vec3(0, 9, 0));
}

TEST_F(CameraFixture, FarPlaneFollowsTheCamera) {
  GameCamera& camera = Rig();
  camera.SetLevelSize({10, 30});
  loop.Step(0.02);
  // The camera's distance from the origin, where the level is centred, plus 10 units of room
  // behind it.
  EXPECT_NEAR(camera.Camera().FarClip(), glm::length(camera.GetNode().Position()) + 10, 1e-4);
}

TEST_F(CameraFixture, TheFieldPanelGivesTheCameraTheHudMarginsOnlyWhenItMoves) {
  GameCamera& camera = Rig();
  camera.SetLevelSize({8, 30});  // tall: the height decides the distance
  // A 1000-unit panel at scale 1.5 (x) and 2 (y), centred 900 px up a 1920 px screen.
  FieldPanelGeometry panel{{540, 900}, 1000, {1.5f, 2}, 60, 80, 1920};
  const FieldPanelMargins margins = CalculateFieldPanelMargins(panel);
  EXPECT_NEAR(margins.Top, (60 * 2 - (900 + 750) + 1920) / 1920.0f, 1e-6);
  EXPECT_NEAR(margins.Bottom, (900 - 750 + 80 * 2) / 1920.0f, 1e-6);

  FieldPanelTracker tracker;
  EXPECT_TRUE(tracker.Update(panel, camera));
  const float framed = camera.GetNode().Position().y;
  const float tV = std::tan(glm::radians(kGameCameraFieldOfView) * 0.5f);
  EXPECT_NEAR(framed, 30 / (1 - margins.Top - margins.Bottom) * 0.5f / tV, 1e-3);

  panel.Position.y += 5e-6f;  // below the threshold of movement
  // A new height alone must not reframe the level, because the tracker compares positions only.
  // The next real move picks it up together with the new position.
  panel.RectHeight = 500;
  EXPECT_FALSE(tracker.Update(panel, camera));
  EXPECT_EQ(camera.GetNode().Position().y, framed);
  panel.Position.y += 0.01f;
  EXPECT_TRUE(tracker.Update(panel, camera));
  EXPECT_NE(camera.GetNode().Position().y, framed);
}

struct TransitionFixture : CameraFixture {
  std::vector<std::string> events;
  engine::Node& oldField = scene.CreateNode("Old Field");
  engine::Node& newField = scene.CreateNode("New Field");
  // Declared after the new field, because members are initialised in order and the trail is added
  // to that node.
  engine::TrailRenderer* trail = &newField.AddComponent<engine::TrailRenderer>();

  LevelContext Context(engine::Node& field, int width, std::string name) {
    // The callback notes which field was disposed, so the tests can check when that happens among
    // the other events.
    return {field.GetRef(), width, [this, name] { events.push_back("dispose " + name); }};
  }
};

TEST_F(TransitionFixture, TheFirstLevelIsFramedAtOnce) {
  GameCamera& camera = Rig();
  LevelChangeTransition transition(camera, std::nullopt, Context(newField, 7, "new"), [this] { events.push_back("feedback"); },
                                   config.Transition, 50);
  transition.StartTransition({7, 9}, [this] { events.push_back("complete"); });
  // No step has run yet, so the completion callback must come from inside StartTransition itself.
  EXPECT_EQ(events, std::vector<std::string>{"complete"});
  EXPECT_EQ(camera.GetNode().Position(), camera.CalculateCameraState({7, 9}).Position);
  Steps(60, 0.05);
  EXPECT_EQ(events, std::vector<std::string>{"complete"}) << "no transition feedback for the first level";
}

TEST_F(TransitionFixture, ALaterLevelWaitsThenSlidesForASecondAndEndsTheOldOneLast) {
  GameCamera& camera = Rig();
  camera.SetLevelSize({5, 5});
  const glm::vec3 startCamera = camera.GetNode().Position();
  // The resting place of the new field, which equals GameField::LevelOffset for 7 x 9; the slide
  // has to end exactly here.
  newField.SetPosition({-3, 0, -4});
  trail->SetEmitting(true);
  LevelChangeTransition transition(camera, Context(oldField, 5, "old"), Context(newField, 7, "new"),
                                   [this] { events.push_back("feedback"); }, config.Transition, 50);
  // The background room plus half of each level's width: 50 + 2.5 + 3.5 = 56.
  EXPECT_EQ(transition.FieldDistance(), 56);
  transition.StartTransition({7, 9}, [this] {
    events.push_back(std::string("complete, trail ") + (trail->Emitting() ? "on" : "off"));
  });
  const glm::vec3 target = camera.CalculateCameraState({7, 9}).Position;
  // The new field is set aside at once, at -3 + 56 = 53, with its trail off before anything moves.
  EXPECT_EQ(newField.Position(), glm::vec3(53, 0, -4));
  EXPECT_FALSE(trail->Emitting());

  Steps(4, 0.05);  // 0.2 s: the delay
  EXPECT_EQ(newField.Position().x, 53);
  EXPECT_EQ(camera.GetNode().Position(), startCamera);
  Steps(10, 0.05);  // 0.7 s: half way, and InOutQuad is at half there
  // Half of the distance is 28, so the new field is at 25 while the old one has gone from 0 to
  // -28.
  EXPECT_NEAR(newField.Position().x, 53 - 28, 1e-3);
  EXPECT_NEAR(oldField.Position().x, -28, 1e-3);
  Steps(1, 0.05);
  EXPECT_TRUE(events.empty());
  // Nothing was reported at 0.75 s, so the feedback has to fall between there and 0.85 s, before
  // the slide is over.
  Steps(2, 0.05);  // 0.85 s
  EXPECT_EQ(events, std::vector<std::string>{"feedback"});
  Steps(6, 0.05);  // 1.15 s
  EXPECT_EQ(events.size(), 1u);
  loop.Step(0.05 + 1e-6);  // 1.2 s, past the rounding of twenty-four steps
  // The order matters: the old field is disposed before the completion callback, and that callback
  // still sees the trail off.
  EXPECT_EQ(events, (std::vector<std::string>{"feedback", "dispose old", "complete, trail off"}));
  EXPECT_TRUE(trail->Emitting()) << "the new field's trail emits again after the callback";
  EXPECT_EQ(newField.Position(), glm::vec3(-3, 0, -4));
  EXPECT_EQ(oldField.Position(), glm::vec3(-56, 0, 0));
  EXPECT_NEAR(glm::distance(camera.GetNode().Position(), target), 0, 1e-4);
  EXPECT_NEAR(camera.Camera().OrthographicSize(), camera.CalculateCameraState({7, 9}).OrthographicSize, 1e-4);
}

}  // namespace
}  // namespace BW::Screen
