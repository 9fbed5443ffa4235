#pragma once
// The HUD's league button: the player's place, punched by every star that lands on it.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace BW::Rating {

class RatingHudIcon : public engine::Component {
 public:
  explicit RatingHudIcon(engine::Text* placeText = nullptr);
  void SetPlace(int place);
  void Punch();
  int Punches() const { return punches_; }

 private:
  engine::Ref<engine::Text> placeText_;
  int punches_ = 0;
};

}  // namespace BW::Rating
