#pragma once
// Playing a level headless with the game's own model and slide driver: replaying a move string
// under a timing policy and a random seed, following the direction hint, and learning where one
// slide chain of a lone ball goes from any cell (the search's moves).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/Level.h"

namespace BW::LevelTools {

// How fast the player swipes: as soon as every ball stands still, or after waiting out the button
// drops (more than the 3 s a raised button stays up).
enum class SwipePace { AsSoonAsStill, AfterButtonsDrop };

struct ReplayResult {
  bool complete = false;
  int movesDone = 0;
  int buttonsRaised = 0;      // times a button rose behind a ball
  int extraBallsAdded = 0;    // times an x3 tile let out its balls
  std::vector<Gameplay::FieldCell> cells;  // the field when the replay ended
  std::string error;  // set when the string has a letter other than U, R, D, L
};

// Plays `moves` on a fresh model of the level, the shared generator seeded with `seed`, stepping the
// frame loop `framesPerSecond` times a second.
ReplayResult Replay(const Gameplay::Level& level, const std::string& moves, SwipePace pace, std::uint64_t seed,
                    double framesPerSecond = 60.0);

struct HintFollowResult {
  bool complete = false;
  std::string moves;   // the swipes the hint gave
  std::string reason;  // why it stopped short: no direction, or too many swipes
};

// Swipes wherever the direction hint points until the level is complete.
HintFollowResult FollowHint(const Gameplay::Level& level);

// Where a lone ball's whole chain of slides goes from a cell in a direction, as the model plays it
// with the level's sticky tiles, corners and portals (buttons and x3 tiles left out: they depend on
// timing and chance). Empty `painted` and end == from: the ball cannot move that way.
struct ChainMove {
  Gameplay::GridVector end;
  std::vector<Gameplay::GridVector> painted;  // cells the chain paints, the start cell excluded
};

// Every floor cell's chains, in the order Up, Right, Down, Left, for cells in row order.
class ChainTable {
 public:
  explicit ChainTable(const Gameplay::Level& level);
  const ChainMove& At(Gameplay::GridVector cell, int direction) const;

 private:
  int width_ = 0;
  std::vector<ChainMove> moves_;
};

}  // namespace BW::LevelTools
