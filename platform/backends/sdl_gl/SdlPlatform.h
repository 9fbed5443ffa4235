#pragma once
// The window front end: an SDL2 window (portrait by default, resizable, HiDPI-aware) with a GL 3.3
// core context, vsync as the lifecycle asks (off by default), the GL renderer, SDL input, the
// SDL_mixer backend (or the null mixer when there is no sound device) and the debug panel. Run()
// paces frames to the target frame rate and hands each one to the shared AppRunner.

#include <memory>
#include <optional>
#include <string>

#include "backends/sdl_gl/DebugPanel.h"
#include "backends/sdl_gl/GlRenderer.h"
#include "backends/sdl_gl/SdlInputSource.h"
#include "engine/app/AppLifecycle.h"
#include "engine/app/AppRunner.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/debug/DebugOptions.h"
#include "engine/input/Screen.h"

struct SDL_Window;

namespace engine {

struct WindowSettings {
  std::string title = "Slide Paint";
  int width = 540;    // points
  int height = 960;
  bool hidden = false;
};

class SdlPlatform {
 public:
  // Opens the window and everything in it; nullptr (logged) when there is no display or no GL 3.3.
  // A hidden window may also open on SDL's invisible "offscreen" driver.
  static std::unique_ptr<SdlPlatform> Create(const WindowSettings& settings, AppLifecycle& lifecycle, Screen& screen,
                                             std::shared_ptr<DebugOptions> debugOptions);
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  GlRenderer& Renderer() { return *renderer_; }
  SdlInputSource& InputSource() { return *input_; }
  const std::shared_ptr<IAudioBackend>& AudioBackend() const { return audio_; }
  SDL_Window* Window() const { return window_; }

  // The display's refresh rate in Hz (0 when unknown) and its reported density.
  int DisplayRefreshRate() const;
  float DisplayDpi() const;
  // Refreshes the screen's size, density and refresh rate from the window.
  void UpdateScreen(Screen& screen) const;

  // Runs frames until a quit, or `maxFrames` frames. Pauses (minimised) keep the queue drained but
  // do not step game time. Returns the frames run.
  long Run(AppRunner& runner, FrameLoop& loop, std::optional<long> maxFrames);

 private:
  SdlPlatform() = default;
  void ApplyVSync();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  AppLifecycle* lifecycle_ = nullptr;
  int appliedVSync_ = 0;
  Screen* screen_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<SdlInputSource> input_;
  std::unique_ptr<DebugPanel> panel_;
  std::shared_ptr<IAudioBackend> audio_;
};

}  // namespace engine
