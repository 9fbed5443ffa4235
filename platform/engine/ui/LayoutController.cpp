/*
 * Runs the dirty-flag cycle: enabling a controller lists it with its rect and marks it, and a
 * rebuild clears the mark.
 */
#include "engine/ui/LayoutController.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutController::Awake() {
  rect_ = GetNode().GetComponent<RectTransform>();
  if (!rect_) rect_ = &GetNode().AddComponent<RectTransform>();
}

void LayoutController::OnEnable() {
  rect_->controllers_.push_back(this);
  SetLayoutDirty();
}

void LayoutController::OnDisable() { std::erase(rect_->controllers_, this); }

void LayoutController::SetLayoutDirty() {
  if (!laying_) dirty_ = true;
}

void LayoutController::Rebuild() {
  laying_ = true;
  Layout();
  laying_ = false;
  // Cleared only after Layout() returns, so the flag still reads dirty during the pass.
  dirty_ = false;
  ++rebuilds_;
}

}  // namespace engine
