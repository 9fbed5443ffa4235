/*
 * Runs a frame in a fixed order and draws it from inside the loop's step. RunFrame brings input,
 * screen size and UI events up to date, then steps the loop; the ticker added by the constructor
 * builds and renders the frame during that step, and audio follows. What gets drawn is left to a
 * replaceable builder function.
 */
#include "engine/app/AppRunner.h"

#include "engine/render/SceneCollector.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/UiCollector.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

AppRunner::AppRunner(FrameLoop& loop, Input& input, IInputSource& source, IRenderer& renderer,
                     std::shared_ptr<AudioSystem> audio, AppLifecycle& lifecycle, Screen& screen)
    : loop_(loop), input_(input), source_(source), renderer_(renderer), audio_(std::move(audio)), lifecycle_(lifecycle),
      screen_(screen) {
  // The callback holds this, so the runner must stay at one address while connected. Without a
  // builder, a cleared frame of the right size is still rendered.
  renderTicker_ = loop_.AddTicker(FramePhase::Render, [this](const FrameTime&) {
    const int w = renderer_.DrawableWidth(), h = renderer_.DrawableHeight();
    frame_.Clear();
    frame_.widthPx = w;
    frame_.heightPx = h;
    if (builder_) builder_(frame_, w, h);
    renderer_.Render(frame_);
  });
}

AppRunner::FrameBuilder AppRunner::SceneAndUi(Scene& scene, std::shared_ptr<const SpriteLibrary> sprites) {
  // The scene is held by reference and must outlive the builder; the resolver is made once, not
  // per frame.
  return [&scene, resolver = SpriteLibrary::ResolverFor(std::move(sprites))](RenderFrame& frame, int widthPx, int heightPx) {
    SceneCollector::Collect(scene, frame, widthPx, heightPx);
    UiCollector::Collect(frame, resolver);
  };
}

AppRunner::FrameBuilder AppRunner::ActiveSceneAndUi(const SceneLoader& scenes, std::shared_ptr<const SpriteLibrary> sprites) {
  return [&scenes, resolver = SpriteLibrary::ResolverFor(std::move(sprites))](RenderFrame& frame, int widthPx, int heightPx) {
    if (Scene* scene = scenes.ActiveScene()) SceneCollector::Collect(*scene, frame, widthPx, heightPx);
    UiCollector::Collect(frame, resolver);
  };
}

void AppRunner::RunFrame(double dt) {
  input_.BeginFrame();
  source_.Pump(input_);
  // Game code and the canvases' layout read the size during the step, so it must be current first.
  const int w = renderer_.DrawableWidth(), h = renderer_.DrawableHeight();
  screen_.SetSize(w, h);
  Canvas::SetScreenSize(loop_, {static_cast<float>(w), static_cast<float>(h)});
  if (events_) events_->Process(input_);
  loop_.Step(dt);
  // Unscaled time keeps audio moving at its real pace when the game's time scale changes.
  if (audio_) audio_->Update(loop_.Time().unscaledDeltaTime);
}

void AppRunner::RunFrames(long n, double dt) {
  // The quit flag is read before each frame, so a quit raised during a frame lets that frame
  // finish.
  for (long i = 0; i < n && !lifecycle_.IsQuitRequested(); ++i) RunFrame(dt);
}

}  // namespace engine
