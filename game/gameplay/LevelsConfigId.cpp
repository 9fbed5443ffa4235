/*
 * Turns a configuration id into its enumerator's name, or into its number when no case matches.
 */
#include "gameplay/LevelsConfigId.h"

namespace BW::Gameplay {

std::string ToString(LevelsConfigId id) {
  switch (id) {
    case LevelsConfigId::Old: return "Old";
    case LevelsConfigId::Default: return "Default";
    case LevelsConfigId::NewLabyrinths: return "NewLabyrinths";
    case LevelsConfigId::Harder30: return "Harder30";
    case LevelsConfigId::Harder10: return "Harder10";
    case LevelsConfigId::FixedAndNew: return "FixedAndNew";
    case LevelsConfigId::Layouts: return "Layouts";
    case LevelsConfigId::Mechanics: return "Mechanics";
    case LevelsConfigId::MechanicsMix: return "MechanicsMix";
    case LevelsConfigId::Mechanics440: return "Mechanics440";
    case LevelsConfigId::Mechanics440_B: return "Mechanics440_B";
  }
  // A cast from an integer can hold a value without an enumerator: 42 gives "42".
  // ChooseLevelsConfig recognises defined ids by this difference, so a new enumerator needs its
  // own case.
  return std::to_string(static_cast<std::int32_t>(id));
}

}  // namespace BW::Gameplay
