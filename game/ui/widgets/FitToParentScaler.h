#pragma once
// Keeps a UI element inside its parent's rect: every frame its uniform scale is the largest that
// fits both the parent's width and height.

#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
}

namespace BW::Ui {

class FitToParentScaler final : public engine::Component {
 protected:
  void Update(const engine::FrameTime& time) override;

 private:
  engine::RectTransform* rectTransform_ = nullptr;
};

}  // namespace BW::Ui
