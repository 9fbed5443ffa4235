/*
 * Runs at most one sequence at a time: showing and hiding, animated or immediate, each kill the
 * running one before they touch the panel. Input and the shown flag change at the start, so a
 * panel that is fading out already takes no taps.
 */
#include "ui/widgets/Fader.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace BW::Animations {

engine::CanvasGroup& Fader::Group() {
  if (!canvasGroup) canvasGroup = GetNode().GetComponent<engine::CanvasGroup>();
  if (!canvasGroup) canvasGroup = &GetNode().AddComponent<engine::CanvasGroup>();
  return *canvasGroup;
}

void Fader::SetInput(bool on) {
  Group().interactable = on;
  Group().blocksRaycasts = on;
}

void Fader::Show(float targetAlpha, bool interactable) {
  // Killing a running hide also drops its completion callback, which would otherwise switch the
  // panel off during the show.
  sequence_.Kill();
  GetNode().SetActive(true);
  SetInput(interactable);
  isShowed_ = true;
  sequence_ = engine::CreateSequence();
  sequence_.Append(engine::DoFade(Group(), targetAlpha, animationShowTime));
  if (withShowScale) {
    // Join runs the growth beside the fade and Append puts the return after both. With the
    // defaults that is 0.3 s up to 1.2, then 0.25 s back to 1.
    sequence_.Join(engine::DoScale(GetNode(), animationScaleValue, animationShowTime));
    sequence_.Append(engine::DoScale(GetNode(), 1.0f, animationScaleAfterShowTime));
  }
  sequence_.SetEase(ease).SetLink(GetNode());
}

void Fader::Hide() {
  sequence_.Kill();
  SetInput(false);
  isShowed_ = false;
  sequence_ = engine::CreateSequence();
  sequence_.Append(engine::DoFade(Group(), 0, animationHideTime));
  // The callback holds a Ref, so it does nothing if the node is gone by then.
  engine::Ref<engine::Node> self = GetNode().GetRef();
  sequence_.SetLink(GetNode()).OnComplete([self] {
    if (engine::Node* node = self.Get()) node->SetActive(false);
  });
}

void Fader::ShowImmediately(float targetAlpha, bool interactable) {
  sequence_.Kill();
  GetNode().SetActive(true);
  Group().alpha = targetAlpha;
  SetInput(interactable);
  isShowed_ = true;
}

void Fader::HideImmediately() {
  sequence_.Kill();
  SetInput(false);
  isShowed_ = false;
  Group().alpha = 0;
  GetNode().SetActive(false);
}

}  // namespace BW::Animations
