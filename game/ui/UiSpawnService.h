#pragma once
// Both spawn services over one scene: templates from the scene's registry, elements under the
// default parents (the "Screens" and "Popups" nodes of the UI root). Injection is the scene's
// injector, so the scene must inject through the container (engine::ContainerInjector).

#include <string>

#include "engine/scene/Scene.h"
#include "ui/IUiSpawnServices.h"
#include "ui/UiSpawnConstants.h"

namespace BW::Ui::UiSpawn {

class UiSpawnService final : public IScreenSpawnService, public IPopupSpawnService {
 public:
  static constexpr const char* PATH = UiSpawnConstants::PATH;

  UiSpawnService(engine::Scene& scene, engine::Ref<engine::Node> defaultScreenParent,
                 engine::Ref<engine::Node> defaultPopupParent);

  using IScreenSpawnService::SpawnScreen;
  using IPopupSpawnService::SpawnPopup;
  BaseUiSpawned& SpawnScreen(const std::string& screenName, engine::Ref<engine::Node> parent, const UiElementType& type,
                             const SpawnCallback& onScreenSpawned) override;
  BaseUiSpawned& SpawnPopup(const std::string& popupName, engine::Ref<engine::Node> parent, const UiElementType& type,
                            const SpawnCallback& onPopupSpawned) override;

 private:
  BaseUiSpawned& Spawn(const std::string& path, const std::string& name, engine::Node* parent, const UiElementType& type,
                       const SpawnCallback& callback);

  engine::Scene& scene_;
  engine::Ref<engine::Node> defaultScreenParent_;
  engine::Ref<engine::Node> defaultPopupParent_;
};

}  // namespace BW::Ui::UiSpawn
