#pragma once
// The dimmed backdrop behind a popup: fades its canvas group to targetValue (shown) or 0 (hidden).
// Each call stops the fade still running, so the last call always wins.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace BW::Ui::UiSpawn {

class PopupMate final : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> canvasGroup;
  float time = 0.25f;
  float targetValue = 0.78f;

  void Show(bool show);
  void ShowImmediately(bool show);
  // True while a fade runs.
  bool IsFading() const { return tween_.IsActive(); }

 private:
  engine::Tween tween_;
};

}  // namespace BW::Ui::UiSpawn
