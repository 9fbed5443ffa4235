#include "gameplay/FieldSolver.h"

#include <vector>

#include "gameplay/IGameModel.h"

namespace BW::Gameplay {

void FieldSolver::Initialize(const IGameModel& model) {
  model_ = &model;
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

}  // namespace BW::Gameplay
