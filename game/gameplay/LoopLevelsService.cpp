/*
 * Maps a growing progress index onto a finite level list and keeps the completion count. Loop
 * finds the category's info and lets SimpleLoop do the arithmetic, which also writes the pass
 * start and effect into that info, so even a const Loop call changes stored state. Completions
 * arrive separately through the progress signal.
 */
#include "gameplay/LoopLevelsService.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "utilities/logging/DevLog.h"

namespace BW::Gameplay {

std::string_view ToString(LevelEffect effect) {
  switch (effect) {
    case LevelEffect::None: return "None";
    case LevelEffect::HorizontalFlip: return "HorizontalFlip";
    case LevelEffect::VerticalFlip: return "VerticalFlip";
    case LevelEffect::FullFlip: return "FullFlip";
  }
  // Reached only by a value cast from outside the four enumerators.
  return "Unknown";
}

namespace {
void LevelInfo(const std::string& message) { Utilities::DevLog::Info(Utilities::AppLogCategory::Level, message); }
}  // namespace

LevelConfiguration LevelsLoopHelper::SimpleLoop(int index, ICategoryLoopInfo& info) {
  const int total = info.TotalUniqLevels();
  const int offset = info.LevelsOffset();
  // The first play-through leaves the stored pass start and effect untouched.
  if (index < total) {
    LevelInfo(fmt::format("Loop {} {}", index, ToString(LevelEffect::None)));
    return LevelConfiguration::NoEffect(index);
  }
  const int length = total - offset;
  if (length <= 0 || offset < 0) {
    // Configurations are checked when they are read; this guards hand-made infos.
    Utilities::DevLog::Error(Utilities::AppLogCategory::Level,
                             fmt::format("Loop of {} levels from offset {} has no length; replaying from 0", total, offset));
    // With total 4 and offset 4, index 9 gives 9 % 4 = 1; an empty list gives 0, avoiding a modulo
    // by zero.
    return LevelConfiguration::NoEffect(total > 0 ? index % total : 0);
  }
  // Total 10, offset 4 and index 17 give length 6, over 7, cycle 1 and cycleStart 16, hence level
  // 4 + 7 - 6 = 5.
  const int over = index - total;
  const int cycle = over / length;
  const int cycleStart = total + length * cycle;
  LevelInfo(fmt::format("Update cycle start index: {}", cycleStart));
  info.SetPassedLevelsCountWhenCycleStart(cycleStart);
  // The + 1 makes the first replay mirrored; cycle 3 comes back to None, so every fourth replay is
  // unmirrored.
  const auto effect = static_cast<LevelEffect>((cycle + 1) % kLevelEffectCount);
  info.SetCycleLevelEffect(static_cast<int>(effect));
  const int level = offset + over - cycle * length;
  LevelInfo(fmt::format("Loop {} -> {} {} [cycle: {}]", index, level, ToString(effect), cycle));
  return {level, effect, cycle + 1};
}

LoopLevelsService::LoopLevelsService(std::shared_ptr<IUserProgressService> progress) : progress_(std::move(progress)) {
  // The handler captures this, so the connection is the last member and is destroyed before the
  // map it reads.
  completed_ = progress_->LevelCompleted.Connect([this](LevelCategory category) { OnLevelCompleted(category); });
}

void LoopLevelsService::Add(LevelCategory category, std::shared_ptr<ICategoryLoopInfo> info) {
  // emplace never overwrites, so the first registration stays in force when this throws.
  if (!loops_.emplace(category, std::move(info)).second)
    throw std::logic_error(fmt::format("Levels loop of {} is already registered", ToString(category)));
}

LevelConfiguration LoopLevelsService::Loop(LevelCategory category, int index) const {
  const auto it = loops_.find(category);
  if (it == loops_.end()) return LevelConfiguration::NoEffect(index);
  return LevelsLoopHelper::SimpleLoop(index, *it->second);
}

void LoopLevelsService::OnLevelCompleted(LevelCategory category) {
  const auto it = loops_.find(category);
  if (it == loops_.end()) return;
  ICategoryLoopInfo& info = *it->second;
  // The signal carries only the category, so replays count too, until the count reaches the total.
  const int count = info.LastPassedUniqLevelsCount();
  const int total = info.TotalUniqLevels();
  if (count > total) {
    Utilities::DevLog::Error(Utilities::AppLogCategory::Level,
                             fmt::format("Levels loop of {}: {} unique levels passed of {}; kept at {}",
                                         ToString(category), count, total, total));
  }
  // Compared before adding: a stored count at the largest int must not wrap round.
  info.SetLastPassedUniqLevelsCount(count < total ? count + 1 : total);
}

}  // namespace BW::Gameplay
