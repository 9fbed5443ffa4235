/*
 * Places a UI node from its anchors, pivot and size delta, and passes changes on to child rects,
 * layout controllers and the canvas. Sizes are pulled lazily: Size asks the parent's Size only
 * when its own cached value was dropped. Positions are pushed: a setter that moves the rect writes
 * the node's local position at once and refreshes the children, and the descent ends at a rect
 * whose size was known and stays the same. The last applied anchor reference is stored with the
 * parent it was applied under, which lets a moved reference be told apart from a moved node.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutController.h"

namespace engine {

void RectTransform::Awake() {
  // Children made before this rect measured against no parent rect.
  for (Node* child : GetNode().Children())
    if (auto* rect = child->GetComponent<RectTransform>()) rect->ForgetParent();
  // If no setter has placed the rect yet, this moves the node to anchored position zero.
  Refresh();
}

void RectTransform::OnEnable() { ShapeChanged(true); }
void RectTransform::OnDisable() { ShapeChanged(true); }

// Children cache a pointer to this rect, and ParentRect would keep returning it for as long as
// their parent node stays the same, so it is dropped here.
void RectTransform::OnDestroy() {
  for (Node* child : GetNode().Children())
    if (auto* rect = child->GetComponent<RectTransform>()) rect->ForgetParent();
}

void RectTransform::OnParentChanged() {
  // Both canvases redraw: the one it left and the one it joined.
  StructureChanged();
  ForgetParent();
  // Cleared only after the first StructureChanged, which reaches the old canvas through this
  // cache; the second call then looks up the new one.
  canvasValid_ = false;
  StructureChanged();
  // Keeps its place under the new parent and measures from it from now on.
  Refresh();
  TellLayouts(true);
}

void RectTransform::OnChildrenChanged() { ShapeChanged(false); }
void RectTransform::OnComponentsChanged() { ShapeChanged(true); }

void RectTransform::ShapeChanged(bool parentLayoutsToo) const {
  TellLayouts(parentLayoutsToo);
  StructureChanged();
}

void RectTransform::ForgetParent() const {
  parentRectOf_ = nullptr;
  parentRect_ = nullptr;
  sizeValid_ = false;
}

// Looks the rect up again when the parent node differs, and also on each call while the parent has
// no rect, so that one added later is found. A different result drops the cached size, which was
// built on the former parent's.
RectTransform* RectTransform::ParentRect() const {
  const Node* parent = GetNode().Parent();
  if (parent != parentRectOf_ || (parent && !parentRect_)) {
    RectTransform* found = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (found != parentRect_) sizeValid_ = false;
    parentRect_ = found;
    parentRectOf_ = parent;
  }
  return parentRect_;
}

// A null result is cached too, so canvasValid_ has to be cleared when the ancestors change, or the
// rect would stay without a canvas.
Canvas* RectTransform::RootCanvas() const {
  if (!canvasValid_) {
    canvas_ = GetNode().GetComponentInParent<Canvas>();
    if (canvas_) canvas_ = &canvas_->RootCanvas();
    canvasValid_ = true;
  }
  return canvas_;
}

void RectTransform::StructureChanged() const {
  if (Canvas* canvas = RootCanvas()) canvas->MarkStructureChanged();
}

void RectTransform::TellLayouts(bool includeParent) const {
  for (LayoutController* c : controllers_) c->SetLayoutDirty();
  if (!includeParent) return;
  if (const RectTransform* parent = ParentRect())
    for (LayoutController* c : parent->controllers_) c->SetLayoutDirty();
}

void RectTransform::NotifyPreferredSizeChanged() { TellLayouts(true); }

glm::vec2 RectTransform::Size() const {
  // Must come before sizeValid_ is read, because ParentRect clears that flag when it finds another
  // parent rect.
  const RectTransform* parent = ParentRect();
  if (!sizeValid_) {
    const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0);
    // Under a 400 x 200 parent, anchors (0, 1) to (1, 1) with a size delta of (-20, 40) give 400 -
    // 20 = 380 by 0 + 40 = 40. Without a parent rect the size is the delta alone.
    size_ = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    sizeValid_ = true;
    ++recomputations_;
  }
  return size_;
}

Rect RectTransform::LocalRect() const {
  const glm::vec2 size = Size();
  const glm::vec2 min = -pivot_ * size;
  return {min.x, min.y, size.x, size.y};
}

// A 400 x 200 parent with a centred pivot starts at (-200, -100), so both anchors at (1, 0) give
// (200, -100). When the anchors lie apart, this rect's own pivot picks the point between them.
glm::vec2 RectTransform::ComputeAnchorReference() const {
  const RectTransform* parent = ParentRect();
  if (!parent) return glm::vec2(0);
  const Rect p = parent->LocalRect();
  const glm::vec2 lo = p.Min() + anchorMin_ * p.Size();
  const glm::vec2 hi = p.Min() + anchorMax_ * p.Size();
  return lo + (hi - lo) * pivot_;
}

glm::vec2 RectTransform::AnchoredPosition() const {
  // Under a parent other than the one last placed under, the stored reference means nothing and a
  // fresh one is computed.
  const bool current = placed_ && placedUnder_ == GetNode().Parent();
  const glm::vec2 ref = current ? anchorRef_ : ComputeAnchorReference();
  return glm::vec2(GetNode().LocalPosition()) - ref;
}

glm::vec3 RectTransform::AnchoredPosition3D() const {
  return glm::vec3(AnchoredPosition(), GetNode().LocalPosition().z);
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) { SetAnchoredPosition3D(glm::vec3(v, GetNode().LocalPosition().z)); }

void RectTransform::SetAnchoredPosition3D(glm::vec3 v) {
  ++recomputations_;
  anchorRef_ = ComputeAnchorReference();
  placedUnder_ = GetNode().Parent();
  placed_ = true;
  GetNode().SetLocalPosition(glm::vec3(anchorRef_ + glm::vec2(v), v.z));
}

// Under the same parent the node shifts by as much as the reference did. If a 400 x 200 parent
// grows to 600 x 300, a child anchored at (1, 0) sees its reference go from (200, -100) to (300,
// -150), and its local position from (185, -85) to (285, -135).
void RectTransform::Reanchor() {
  ++recomputations_;
  const glm::vec2 ref = ComputeAnchorReference();
  Node& node = GetNode();
  if (!placed_) {
    // A new rect starts at anchored position zero, wherever its node was.
    const glm::vec3 p = node.LocalPosition();
    node.SetLocalPosition({ref.x, ref.y, p.z});
  } else if (placedUnder_ == node.Parent() && ref != anchorRef_) {
    const glm::vec3 p = node.LocalPosition();
    node.SetLocalPosition({p.x + ref.x - anchorRef_.x, p.y + ref.y - anchorRef_.y, p.z});
  }
  // Under a new parent the node keeps where it is (its anchored position changes instead).
  anchorRef_ = ref;
  placedUnder_ = node.Parent();
  placed_ = true;
}

void RectTransform::RefreshChildren() {
  for (Node* child : GetNode().Children())
    if (auto* rect = child->GetComponent<RectTransform>()) rect->Refresh();
}

void RectTransform::Refresh() {
  // Read before Reanchor, whose parent lookup may update these fields. If the old size was not
  // valid there is nothing to compare with, and the size counts as changed.
  const bool known = sizeValid_ && parentRectOf_ == GetNode().Parent();
  const glm::vec2 before = size_;
  sizeValid_ = false;
  Reanchor();
  if (!known || Size() != before) {
    RefreshChildren();
    TellLayouts(true);
  }
}

// Unlike Refresh, this leaves the node where it is: the anchor reference depends on the parent,
// the anchors and the pivot, not on this rect's size.
void RectTransform::SizeMayHaveChanged(bool refreshChildrenAnyway) {
  const bool known = sizeValid_;
  const glm::vec2 before = size_;
  sizeValid_ = false;
  const bool changed = !known || Size() != before;
  if (changed || refreshChildrenAnyway) RefreshChildren();
  if (changed) TellLayouts(true);
}

void RectTransform::SetAnchorMin(glm::vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(glm::vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  // Equal values still go through while the rect is unplaced, so that the call places it.
  if (min == anchorMin_ && max == anchorMax_ && placed_) return;
  KeepingAnchoredPosition([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}

void RectTransform::SetPivot(glm::vec2 v) {
  if (v == pivot_ && placed_) return;
  KeepingAnchoredPosition([&] { pivot_ = v; });
}

template <class F>
void RectTransform::KeepingAnchoredPosition(F&& change) {
  // Has to be read before the change, while the stored reference and the node's position still
  // belong together.
  const glm::vec3 kept = AnchoredPosition3D();
  const bool wasPlaced = placed_;
  const bool known = sizeValid_;
  const glm::vec2 before = size_;
  change();
  sizeValid_ = false;
  if (wasPlaced) {
    SetAnchoredPosition3D(kept);
  } else {
    Reanchor();
  }
  // A new pivot moves the children's anchor points even when the size stays.
  RefreshChildren();
  if (!known || Size() != before) TellLayouts(true);
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
  if (!placed_) Reanchor();
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  SizeMayHaveChanged(false);
}

// Half of the formula moves the pivot, the other half shrinks the size, and together they leave
// OffsetMax as it was. With pivot x 0.5 and a change of 10, the position moves by 5 and the size
// delta drops by 10, so the right edge shifts by 5 - 5 = 0.
void RectTransform::SetOffsetMin(glm::vec2 v) {
  const glm::vec2 change = v - OffsetMin();
  const glm::vec2 position = AnchoredPosition() + change * (glm::vec2(1) - pivot_);
  sizeDelta_ -= change;
  sizeValid_ = false;
  SetAnchoredPosition(position);
  SizeMayHaveChanged(false);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
  const glm::vec2 change = v - OffsetMax();
  const glm::vec2 position = AnchoredPosition() + change * pivot_;
  sizeDelta_ += change;
  sizeValid_ = false;
  SetAnchoredPosition(position);
  SizeMayHaveChanged(false);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  if (axis < 0 || axis > 1) return;
  const RectTransform* parent = ParentRect();
  const float parentSize = parent ? parent->Size()[axis] : 0.0f;
  glm::vec2 delta = sizeDelta_;
  // For a width of 380 under a 400 wide parent with anchors 0 to 1, the delta becomes 380 - 400 =
  // -20.
  delta[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
  SetSizeDelta(delta);
}

void RectTransform::GetWorldCorners(std::array<glm::vec3, 4>& out) const {
  const Rect r = LocalRect();
  const glm::mat4& m = GetNode().LocalToWorldMatrix();
  const glm::vec2 lo = r.Min();
  const glm::vec2 hi = r.Max();
  out[0] = glm::vec3(m * glm::vec4(lo.x, lo.y, 0, 1));
  out[1] = glm::vec3(m * glm::vec4(lo.x, hi.y, 0, 1));
  out[2] = glm::vec3(m * glm::vec4(hi.x, hi.y, 0, 1));
  out[3] = glm::vec3(m * glm::vec4(hi.x, lo.y, 0, 1));
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
  std::array<glm::vec3, 4> out;
  GetWorldCorners(out);
  return out;
}

// A turned rect gets the box around its corners, which is larger than the rect: 100 x 100 turned
// by 45 degrees gives about 141 x 141.
Rect RectTransform::WorldRect() const {
  const auto c = WorldCorners();
  glm::vec2 lo(c[0]), hi(c[0]);
  for (const auto& p : c) {
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  return Rect::MinMax(lo, hi);
}

bool RectTransform::ContainsWorldPoint(glm::vec2 world) const {
  const Node& node = GetNode();
  const glm::vec3 local = node.InverseTransformPoint(glm::vec3(world, node.Position().z));
  return LocalRect().Contains(glm::vec2(local));
}

Node& CreateRectChild(Node& parent, const char* name, glm::vec2 center, glm::vec2 size) {
  Node& node = parent.GetScene().CreateNode(name, &parent);
  auto& rect = node.AddComponent<RectTransform>();
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(center);
  return node;
}

Node& CreateStretchedChild(Node& parent, const char* name) {
  Node& node = parent.GetScene().CreateNode(name, &parent);
  auto& rect = node.AddComponent<RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  // The default size delta of 100 would make the child 100 units larger than its parent on both
  // axes.
  rect.SetSizeDelta({0, 0});
  return node;
}

}  // namespace engine
