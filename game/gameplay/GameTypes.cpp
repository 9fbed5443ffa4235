/*
 * Gives the enum values their texts; a number outside the enumerators, which a cast can produce,
 * leaves the switch and reads "Unknown". The LevelCategory text is part of persisted keys, so
 * rewording it would change those keys.
 */
#include "gameplay/GameTypes.h"

namespace BW::Gameplay {

std::string_view ToString(GameResultType value) {
  switch (value) {
    case GameResultType::None: return "None";
    case GameResultType::Started: return "Started";
    case GameResultType::Complete: return "Complete";
    case GameResultType::Failed: return "Failed";
  }
  return "Unknown";
}

std::string_view ToString(LevelCategory value) {
  switch (value) {
    case LevelCategory::Regular: return "Regular";
  }
  return "Unknown";
}

std::string_view ToString(LevelMarker value) {
  switch (value) {
    case LevelMarker::None: return "None";
    case LevelMarker::Hard: return "Hard";
    case LevelMarker::Bonus: return "Bonus";
  }
  return "Unknown";
}

}  // namespace BW::Gameplay
