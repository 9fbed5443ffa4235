#pragma once
// Scripted play by the shipped levels' stored solutions: each "Solve" step of a headless script plays
// the level in play to its end, one move whenever its balls are still, so whatever comes between
// levels (the finish, ads) takes the time it takes. The reward multiplier a full piggy bank opens is
// answered as a player who wants more coins would: its multiply button, which asks for a rewarded ad,
// and its continue button when the popup is still up much later.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "GameRoot.h"
#include "backends/headless/ScriptedInputSource.h"
#include "engine/core/FrameLoop.h"

namespace app {

class SolutionPlayer {
 public:
  // The solutions of the "Default" levels in `levelsRoot`/levels_configs.json, by level index.
  static std::vector<std::string> ReadSolutions(const std::filesystem::path& levelsRoot);

  SolutionPlayer(GameRoot& root, engine::ScriptedInputSource& input, std::vector<std::string> solutions, int levels)
      : root_(root), input_(input), solutions_(std::move(solutions)), left_(levels) {}

  // Once a frame while playing; once the levels are done it still answers the reward multiplier.
  void Tick();
  bool Done() const { return left_ <= 0; }
  int LevelsLeft() const { return left_; }

 private:
  GameRoot& root_;
  engine::ScriptedInputSource& input_;
  std::vector<std::string> solutions_;
  int left_;
  int level_ = -1;
  std::size_t move_ = 0;
  long nextFrame_ = 0;
  const void* popup_ = nullptr;
  long popupSince_ = 0;
};

}  // namespace app
