/*
 * Turns a level into flat per-cell tables and searches them by whole slides. The constructor
 * resolves corner turns and portal partners once, and ResetNodes later replaces just the cell
 * states and search marks. Slide holds all the movement rules; SimulateMove, EndsInLoop and
 * FindPath run it with different visitors, so a rule changed there changes them all. Slide writes
 * a shared scratch list even when called from const methods, so calls on one graph must not
 * overlap between threads, and a visitor must not start another slide on it.
 */
#include "gameplay/FieldNavigation.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "gameplay/CornerTileModel.h"

namespace BW::Gameplay {
namespace {

// Up 0, Right 1, Down 2, Left 3; -1 for anything that is not a unit direction.
int DirectionIndex(GridVector d) {
  for (int i = 0; i < 4; ++i) {
    if (kDirections[i] == d) return i;
  }
  return -1;
}

}  // namespace

FieldNavigation::FieldNavigation(const FieldGrid& fieldCells, std::span<const Corner> cornerTiles,
                                 std::span<const GridVector> stickyTiles, std::span<const Portal> portalTiles)
    : width_(fieldCells.Width()), height_(fieldCells.Height()) {
  const std::size_t count = fieldCells.CellCount();
  nodes_.resize(count);
  // A cell without a corner maps each direction to itself. This order must match kDirections,
  // because the same index is used for both.
  reflections_.assign(count, {GridVector::Up, GridVector::Right, GridVector::Down, GridVector::Left});
  portalPartner_.assign(count, -1);
  reached_.assign(count, 0);
  // A node joins the open list at most once per search, so this capacity is enough.
  open_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    nodes_[i].Position = fieldCells.CellAt(i);
    nodes_[i].Cell = fieldCells.Cells()[i];
  }

  auto inside = [&](GridVector c) { return fieldCells.Contains(c); };
  for (const Corner& corner : cornerTiles) {
    // A tile outside the grid has no node and is dropped.
    if (!inside(corner.Position)) continue;
    Node& node = nodes_[Index(corner.Position)];
    if (node.HasCornerTile) continue;
    node.HasCornerTile = true;
    // The four turns are computed now, so slides read a table and the Corner objects are not
    // needed after construction.
    for (int d = 0; d < 4; ++d) reflections_[Index(corner.Position)][d] = corner.Reflect(kDirections[d]);
  }
  for (GridVector sticky : stickyTiles) {
    if (inside(sticky)) nodes_[Index(sticky)].HasStickyTile = true;
  }

  // A cell's portal is the first one listed there; its partner is the first node in grid order whose
  // portal has the same pair number at another cell.
  std::vector<const Portal*> portalAt(count, nullptr);
  for (const Portal& portal : portalTiles) {
    if (!inside(portal.Position)) continue;
    const std::size_t i = Index(portal.Position);
    if (portalAt[i] == nullptr) portalAt[i] = &portal;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (portalAt[i] == nullptr) continue;
    nodes_[i].HasPortalTile = true;
    // Partners need not be mutual when more than two portals share a number: with nodes 3, 5 and
    // 9, 3 leads to 5, 5 leads to 3 and 9 leads to 3. A portal without a partner keeps -1.
    for (std::size_t j = 0; j < count; ++j) {
      if (j != i && portalAt[j] != nullptr && portalAt[j]->PortalId == portalAt[i]->PortalId) {
        portalPartner_[i] = static_cast<std::int32_t>(j);
        break;
      }
    }
  }
}

FieldNavigation FieldNavigation::FromLevel(const Level& level, const FieldGrid* fieldCells) {
  std::vector<Corner> corners;
  for (GridVector c : level.CornerTiles) {
    // The corner's type is read from the level's own field, even when other cell states are passed
    // in.
    auto model = std::make_shared<CornerTileModel>(c, CornerTileModel::TypeFromWalls(level.Field, c, level.Id));
    // The lambda shares ownership of the model, which keeps it alive and lets std::function copy
    // it.
    corners.push_back({c, [model](GridVector d) { return model->Reflect(d); }});
  }
  std::vector<Portal> portals;
  for (const auto& portal : level.PortalTiles) portals.push_back({portal.Position, portal.Id});
  return FieldNavigation(fieldCells != nullptr ? *fieldCells : level.Field, corners, level.StickyTiles, portals);
}

