#pragma once
// Where a flying reward (coins to the wallet counter, an award to the shop icon) travels to.

#include <functional>

#include <glm/vec3.hpp>

namespace BW::Ui {

class IRewardTarget {
 public:
  virtual ~IRewardTarget() = default;
  // The world-space point the reward flies to.
  virtual glm::vec3 Position() const = 0;
  // What to run when a reward arrives (the target's bounce); each call gives a new action bound to
  // the same target.
  virtual std::function<void()> Punch() = 0;
};

}  // namespace BW::Ui
