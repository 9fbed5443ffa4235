/*
 * Fades one overlay in and out with a single tween. Show makes the overlay or reuses the one still
 * there, and Hide fades it out and destroys it when the tween completes. Both kill the running
 * tween first, so two fades never work on the same alpha.
 */
#include "boot/SplashScreenController.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiTweens.h"
#include "utilities/logging/DevLog.h"

namespace BW::Boot {

engine::CanvasGroup* SplashScreenController::Overlay() const {
  engine::Node* node = overlay_.Get();
  return node && !node->IsDestroyRequested() ? node->GetComponent<engine::CanvasGroup>() : nullptr;
}

void SplashScreenController::Show() {
  // A fade-out still running would destroy the overlay at its end, even though it is being shown
  // again.
  tween_.Kill();
  if (!Overlay()) {
    engine::Node* made = GetNode().GetScene().Instantiate(overlayTemplate, &GetNode());
    if (!made || !made->GetComponent<engine::CanvasGroup>()) {
      Utilities::DevLog::Error("Splash overlay template has no canvas group: " + overlayTemplate);
      if (made) GetNode().GetScene().Destroy(*made);
      return;
    }
    overlay_ = made->GetRef();
  }
  engine::CanvasGroup& group = *Overlay();
  group.alpha = 0;
  group.GetNode().SetActive(true);
  tween_ = engine::DoFade(group, 1, animationTime);
  tween_.SetLink(GetNode());
}

void SplashScreenController::Hide() {
  engine::CanvasGroup* group = Overlay();
  if (!group) return;
  tween_.Kill();
  // Starts from full even in the middle of a fade-in, so the fade-out covers the whole range in
  // animationTime.
  group->alpha = 1;
  tween_ = engine::DoFade(*group, 0, animationTime);
  tween_.SetLink(GetNode()).OnComplete([this] {
    // Looked up again through the Ref, since the node may have gone during the fade.
    if (engine::Node* node = overlay_.Get()) GetNode().GetScene().Destroy(*node);
    overlay_ = {};
  });
}

}  // namespace BW::Boot
