#pragma once
// Small value types shared by the game model, the level loading and their callers.

#include <cstdint>
#include <string_view>

namespace BW::Gameplay {

// Result of the level in play. Failed is never entered: a level cannot be lost.
enum class GameResultType : std::int32_t { None = 0, Started = 1, Complete = 2, Failed = 3 };

// How a model was opened; the restart button marks its model Restart.
enum class LoadGameType : std::int32_t { New = 0, Restart = 1 };

// The one category of levels; persisted keys and analytics carry its name.
enum class LevelCategory : std::int32_t { Regular = 0 };

// A level's mark, given per level by the levels configuration.
enum class LevelMarker : std::int32_t { None = 0, Hard = 1, Bonus = 2 };

// Kinds of help, as analytics reports them.
enum class HintType : std::int32_t { Direction = 0, ExtraBalls = 1, SkipLevel = 2 };

std::string_view ToString(GameResultType value);
std::string_view ToString(LevelCategory value);
std::string_view ToString(LevelMarker value);

// What a model was opened with: the progress index at the time, the category and the level's mark.
struct GameModelInitData {
  std::int32_t LevelIndex = 0;
  Gameplay::LevelCategory LevelCategory = Gameplay::LevelCategory::Regular;
  Gameplay::LevelMarker LevelMarker = Gameplay::LevelMarker::None;
  bool operator==(const GameModelInitData&) const = default;
};

}  // namespace BW::Gameplay