void FieldNavigation::ResetNodes(const FieldGrid& fieldCells) {
  const auto& cells = fieldCells.Cells();
  // A grid of another size updates just the indices both have; the remaining nodes keep their old
  // state.
  const std::size_t count = std::min(cells.size(), nodes_.size());
  for (std::size_t i = 0; i < count; ++i) {
    nodes_[i].Cell = cells[i];
    nodes_[i].Parent = -1;
    nodes_[i].Direction = GridVector::Zero;
  }
}

// The order of the checks sets the rules: a wall stops the ball before it enters, a sticky tile
// after it enters and ahead of any corner or portal in the same cell. A corner turns the ball
// before a portal moves it, so it leaves the partner in the turned direction. The partner's own
// sticky or corner tile is not applied on arrival.
template <class Visit>
std::int32_t FieldNavigation::Slide(std::int32_t from, GridVector direction, Visit&& visit, bool* looped) const {
  if (looped != nullptr) *looped = false;
  int dir = DirectionIndex(direction);
  if (dir < 0) return -1;
  // Each entry is node * 4 + direction: a place the slide went on from.
  slideStarts_.clear();
  // Node 8 going Left (3) is stored as 8 * 4 + 3 = 35, so a node and direction share one unique
  // number.
  slideStarts_.push_back(from * 4 + dir);
  GridVector position = nodes_[static_cast<std::size_t>(from)].Position;
  std::int32_t last = -1;
  while (true) {
    const GridVector next = position + kDirections[dir];
    // Must come before Index, which would turn a negative coordinate into a huge unsigned one.
    if (next.x < 0 || next.y < 0 || next.x >= width_ || next.y >= height_) break;
    auto index = static_cast<std::int32_t>(Index(next));
    const Node& node = nodes_[static_cast<std::size_t>(index)];
    if (node.HasWall()) break;
    visit(index);
    last = index;
    if (node.HasStickyTile) break;
    position = next;
    bool goesOn = false;
    if (node.HasCornerTile) {
      dir = DirectionIndex(reflections_[static_cast<std::size_t>(index)][dir]);
      // A corner whose turn is not a unit direction ends the slide on the corner.
      if (dir < 0) break;
      goesOn = true;
    }
    if (node.HasPortalTile) {
      const std::int32_t partner = portalPartner_[static_cast<std::size_t>(index)];
      if (partner >= 0) {
        visit(partner);
        last = partner;
        index = partner;
        position = nodes_[static_cast<std::size_t>(partner)].Position;
        goesOn = true;
      }
    }
    if (goesOn) {
      // After a portal, index is the partner. In a row "#1S.1#" of width 6 at y = 1, going Left
      // from S jumps to node 10 and stores 10 * 4 + 3 = 43; the next jump gives 43 again and ends
      // the slide. Plain floor is not stored, since a straight run cannot repeat without a corner
      // or portal.
      const std::int32_t start = index * 4 + dir;
      if (std::find(slideStarts_.begin(), slideStarts_.end(), start) != slideStarts_.end()) {
        if (looped != nullptr) *looped = true;
        break;
      }
      slideStarts_.push_back(start);
    }
  }
  return last;
}

std::vector<GridVector> FieldNavigation::SimulateMove(GridVector from, GridVector direction) const {
  std::vector<GridVector> path;
  if (from.x < 0 || from.y < 0 || from.x >= width_ || from.y >= height_) return path;
  // The start cell is not visited, so it is in the path only if the slide comes back over it.
  Slide(static_cast<std::int32_t>(Index(from)), direction,
        [&](std::int32_t n) { path.push_back(nodes_[static_cast<std::size_t>(n)].Position); });
  return path;
}

