#include "gameplay/FieldNavigation.h"

#include <gtest/gtest.h>


#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/LevelText.h"

namespace BW::Gameplay {
namespace {

using Step = FieldNavigation::PathStep;

// A field drawn as LevelFromText draws it, top row first; the start cell counts as painted, as it
// does once a model is built.
struct Fixture {
  Level level;
  FieldGrid cells;
  GridVector ball;

  explicit Fixture(const std::vector<std::string>& rows) : level(LevelFromText(rows)) {
    cells = level.Field;
    ball = level.StartPosition;
    cells.Set(ball, FieldCell::Filled);
  }
  FieldNavigation Build() const { return FieldNavigation::FromLevel(level, &cells); }
  Fixture& Paint(GridVector c) {
    cells.Set(c, FieldCell::Filled);
    return *this;
  }
};

TEST(FieldNavigation, FirstSlideFollowsTheShortestPaintingChain) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    GridVector direction;
    GridVector target;
  };
  const std::vector<Case> cases = {
      // Up paints at once; Right would too, but Up is tried first.
      {"up wins a tie", {"#####", "#...#", "#S..#", "#####"}, GridVector::Up, {1, 2}},
      // Only Right and Down paint; Right comes first.
      {"right before down", {"#####", "#S+.#", "#..##", "#####"}, GridVector::Right, {3, 2}},
      // Nothing paints in one slide; the only two-slide chains that do start Left.
      {"two slides starting left",
       {"#######", "#.#####", "#++S###", "#######"}, GridVector::Left, {1, 1}},
  };
  for (const Case& c : cases) {
    Fixture f(c.rows);
    auto nav = f.Build();
    const auto path = nav.FindPath(f.ball);
    ASSERT_GE(path.size(), 2u) << c.name;
    EXPECT_EQ(path.front(), (Step{f.ball, GridVector::Zero})) << c.name;
    EXPECT_EQ(path[1].Direction, c.direction) << c.name;
    EXPECT_EQ(path[1].Position, c.target) << c.name;
  }
}

TEST(FieldNavigation, SlidesStopOnStickyAndPassThroughPortalsAndCorners) {
  // Right from S enters the sticky tile and stops there.
  Fixture sticky({"######", "#S.T.#", "######"});
  EXPECT_EQ(sticky.Build().SimulateMove(sticky.ball, GridVector::Right),
            (std::vector<GridVector>{{2, 1}, {3, 1}}));

  // Right enters portal 4 at (2, 2), comes out of its partner at (2, 1) and goes on Right.
  Fixture portal({"######", "#S4..#", "##4..#", "######"});
  EXPECT_EQ(portal.Build().SimulateMove(portal.ball, GridVector::Right),
            (std::vector<GridVector>{{2, 2}, {2, 1}, {3, 1}, {4, 1}}));

  // Right runs into a corner at (3, 1) that turns it Up.
  Fixture corner({"#####", "#####", "#...#", "#S.C#", "#####"});
  EXPECT_EQ(corner.Build().SimulateMove(corner.ball, GridVector::Right),
            (std::vector<GridVector>{{2, 1}, {3, 1}, {3, 2}}));
}

TEST(FieldNavigation, EndlessChainsEndWhereTheyWouldRepeat) {
  // Two portals of one pair facing each other along a row: Left into the first comes out of the
  // second still going Left, straight into the first again. The slide must end, on the portal it would go on from again.
  Fixture facing({"######", "#1S.1#", "######"});
  facing.Paint({1, 1}).Paint({3, 1}).Paint({4, 1});
  auto nav = facing.Build();
  const auto slide = nav.SimulateMove(facing.ball, GridVector::Left);
  ASSERT_FALSE(slide.empty());
  EXPECT_LE(slide.size(), 8u);
  EXPECT_TRUE(nav.EndsInLoop(facing.ball, GridVector::Left));
  EXPECT_FALSE(nav.EndsInLoop(facing.ball, GridVector::Up));
  EXPECT_TRUE(nav.FindPath(facing.ball).empty()) << "nothing left to paint, and the search ends";

  // A ring of four corners around a pillar: a ball entering it would circle for ever.
  Fixture ring({"#####", "#C.C#", "#.#.#", "#CSC#", "#####"});
  auto ringNav = ring.Build();
  const auto lap = ringNav.SimulateMove(ring.ball, GridVector::Right);
  ASSERT_FALSE(lap.empty());
  EXPECT_LE(lap.size(), 16u);
  EXPECT_TRUE(ringNav.EndsInLoop(ring.ball, GridVector::Right));
}

