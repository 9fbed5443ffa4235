/*
 * Judges levels by what they add to a set. TileKindProblems turns measures already taken into
 * complaints about tiles that change nothing, LayoutKey reduces a level to a text that is equal
 * for repeats, and MarkerProblem ranks a marked level among those around it. The functions keep no
 * state, so callers may use them in any order and from several threads.
 */
#include "LevelSetRules.h"

#include <algorithm>
#include <cstdio>

namespace BW::LevelTools {

using namespace Gameplay;

std::vector<std::string> TileKindProblems(const LevelMeasures& measures) {
  std::vector<std::string> problems;
  // Without the level's own optimum there is nothing to compare the kinds with, so this one text
  // stands for all of them. A level without tiles passes even when it is too large.
  if (measures.status == SolveResult::Status::TooLarge && !measures.kinds.empty()) {
    problems.push_back("too large to search whole, so what its tiles do is not known");
    return problems;
  }
  for (const auto& kind : measures.kinds) {
    if (kind.searched && !kind.decided) {
      problems.push_back("without its " + kind.kind + " tiles it is too large to search");
    } else if (kind.searched && kind.solvableWithout && kind.growth < 2) {
      // The growth can be negative when the tiles only get in the way. An optimum of 5 and a
      // growth of 1 reads as 6 swipes instead of 5, which is still too little to keep the tiles.
      problems.push_back("its " + kind.kind + " tiles do not matter: without them it is solved in " +
                         std::to_string(measures.optimum + kind.growth) + " swipes instead of " +
                         std::to_string(measures.optimum));
    } else if (!kind.searched && !kind.used) {
      problems.push_back("the stored solution never uses its " + kind.kind + " tiles");
    }
  }
  return problems;
}

// Draws the level as letters, reads the picture in all eight orientations and keeps the smallest
// text, so every orientation of a layout ends at the same key. The start is not drawn, which makes
// its place irrelevant.
std::string LayoutKey(const Level& level) {
  const int w = level.Width(), h = level.Height();
  std::vector<char> picture(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) picture[static_cast<std::size_t>(y * w + x)] = level.Field.At(x, y) == FieldCell::Wall ? '#' : '.';
  }
  auto put = [&](GridVector c, char letter) { picture[static_cast<std::size_t>(c.y * w + c.x)] = letter; };
  for (GridVector c : level.StickyTiles) put(c, 'T');
  for (GridVector c : level.CornerTiles) put(c, 'C');
  for (GridVector c : level.ButtonTiles) put(c, 'B');
  for (GridVector c : level.X3Tiles) put(c, 'X');
  for (const auto& p : level.PortalTiles) put(p.Position, 'P');
  std::string best;
  for (int t = 0; t < 8; ++t) {
    const bool swap = t & 4;
    const int ow = swap ? h : w, oh = swap ? w : h;
    std::string key = std::to_string(ow) + "x" + std::to_string(oh) + ":";
    for (int y = 0; y < oh; ++y) {
      for (int x = 0; x < ow; ++x) {
        // Maps a cell of the turned picture back to the source: bit 4 swaps the axes, then bits 1
        // and 2 mirror them. For a 6 x 4 level and t = 4, cell (1, 5) reads source cell (5, 1).
        int sx = swap ? y : x, sy = swap ? x : y;
        if (t & 1) sx = w - 1 - sx;
        if (t & 2) sy = h - 1 - sy;
        key += picture[static_cast<std::size_t>(sy * w + sx)];
      }
    }
    if (best.empty() || key < best) best = key;
  }
  return best;
}

std::string MarkerProblem(const std::vector<double>& difficulty, std::size_t index, int marker) {
  if (marker != 1 && marker != 2) return "";
  const auto count = static_cast<std::ptrdiff_t>(difficulty.size());
  if (count <= kRankNeighbours) return "";
  const auto i = static_cast<std::ptrdiff_t>(index);
  // The window holds 21 levels including this one and slides inwards at the ends: among 41 levels
  // index 20 gets 10 to 30, index 0 gets 0 to 20 and index 40 gets 20 to 40.
  const std::ptrdiff_t from = std::clamp<std::ptrdiff_t>(i - kRankNeighbours / 2, 0, count - kRankNeighbours - 1);
  int beaten = 0;
  for (std::ptrdiff_t n = from; n <= from + kRankNeighbours; ++n) {
    if (n == i) continue;
    const double other = difficulty[static_cast<std::size_t>(n)];
    // Ties do not count as beaten.
    if (marker == 1 ? difficulty[index] > other : difficulty[index] < other) ++beaten;
  }
  if (beaten >= kRankToBeat) return "";
  char text[160];
  std::snprintf(text, sizeof text, "marked %s but %s only %d of its %d neighbours (difficulty %.1f)",
                marker == 1 ? "Hard" : "Bonus", marker == 1 ? "harder than" : "easier than", beaten, kRankNeighbours,
                difficulty[index]);
  return text;
}

}  // namespace BW::LevelTools
