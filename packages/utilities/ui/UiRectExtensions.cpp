/*
 * Derives screen and world rectangles from an element's local rectangle and its node's transform,
 * and stretches an element over its parent. The results are aligned to the axes and built from a
 * centre and size or from two opposite corners, so they match the outline only of an element that
 * is not rotated.
 */
#include "utilities/ui/UiRectExtensions.h"

#include <array>

#include "engine/scene/Node.h"

namespace BW::Utilities {

namespace {
// Made once, on first use, instead of a buffer per call.
std::array<glm::vec3, 4>& CornerBuffer() {
  static std::array<glm::vec3, 4> corners;
  return corners;
}
}  // namespace

engine::Rect UiRectExtensions::GetScreenRectInOverlay(const engine::RectTransform& element) {
  const glm::vec3 world = element.GetNode().Position();
  const glm::vec3 scale = element.GetNode().LossyScale();
  const engine::Rect local = element.LocalRect();
  const float w = local.width * scale.x;
  const float h = local.height * scale.y;
  // A 200-unit width at scale 0.5 gives w = 100, so the left edge lies 50 left of the position.
  return {world.x - w / 2, world.y - h / 2, w, h};
}

engine::Rect UiRectExtensions::GetRectInWorldSpace(const engine::RectTransform& element) {
  const engine::Rect local = element.LocalRect();
  const glm::vec3 p = element.GetNode().TransformPoint({local.x, local.y, 0});
  const glm::vec3 q = element.GetNode().TransformPoint({local.x + local.width, local.y + local.height, 0});
  // Under a negative scale q lies below p, and the width or height comes out negative.
  return {p.x, p.y, q.x - p.x, q.y - p.y};
}

engine::Bounds UiRectExtensions::GetBoundsInWorldSpace(const engine::RectTransform& element) {
  auto& corners = CornerBuffer();
  element.GetWorldCorners(corners);
  return engine::Bounds::FromMinMax(corners[0], corners[2]);
}

void UiRectExtensions::ExpandToParentSize(engine::RectTransform& element) {
  element.SetAnchorMin({0, 0});
  element.SetAnchorMax({1, 1});
  element.SetSizeDelta({0, 0});
  element.SetOffsetMax({0, 0});
  element.SetOffsetMin({0, 0});
}

}  // namespace BW::Utilities
