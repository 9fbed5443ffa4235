#pragma once
// Shows and hides a panel: a fade of its canvas group with a small scale bounce on the way in,
// and a fade out that switches the panel off at the end. A new show or hide replaces the running
// one, so a show after a half-finished hide fades up from where it got to and stays on.

#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

namespace engine {
class CanvasGroup;
}

namespace BW::Animations {

class Fader final : public engine::Component {
 public:
  // The panel's group; unless set, the one on this node, made when first needed if there is none.
  engine::CanvasGroup* canvasGroup = nullptr;
  bool withShowScale = true;
  float animationShowTime = 0.3f;
  float animationScaleValue = 1.2f;
  float animationScaleAfterShowTime = 0.25f;
  float animationHideTime = 0.25f;
  engine::Ease ease = engine::Ease::InOutCubic;

  bool IsShowed() const { return isShowed_; }

  void Show(float targetAlpha = 1, bool interactable = true);
  void Hide();
  // The end state of Show at once; the scale is left as it is.
  void ShowImmediately(float targetAlpha = 1, bool interactable = true);
  void HideImmediately();

 private:
  engine::CanvasGroup& Group();
  void SetInput(bool on);

  bool isShowed_ = false;
  engine::Sequence sequence_;
};

}  // namespace BW::Animations
