#pragma once
// The shapes of one dual-grid layer: which mesh, turned how, each corner neighbourhood shows.
// The first entry whose neighbourhood equals the corner's wins; a corner no entry matches shows
// nothing.

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"
#include "screen/field/DualTilemap.h"

namespace BW::Screen {

class BooleanDualTileset {
 public:
  struct Entry {
    DisplayNeighbourhood<bool> Neighbourhood;
    std::shared_ptr<engine::Mesh> Mesh;
    glm::vec3 RotationEuler{0};  // degrees, the scene's Euler convention
  };
  struct Match {
    std::shared_ptr<engine::Mesh> Mesh;
    glm::vec3 RotationEuler{0};
  };

  BooleanDualTileset() = default;
  explicit BooleanDualTileset(std::vector<Entry> entries, glm::vec2 tileSize = {1, 1})
      : entries_(std::move(entries)), tileSize_(tileSize) {}

  const std::vector<Entry>& Entries() const { return entries_; }
  glm::vec2 TileSize() const { return tileSize_; }

  std::optional<Match> FindMatch(const DisplayNeighbourhood<bool>& neighbourhood) const;

 private:
  std::vector<Entry> entries_;
  glm::vec2 tileSize_{1, 1};
};

}  // namespace BW::Screen
