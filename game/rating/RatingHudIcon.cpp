/*
 * Shows the place in a text that may be absent, and replays a scale punch on its node.
 */
#include "rating/RatingHudIcon.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace BW::Rating {

RatingHudIcon::RatingHudIcon(engine::Text* placeText) {
  if (placeText) placeText_ = placeText->GetRef<engine::Text>();
}

void RatingHudIcon::SetPlace(int place) {
  if (engine::Text* text = placeText_.Get()) text->SetText(std::to_string(place));
}

void RatingHudIcon::Punch() {
  ++punches_;
  engine::Node& node = GetNode();
  // Ends the running punch first, so stars landing close together do not stack their scaling.
  engine::DoKill(node, true);
  engine::DoPunchScale(node, glm::vec3(0.2f), 0.3, 6, 0.5f).SetLink(node);
}

}  // namespace BW::Rating
