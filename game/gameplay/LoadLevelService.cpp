/*
 * Turns a loop configuration into a playable game model. LoadLevel starts at the configured entry
 * and walks the list circularly until one entry both reads and parses, applies the mirror effect
 * to it and wraps it in a GameModel. When entries were skipped, the model and the progress service
 * get the index moved on by the same number. A null result means that no entry could be loaded.
 */
#include "gameplay/LoadLevelService.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "gameplay/LevelEffectApplier.h"
#include "utilities/logging/DevLog.h"

namespace BW::Gameplay {

namespace {
void RequireRegular(LevelCategory category, const char* argument) {
  if (category != LevelCategory::Regular) throw std::invalid_argument(argument);
}
}  // namespace

LoadLevelService::LoadLevelService(std::shared_ptr<ILevelsConfig> config, GameModelServices services,
                                   std::shared_ptr<IUserProgressService> progress)
    : config_(std::move(config)), services_(std::move(services)), progress_(std::move(progress)) {}

int LoadLevelService::GetTotalLevelsInCategory(LevelCategory category) const {
  RequireRegular(category, "category");
  return static_cast<int>(Settings().Levels().size());
}

int LoadLevelService::GetLoopOffset(LevelCategory category) const {
  RequireRegular(category, "category");
  return Settings().LoopOffset();
}

std::shared_ptr<IGameModel> LoadLevelService::LoadLevel(LevelCategory levelCategory, int index,
                                                        LevelConfiguration configuration) {
  // Throws before the configuration is touched, so a wrong category never looks like an empty
  // list, which returns null.
  RequireRegular(levelCategory, "levelCategory");
  const auto& levels = Settings().Levels();
  const int count = static_cast<int>(levels.size());
  if (count == 0) {
    engine::LogError("The levels configuration holds no level to load");
    return nullptr;
  }
  // An index that went through no loop may lie past the list, such as 57 with 10 levels; it then
  // starts at entry 0.
  const int first = configuration.LevelId >= 0 && configuration.LevelId < count ? configuration.LevelId : 0;
  // Each entry is tried at most once, wrapping past the end: with 10 entries and first 8 the order
  // is 8, 9, 0, up to 7.
  for (int tried = 0; tried < count; ++tried) {
    const auto& entry = levels[static_cast<std::size_t>((first + tried) % count)];
    Utilities::DevLog::Info(Utilities::AppLogCategory::Level, fmt::format("Load {}: {}", index, entry.Asset.Name));
    if (!entry.Asset.ReadError.empty()) {
      engine::LogError(entry.Asset.ReadError + "; loading the next level instead");
      continue;
    }
    LevelParseResult parsed = ParseLevel(entry.Asset.Text, entry.Asset.Name);
    if (!parsed.Ok()) {
      engine::LogError(parsed.error + "; loading the next level instead");
      continue;
    }
    Level level = std::move(*parsed.level);
    // The effect belongs to the requested pass, so a replacement level gets it too; a level the
    // applier finds not applicable stays as parsed.
    if (LevelEffectApplier::Applicable(level)) LevelEffectApplier::Apply(level, configuration.Effect);
    // Index 12 with two entries skipped plays as 14. The sum is taken in 64 bits and capped, since
    // index + tried could overflow an int.
    const int playing = static_cast<int>(std::min<std::int64_t>(std::int64_t{index} + tried, std::numeric_limits<int>::max()));
    if (playing != index) {
      engine::LogError(fmt::format("Progress moves on from {} to {}, the level played in place of the skipped ones",
                                   index, playing));
      if (progress_) progress_->NotifyLevelsSkipped(levelCategory, playing);
    }
    return std::make_shared<GameModel>(std::move(level), GameModelInitData{playing, levelCategory, entry.Marker}, services_);
  }
  engine::LogError("No level of the levels configuration can be loaded");
  return nullptr;
}

}  // namespace BW::Gameplay
