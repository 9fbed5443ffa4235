/*
 * Moves a cursor along the multiplier strip and reports which area it is over. The cursor turns
 * elapsed time into a clip position in Update; the widget reads its point in LateUpdate, after the
 * move, and raises a signal when the area changes. Pausing disables the cursor and leaves the last
 * area as the current multiplier.
 */
#include "ui/multiplier/MultiplyWidget.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/scene/Node.h"
#include "utilities/ui/UiRectExtensions.h"

namespace BW::Ui::Multiply {

float MultiplierExtensions::AsMathFactor(Multiplier multiplier) {
  switch (multiplier) {
    case Multiplier::x1_5: return 3.0f;
    case Multiplier::x2: return 4.0f;
    case Multiplier::x3: return 7.0f;
  }
  throw std::invalid_argument("Multiplier " + std::to_string(static_cast<int>(multiplier)) + " has no factor");
}

void MultiplyFactorArea::Awake() { rect_ = GetNode().GetComponent<engine::RectTransform>(); }

engine::Rect MultiplyFactorArea::GetWorldRect() const {
  return rect_ ? Utilities::UiRectExtensions::GetRectInWorldSpace(*rect_) : engine::Rect{};
}

// The right and top edges are excluded, so a point on the border of two adjoining areas belongs to
// just one.
bool MultiplyFactorArea::Contains(glm::vec2 point) const {
  const engine::Rect r = GetWorldRect();
  return point.x >= r.x && point.x < r.x + r.width && point.y >= r.y && point.y < r.y + r.height;
}

void MultiplyFactorArea::OnHover(bool hovered) {
  if (isHovered_ != hovered) isHovered_ = hovered;
}

glm::vec2 MultiplierCursor::IndexPoint() const {
  const engine::Node& node = indexPoint ? indexPoint->GetNode() : GetNode();
  const glm::vec3 p = node.Position();
  return {p.x, p.y};
}

void MultiplierCursor::Start() { Pose(); }

void MultiplierCursor::Update(const engine::FrameTime& time) {
  // Kept while the cursor is disabled, so Unpause resumes from the same place.
  elapsedTime_ += time.deltaTime;
  Pose();
}

void MultiplierCursor::Pose() {
  if (!clip) return;
  // A loop duration of zero or less holds the cursor at the start of its curve.
  double phase = loopDuration > 0 ? elapsedTime_ / loopDuration : 0;
  switch (curveWrap) {
    case CurveWrap::Clamp: break;
    case CurveWrap::Loop: phase = phase - std::floor(phase); break;
    case CurveWrap::PingPong: {
      // With a loop of 1.1 s, 1.65 s elapsed gives phase 1.5, which folds back to 0.5: halfway on
      // the return.
      const double cycle = std::fmod(phase, 2.0);
      phase = cycle <= 1 ? cycle : 2 - cycle;
      break;
    }
  }
  const float t = movementCurve.Evaluate(static_cast<float>(phase));
  clip->Sample(GetNode(), t * clip->Length());
}

std::shared_ptr<engine::AnimationClip> StripClip(float fromX, float toX) {
  auto clip = std::make_shared<engine::AnimationClip>(1.0f, "MultiplierCursor");
  clip->AddTrack(
      "",
      [](engine::Node& node, float x) {
        if (auto* rect = node.GetComponent<engine::RectTransform>())
          rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
      },
      engine::AnimationCurve::Linear(0, fromX, 1, toX));
  return clip;
}

std::optional<Multiplier> MultiplyWidget::CurrentMultiplier() const {
  // Empty until the cursor has first entered an area.
  if (MultiplyFactorArea* area = hoveredArea_.Get()) return area->multiplier;
  return std::nullopt;
}

void MultiplyWidget::Pause() {
  if (MultiplierCursor* c = cursor.Get()) c->SetEnabled(false);
}

void MultiplyWidget::Unpause() {
  if (MultiplierCursor* c = cursor.Get()) c->SetEnabled(true);
}

void MultiplyWidget::LateUpdate(const engine::FrameTime&) {
  MultiplierCursor* c = cursor.Get();
  if (!c) return;
  const glm::vec2 point = c->IndexPoint();
  for (const auto& ref : multiplyAreas) {
    MultiplyFactorArea* area = ref.Get();
    // When no area holds the point, the last one stays hovered.
    if (!area || !area->Contains(point)) continue;
    if (area == hoveredArea_.Get()) return;
    if (MultiplyFactorArea* previous = hoveredArea_.Get()) previous->OnHover(false);
    // Stored before the signal is raised, so a handler that asks for CurrentMultiplier gets the
    // new value.
    hoveredArea_ = ref;
    area->OnHover(true);
    OnMultiplierChanged.Raise(*area);
    return;
  }
}

void MultiplierIcon::RefreshIcon(Multiplier multiplier) {
  for (const auto& pair : multiplierSpritePairs) {
    if (pair.multiplier != multiplier) continue;
    if (engine::Image* image = icon.Get()) image->sprite = pair.icon;
    if (engine::Text* text = caption.Get()) text->SetPlainText(pair.caption);
    return;
  }
}

}  // namespace BW::Ui::Multiply
