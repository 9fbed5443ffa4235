#pragma once
// The graph the direction hint searches: one node per cell of a level, with the tiles that bend or
// end a slide. It owns only its nodes; the live cell states are reloaded from the game model before
// each search (ResetNodes), the tiles are fixed when the graph is built.
//
// An edge is one whole slide of a ball, as the hint sees it: walls and sticky tiles end it, corners
// turn it, portals carry it to their partner and on; balls, buttons and x3 tiles are not looked at.
// A slide that would come back to a cell and direction it already went on from (facing portals, a
// ring of corners) ends there, so every slide and every search is finite.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "gameplay/FieldCell.h"
#include "gameplay/FieldGrid.h"
#include "gameplay/GridVector.h"
#include "gameplay/Level.h"

namespace BW::Gameplay {

class FieldNavigation {
 public:
  // A corner tile: its cell and the direction it turns a ball moving in a given direction into.
  struct Corner {
    GridVector Position;
    std::function<GridVector(GridVector)> Reflect;
  };
  // A portal tile: its cell and its pair number.
  struct Portal {
    GridVector Position;
    std::int32_t PortalId = 0;
  };

  struct Node {
    GridVector Position;
    FieldCell Cell = FieldCell::Wall;  // the cell's state at the last reset
    bool HasStickyTile = false;
    bool HasCornerTile = false;
    bool HasPortalTile = false;
    std::int32_t Parent = -1;      // index of the node the search reached this one from, or -1
    GridVector Direction;          // direction of the slide that led here

    bool HasWall() const { return Cell == FieldCell::Wall; }
  };

  // Where a slide ends, the direction it started in and the cells it entered, in order.
  struct AdjacentNode {
    GridVector Node;
    GridVector Direction;
    std::vector<GridVector> Path;
  };

  // One step of a found chain: the cell a slide ends on and the slide's direction. The first step is
  // the start with direction Zero.
  struct PathStep {
    GridVector Position;
    GridVector Direction;
    bool operator==(const PathStep&) const = default;
  };

  // Builds the graph over the cells (outside the grid counts as Wall) and the level's tiles. The first
  // tile of a kind listed for a cell is the one that counts.
  FieldNavigation(const FieldGrid& fieldCells, std::span<const Corner> cornerTiles,
                  std::span<const GridVector> stickyTiles, std::span<const Portal> portalTiles);

  // The graph of a level record's tiles over `fieldCells` (the level's own field when omitted), for
  // tools and tests that have no game model.
  static FieldNavigation FromLevel(const Level& level, const FieldGrid* fieldCells = nullptr);

  // Reloads every node's cell state and clears the search marks. `fieldCells` has the graph's size.
  void ResetNodes(const FieldGrid& fieldCells);

  // The shortest chain of slides from `start` whose last slide enters at least one Empty cell; ties go
  // to the direction order Up, Right, Down, Left, then to the order nodes were reached. Empty when no
  // chain paints anything.
  std::vector<PathStep> FindPath(GridVector start);

  const Node& GetNodeByXY(GridVector cell) const { return nodes_[Index(cell)]; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // The cells one slide from `from` in `direction` enters, in order.
  std::vector<GridVector> SimulateMove(GridVector from, GridVector direction) const;
  // The slide from the node in the direction, or none when the ball cannot move that way.
  std::optional<AdjacentNode> GetAdjacentNode(GridVector from, GridVector direction) const;
  // The non-empty slides from the node, in the order Up, Right, Down, Left.
  std::vector<AdjacentNode> GetAdjacentNodes(GridVector from) const;
  // The slide enters a cell that is still Empty.
  bool IsGoalNode(const AdjacentNode& adjacent) const;
  // The slide would come back to a cell and direction it already went on from: the layout has an
  // endless chain there (facing portals, a ring of corners).
  bool EndsInLoop(GridVector from, GridVector direction) const;

 private:
  std::size_t Index(GridVector cell) const {
    return static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(cell.x);
  }
  // Runs one slide; `visit` is called with each entered node index in order. Gives the index of the
  // node the slide ends on, or -1 for an empty slide; `looped` tells whether it ended on a repeat.
  template <class Visit>
  std::int32_t Slide(std::int32_t from, GridVector direction, Visit&& visit, bool* looped = nullptr) const;

  int width_ = 0;
  int height_ = 0;
  std::vector<Node> nodes_;
  // Per node and per direction (Up, Right, Down, Left) the direction a corner turns it into.
  std::vector<std::array<GridVector, 4>> reflections_;
  // Per node the partner portal's node index, or -1.
  std::vector<std::int32_t> portalPartner_;
  // Search scratch, kept between searches so a hint search does not allocate.
  std::vector<std::uint8_t> reached_;
  std::vector<std::int32_t> open_;
  // Cells and directions a slide went on from, for the repeat test; a handful per slide at most.
  mutable std::vector<std::int32_t> slideStarts_;
};

}  // namespace BW::Gameplay
