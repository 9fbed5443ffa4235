#pragma once
// One frame of the program, the same for the window and headless: start the input frame and pump
// the source, give the canvases the drawable's size and route the pointer to the UI (then the
// world), step the frame loop (components, tasks, tweens, late update), draw in the loop's Render
// phase, then advance audio. Front ends own the clock and the pacing; this owns the order.

#include <functional>
#include <memory>

#include "engine/app/AppLifecycle.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/IInputSource.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/IRenderer.h"

namespace engine {

class EventSystem;
class Scene;
class SceneLoader;
class SpriteLibrary;

class AppRunner {
 public:
  // Fills the frame's draw data for a drawable of the given size.
  using FrameBuilder = std::function<void(RenderFrame& frame, int widthPx, int heightPx)>;

  AppRunner(FrameLoop& loop, Input& input, IInputSource& source, IRenderer& renderer, std::shared_ptr<AudioSystem> audio,
            AppLifecycle& lifecycle, Screen& screen);

  void SetFrameBuilder(FrameBuilder builder) { builder_ = std::move(builder); }
  // The usual frame: the scene's camera, meshes, trails and particles, then every canvas, with UI
  // sprites looked up in `sprites` (none: plain shapes).
  static FrameBuilder SceneAndUi(Scene& scene, std::shared_ptr<const SpriteLibrary> sprites = nullptr);
  // The same for whichever scene the loader has active at each frame (only the UI when none).
  static FrameBuilder ActiveSceneAndUi(const SceneLoader& scenes, std::shared_ptr<const SpriteLibrary> sprites = nullptr);
  // Pointer and typed text go to this event system each frame before the components run.
  void SetEventSystem(EventSystem* events) { events_ = events; }
  // Runs one frame of dt seconds (scaled by the loop's time scale for game time).
  void RunFrame(double dt);
  // Headless: n frames of dt each, stopping early when a quit was requested.
  void RunFrames(long n, double dt);
  const RenderFrame& LastFrame() const { return frame_; }

 private:
  FrameLoop& loop_;
  Input& input_;
  IInputSource& source_;
  IRenderer& renderer_;
  std::shared_ptr<AudioSystem> audio_;
  AppLifecycle& lifecycle_;
  Screen& screen_;
  FrameBuilder builder_;
  EventSystem* events_ = nullptr;
  RenderFrame frame_;
  ScopedConnection renderTicker_;
};

}  // namespace engine
