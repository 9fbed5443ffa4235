#pragma once
// The search behind the direction hint for one level model. It owns the slide graph, built once
// from the model's tiles; the live cells are read from the model at every search. It reads the model
// only and never changes it.

#include <glm/vec3.hpp>
#include <memory>
#include <optional>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "gameplay/FieldNavigation.h"
#include "gameplay/GridVector.h"

namespace BW::Gameplay {

class IGameModel;
class IFieldSolverSteps;

class FieldSolver {
 public:
  FieldSolver() = default;
  // A walk still under way ends with the solver.
  ~FieldSolver() { walks_.Cancel(); }
  FieldSolver(const FieldSolver&) = delete;
  FieldSolver& operator=(const FieldSolver&) = delete;

  // The first slide of the found chain: where it ends and its direction.
  struct DirectionTarget {
    GridVector Target;
    GridVector Direction;
    bool operator==(const DirectionTarget&) const = default;
  };

  // Builds the graph from the model's live cells and its corner, sticky and portal tiles, and moves
  // the debug markers (when given) to the level's offset. The model and the markers must outlive the
  // solver (or the next Initialize, which ends a walk still under way).
  void Initialize(glm::vec3 levelOffset, const IGameModel& model, IFieldSolverSteps* steps = nullptr);
  void Initialize(const IGameModel& model) { Initialize(glm::vec3(0.0f), model); }

  // The next swipe for the first ball, or none when no chain of its slides paints a cell (a dead end,
  // or cells only other balls can reach). None before Initialize.
  std::optional<DirectionTarget> FindDirection();

  // The whole chain of the last search from the first ball, start first (for debug views and tools).
  std::vector<FieldNavigation::PathStep> FindPath();

  // Debug walk ("Walk A"): clears the markers, waits a frame, then draws one marker per step of the
  // chain from the first ball, a step every min(1000 / nodes, 200) ms of game time. Nothing without
  // markers or a chain. The walk ends early with the model, the solver or its next Initialize.
  engine::Task<> WalkA();

  // A cell's position under the markers' parent.
  static glm::vec3 CellToLocal(GridVector cell) {
    return {static_cast<float>(cell.x), 0.0f, static_cast<float>(cell.y)};
  }

 private:
  const IGameModel* model_ = nullptr;
  IFieldSolverSteps* steps_ = nullptr;
  std::optional<FieldNavigation> navigation_;
  engine::CancellationTokenSource walks_;  // cancelled when the walks' solver or level goes
};

}  // namespace BW::Gameplay
