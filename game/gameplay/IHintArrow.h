#pragma once
// The arrow view of the direction hint, as the hint drives it. Positions are local to the field's
// root, in cells; the arrow points from its position along its direction.

#include <glm/vec3.hpp>

#include "gameplay/GridVector.h"

namespace BW::Gameplay {

class IHintArrow {
 public:
  virtual ~IHintArrow() = default;

  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual glm::vec3 LocalPosition() const = 0;
  virtual void SetLocalPosition(glm::vec3 position) = 0;
  // Length in cells.
  virtual void SetSize(float cells) = 0;
  virtual void SetDirection(GridVector direction) = 0;
};

}  // namespace BW::Gameplay
