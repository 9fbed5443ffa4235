#pragma once
// The complete search for a level: breadth first over (ball cell, painted cells), one state per
// swipe, with the moves a lone ball's chains make in the real model. It finds a shortest solution,
// or proves there is none, within a budget of states. Buttons and x3 tiles are not part of the
// search (they depend on timing and chance); levels with them are checked by replays.

#include <cstddef>
#include <string>

#include "gameplay/Level.h"

namespace BW::LevelTools {

struct SolveResult {
  enum class Status { Solved, Unsolvable, TooLarge };
  Status status = Status::Unsolvable;
  std::string moves;        // a shortest solution when Solved
  std::size_t states = 0;   // states reached
};

SolveResult Solve(const Gameplay::Level& level, std::size_t maxStates = 2'000'000);

const char* ToString(SolveResult::Status status);

}  // namespace BW::LevelTools
