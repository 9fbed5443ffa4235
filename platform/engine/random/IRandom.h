#pragma once

namespace engine {

// IRandom: the engine's shared random generator, as gameplay and UI code use it. Bound once in the
// project container; tests bind a ScriptedRandom instead.
class IRandom {
 public:
  virtual ~IRandom() = default;
  // Uniform in [min, max); min when max <= min.
  virtual int Range(int min, int max) = 0;
  // Uniform in the closed range between min and max (either order).
  virtual float Range(float min, float max) = 0;
  // Uniform in [0, 1], both ends included.
  virtual float Value() = 0;
};

}  // namespace engine
