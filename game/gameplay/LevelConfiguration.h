#pragma once
// What the levels loop maps a progress index to: which entry of the configuration to load, how to
// mirror it, and which pass through the loop this is (0 before the loop).

#include <cstdint>
#include <string_view>

namespace BW::Gameplay {

enum class LevelEffect : std::int32_t { None = 0, HorizontalFlip = 1, VerticalFlip = 2, FullFlip = 3 };
inline constexpr int kLevelEffectCount = 4;

std::string_view ToString(LevelEffect effect);

struct LevelConfiguration {
  std::int32_t LevelId = 0;  // index into the configuration's levels
  LevelEffect Effect = LevelEffect::None;
  std::int32_t LoopCycle = 0;

  static LevelConfiguration NoEffect(std::int32_t levelId) { return {levelId, LevelEffect::None, 0}; }
  bool operator==(const LevelConfiguration&) const = default;
};

}  // namespace BW::Gameplay
