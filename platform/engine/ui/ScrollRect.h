#pragma once
// A scroll view: content moved inside a viewport by dragging or the mouse wheel, with inertia.
// Clamped content stops at its edges; elastic content can be pulled past them, ever harder the
// further it goes, and springs back (in about `elasticity` seconds) when let go. Normalised
// position per axis runs 0..1: 0 shows the content's left/bottom edge, 1 its right/top. Graphics of the content wholly outside the viewport are culled (neither drawn nor hit)
// and the viewport clips the rest.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"

namespace engine {

class Graphic;
class LayoutController;
class RectTransform;

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Clamped, Elastic };

  // Both checked: a content freed before the view leaves it empty instead of dangling.
  Ref<RectTransform> content;
  // The visible window; its own rect when not set.
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  // Velocity kept after one second of gliding.
  float decelerationRate = 0.135f;
  bool cullContent = true;
  MovementType movementType = MovementType::Clamped;
  float elasticity = 0.1f;
  // Viewport units one wheel notch moves.
  float scrollSensitivity = 60;

  glm::vec2 NormalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 position);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);
  glm::vec2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = glm::vec2(0); }

  // The content's rectangle and the viewport's, in the viewport's local space.
  Rect ContentBounds() const;
  Rect ViewBounds() const;
  RectTransform& Viewport() const;

  // Marks content graphics outside the viewport culled; LateUpdate calls it. Graphics whose place
  // did not change since the last pass keep their mark.
  void UpdateCulling();

  Signal<glm::vec2> ValueChanged;
  Signal<> DragStarted;

  void OnBeginDrag(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  void OnEndDrag(PointerEventData& event) override;
  void OnScroll(PointerEventData& event) override;

 protected:
  void Awake() override;
  void LateUpdate(const FrameTime& time) override;

 private:
  void MoveContent(glm::vec2 delta);
  glm::vec2 ClampOffset(glm::vec2 delta) const;
  // How far the content must move (viewport units) to stand within its edges again.
  glm::vec2 OutOfBounds() const;
  // A drag of the content by `delta` under the movement type.
  void DragBy(glm::vec2 delta);
  struct Culled {
    Graphic* graphic;
    std::uint64_t transformVersion;
    glm::vec2 size;
  };
  // The content's graphics and layout, found again only when the canvas tree changed shape.
  void FindContentParts();

  mutable RectTransform* ownRect_ = nullptr;
  glm::vec2 velocity_{0};
  glm::vec2 springVelocity_{0};
  glm::vec2 pulled_{0};  // the drag past the edges, before the rubber band eases it
  bool dragging_ = false;
  const RectTransform* partsOf_ = nullptr;
  std::uint64_t partsVersion_ = 0;
  LayoutController* contentLayout_ = nullptr;
  std::vector<Culled> culled_;
  Rect culledFor_{};
  bool cullingWas_ = true;
};

}  // namespace engine
