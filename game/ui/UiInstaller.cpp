/*
 * Builds the canvas with its two layer nodes, then binds the input, spawn and controller services
 * in the scene's container. The tree has to exist first: the factories keep a copy of the UiRoot
 * and hand its nodes and canvas to the services they make. The controller's factory resolves both
 * spawn interfaces and the input service, so those must be bound by the time it runs.
 */
#include "ui/UiInstaller.h"

#include "engine/scene/Injection.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "ui/AdsPopupTemplates.h"
#include "ui/UiController.h"
#include "ui/UiSpawnService.h"
#include "ui/UserInputService.h"

namespace BW::Ui {

namespace {
// Anchors at the parent's corners plus a zero size delta make the child follow its parent's size:
// under a 1080 x 1920 canvas it is 1080 x 1920 too.
engine::Node& FullSizeChild(engine::Scene& scene, engine::Node& parent, const char* name) {
  engine::Node& node = scene.CreateNode(name, &parent);
  auto& rect = node.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  return node;
}
}  // namespace

UiRoot BuildUiRoot(engine::Scene& scene, int sortingOrder) {
  engine::Node& node = scene.CreateNode("UI");
  node.AddComponent<engine::CanvasScaler>();
  auto& canvas = node.AddComponent<engine::Canvas>();
  canvas.sortingOrder = sortingOrder;
  UiRoot root;
  root.mainCanvas = &canvas;
  // Screens is made first so that Popups, the later sibling, draws above it.
  root.screens = FullSizeChild(scene, node, "Screens").GetRef();
  root.popups = FullSizeChild(scene, node, "Popups").GetRef();
  return root;
}

void RegisterUiTemplates(engine::TemplateRegistry& templates) { RegisterAdsPopupTemplates(templates); }

void InstallUi(const std::shared_ptr<engine::Container>& sceneContainer, engine::Scene& scene, const UiRoot& root,
               const UiPlatform& platform) {
  InstallUserInput(*sceneContainer, platform);
  InstallUiServices(sceneContainer, scene, root);
}

void InstallUserInput(engine::Container& c, const UiPlatform& platform) {
  c.Bind<Services::InputService::UserInputService>()
      .As<Services::InputService::IUserInputService>()
      .FromFactory([platform](engine::Container&) {
        // The service keeps a reference to its input, so the empty one used when platform.input is
        // null is static and not a local of this call.
        static const engine::Input kNoInput;
        std::function<bool(glm::vec2)> overUi;
        if (platform.events) overUi = [events = platform.events](glm::vec2 p) { return events->IsPointerOverUI(p); };
        engine::FrameLoop* loop = platform.loop ? platform.loop : engine::FrameLoop::Current();
        return std::make_shared<Services::InputService::UserInputService>(platform.input ? *platform.input : kNoInput,
                                                                          std::move(overUi), *loop);
      });
}

void InstallUiServices(const std::shared_ptr<engine::Container>& sceneContainer, engine::Scene& scene, const UiRoot& root) {
  scene.SetInjector(engine::ContainerInjector(sceneContainer));
  engine::Container& c = *sceneContainer;
  // The scene is captured by reference and must outlive the service; root is copied, so the
  // caller's own UiRoot may go away.
  c.Bind<UiSpawn::UiSpawnService>()
      .AsSelf()
      .As<UiSpawn::IScreenSpawnService, UiSpawn::IPopupSpawnService>()
      .FromFactory([&scene, root](engine::Container&) {
        return std::make_shared<UiSpawn::UiSpawnService>(scene, root.screens, root.popups);
      });
  c.Bind<UiController>().AsSelf().As<IUiController>().FromFactory([root](engine::Container& container) {
    return std::make_shared<UiController>(container.Resolve<UiSpawn::IScreenSpawnService>(),
                                          container.Resolve<UiSpawn::IPopupSpawnService>(),
                                          container.Resolve<Services::InputService::IUserInputService>(), root.mainCanvas);
  });
}

}  // namespace BW::Ui
