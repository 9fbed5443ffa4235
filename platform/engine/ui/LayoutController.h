#pragma once
// Base of the components that size or place rects (layout groups, content size fitters).
//
// A controller lays out only when something it depends on changed since its last pass: its own
// rect's size, a child added, removed, moved, enabled or disabled, a child's size, or what a child
// would like to be (its text, its layout element). It then lays out in its LateUpdate, or at once
// through Rebuild(). Changes the controller makes itself while laying out do not mark it again.

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

class LayoutController : public Component {
 public:
  // Asks for a layout pass (after changing a setting).
  void SetLayoutDirty();
  bool IsLayoutDirty() const { return dirty_; }
  // Lays out now.
  void Rebuild();
  // Lays out now when something changed.
  void RebuildIfDirty() {
    if (dirty_) Rebuild();
  }
  // Passes made so far; layout tests read it.
  std::uint64_t RebuildCount() const { return rebuilds_; }

  RectTransform& Rect() const { return *rect_; }

 protected:
  virtual void Layout() = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnChildrenChanged() override { SetLayoutDirty(); }
  void LateUpdate(const FrameTime&) override { RebuildIfDirty(); }

 private:
  RectTransform* rect_ = nullptr;
  bool dirty_ = true;
  bool laying_ = false;
  std::uint64_t rebuilds_ = 0;
};

}  // namespace engine
