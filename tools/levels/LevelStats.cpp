/*
 * Turns a level's full state space into the numbers of LevelMeasures. Measure takes states, traps,
 * branching and optimum from Explore, then asks what each special tile kind in the level adds:
 * sticky, corner and portal are judged by solving a copy from WithoutKind, button and x3 by one
 * replay of the stored solution. Difficulty comes last because a stored solution may have replaced
 * the optimum by then.
 */
#include "LevelStats.h"

#include <algorithm>
#include <cmath>

#include "LevelPlay.h"

namespace BW::LevelTools {

using namespace Gameplay;

double Difficulty(int optimum, std::size_t states, double trapShare, double branching) {
  // A count of 0 is taken as 1, since the logarithm of 0 is minus infinity, and branching below 1
  // adds nothing. For 5 swipes, 1000 states, a trap share of 0.2 and branching 2.0 the sum is 5 +
  // 6 + 2 + 2 = 15.
  return optimum + 2.0 * std::log10(static_cast<double>(std::max<std::size_t>(states, 1))) + 10.0 * trapShare +
         2.0 * std::max(0.0, branching - 1.0);
}

// A name that matches no kind gives an unchanged copy.
Level WithoutKind(const Level& level, const std::string& kind) {
  Level out = level;
  if (kind == "sticky") out.StickyTiles.clear();
  if (kind == "corner") out.CornerTiles.clear();
  if (kind == "portal") out.PortalTiles.clear();
  if (kind == "button") out.ButtonTiles.clear();
  if (kind == "x3") out.X3Tiles.clear();
  return out;
}

LevelMeasures Measure(const Level& level, const std::string& solution, std::size_t maxStates) {
  LevelMeasures m;
  const StateSpace space = Explore(level, maxStates);
  m.status = space.status;
  m.states = space.states;
  m.traps = space.traps;
  m.trapShare = space.states == 0 ? 0.0 : static_cast<double>(space.traps) / static_cast<double>(space.states);
  m.branching = space.branching;
  m.optimum = static_cast<int>(space.moves.size());

  const bool timed = !level.ButtonTiles.empty() || !level.X3Tiles.empty();
  ReplayResult stored;
  if (timed && !solution.empty()) {
    stored = Replay(level, solution, SwipePace::AsSoonAsStill, 1);
    m.optimum = static_cast<int>(solution.size());
  }
  const std::pair<const char*, bool> kinds[] = {{"sticky", !level.StickyTiles.empty()},
                                                {"corner", !level.CornerTiles.empty()},
                                                {"portal", !level.PortalTiles.empty()},
                                                {"button", !level.ButtonTiles.empty()},
                                                {"x3", !level.X3Tiles.empty()}};
  for (const auto& [kind, present] : kinds) {
    if (!present) continue;
    TileKindEffect effect;
    effect.kind = kind;
    if (effect.kind == "button") {
      effect.used = stored.buttonsRaised > 0;
    } else if (effect.kind == "x3") {
      effect.used = stored.extraBallsAdded > 0;
    } else {
      effect.searched = true;
      const auto without = Solve(WithoutKind(level, kind), maxStates);
      effect.decided = without.status != SolveResult::Status::TooLarge;
      effect.solvableWithout = without.status == SolveResult::Status::Solved;
      // Needing 7 swipes instead of 5 gives 2; a negative growth means the tiles lengthen the
      // shortest route.
      if (effect.solvableWithout) effect.growth = static_cast<int>(without.moves.size()) - static_cast<int>(space.moves.size());
    }
    m.kinds.push_back(effect);
  }
  m.difficulty = Difficulty(m.optimum, m.states, m.trapShare, m.branching);
  return m;
}

}  // namespace BW::LevelTools
