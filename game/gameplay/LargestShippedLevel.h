#pragma once
// Benchmark support: the shipped level with the most cells. Header-only; benchmarks are built with
// BW_ASSETS_DIR pointing at the repository's assets folder.

#include <optional>
#include <string>

#include "gameplay/Level.h"
#include "gameplay/LevelsConfigList.h"

namespace BW::Gameplay::Testing {

// None when the level sets are not there.
inline std::optional<Level> LargestShippedLevel() {
  const auto read = ReadLevelsConfigListFromFolder(std::string(BW_ASSETS_DIR) + "/levels");
  std::optional<Level> largest;
  for (const auto& config : read.list.LevelsConfigs()) {
    for (const auto& entry : config->Settings().Levels()) {
      auto parsed = ParseLevel(entry.Asset.Text, entry.Asset.Name);
      if (parsed.Ok() && (!largest || parsed.level->Field.CellCount() > largest->Field.CellCount()))
        largest = std::move(parsed.level);
    }
  }
  return largest;
}

}  // namespace BW::Gameplay::Testing
