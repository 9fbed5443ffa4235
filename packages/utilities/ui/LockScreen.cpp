/*
 * Keeps one blocker node behind a static reference: On builds it or wakes it, and Off only
 * deactivates it so it can be reused.
 */
#include "utilities/ui/LockScreen.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace BW::Utilities {

void LockScreen::On() {
  // Empty before first use and after the node is freed, so both cases fall through to creation.
  if (engine::Node* locker = locker_.Get()) {
    locker->SetActive(true);
    return;
  }
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  if (!loader) {
    engine::LogError("LockScreen: no scene to put the blocker in");
    return;
  }
  engine::Scene& scene = loader->ActiveScene() ? *loader->ActiveScene() : loader->PersistentScene();
  engine::Node& node = scene.CreateNode("[ LockScreen ]");
  auto& canvas = node.AddComponent<engine::Canvas>();
  canvas.sortingOrder = 1000;
  auto& image = node.AddComponent<engine::Image>();
  image.color = {0, 0, 0, 0};
  image.raycastTarget = true;
  locker_ = node.GetRef();
}

void LockScreen::Off() {
  if (engine::Node* locker = locker_.Get()) locker->SetActive(false);
}

}  // namespace BW::Utilities
