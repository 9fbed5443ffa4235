/*
 * Runs the headless front end for a few frames and checks what scripted input, drawing, audio,
 * scene loading, quitting and touch routing leave behind. The fixture and the platform share one
 * frame loop, input, lifecycle and screen; a test attaches its scene to that loop or builds a
 * loader on it. Frame numbers start at 0, so frame 4 is the fifth to run.
 */
#include "backends/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include "engine/audio/ClipSynth.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/SceneCollector.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Records what a component sees of the input in its update.
class InputProbe : public Component {
 public:
  explicit InputProbe(Input& input) : input_(input) {}
  std::vector<TouchPhase> phases;
  std::vector<long> wPressedOnFrames;

 protected:
  void Update(const FrameTime& time) override {
    // Frames without a touch add nothing, so the list holds only the phases of the gesture.
    if (auto touch = input_.FirstTouch()) phases.push_back(touch->phase);
    if (input_.GetKeyDown(KeyCode::W)) wPressedOnFrames.push_back(static_cast<long>(time.frameCount));
  }

 private:
  Input& input_;
};

class HeadlessPlatformTest : public ::testing::Test {
 protected:
  FrameLoop loop;
  Input input;
  AppLifecycle lifecycle;
  Screen screen;
  // Declared after the four objects it is given, so it is built after them and destroyed before
  // them.
  HeadlessPlatform platform{loop, input, lifecycle, screen, 720, 1280};
  Scene scene;
};

TEST_F(HeadlessPlatformTest, ScriptedInputReachesComponentsOnItsFrame) {
  scene.Attach(loop);
  auto& probe = scene.CreateNode("Probe").AddComponent<InputProbe>(input);
  platform.Script().Tap(3, KeyCode::W);
  platform.Script().Swipe(5, {100, 100}, {300, 100}, 2);
  EXPECT_EQ(platform.Run(10), 10);
  EXPECT_EQ(probe.wPressedOnFrames, std::vector<long>{3});
  // A swipe of 2 steps is seen as one Began, two Moved and one Ended, each in its own frame.
  EXPECT_EQ(probe.phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Ended}));
  EXPECT_TRUE(platform.Script().Finished());
}

TEST_F(HeadlessPlatformTest, EveryFrameIsDrawnFromTheSceneAndAudioFollowsTheClock) {
  scene.Attach(loop);
  Node& cameraNode = scene.CreateNode("Camera");
  cameraNode.AddComponent<SceneCamera>();
  cameraNode.SetPosition({0, 0, -5});
  scene.CreateNode("Box").AddComponent<MeshRenderer>(MeshBuilder::Box({1, 1, 1}), std::make_shared<Material>());
  platform.Runner().SetFrameBuilder([&](RenderFrame& frame, int w, int h) { SceneCollector::Collect(scene, frame, w, h); });
  auto source = platform.Audio()->CreateSource();
  source->PlayOneShot(ClipSynth::Tone("t", {Waveform::Sine, 440, 440, 0.25f, 0, 0, 0.5f, 0}));
  // 14 / 60 s is about 0.233 s, just short of the clip's 0.25 s.
  platform.Run(14);
  EXPECT_TRUE(source->IsPlaying());
  platform.Run(1);  // 15 frames of 1/60 s: the quarter-second clip is over
  EXPECT_FALSE(source->IsPlaying());
  // The count runs on across both calls: 14 + 1.
  EXPECT_EQ(platform.Renderer().Frames(), 15u);
  EXPECT_EQ(platform.Renderer().LastMeshCount(), 1u);
  ASSERT_NE(platform.Runner().LastFrame().camera, nullptr);
  // The width given to the platform reaches the camera through the w passed to the frame builder.
  EXPECT_EQ(platform.Runner().LastFrame().camera->PixelWidth(), 720);
  EXPECT_EQ(screen.Width(), 720);
}

TEST_F(HeadlessPlatformTest, TheLoadersActiveSceneIsWhatIsDrawn) {
  SceneLoader scenes(loop);
  const auto boxes = [](int count) {
    // The count is captured by value, because the loader runs this builder after the outer call
    // has returned.
    return [count](Scene& s) {
      s.CreateNode("Camera").AddComponent<SceneCamera>();
      for (int i = 0; i < count; ++i)
        s.CreateNode("Box").AddComponent<MeshRenderer>(MeshBuilder::Box({1, 1, 1}), std::make_shared<Material>());
    };
  };
  scenes.Register("One", boxes(1));
  scenes.Register("Three", boxes(3));
  // Set once, before any scene is loaded; the later loads show up without setting it again.
  platform.Runner().SetFrameBuilder(AppRunner::ActiveSceneAndUi(scenes));
  platform.Run(1);
  EXPECT_EQ(platform.Renderer().LastMeshCount(), 0u);  // nothing loaded yet: an empty frame, no crash
  scenes.LoadScene("One");
  platform.Run(1);
  EXPECT_EQ(platform.Renderer().LastMeshCount(), 1u);
  scenes.LoadScene("Three");
  platform.Run(2);
  // Three and not four: the box of the first scene is no longer drawn.
  EXPECT_EQ(platform.Renderer().LastMeshCount(), 3u);
}

TEST_F(HeadlessPlatformTest, AQuitRequestStopsTheRun) {
  auto c = loop.AddTicker(FramePhase::LateUpdate, [&](const FrameTime& t) {
    if (t.frameCount == 4) lifecycle.RequestQuit();
  });
  // The request comes late in frame 4, which still finishes, so frames 0 to 4 make five.
  EXPECT_EQ(platform.Run(100), 5);
}

TEST_F(HeadlessPlatformTest, TouchesGoToTheUiFirstAndTheRestReachTheWorld) {
  scene.Attach(loop);
  Node& canvasNode = scene.CreateNode("Canvas");
  canvasNode.AddComponent<Canvas>();
  Node& button = scene.CreateNode("Button", &canvasNode);
  auto& rect = button.AddComponent<RectTransform>();
  rect.SetSizeDelta({200, 100});
  button.AddComponent<Image>();
  EventSystem events;
  platform.Runner().SetEventSystem(&events);
  platform.Runner().SetFrameBuilder(AppRunner::SceneAndUi(scene));
  std::vector<glm::vec2> worldDowns;
  auto c = events.WorldPointerDown.Connect([&](const PointerEventData& e) { worldDowns.push_back(e.position); });
  platform.Script().Swipe(2, {360, 640}, {360, 640}, 1);  // the button sits in the middle of 720 x 1280
  // This swipe starts at (50, 50), well away from the 200 x 100 button in the middle, so it is the
  // one the world should receive.
  platform.Script().Swipe(6, {50, 50}, {60, 50}, 1);
  platform.Run(10);
  // One entry from two swipes: the button took the first.
  ASSERT_EQ(worldDowns.size(), 1u);
  // The recorded position is where the finger went down, not the (60, 50) where the swipe ends.
  EXPECT_EQ(worldDowns[0], glm::vec2(50, 50));
  EXPECT_EQ(platform.Renderer().LastUiCount(), 1u);
}

}  // namespace
}  // namespace engine
