/*
 * Animates decorations every frame: rotation adds a step per frame, while the tile offset is
 * recomputed from total time.
 */
#include "utilities/ui/InfiniteDecorations.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"

namespace BW::Utilities {

void InfiniteRotation::Update(const engine::FrameTime& time) {
  // A zero axis cannot be normalised; it would fill the rotation with NaN.
  if (glm::length(axis) <= 0) return;
  engine::Node& node = GetNode();
  const float degrees = speed * static_cast<float>(time.deltaTime);
  node.SetLocalRotation(node.LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

void InfiniteTileOffset::Awake() { tileImage_ = GetComponent<engine::Image>(); }

void InfiniteTileOffset::Update(const engine::FrameTime& time) {
  if (!tileImage_) return;
  const double t = time.time;
  // Taking the fraction in double keeps it fine-grained as time grows; -0.25 wraps to 0.75.
  auto wrap = [](double v) { return std::clamp(static_cast<float>(v - std::floor(v)), 0.0f, 1.0f); };
  tileImage_->textureOffset = {wrap(t * speed.x), wrap(t * speed.y)};
}

}  // namespace BW::Utilities
