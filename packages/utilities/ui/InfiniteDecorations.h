#pragma once
// Endless decoration animators: a steady turn, and a scrolling texture.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace BW::Utilities {

// Turns its node about `axis` (its own space) by `speed` degrees a second of game time.
class InfiniteRotation : public engine::Component {
 public:
  float speed = 1;
  glm::vec3 axis{0, 0, 1};

 protected:
  void Update(const engine::FrameTime& time) override;
};

// Scrolls its image's texture by `speed` texture widths a second, from game start.
class InfiniteTileOffset : public engine::Component {
 public:
  glm::vec2 speed{1, 1};

 protected:
  void Awake() override;
  void Update(const engine::FrameTime& time) override;

 private:
  engine::Image* tileImage_ = nullptr;
};

}  // namespace BW::Utilities
