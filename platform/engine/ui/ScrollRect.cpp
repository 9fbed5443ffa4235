/*
 * Scrolls a content rect behind a masked viewport. Drags, wheel turns, the glide after a drag and
 * the spring at the edges each work out a delta in viewport units and hand it to MoveContent,
 * which moves the content and reports the new normalized position. OnDrag leaves a velocity that
 * LateUpdate uses up once the drag has ended. LateUpdate then rebuilds the content's layout and
 * culls graphics outside the viewport, in that order, so that culling sees final positions.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Differences in size or position up to this much count as none, which also keeps divisions by the
// scroll room away from zero.
constexpr float kSizeEpsilon = 0.001f;
}

void ScrollRect::Awake() {
  RectTransform& view = Viewport();
  if (!view.GetNode().GetComponent<RectMask>()) view.GetNode().AddComponent<RectMask>();
}

// Without an assigned viewport the node's own rect serves, and one is added if the node has none.
RectTransform& ScrollRect::Viewport() const {
  if (viewport) return *viewport;
  if (!ownRect_) {
    ownRect_ = GetNode().GetComponent<RectTransform>();
    if (!ownRect_) ownRect_ = &GetNode().AddComponent<RectTransform>();
  }
  return *ownRect_;
}

Rect ScrollRect::ViewBounds() const { return Viewport().LocalRect(); }

// Takes the box around the content's corners in viewport space, so scaled or turned content is
// measured in the same units as ViewBounds. Without content it is a zero rect.
Rect ScrollRect::ContentBounds() const {
  if (!content) return {};
  const Node& view = Viewport().GetNode();
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const glm::vec3& corner : content->WorldCorners()) {
    const glm::vec2 p(view.InverseTransformPoint(corner));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::MinMax(lo, hi);
}

// On each axis 0 means the content's lower or left edge lines up with the view's, and 1 the upper
// or right edge. With content from -150 to 150 and a view from -50 to 50, the room is 200 and the
// result (-50 + 150) / 200 = 0.5. Content that fits gives only 0 or 1.
glm::vec2 ScrollRect::NormalizedPosition() const {
  const Rect c = ContentBounds();
  const Rect v = ViewBounds();
  glm::vec2 out(0);
  for (int i = 0; i < 2; ++i) {
    const float room = c.Size()[i] - v.Size()[i];
    out[i] = room <= kSizeEpsilon ? (v.Min()[i] > c.Min()[i] + kSizeEpsilon ? 1.0f : 0.0f)
                                  : (v.Min()[i] - c.Min()[i]) / room;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
  const Rect c = ContentBounds();
  const Rect v = ViewBounds();
  glm::vec2 delta(0);
  for (int i = 0; i < 2; ++i) {
    const float room = c.Size()[i] - v.Size()[i];
    if (room <= kSizeEpsilon) continue;
    // With a view from -50 to 50 and a room of 200, position 1 puts the content's lower edge at
    // -250 and its upper edge at 50. Values outside 0 to 1 are not clamped and move the content
    // past an edge.
    delta[i] = (v.Min()[i] - position[i] * room) - c.Min()[i];
  }
  if (delta != glm::vec2(0)) MoveContent(delta);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }

void ScrollRect::MoveContent(glm::vec2 delta) {
  if (!content) return;
  const Node* parent = content->GetNode().Parent();
  if (!parent) return;
  const Node& view = Viewport().GetNode();
  // The delta is in viewport units; the content moves in its parent's.
  const glm::vec3 a = parent->InverseTransformPoint(view.TransformPoint({0, 0, 0}));
  // Subtracting two converted points cancels the offset between the spaces and leaves their scale
  // and rotation.
  const glm::vec3 b = parent->InverseTransformPoint(view.TransformPoint({delta.x, delta.y, 0}));
  content->SetAnchoredPosition(content->AnchoredPosition() + glm::vec2(b - a));
  ValueChanged(NormalizedPosition());
}

// Cuts a move so that no gap opens between content and view. With content from -150 to 150 and a
// view from -50 to 50, a move of 120 would put the lower edge at -30, so 20 is taken off and 100
// remains. Content already past an edge gets the move back to it even for a zero delta, which
// DragBy relies on.
glm::vec2 ScrollRect::ClampOffset(glm::vec2 delta) const {
  const Rect c = ContentBounds();
  const Rect v = ViewBounds();
  const bool axes[2] = {horizontal, vertical};
  for (int i = 0; i < 2; ++i) {
    if (!axes[i] || c.Size()[i] <= v.Size()[i] + kSizeEpsilon) {
      delta[i] = 0;
      continue;
    }
    const float lo = c.Min()[i] + delta[i];
    const float hi = c.Max()[i] + delta[i];
    if (lo > v.Min()[i]) {
      delta[i] -= lo - v.Min()[i];
    } else if (hi < v.Max()[i]) {
      delta[i] += v.Max()[i] - hi;
    }
  }
  return delta;
}

// Returns the move that would bring the content back to rest, so its sign is opposite to the
// overshoot.
glm::vec2 ScrollRect::OutOfBounds() const {
  const Rect c = ContentBounds();
  const Rect v = ViewBounds();
  const bool axes[2] = {horizontal, vertical};
  glm::vec2 out(0);
  for (int i = 0; i < 2; ++i) {
    if (!axes[i]) continue;
    if (c.Size()[i] <= v.Size()[i] + kSizeEpsilon) {
      // Content shorter than the view rests against its top (or left) edge.
      out[i] = i == 1 ? v.Max()[i] - c.Max()[i] : v.Min()[i] - c.Min()[i];
    } else if (c.Min()[i] > v.Min()[i]) {
      out[i] = v.Min()[i] - c.Min()[i];
    } else if (c.Max()[i] < v.Max()[i]) {
      out[i] = v.Max()[i] - c.Max()[i];
    }
    if (std::abs(out[i]) < kSizeEpsilon) out[i] = 0;
  }
  return out;
}

namespace {
// How far content pulled `over` past an edge shows: less and less of each further unit.
float RubberBand(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result approaches viewSize but does not reach it. In a view of 100, a pull of 60 shows
  // about 24.8 and a pull of 100 about 35.5.
  return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring from 0 toward `target`, reaching it in about `smoothTime`; returns
// the new place.
float SpringToward(float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(smoothTime, 0.0001f);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x), which keeps the spring stable over long frames.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = -target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Past the target on either side, the spring stops there instead of swinging back.
  if ((target > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}
}  // namespace

void ScrollRect::DragBy(glm::vec2 delta) {
  if (movementType == MovementType::Clamped) {
    const glm::vec2 moved = ClampOffset(delta);
    if (moved != glm::vec2(0)) MoveContent(moved);
    return;
  }
  const glm::vec2 shown = -OutOfBounds();  // how far past an edge the content stands now
  const Rect view = ViewBounds();
  const bool axes[2] = {horizontal, vertical};
  glm::vec2 move(0);
  for (int i = 0; i < 2; ++i) {
    if (!axes[i]) continue;
    float d = delta[i];
    // pulled_ holds the raw pull past the edge, not the shorter distance shown. With 100 pulled in
    // a view of 100, dragging back by 40 leaves 60, and the content moves from about 35.5 to 24.8.
    float pulled = pulled_[i];
    float inside = 0;
    if (pulled != 0) {
      const float next = pulled + d;
      // Pushed back over the edge: the rest of the drag moves the content inside.
      if (next * pulled > 0) pulled = next, d = 0;
      else pulled = 0, d = next;
    }
    if (d != 0) {
      // From where it would rest, as much as the edges allow; the rest pulls past them.
      glm::vec2 axisDelta(0);
      axisDelta[i] = d;
      glm::vec2 atRest(0);
      atRest[i] = -shown[i];
      // The difference between the two clamped moves is the part of the drag that the edges allow.
      // For content that fits the view it is 0, so the whole drag becomes pull.
      inside = ClampOffset(atRest + axisDelta)[i] - ClampOffset(atRest)[i];
      pulled = d - inside;
    }
    // The new place is counted from rest, so what already shows past the edge is subtracted.
    move[i] = inside + RubberBand(pulled, view.Size()[i]) - shown[i];
    pulled_[i] = pulled;
  }
  if (move != glm::vec2(0)) MoveContent(move);
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
  dragging_ = true;
  velocity_ = glm::vec2(0);
  springVelocity_ = glm::vec2(0);
  pulled_ = glm::vec2(0);
  DragStarted();
}

void ScrollRect::OnDrag(PointerEventData& event) {
  const Node& view = Viewport().GetNode();
  // Both pointer places are converted, which turns pixels into viewport units: at a canvas scale
  // of 0.5, 50 pixels move the content by 100 units.
  const glm::vec2 now(view.InverseTransformPoint(glm::vec3(event.position, 0)));
  const glm::vec2 before(view.InverseTransformPoint(glm::vec3(event.position - event.delta, 0)));
  const glm::vec2 start = ContentBounds().Min();
  DragBy(now - before);
  const glm::vec2 moved = ContentBounds().Min() - start;
  const FrameLoop* loop = FrameLoop::Current();
  const double dt = loop ? loop->Time().unscaledDeltaTime : 0;
  // Taken from how far the content really moved, so a drag held back by an edge leaves little or
  // no glide.
  if (dt > 0) velocity_ = moved / static_cast<float>(dt);
}

// velocity_ is kept on purpose: LateUpdate carries the glide on from it.
void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
  pulled_ = glm::vec2(0);
}

void ScrollRect::OnScroll(PointerEventData& event) {
  glm::vec2 notches = event.scrollDelta;
  // A plain wheel turns a sideways list too.
  if (horizontal && !vertical && notches.x == 0) notches.x = -notches.y;
  // Turning away from the player shows what lies above: the content goes down.
  const glm::vec2 moved = ClampOffset(glm::vec2(notches.x, -notches.y) * scrollSensitivity);
  StopMovement();
  if (moved != glm::vec2(0)) MoveContent(moved);
}

void ScrollRect::LateUpdate(const FrameTime& time) {
  const auto dt = static_cast<float>(time.unscaledDeltaTime);
  const glm::vec2 out = movementType == MovementType::Elastic && !dragging_ ? OutOfBounds() : glm::vec2(0);
  // Cleared at rest and during a drag, so the next spring starts from standstill.
  if (out == glm::vec2(0)) springVelocity_ = glm::vec2(0);
  if (out != glm::vec2(0) && dt > 0) {
    // Let go past an edge: spring back.
    glm::vec2 move(0);
    for (int i = 0; i < 2; ++i)
      if (out[i] != 0) move[i] = SpringToward(out[i], springVelocity_[i], elasticity, dt);
    velocity_ = glm::vec2(0);
    MoveContent(move);
  } else if (!dragging_ && inertia && dt > 0 && glm::length(velocity_) > 1.0f) {
    // The glide is clamped for every movement type, so it ends at an edge instead of running past
    // it.
    const glm::vec2 wanted = velocity_ * dt;
    const glm::vec2 delta = ClampOffset(wanted);
    for (int i = 0; i < 2; ++i)
      if (delta[i] != wanted[i]) velocity_[i] = 0;  // hit an edge
    if (delta != glm::vec2(0)) MoveContent(delta);
    // Raising the rate to dt makes the slowing independent of frame rate: with a rate of 0.25, a
    // quarter of the speed is left after one second.
    velocity_ *= std::pow(decelerationRate, dt);
  } else if (!dragging_) {
    velocity_ = glm::vec2(0);
  }
  FindContentParts();
  // The rows must stand where they will be drawn before culling looks at them.
  if (contentLayout_) contentLayout_->RebuildIfDirty();
  UpdateCulling();
}

void ScrollRect::FindContentParts() {
  const RectTransform* now = content.Get();
  const Canvas* canvas = now ? now->RootCanvas() : nullptr;
  const std::uint64_t version = canvas ? canvas->StructureVersion() : 0;
  // A version of 0, as without a canvas, cannot show that nothing changed, so the parts are then
  // collected on each call.
  if (now == partsOf_ && version != 0 && version == partsVersion_) return;
  partsOf_ = now;
  partsVersion_ = version;
  contentLayout_ = now ? now->GetNode().GetComponent<LayoutController>() : nullptr;
  // New entries start with a size of -1, which differs from a rect's normal size and so gets them
  // tested on the next pass.
  culled_.clear();
  if (now)
    for (Graphic* g : now->GetNode().GetComponentsInChildren<Graphic>(true)) culled_.push_back({g, 0, glm::vec2(-1)});
}

void ScrollRect::UpdateCulling() {
  // Checked again because the layout rebuild may have changed the structure since LateUpdate's own
  // call.
  FindContentParts();
  if (!content) return;
  const Rect view = Viewport().WorldRect();
  // A switch of cullContent counts as a move, so that turning it off shows the hidden graphics
  // again.
  const bool viewMoved = view.x != culledFor_.x || view.y != culledFor_.y || view.width != culledFor_.width ||
                         view.height != culledFor_.height || cullContent != cullingWas_;
  culledFor_ = view;
  cullingWas_ = cullContent;
  for (Culled& c : culled_) {
    const RectTransform& rect = c.graphic->GetRectTransform();
    const std::uint64_t version = c.graphic->GetNode().TransformVersion();
    const glm::vec2 size = rect.Size();
    // The size is compared as well, since a rect can be resized without its node moving.
    if (!viewMoved && version == c.transformVersion && size == c.size) continue;
    c.transformVersion = version;
    c.size = size;
    c.graphic->SetCulled(cullContent && !view.Overlaps(rect.WorldRect()));
  }
}

}  // namespace engine
