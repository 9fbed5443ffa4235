/*
 * Builds a slide graph from a level model and answers from it which slides lead the first ball to
 * a cell still to be painted. Initialize has to run first; before it, FindPath returns an empty
 * chain. FindPath refreshes the graph from the live cells and searches, and both FindDirection and
 * WalkA build on its result, where entry 0 is the start and entry 1 the first slide.
 */
#include "gameplay/FieldSolver.h"

#include <algorithm>
#include <vector>

#include "gameplay/IFieldSolverSteps.h"
#include "gameplay/IGameModel.h"

namespace BW::Gameplay {

void FieldSolver::Initialize(glm::vec3 levelOffset, const IGameModel& model, IFieldSolverSteps* steps) {
  walks_.Cancel();
  // A cancelled source stays cancelled, so without a new one every later walk would end at once.
  walks_ = engine::CancellationTokenSource();
  model_ = &model;
  steps_ = steps;
  if (steps_ != nullptr) steps_->MoveTo(levelOffset);
  std::vector<FieldNavigation::Corner> corners;
  for (const auto& tile : model.CornerTiles()) {
    const CornerTileModel* corner = tile.get();
    corners.push_back({corner->Position(), [corner](GridVector d) { return corner->Reflect(d); }});
  }
  std::vector<GridVector> sticky;
  for (const auto& tile : model.StickyTiles()) sticky.push_back(tile->Position());
  std::vector<FieldNavigation::Portal> portals;
  for (const auto& tile : model.PortalTiles()) portals.push_back({tile->Position(), tile->PortalId()});
  navigation_.emplace(model.State().Cells(), corners, sticky, portals);
}

std::vector<FieldNavigation::PathStep> FieldSolver::FindPath() {
  if (!navigation_ || model_ == nullptr || model_->Balls().empty()) return {};
  // Cells painted since the last search are no longer goals.
  navigation_->ResetNodes(model_->State().Cells());
  return navigation_->FindPath(model_->Balls().front()->Cell());
}

std::optional<FieldSolver::DirectionTarget> FieldSolver::FindDirection() {
  const auto path = FindPath();
  if (path.size() < 2) return std::nullopt;
  return DirectionTarget{path[1].Position, path[1].Direction};
}

engine::Task<> FieldSolver::WalkA() {
  if (steps_ == nullptr || model_ == nullptr) co_return;
  if (navigation_) navigation_->ResetNodes(model_->State().Cells());
  steps_->Clear();
  // Kept in the coroutine's frame: the solver may be gone when a wait ends.
  const engine::CancellationTokenSource walk = engine::CancellationTokenSource::CreateLinked(model_->Cancellation(), walks_.Token());
  auto frame = engine::NextFrame(walk.Token());
  co_await frame;
  const auto path = FindPath();
  if (path.empty()) co_return;
  // The steps share one second but come no slower than 200 ms apart: 3 nodes give min(333, 200),
  // so 0.2 s, and 10 nodes give 0.1 s.
  const double delay = std::min(1000.0 / static_cast<double>(path.size()), 200.0) / 1000.0;
  for (std::size_t i = 1; i < path.size(); ++i) {
    steps_->Draw(CellToLocal(path[i].Position), path[i].Direction);
    auto wait = engine::Delay(delay, engine::Clock::Scaled, walk.Token());
    co_await wait;
  }
}

}  // namespace BW::Gameplay
