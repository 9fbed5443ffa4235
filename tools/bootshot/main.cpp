// bootshot OUT_DIR: draws the boot's splash, its terms popup over it and the consent form into
// OUT_DIR/splash.png, terms.png and consent.png (540 x 960), as the first launch shows them.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "backends/sdl_gl/SdlPlatform.h"
#include "boot/BootInstaller.h"
#include "core/localization/LocalizationSetup.h"
#include "engine/app/AppRunner.h"
#include "engine/debug/DebugOptions.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"

// Exits with 1 for a wrong argument count, and with 3 when the platform cannot be created or an
// image cannot be captured or written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: bootshot OUT_DIR\n";
    return 1;
  }
  const std::filesystem::path out = argv[1];
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The window, the canvas and the render call all take this one size, so layout and captured
  // pixels agree.
  const int w = 540, h = 960;
  engine::FrameLoop loop;
  engine::AppLifecycle lifecycle;
  engine::Screen screen;
  auto platform = engine::SdlPlatform::Create({"bootshot", w, h, true}, lifecycle, screen, std::make_shared<engine::DebugOptions>());
  if (!platform) return 3;
  engine::TweenManager tweens(loop);
  engine::Canvas::SetScreenSize(loop, {static_cast<float>(w), static_cast<float>(h)});
  BW::Core::SetUpLocalization(engine::LocalizationSettings::Shared(), std::string(BW_ASSETS_DIR) + "/localization");
  auto templates = std::make_shared<engine::TemplateRegistry>();
  BW::Boot::RegisterBootTemplates(*templates);

  // Each image gets a fresh scene, so nothing from the previous one shows; the loop, templates and
  // platform are shared.
  const auto shoot = [&](const char* name, std::initializer_list<const char*> paths) {
    engine::Scene scene;
    scene.SetTemplates(templates);
    scene.Attach(loop);
    for (const char* path : paths) scene.Instantiate(path);
    // 30 steps of 1/60 s give the scene half a second of simulated time before it is drawn.
    for (int i = 0; i < 30; ++i) loop.Step(1.0 / 60);
    engine::RenderFrame frame;
    engine::AppRunner::SceneAndUi(scene)(frame, w, h);
    // The capture is requested before the frame is rendered and collected after it.
    platform->Renderer().RequestScreenshot();
    platform->Renderer().Render(frame);
    const auto shot = platform->Renderer().Screenshot();
    if (!shot || !engine::WritePng(*shot, out / name)) return false;
    std::cout << "wrote " << (out / name).string() << "\n";
    return true;
  };
  // The chain stops at the first failure, so images written before it remain in the output folder.
  const bool ok = shoot("splash.png", {"Boot/SplashOverlay"}) &&
                  shoot("terms.png", {"Boot/SplashOverlay", "Privacy/TermsOfUsePopup"}) &&
                  shoot("consent.png", {"Boot/SplashOverlay", "Privacy/ConsentFormPopup"});
  return ok ? 0 : 3;
}
