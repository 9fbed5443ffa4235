/*
 * Turns a screen or popup name into a live element: the name becomes a template path, the template
 * is instantiated under a parent, and the type's find function picks the component to return.
 * Screens and popups share one routine and differ in path folder and default parent. A missing
 * template or component is thrown as UiSpawnError, so callers get no empty result to check.
 */
#include "ui/UiSpawnService.h"

namespace BW::Ui::UiSpawn {

UiSpawnService::UiSpawnService(engine::Scene& scene, engine::Ref<engine::Node> defaultScreenParent,
                               engine::Ref<engine::Node> defaultPopupParent)
    : scene_(scene), defaultScreenParent_(std::move(defaultScreenParent)), defaultPopupParent_(std::move(defaultPopupParent)) {}

namespace {
// An empty parent, or one already due for destruction, gives way to the fallback; an element put
// under a dying node would go down with it. The result is null when the fallback is gone too.
engine::Node* LiveParent(const engine::Ref<engine::Node>& given, const engine::Ref<engine::Node>& fallback) {
  engine::Node* parent = given.Get();
  if (parent && !parent->IsDestroyRequested()) return parent;
  return fallback.Get();
}
}  // namespace

BaseUiSpawned& UiSpawnService::SpawnScreen(const std::string& screenName, engine::Ref<engine::Node> parent,
                                           const UiElementType& type, const SpawnCallback& onScreenSpawned) {
  return Spawn(UiSpawnConstants::ScreenPath(screenName), screenName, LiveParent(parent, defaultScreenParent_), type, onScreenSpawned);
}

BaseUiSpawned& UiSpawnService::SpawnPopup(const std::string& popupName, engine::Ref<engine::Node> parent,
                                          const UiElementType& type, const SpawnCallback& onPopupSpawned) {
  return Spawn(UiSpawnConstants::PopupPath(popupName), popupName, LiveParent(parent, defaultPopupParent_), type, onPopupSpawned);
}

BaseUiSpawned& UiSpawnService::Spawn(const std::string& path, const std::string& name, engine::Node* parent,
                                     const UiElementType& type, const SpawnCallback& callback) {
  const auto& templates = scene_.Templates();
  const engine::TemplateBuilder* found = templates ? templates->Find(path) : nullptr;
  if (!found) throw UiSpawnError("Popup prefab not found: " + path);
  const engine::TemplateBuilder builder = *found;  // the builder may register more templates
  engine::Node& root = scene_.Instantiate(builder, name, parent);
  BaseUiSpawned* element = type.find ? type.find(root) : nullptr;
  if (!element) {
    // A half-made element must not linger on screen, blocking the pointer.
    scene_.Destroy(root);
    throw UiSpawnError("Instance component not found: " + type.name);
  }
  // The name is set before the callback runs, so the callback can already rely on the element's
  // spawn data.
  element->SetSpawnData(name);
  if (callback) callback(*element);
  return *element;
}

}  // namespace BW::Ui::UiSpawn
