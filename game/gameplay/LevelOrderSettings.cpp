#include "gameplay/LevelOrderSettings.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace BW::Gameplay {

LevelOrderSettings::LevelOrderSettings(std::vector<LevelSettings> levels, int loopOffset, std::string_view name)
    : levels_(std::move(levels)), loopOffset_(loopOffset) {
  const int count = static_cast<int>(levels_.size());
  if (loopOffset_ < 0 || loopOffset_ >= count) {
    // An offset at or past the end leaves the loop without length (a division by zero in the loop).
    engine::LogError(fmt::format("{}: \"loopOffset\" {} is outside 0..{}; the loop starts at 0 instead", name,
                                 loopOffset_, count - 1));
    loopOffset_ = 0;
  }
}

}  // namespace BW::Gameplay
