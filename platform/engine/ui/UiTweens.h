#pragma once
// Tweens of UI values. Like the node shortcuts, each targets the component (KillTweensOf(&c)) and
// is linked to its node, so a freed panel never gets written to.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollRect;

Tween DoFade(CanvasGroup& group, float alpha, double duration);
Tween DoFade(Graphic& graphic, float alpha, double duration);
Tween DoColor(Graphic& graphic, glm::vec4 color, double duration);
Tween DoFillAmount(Image& image, float fill, double duration);
Tween DoAnchorPos(RectTransform& rect, glm::vec2 to, double duration);
Tween DoSizeDelta(RectTransform& rect, glm::vec2 to, double duration);
Tween DoNormalizedPosition(ScrollRect& scroll, glm::vec2 to, double duration);

}  // namespace engine
