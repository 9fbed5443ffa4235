/*
 * Drives the canvas group's alpha by tween or at once, killing the old tween first so that two
 * never write it together.
 */
#include "ui/PopupMate.h"

#include "engine/ui/UiTweens.h"

namespace BW::Ui::UiSpawn {

void PopupMate::Show(bool show) {
  tween_.Kill();
  engine::CanvasGroup* group = canvasGroup.Get();
  if (!group) return;
  tween_ = engine::DoFade(*group, show ? targetValue : 0.0f, time);
  tween_.SetLink(GetNode());
}

void PopupMate::ShowImmediately(bool show) {
  tween_.Kill();
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = show ? targetValue : 0.0f;
}

}  // namespace BW::Ui::UiSpawn