std::optional<FieldNavigation::AdjacentNode> FieldNavigation::GetAdjacentNode(GridVector from,
                                                                              GridVector direction) const {
  auto path = SimulateMove(from, direction);
  if (path.empty()) return std::nullopt;
  // Copied out before the path is moved into the result.
  const GridVector end = path.back();
  return AdjacentNode{end, direction, std::move(path)};
}

std::vector<FieldNavigation::AdjacentNode> FieldNavigation::GetAdjacentNodes(GridVector from) const {
  std::vector<AdjacentNode> result;
  for (GridVector d : kDirections) {
    if (auto adjacent = GetAdjacentNode(from, d)) result.push_back(std::move(*adjacent));
  }
  return result;
}

bool FieldNavigation::IsGoalNode(const AdjacentNode& adjacent) const {
  return std::any_of(adjacent.Path.begin(), adjacent.Path.end(),
                     [&](GridVector c) { return GetNodeByXY(c).Cell == FieldCell::Empty; });
}

bool FieldNavigation::EndsInLoop(GridVector from, GridVector direction) const {
  if (from.x < 0 || from.y < 0 || from.x >= width_ || from.y >= height_) return false;
  bool looped = false;
  Slide(static_cast<std::int32_t>(Index(from)), direction, [](std::int32_t) {}, &looped);
  return looped;
}

std::vector<FieldNavigation::PathStep> FieldNavigation::FindPath(GridVector start) {
  std::vector<PathStep> path;
  if (start.x < 0 || start.y < 0 || start.x >= width_ || start.y >= height_) return path;
  const auto startIndex = static_cast<std::int32_t>(Index(start));

  // Breadth first over whole slides. A node counts as seen from the moment it joins the open list,
  // which is what "in open or in closed" means for a FIFO search, so one flag per node gives the same
  // order as scanning both lists.
  std::fill(reached_.begin(), reached_.end(), std::uint8_t{0});
  open_.clear();
  open_.push_back(startIndex);
  reached_[static_cast<std::size_t>(startIndex)] = 1;
  // The list is read by a moving head and not popped, and its size is checked again on each pass
  // because the loop body appends to it.
  for (std::size_t head = 0; head < open_.size(); ++head) {
    const std::int32_t current = open_[head];
    for (GridVector d : kDirections) {
      bool paints = false;
      const std::int32_t end = Slide(current, d, [&](std::int32_t n) {
        paints = paints || nodes_[static_cast<std::size_t>(n)].Cell == FieldCell::Empty;
      });
      // The ball is blocked at once in this direction.
      if (end < 0) continue;
      // Tested before the reached flag, since a slide that paints may end on a node already seen,
      // even on the start.
      if (paints) {
        // The goal slide is appended to the chain that reached `current`; the end node keeps the
        // parent it may already have, so the chain can never fold back on itself.
        for (std::int32_t n = current; n >= 0; n = nodes_[static_cast<std::size_t>(n)].Parent) {
          const Node& node = nodes_[static_cast<std::size_t>(n)];
          path.push_back({node.Position, n == startIndex ? GridVector::Zero : node.Direction});
          // Stopping at the start also keeps a parent left there by an earlier search from being
          // followed.
          if (n == startIndex) break;
          // A chain without repeats cannot be longer than the number of nodes, so more steps mean
          // that the parents form a ring.
          if (path.size() > nodes_.size()) {
            engine::LogError("Loop detected in path at " + ToString(node.Position));
            return {};
          }
        }
        // The chain was collected from current back to the start, so it is turned round before the
        // goal slide goes on the end.
        std::reverse(path.begin(), path.end());
        path.push_back({nodes_[static_cast<std::size_t>(end)].Position, d});
        return path;
      }
      // The first slide to reach a node is part of a shortest chain, so later ones must not
      // replace its parent.
      if (reached_[static_cast<std::size_t>(end)] != 0) continue;
      reached_[static_cast<std::size_t>(end)] = 1;
      nodes_[static_cast<std::size_t>(end)].Parent = current;
      nodes_[static_cast<std::size_t>(end)].Direction = d;
      open_.push_back(end);
    }
  }
  // Still empty here, because steps are added only once a painting slide is found.
  return path;
}

}  // namespace BW::Gameplay
