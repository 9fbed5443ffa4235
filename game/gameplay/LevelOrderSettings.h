#pragma once
// One levels configuration's order: the level files in the order of play, each with its marker,
// and the loop offset, the index of the first level the loop replays after the last one.
// An offset outside 0 <= offset < number of levels has no loop to replay; it is reported and read as 0.

#include <string>
#include <string_view>
#include <vector>

#include "gameplay/GameTypes.h"

namespace BW::Gameplay {

// A level file's text with the name it is known by (named in load lines and rejections).
struct LevelAsset {
  std::string Name;
  std::string Text;
  std::string ReadError;  // why the file could not be read; empty when Text holds it
};

class LevelOrderSettings {
 public:
  struct LevelSettings {
    LevelAsset Asset;
    LevelMarker Marker = LevelMarker::None;
  };

  LevelOrderSettings() = default;
  // `name` names the configuration in the report of a bad offset.
  LevelOrderSettings(std::vector<LevelSettings> levels, int loopOffset, std::string_view name = "levels configuration");

  const std::vector<LevelSettings>& Levels() const { return levels_; }
  int LoopOffset() const { return loopOffset_; }

 private:
  std::vector<LevelSettings> levels_;
  int loopOffset_ = 0;
};

}  // namespace BW::Gameplay
