#pragma once
// The known levels configurations; the remote value "levels_config_id" picks one.

#include <cstdint>
#include <string>

namespace BW::Gameplay {

enum class LevelsConfigId : std::int32_t {
  Old = 0,
  Default = 1,
  NewLabyrinths = 2,
  Harder30 = 3,
  Harder10 = 4,
  FixedAndNew = 5,
  Layouts = 6,
  Mechanics = 7,
  MechanicsMix = 8,
  Mechanics440 = 9,
  Mechanics440_B = 10,
};

// The identifier's name, or its number as text for a value outside the list (a configuration the
// manifest adds without a name of its own here).
std::string ToString(LevelsConfigId id);

}  // namespace BW::Gameplay
