#pragma once
// The layout rectangle of a UI node, placed inside its parent's rectangle by anchors.
//
// Anchors (fractions of the parent rectangle) give an anchor box; sizeDelta adds to its size; the
// pivot (fractions of this rectangle) is the point that sits at the anchor box's pivot-weighted
// point plus anchoredPosition. The node's local position is the pivot's place in the parent's
// space, so node tweens and rect setters move the same thing. The local rectangle is measured from
// the pivot. When a parent rectangle changes size its children keep their anchoredPosition.
//
// Defaults: anchors and pivot at the centre (0.5, 0.5), size 100 x 100.
//
// Sizes are cached: a change of anchors, size or parent re-places only the rects it moves, and a
// size query reads the cache instead of walking to the root. Layout components on the node
// (LayoutController) hear when the rect or one of its children changes.

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class LayoutController;

class RectTransform : public Component {
 public:
  glm::vec2 AnchorMin() const { return anchorMin_; }
  glm::vec2 AnchorMax() const { return anchorMax_; }
  glm::vec2 Pivot() const { return pivot_; }
  glm::vec2 SizeDelta() const { return sizeDelta_; }
  glm::vec2 AnchoredPosition() const;
  // x, y anchored; z the node's local z.
  glm::vec3 AnchoredPosition3D() const;
  glm::vec2 OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
  glm::vec2 OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (glm::vec2(1) - pivot_); }

  void SetAnchorMin(glm::vec2 v);
  void SetAnchorMax(glm::vec2 v);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  // Keeps the anchored position: the rectangle turns around its new pivot.
  void SetPivot(glm::vec2 v);
  void SetSizeDelta(glm::vec2 v);
  void SetAnchoredPosition(glm::vec2 v);
  void SetAnchoredPosition3D(glm::vec3 v);
  // Moves the lower-left (or upper-right) edge, keeping the other.
  void SetOffsetMin(glm::vec2 v);
  void SetOffsetMax(glm::vec2 v);
  // Sets the final width (axis 0) or height (axis 1) under the current anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // Size of the rectangle in its own units.
  glm::vec2 Size() const;
  // The rectangle in the node's local space (origin at the pivot).
  Rect LocalRect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> WorldCorners() const;
  void GetWorldCorners(std::array<glm::vec3, 4>& out) const;
  // The axis-aligned screen rectangle of the world corners (overlay canvases: world = pixels).
  Rect WorldRect() const;
  // True when a world-space point (z ignored) lies in the rectangle, through the inverse transform.
  bool ContainsWorldPoint(glm::vec2 world) const;

  // The parent node's RectTransform, or nullptr.
  RectTransform* ParentRect() const;
  // The root canvas this rect is drawn on, or nullptr outside any canvas.
  Canvas* RootCanvas() const;

  // Places the node again after its parent changed size or the node changed parent. Children
  // whose size changes follow; setters call it themselves.
  void Refresh();

  // Tells the layout above (and the layout components on this node) that what this rect would
  // like to be changed: its text, its layout element.
  void NotifyPreferredSizeChanged();
  // How many times this rect was placed or sized again; layout tests read it.
  std::uint64_t Recomputations() const { return recomputations_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnParentChanged() override;
  void OnChildrenChanged() override;
  void OnComponentsChanged() override;

 private:
  friend class Canvas;
  friend class LayoutController;

  glm::vec2 ComputeAnchorReference() const;
  // Anchor point moved (size of parent changed): keep the anchored position.
  void Reanchor();
  void RefreshChildren();
  // Applies a change of anchors or pivot; the rect keeps its anchored position.
  template <class F>
  void KeepingAnchoredPosition(F&& change);
  // After anything that may have changed the size: children and layouts follow when it did.
  void SizeMayHaveChanged(bool refreshChildrenAnyway);
  void TellLayouts(bool includeParent) const;
  void StructureChanged() const;
  void ShapeChanged(bool parentLayoutsToo) const;
  void ForgetParent() const;
  void ForgetCanvas() const { canvasValid_ = false; }

  std::vector<LayoutController*> controllers_;
  mutable glm::vec2 size_{0};
  mutable bool sizeValid_ = false;
  mutable RectTransform* parentRect_ = nullptr;
  mutable const Node* parentRectOf_ = nullptr;  // the node parentRect_ was looked up on
  mutable Canvas* canvas_ = nullptr;
  mutable bool canvasValid_ = false;
  mutable std::uint64_t recomputations_ = 0;

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 sizeDelta_{100.0f};
  glm::vec2 anchorRef_{0.0f};  // where anchoredPosition is measured from, as last applied
  const Node* placedUnder_ = nullptr;
  bool placed_ = false;
};

// A new child of `parent` laid out by its own rect: `size` around `center`, from the middle of the
// parent by default anchors.
Node& CreateRectChild(Node& parent, const char* name, glm::vec2 center, glm::vec2 size);
// A new child of `parent` stretched over the whole of it.
Node& CreateStretchedChild(Node& parent, const char* name);

}  // namespace engine
