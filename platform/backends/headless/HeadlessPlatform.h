#pragma once
// The headless front end: a null renderer, the null mixer and scripted input, run on a stepped
// clock. It runs the same AppRunner frame as the window, so what works here works there (except
// what is only visual).

#include <memory>

#include "backends/headless/ScriptedInputSource.h"
#include "engine/app/AppRunner.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/render/NullRenderer.h"

namespace engine {

class HeadlessPlatform {
 public:
  // Uses the caller's loop and engine services; the drawable is widthPx x heightPx.
  HeadlessPlatform(FrameLoop& loop, Input& input, AppLifecycle& lifecycle, Screen& screen, int widthPx = 1080,
                   int heightPx = 1920);

  ScriptedInputSource& Script() { return script_; }
  NullRenderer& Renderer() { return renderer_; }
  const std::shared_ptr<NullAudioBackend>& AudioBackend() const { return audioBackend_; }
  const std::shared_ptr<AudioSystem>& Audio() const { return audio_; }
  AppRunner& Runner() { return runner_; }

  // Runs n frames of dt; stops early on a quit request. Returns the frames run.
  long Run(long frames, double dt = 1.0 / 60.0);

 private:
  ScriptedInputSource script_;
  NullRenderer renderer_;
  std::shared_ptr<NullAudioBackend> audioBackend_;
  std::shared_ptr<AudioSystem> audio_;
  AppRunner runner_;
  AppLifecycle& lifecycle_;
};

}  // namespace engine
