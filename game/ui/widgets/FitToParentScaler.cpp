/*
 * Both sizes are read afresh each frame, so resizing either rect shows at the next update.
 */
#include "ui/widgets/FitToParentScaler.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace BW::Ui {

void FitToParentScaler::Update(const engine::FrameTime&) {
  if (!rectTransform_) rectTransform_ = GetNode().GetComponent<engine::RectTransform>();
  engine::Node* parentNode = GetNode().Parent();
  const auto* parent = parentNode ? parentNode->GetComponent<engine::RectTransform>() : nullptr;
  if (!rectTransform_ || !parent) return;
  const glm::vec2 own = rectTransform_->Size();
  // A zero side would divide by zero, so the scale stays as it was.
  if (own.x == 0 || own.y == 0) return;
  const glm::vec2 room = parent->Size();
  GetNode().SetLocalScale(glm::vec3(std::min(room.x / own.x, room.y / own.y)));
}

}  // namespace BW::Ui
