/*
 * Draws solver steps as child markers of one node and ties that node to the debug panel. Attach
 * puts the field's markers and solver into a shared record, which the panel's callbacks read when
 * they fire. The switch acts on the parent node, so the markers show or hide together.
 */
#include "screen/tiles/FieldSolverSteps.h"

#include "engine/scene/Scene.h"

namespace BW::Screen {

using Gameplay::GridVector;

void FieldSolverStep::Set(GridVector direction) {
  shown_ = direction == GridVector::Up      ? Up
           : direction == GridVector::Right ? Right
           : direction == GridVector::Down  ? Down
           : direction == GridVector::Left  ? Left
                                            : None;
  for (std::size_t i = 0; i < looks_.size(); ++i)
    if (looks_[i]) looks_[i]->SetActive(static_cast<int>(i) == shown_);
}

void FieldSolverSteps::Clear() {
  for (engine::Node* child : GetNode().Children()) GetScene().Destroy(*child);
}

void FieldSolverSteps::Draw(glm::vec3 localPosition, GridVector direction) {
  if (!marker_) return;
  FieldSolverStep& step = marker_(GetScene(), GetNode());
  step.GetNode().SetLocalPosition(localPosition);
  step.Set(direction);
}

std::vector<FieldSolverStep*> FieldSolverSteps::Markers() const {
  std::vector<FieldSolverStep*> out;
  for (engine::Node* child : GetNode().Children()) {
    // A marker that Clear has asked to destroy can still be listed among the children.
    if (child->IsDestroyRequested()) continue;
    if (auto* step = child->GetComponent<FieldSolverStep>()) out.push_back(step);
  }
  return out;
}

FieldSolverDebug::FieldSolverDebug(engine::DebugOptions& options) : shown_(&options.AddBool("Field", "Solver steps", false)) {
  // The callbacks hold the record by shared pointer, not through this object, so it lives as long
  // as they do.
  auto current = current_;
  [[maybe_unused]] auto connection = shown_->Changed.Connect([current](const bool& on) {
    if (FieldSolverSteps* steps = current->steps.Get()) steps->GetNode().SetActive(on);
  });
  engine::DebugOption<bool>* shown = shown_;
  options.AddButton("Field", "Walk A", [current, shown] {
    // The solver is a raw pointer; the steps reference going empty is what tells that the field is
    // gone.
    if (!current->steps || !current->solver) return;
    shown->Set(true);  // a walk asked for is a walk to be seen
    current->solver->WalkA().Forget();
  });
}

void FieldSolverDebug::Attach(FieldSolverSteps& steps, Gameplay::FieldSolver& solver) {
  current_->steps = steps.GetRef<FieldSolverSteps>();
  current_->solver = &solver;
  // Changed reports only later flips, so a new field takes the switch's present value here.
  steps.GetNode().SetActive(shown_->Value());
}

bool FieldSolverDebug::StepsShown() const { return shown_->Value(); }

}  // namespace BW::Screen
