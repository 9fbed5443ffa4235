#pragma once
// The debug markers of the hint's search, one per step of a found chain, as the solver's debug walk
// drives them. Positions are local to the markers' parent, which stands at the field's level offset.

#include <glm/vec3.hpp>

#include "gameplay/GridVector.h"

namespace BW::Gameplay {

class IFieldSolverSteps {
 public:
  virtual ~IFieldSolverSteps() = default;

  // Moves the markers' parent to the level's offset.
  virtual void MoveTo(glm::vec3 levelOffset) = 0;
  // Destroys every marker.
  virtual void Clear() = 0;
  // Adds a marker showing the direction (Up, Right, Down, Left; anything else shows "none").
  virtual void Draw(glm::vec3 localPosition, GridVector direction) = 0;
};

}  // namespace BW::Gameplay
