#include "backends/sdl_gl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "backends/sdl_gl/SdlMixerBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const WindowSettings& settings, AppLifecycle& lifecycle, Screen& screen,
                                                  std::shared_ptr<DebugOptions> debugOptions) {
  // Touches arrive as touches; the mouse echoes SDL would make of them are marked and dropped.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogError(std::string("Window: SDL could not start the video system: ") + SDL_GetError());
    return nullptr;
  }
  // With no display SDL quietly falls back to an invisible driver; a window nobody can see would
  // run for ever looking like success. Only a hidden window, or a driver asked for by name, may use it.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!settings.hidden && !std::getenv("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy")) {
    LogError("Window: there is no display to open a window on (SDL found only the \"" + driver +
             "\" video driver); set DISPLAY or run under xvfb-run");
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
  platform->lifecycle_ = &lifecycle;
  platform->screen_ = &screen;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // UI masks clip through the stencil when the renderer cannot draw into its own multisampled target.
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  platform->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                       settings.height, flags);
  if (!platform->window_) {
    LogError(std::string("Window: cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  platform->context_ = SDL_GL_CreateContext(platform->window_);
  if (!platform->context_) {
    LogError(std::string("Window: no OpenGL 3.3 core context: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(platform->window_, platform->context_);
  platform->ApplyVSync();  // off unless the game asked for it: frame pacing is ours
  platform->renderer_ = std::make_unique<GlRenderer>(platform->window_);
  if (!platform->renderer_->Ready()) LogError("Window: the GL renderer is not ready; only clearing the screen");
  platform->input_ = std::make_unique<SdlInputSource>(platform->window_, lifecycle);
  platform->panel_ = std::make_unique<DebugPanel>(platform->window_, platform->context_, debugOptions);
  platform->input_->SetHook([panel = platform->panel_.get()](const SDL_Event& e) { return panel->ProcessEvent(e); });
  platform->input_->SetDebugToggle([debugOptions] {
    if (debugOptions) debugOptions->Toggle();
  });
  platform->renderer_->SetOverlay([panel = platform->panel_.get()] { panel->Draw(); });
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) platform->audio_ = SdlMixerBackend::Open();
  else LogWarning(std::string("Audio: SDL could not start audio: ") + SDL_GetError());
  if (!platform->audio_) platform->audio_ = std::make_shared<NullAudioBackend>();

  lifecycle.SetRefreshRate(platform->DisplayRefreshRate());
  platform->UpdateScreen(screen);
  return platform;
}

SdlPlatform::~SdlPlatform() {
  panel_.reset();
  renderer_.reset();
  if (auto mixer = std::dynamic_pointer_cast<SdlMixerBackend>(audio_)) mixer->Close();
  audio_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlPlatform::ApplyVSync() {
  appliedVSync_ = lifecycle_->VSyncCount();
  // GL swaps wait for one refresh at most; more than one is treated as one.
  if (SDL_GL_SetSwapInterval(appliedVSync_ > 0 ? 1 : 0) != 0 && appliedVSync_ > 0)
    LogWarning(std::string("Window: the driver will not wait for the display: ") + SDL_GetError());
}

int SdlPlatform::DisplayRefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = window_ ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0;
  if (SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

namespace {
float DisplayDpiOf(SDL_Window* window) {
  float ddpi = 0;
  const int display = window ? std::max(SDL_GetWindowDisplayIndex(window), 0) : 0;
  if (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return 0;
  return ddpi;
}
}  // namespace

float SdlPlatform::DisplayDpi() const { return DisplayDpiOf(window_); }

void SdlPlatform::UpdateScreen(Screen& screen) const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  screen.SetSize(w, h);
  screen.SetReportedDpi(DisplayDpi());
  screen.SetRefreshRate(DisplayRefreshRate());
}

long SdlPlatform::Run(AppRunner& runner, FrameLoop& loop, std::optional<long> maxFrames) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  double last = seconds();
  long frames = 0;
  while (!lifecycle_->IsQuitRequested() && (!maxFrames || frames < *maxFrames)) {
    if (lifecycle_->IsPaused()) {
      // Minimised: keep events and posted work flowing, but game time stands still.
      Input idle;
      input_->Pump(idle);
      loop.DrainMainQueue();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      last = seconds();
      continue;
    }
    if (lifecycle_->VSyncCount() != appliedVSync_) ApplyVSync();
    // With vsync on the swap waits for the display; pacing on top would halve the rate.
    const double wait = appliedVSync_ > 0 ? 0.0 : lifecycle_->Pacer().NextFrameDelay(seconds());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    const double now = seconds();
    // A long stall (a debugger, a dragged window) counts as one short frame, not a jump in time.
    const double dt = std::min(now - last, 0.25);
    last = now;
    if (frames % 30 == 0) UpdateScreen(*screen_);
    runner.RunFrame(dt);
    ++frames;
  }
  return frames;
}

}  // namespace engine
