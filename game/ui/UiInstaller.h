#pragma once
// Setting up the UI core in the game scene, for the composition root:
//   auto root = BW::Ui::BuildUiRoot(scene);
//   BW::Ui::RegisterUiTemplates(*templates);                 // the templates this area ships
//   BW::Ui::InstallUi(sceneContainer, scene, root, {&input, &events, &loop});
// A screen or popup of another area is a TemplateBuilder registered at
// UiSpawnConstants::ScreenPath(name) or PopupPath(name) whose root carries its BaseUiSpawned type.

#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace BW::Ui {

// The main canvas and the default parents of screens and popups (popups draw above screens).
struct UiRoot {
  engine::Ref<engine::Canvas> mainCanvas;
  engine::Ref<engine::Node> screens;
  engine::Ref<engine::Node> popups;
};

// A root canvas "UI" (scaled from 1080 x 1920, matching width) with full-size "Screens" and "Popups".
UiRoot BuildUiRoot(engine::Scene& scene, int sortingOrder = 0);

struct UiPlatform {
  const engine::Input* input = nullptr;           // null: no pointer or back button events
  const engine::EventSystem* events = nullptr;    // null: no press counts as over the UI
  engine::FrameLoop* loop = nullptr;              // the loop the input is polled on
};

// "UI/Popups/AdsLoadingPopup" and "UI/Popups/DoubleInterMatePopup".
void RegisterUiTemplates(engine::TemplateRegistry& templates);

// In the scene's container, in this order: UserInputService as IUserInputService; UiSpawnService as
// itself, IScreenSpawnService and IPopupSpawnService; UiController as itself and IUiController. The scene's
// injector becomes the container's, so spawned elements get their services before they wake.
void InstallUi(const std::shared_ptr<engine::Container>& sceneContainer, engine::Scene& scene, const UiRoot& root,
               const UiPlatform& platform);
// The two halves of InstallUi, for a scene that binds other services between them: the input service,
// then the spawn service and the controller (which resolves the input service) with the injector.
void InstallUserInput(engine::Container& sceneContainer, const UiPlatform& platform);
void InstallUiServices(const std::shared_ptr<engine::Container>& sceneContainer, engine::Scene& scene, const UiRoot& root);

}  // namespace BW::Ui
