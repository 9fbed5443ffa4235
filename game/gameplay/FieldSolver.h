#pragma once
// The search behind the direction hint for one level model. It owns the slide graph, built once
// from the model's tiles; the live cells are read from the model at every search. It reads the model
// only and never changes it.

#include <memory>
#include <optional>

#include "gameplay/FieldNavigation.h"
#include "gameplay/GridVector.h"

namespace BW::Gameplay {

class IGameModel;

class FieldSolver {
 public:
  // The first slide of the found chain: where it ends and its direction.
  struct DirectionTarget {
    GridVector Target;
    GridVector Direction;
    bool operator==(const DirectionTarget&) const = default;
  };

  // Builds the graph from the model's live cells and its corner, sticky and portal tiles. The model
  // must outlive the solver (or the next Initialize).
  void Initialize(const IGameModel& model);

  // The next swipe for the first ball, or none when no chain of its slides paints a cell (a dead end,
  // or cells only other balls can reach). None before Initialize.
  std::optional<DirectionTarget> FindDirection();

  // The whole chain of the last search from the first ball, start first (for debug views and tools).
  std::vector<FieldNavigation::PathStep> FindPath();

 private:
  const IGameModel* model_ = nullptr;
  std::optional<FieldNavigation> navigation_;
};

}  // namespace BW::Gameplay
