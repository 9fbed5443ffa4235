/*
 * Shows one level in a window through a tilted orthographic camera and can save a rendered frame
 * as a PNG. ViewLevel reads the options, opens the window, builds a scene of camera, light and
 * level, then gives the loop and scene to a runner that the window drives until it returns.
 * PreviewFraming sits on the camera node and refits the view on every LateUpdate, so a resized
 * window still shows the whole level. Tweens, scene and runner all share the one frame loop, which
 * is declared before them and so is destroyed after them.
 */
#include "LevelView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <glm/trigonometric.hpp>

#include "backends/sdl_gl/SdlPlatform.h"
#include "engine/app/AppLifecycle.h"
#include "engine/app/AppRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/debug/DebugOptions.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/LightSource.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "screen/tiles/LevelPreview.h"

namespace BW::LevelTools {

namespace {

constexpr float kTilt = 75;  // degrees, as the game camera looks at the field
// The projection is orthographic, so this distance does not change how large the level looks. It
// only has to keep the field between the clip planes.
constexpr float kDistance = 20;

// Keeps the whole level in view whatever the window's shape.
class PreviewFraming : public engine::Component {
 public:
  PreviewFraming(engine::SceneCamera& camera, int width, int height) : camera_(camera), width_(width), height_(height) {}

 protected:
  void LateUpdate(const engine::FrameTime&) override {
    engine::Camera& camera = camera_.GetCamera();
    // A window without height has no usable aspect, so 9:16 stands in, the same shape as the 540 x
    // 960 window opened below.
    const float aspect = camera.PixelHeight() > 0 ? camera.Aspect() : 9.0f / 16.0f;
    const float margin = 1.5f;
    // The tilt foreshortens the field's depth by sin 75, about 0.97. A 10 x 10 level needs 11.5 *
    // 0.97 + 0.6, about 11.7 units of height, but at aspect 0.5625 its width needs 11.5 / 0.5625,
    // about 20.4. The larger wins, and half of it, about 10.2, becomes the size.
    const float seenDepth = (static_cast<float>(height_) + margin) * std::sin(glm::radians(kTilt)) + 0.6f;
    camera.SetOrthographicSize(std::max(seenDepth, (static_cast<float>(width_) + margin) / aspect) * 0.5f);
  }

 private:
  engine::SceneCamera& camera_;
  int width_, height_;
};

}  // namespace

int ViewLevel(const Gameplay::Level& level, const std::string& name, const std::map<std::string, std::string>& options) {
  std::optional<long> frames;
  // Text that is not a number reads as 0 and is raised to 1. Without the option the value stays
  // empty, which means no frame limit.
  if (auto it = options.find("frames"); it != options.end()) frames = std::max(1L, std::atol(it->second.c_str()));
  std::optional<std::string> screenshot;
  if (auto it = options.find("screenshot"); it != options.end()) screenshot = it->second;

  engine::FrameLoop loop;
  engine::TweenManager tweens(loop);
  engine::Input input;
  engine::Screen screen;
  engine::AppLifecycle lifecycle;
  auto debugOptions = std::make_shared<engine::DebugOptions>();
  auto window = engine::SdlPlatform::Create({"Level " + name, 540, 960, false}, lifecycle, screen, debugOptions);
  if (!window) {
    std::fprintf(stderr, "levels view: no window could be opened\n");
    return 1;
  }
  lifecycle.ConfigureFrameRateFromDisplay();

  engine::Scene scene("LevelPreview");
  scene.Attach(loop);
  engine::Node& cameraNode = scene.CreateNode("Main Camera");
  auto& camera = cameraNode.AddComponent<engine::SceneCamera>();
  camera.GetCamera().SetOrthographic(true);
  camera.GetCamera().SetClipPlanes(0.3f, kDistance * 2);
  camera.GetCamera().SetClearColor({0.93f, 0.9f, 0.86f, 1});
  const float tilt = glm::radians(kTilt);
  // About 19.3 up and 5.2 back, which is 20 units from the origin. The rotation uses the same
  // angle, so position and pitch have to change together.
  cameraNode.SetPosition({0, kDistance * std::sin(tilt), -kDistance * std::cos(tilt)});
  cameraNode.SetRotation(engine::EulerDegrees(kTilt, 0, 0));
  cameraNode.AddComponent<PreviewFraming>(camera, level.Width(), level.Height());

  engine::Node& lightNode = scene.CreateNode("Directional Light");
  lightNode.AddComponent<engine::LightSource>().Light().color = {1, 0.97f, 0.92f, 1};
  lightNode.SetRotation(engine::EulerDegrees(55, -30, 0));

  Screen::TileViewFactory looks{Screen::TileViewServices{}};
  Screen::LayOutLevel(scene, nullptr, level, looks);

  auto audio = engine::AudioSystem::Create(window->AudioBackend());
  engine::AppRunner runner(loop, input, window->InputSource(), window->Renderer(), audio, lifecycle, screen);
  runner.SetFrameBuilder(engine::AppRunner::SceneAndUi(scene));
  // Declared outside the block so that the connection lasts through window->Run.
  engine::ScopedConnection shotTicker;
  if (screenshot) {
    shotTicker = loop.AddTicker(engine::FramePhase::LateUpdate, [&](const engine::FrameTime& t) {
      // Without a frame limit the last frame cannot be known in advance, so a shot is requested on
      // every frame. With --frames 10 the requests start once frameCount reaches 9.
      if (!frames || static_cast<long>(t.frameCount) + 1 >= *frames) window->Renderer().RequestScreenshot();
    });
  }
  const long ran = window->Run(runner, loop, frames);
  if (screenshot) {
    auto shot = window->Renderer().Screenshot();
    // A missing image and a failed write both end in exit code 1, even though the level was shown.
    if (!shot || !engine::WritePng(*shot, *screenshot)) {
      std::fprintf(stderr, "levels view: the screenshot could not be saved to %s\n", screenshot->c_str());
      return 1;
    }
    std::printf("Saved a screenshot to %s\n", screenshot->c_str());
  }
  std::printf("%s: shown for %ld frames\n", name.c_str(), ran);
  return 0;
}

}  // namespace BW::LevelTools