TEST(FieldNavigation, AGoalSlideBackToAVisitedNodeStillGivesADirection) {
  // Only way to paint: Right onto the sticky tile at (3, 1), then Up, which turns Left at the corner,
  // paints (2, 3), jumps from portal (1, 3) to (4, 1) and comes back onto that same sticky tile.
  Fixture f({"######", "#0.C##", "###.##", "#S+T0#", "######"});
  f.Paint({3, 1}).Paint({3, 2}).Paint({3, 3}).Paint({1, 3}).Paint({4, 1});
  auto nav = f.Build();
  const auto path = nav.FindPath(f.ball);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path, (std::vector<Step>{{f.ball, GridVector::Zero}, {{3, 1}, GridVector::Right},
                                     {{3, 1}, GridVector::Up}}));
}

TEST(FieldNavigation, NoPaintingChainGivesAnEmptyPath) {
  Fixture done({"#####", "#S++#", "#####"});
  EXPECT_TRUE(done.Build().FindPath(done.ball).empty());
  // The empty cell is there but the ball's dead end cannot reach it.
  Fixture deadEnd({"######", "#S+#.#", "######"});
  EXPECT_TRUE(deadEnd.Build().FindPath(deadEnd.ball).empty());
}

// The search as first written down: plain open and closed lists, membership by scanning them, and a
// goal that takes the taken node as its parent. Kept here to prove the flag-per-node search finds the
// same chains wherever this one finds one.
std::vector<Step> ListSearch(const FieldNavigation& nav, GridVector start) {
  std::map<std::pair<int, int>, std::pair<GridVector, GridVector>> parent;  // cell -> (parent, dir)
  std::vector<GridVector> open{start}, closed;
  auto contains = [](const std::vector<GridVector>& list, GridVector c) {
    for (auto x : list)
      if (x == c) return true;
    return false;
  };
  while (!open.empty()) {
    const GridVector taken = open.front();
    open.erase(open.begin());
    closed.push_back(taken);
    for (const auto& adjacent : nav.GetAdjacentNodes(taken)) {
      if (nav.IsGoalNode(adjacent)) {
        parent[{adjacent.Node.x, adjacent.Node.y}] = {taken, adjacent.Direction};
        std::vector<Step> path;
        std::vector<GridVector> seen;
        GridVector at = adjacent.Node;
        while (true) {
          if (contains(seen, at)) {
            if (at == start) {
              path.push_back({start, GridVector::Zero});
              break;
            }
            return {};  // the loop the old search could run into
          }
          seen.push_back(at);
          auto it = parent.find({at.x, at.y});
          if (it == parent.end()) {
            path.push_back({at, GridVector::Zero});
            break;
          }
          path.push_back({at, it->second.second});
          at = it->second.first;
        }
        std::reverse(path.begin(), path.end());
        return path;
      }
      if (contains(open, adjacent.Node) || contains(closed, adjacent.Node)) continue;
      parent[{adjacent.Node.x, adjacent.Node.y}] = {taken, adjacent.Direction};
      open.push_back(adjacent.Node);
    }
  }
  return {};
}

TEST(FieldNavigation, FindsTheSameChainsAsTheListSearch) {
  // Random mazes with sticky tiles and a portal pair and partly painted floor; a fixed seed keeps the run the same.
  std::uint32_t state = 12345;
  auto next = [&](std::uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  };
  int compared = 0;
  for (int round = 0; round < 300; ++round) {
    const int w = 5 + static_cast<int>(next(6)), h = 5 + static_cast<int>(next(6));
    std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '#'));
    for (int y = 1; y < h - 1; ++y) {
      for (int x = 1; x < w - 1; ++x) {
        const auto r = next(20);
        char& ch = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        ch = r < 5 ? '#' : r < 11 ? '+' : r == 11 ? 'T' : '.';
      }
    }
    const int px = 1 + static_cast<int>(next(static_cast<std::uint32_t>(w - 2)));
    const int py = 1 + static_cast<int>(next(static_cast<std::uint32_t>(h - 2)));
    rows[static_cast<std::size_t>(1 + next(static_cast<std::uint32_t>(h - 2)))]
        [static_cast<std::size_t>(1 + next(static_cast<std::uint32_t>(w - 2)))] = '3';
    rows[static_cast<std::size_t>(1 + next(static_cast<std::uint32_t>(h - 2)))]
        [static_cast<std::size_t>(1 + next(static_cast<std::uint32_t>(w - 2)))] = '3';
    rows[static_cast<std::size_t>(py)][static_cast<std::size_t>(px)] = 'S';
    Fixture f(rows);
    auto nav = f.Build();
    const auto expected = ListSearch(nav, f.ball);
    const auto actual = nav.FindPath(f.ball);
    if (expected.empty()) continue;
    ++compared;
    EXPECT_EQ(actual, expected) << "round " << round;
  }
  EXPECT_GT(compared, 100);
}

}  // namespace
}  // namespace BW::Gameplay
