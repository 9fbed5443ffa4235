#pragma once
// The complete search for a level: breadth first over (ball cell, painted cells), one state per
// swipe, with the moves a lone ball's chains make in the real model. It finds a shortest solution,
// or proves there is none, within a budget of states. Buttons and x3 tiles are not part of the
// search (they depend on timing and chance); levels with them are checked by replays.
//
// A state is packed into one to a few 64-bit words (the ball's stop number, then one bit per cell
// that can still be painted); the seen-set is an open-addressing table of those words, and the
// breadth-first order is kept in chunks of the same words, so a visited state costs its key twice
// plus the table's free room. The slides are looked up in a table made once per cell and direction.

#include <cstddef>
#include <string>

#include "gameplay/Level.h"

namespace BW::LevelTools {

struct SolveResult {
  enum class Status { Solved, Unsolvable, TooLarge };
  Status status = Status::Unsolvable;
  std::string moves;        // a shortest solution when Solved
  std::size_t states = 0;   // states reached
  std::size_t bytes = 0;    // memory the search held when it ended (table, queue, slide table)
};

SolveResult Solve(const Gameplay::Level& level, std::size_t maxStates = 2'000'000);

// The whole reachable state space, for the level measures. `status` is TooLarge when the budget ran
// out before every state was seen (then only `states` is meaningful).
struct StateSpace {
  SolveResult::Status status = SolveResult::Status::Unsolvable;
  std::string moves;          // the shortest solution Solve finds
  std::size_t states = 0;     // distinct reachable states
  std::size_t traps = 0;      // reachable states from which the level can no longer be finished
  double branching = 0;       // mean number of different states one swipe leads to, along `moves`
  std::size_t bytes = 0;
};

StateSpace Explore(const Gameplay::Level& level, std::size_t maxStates = 2'000'000);

const char* ToString(SolveResult::Status status);

}  // namespace BW::LevelTools
