#pragma once
// How a level plays, measured from its complete state space: the numbers a designer reads to place a
// level in a set, and the difficulty score the set rules compare (the formula is in
// tools/levels/README.md).

#include <cstddef>
#include <string>
#include <vector>

#include "LevelSolver.h"
#include "gameplay/Level.h"

namespace BW::LevelTools {

// What one special tile kind does for a level.
struct TileKindEffect {
  std::string kind;              // "sticky", "corner", "portal", "button", "x3"
  bool searched = false;         // sticky, corner, portal: measured by the search without them
  bool decided = true;           // the search without them ended within its budget
  bool solvableWithout = false;  // the search still finishes the level without them
  int growth = 0;                // swipes the optimum gains without them (when still solvable)
  bool used = false;             // button, x3: the stored solution raises a button / lets out balls
};

struct LevelMeasures {
  SolveResult::Status status = SolveResult::Status::Unsolvable;
  int optimum = 0;                // shortest solution's swipes (the stored one's for button and x3 levels)
  std::size_t states = 0;
  std::size_t traps = 0;
  double trapShare = 0;           // traps / states
  double branching = 0;           // along the shortest solution
  std::vector<TileKindEffect> kinds;  // the kinds the level has
  double difficulty = 0;
};

// `solution`: the stored solution, used for levels with buttons or x3 tiles; may be empty.
LevelMeasures Measure(const Gameplay::Level& level, const std::string& solution, std::size_t maxStates = 2'000'000);

// optimum + 2 log10(states) + 10 trapShare + 2 (branching - 1)
double Difficulty(int optimum, std::size_t states, double trapShare, double branching);

// The level with every tile of a kind taken away.
Gameplay::Level WithoutKind(const Gameplay::Level& level, const std::string& kind);

}  // namespace BW::LevelTools
