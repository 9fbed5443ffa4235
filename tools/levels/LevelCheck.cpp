/*
 * Decides whether a level may ship by collecting problems in a report. The static rules come first
 * and end the check if broken, as does a missing solution. After that the stored solution is
 * replayed, the flipped versions are solved and the direction hint is followed, each adding its
 * findings without stopping the rest. Levels with buttons or x3 tiles are replayed over many seeds
 * and skip the hint.
 */
#include "LevelCheck.h"

#include "LevelPlay.h"
#include "LevelRules.h"
#include "LevelSolver.h"
#include "gameplay/LevelEffectApplier.h"

namespace BW::LevelTools {

using namespace Gameplay;

Level Mirrored(const Level& level, int effect) {
  Level out = level;
  LevelEffectApplier::Apply(out, static_cast<LevelEffect>(effect));
  return out;
}

CheckReport CheckShippedLevel(const Level& level, const std::string& solution, bool inLoopRange) {
  CheckReport report;
  report.problems = ShippedLevelProblems(level);
  if (!report.problems.empty()) return report;
  if (solution.empty()) {
    report.problems.push_back("no stored solution");
    return report;
  }

  const bool timed = !level.ButtonTiles.empty() || !level.X3Tiles.empty();
  if (!timed) {
    const auto replay = Replay(level, solution, SwipePace::AsSoonAsStill, 1);
    if (!replay.error.empty()) report.problems.push_back("solution: " + replay.error);
    else if (!replay.complete) report.problems.push_back("the stored solution " + solution + " does not complete it");
  } else {
    const int seeds = kReplaySeeds;
    for (SwipePace pace : {SwipePace::AsSoonAsStill, SwipePace::AfterButtonsDrop}) {
      int failed = 0, firstFailed = -1, differs = 0, firstDiffers = -1;
      for (int seed = 1; seed <= seeds; ++seed) {
        const auto replay = Replay(level, solution, pace, static_cast<std::uint64_t>(seed));
        // A replay that stops with an error is not told apart here; only completion counts.
        if (!replay.complete) {
          if (firstFailed < 0) firstFailed = seed;
          ++failed;
        }
        // Extra balls land where the slides' end times put them: the outcome must not depend on the
        // frame rate the player's device runs at.
        if (level.X3Tiles.empty()) continue;
        for (double rate : {30.0, 120.0}) {
          const auto other = Replay(level, solution, pace, static_cast<std::uint64_t>(seed), rate);
          // Replay's default rate is the reference. Both the outcome and the final cells must
          // agree, so two completed runs with different cells still differ.
          if (other.complete != replay.complete || other.cells != replay.cells) {
            if (firstDiffers < 0) firstDiffers = seed;
            ++differs;
            // One differing rate is enough, so a seed is counted once and `differs` never exceeds
            // `seeds`.
            break;
          }
        }
      }
      const char* paceName = pace == SwipePace::AsSoonAsStill ? " quick" : " slow";
      if (differs > 0) {
        report.problems.push_back("the stored solution ends differently at 30, 60 and 120 frames a second in " +
                                  std::to_string(differs) + " of " + std::to_string(seeds) + paceName +
                                  " replays (first seed " + std::to_string(firstDiffers) + ")");
      }
      if (failed > 0) {
        report.problems.push_back("the stored solution fails " + std::to_string(failed) + " of " + std::to_string(seeds) +
                                  paceName + " replays (first seed " +
                                  std::to_string(firstFailed) + ")");
      }
    }
  }

  if (inLoopRange && !level.HasCustomTiles()) {
    // Entry 0 only fills the place, so that effects 1 to 3 index their own names.
    static const char* const kFlips[] = {"", "horizontal flip", "vertical flip", "full flip"};
    for (int effect = 1; effect <= 3; ++effect) {
      const auto solved = Solve(Mirrored(level, effect));
      if (solved.status != SolveResult::Status::Solved) {
        report.problems.push_back(std::string(kFlips[effect]) + ": " + ToString(solved.status));
      }
    }
  }

  // A hint that fails goes into its own field and leaves `problems` alone, so the caller decides
  // how much it matters.
  if (!timed) {
    const auto followed = FollowHint(level);
    if (!followed.complete) report.hintFailure = followed.reason;
  }
  return report;
}

}  // namespace BW::LevelTools
