#pragma once
// A headless game scene with the UI core installed, for the UI tests: a stepped loop with tweens,
// a 1080 x 1920 canvas, the scene container with the game settings, and plain element templates.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screen/style/GameSettings.h"
#include "ui/BaseUiSpawned.h"
#include "ui/UiController.h"
#include "ui/UiInstaller.h"
#include "ui/UiSpawnConstants.h"

namespace BW::Ui::Testing {

// An element with nothing of its own.
class PlainElement : public UiSpawn::BaseUiSpawned {};

// The game screen's kind of element: the back key does nothing to it.
class BackIgnoringScreen : public UiSpawn::BaseUiSpawned {
 protected:
  std::unique_ptr<NativeExitButton::BaseNativeButtonProvider> PrepareNativeButtonProvider() override {
    return std::make_unique<NativeExitButton::NotSupportNativeButtonProvider>(*this);
  }
};

// The shipped tables with English selected; false when they cannot be read.
inline bool LoadEnglishTexts() {
  auto& texts = engine::LocalizationSettings::Shared();
  if (!texts.LoadDirectory(std::filesystem::path(BW_ASSETS_DIR) / "localization")) return false;
  texts.SetSelectedLocale("en");
  return true;
}

struct UiScene {
  engine::FrameLoop loop;
  engine::TweenManager tweens{loop};
  std::shared_ptr<engine::TemplateRegistry> templates = std::make_shared<engine::TemplateRegistry>();
  std::shared_ptr<engine::Container> container = std::make_shared<engine::Container>();
  std::shared_ptr<Screen::GameSettings> settings = std::make_shared<Screen::GameSettings>();
  engine::Input input;
  engine::EventSystem events;
  engine::Scene scene{"Gameplay"};
  UiRoot root;
  std::shared_ptr<UiController> controller;

  explicit UiScene(std::function<void(engine::Container&)> bindMore = {}) {
    scene.Attach(loop);
    scene.SetTemplates(templates);
    engine::Canvas::SetScreenSize(loop, {1080, 1920});
    root = BuildUiRoot(scene);
    container->Bind<Screen::GameSettings>().FromInstance(settings);
    if (bindMore) bindMore(*container);
    RegisterUiTemplates(*templates);
    InstallUi(container, scene, root, {&input, &events, &loop});
    container->Initialize();
    controller = container->Resolve<UiController>();
  }

  // A full-screen element template at `path`: a canvas group, a backdrop that takes the pointer, T.
  template <class T = PlainElement>
  void Register(const std::string& path, std::function<void(T&)> setUp = {}) {
    templates->Register(path, [setUp](engine::Node& root, const engine::InstantiateArgs&) {
      auto& rect = root.AddComponent<engine::RectTransform>();
      rect.SetAnchors({0, 0}, {1, 1});
      rect.SetSizeDelta({0, 0});
      root.AddComponent<engine::CanvasGroup>();
      root.AddComponent<engine::Image>();
      T& element = root.AddComponent<T>();
      if (setUp) setUp(element);
    });
  }
  template <class T = PlainElement>
  void RegisterPopup(const std::string& name, std::function<void(T&)> setUp = {}) {
    Register<T>(UiSpawn::UiSpawnConstants::PopupPath(name), std::move(setUp));
  }
  template <class T = PlainElement>
  void RegisterScreen(const std::string& name, std::function<void(T&)> setUp = {}) {
    Register<T>(UiSpawn::UiSpawnConstants::ScreenPath(name), std::move(setUp));
  }

  void Frames(int count, double dt = 0.01) {
    for (int i = 0; i < count; ++i) loop.Step(dt);
  }
  // One frame with these input events fed first, as the app runner does.
  void FrameWith(std::initializer_list<engine::InputEvent> events, double dt = 0.01) {
    input.BeginFrame();
    for (const auto& e : events) input.Feed(e);
    loop.Step(dt);
  }
  void PressBack() {
    FrameWith({engine::InputEvent::Key(engine::InputEvent::Type::KeyDown, engine::KeyCode::Escape)});
    FrameWith({engine::InputEvent::Key(engine::InputEvent::Type::KeyUp, engine::KeyCode::Escape)});
  }
  std::size_t Children(const engine::Ref<engine::Node>& parent) const { return parent ? parent->ChildCount() : 0; }
};

}  // namespace BW::Ui::Testing
