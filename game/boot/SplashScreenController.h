#pragma once
// The splash overlay's owner: a component on a node that outlives the change of scene, so the
// overlay stays on screen from the boot scene into the game scene. The overlay is made from its
// template on Show and destroyed at the end of the fade-out of Hide; a later Show makes a new one.

#include <string>

#include "boot/ISplashScreenController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace BW::Boot {

class SplashScreenController final : public engine::Component, public ISplashScreenController {
 public:
  // The overlay's template path; its root carries the canvas group that fades.
  std::string overlayTemplate = "Boot/SplashOverlay";
  float animationTime = 0.3f;

  void Show() override;
  void Hide() override;

  // The overlay's canvas group while there is one.
  engine::CanvasGroup* Overlay() const;

 private:
  void OnDestroy() override { tween_.Kill(); }

  engine::Tween tween_;
  engine::Ref<engine::Node> overlay_;
};

}  // namespace BW::Boot
