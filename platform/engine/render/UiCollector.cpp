#include "engine/render/UiCollector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

void AddGraphic(const Graphic& graphic, RenderFrame& frame, const UiCollector::SpriteResolver& sprites) {
  if (!graphic.IsActiveAndEnabled() || graphic.IsCulled()) return;
  glm::vec4 color = graphic.color;
  color.a = graphic.EffectiveAlpha();
  if (color.a <= 0) return;
  UiDrawCommand cmd;
  const auto corners = graphic.GetRectTransform().WorldCorners();
  for (int i = 0; i < 4; ++i) cmd.corners[i] = glm::vec2(corners[static_cast<std::size_t>(i)]);
  cmd.color = color;
  cmd.material = graphic.MaterialForRendering();
  if (const auto clip = graphic.ClipRect()) cmd.clip = glm::vec4(clip->x, clip->y, clip->width, clip->height);
  const float scale = std::abs(graphic.GetNode().LossyScale().x);

  if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
    if (text->GetText().empty()) return;
    cmd.kind = UiDrawCommand::Kind::Text;
    cmd.text = text->GetText();
    cmd.fontSize = text->fontSize * scale;
    cmd.wrap = text->wrap;
    cmd.align = text->alignment == TextAlignment::Left    ? TextAlign::Left
                : text->alignment == TextAlignment::Right ? TextAlign::Right
                                                          : TextAlign::Center;
    frame.ui.push_back(std::move(cmd));
    return;
  }
  if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
    if (image->type == Image::Type::Filled) {
      cmd.fill = image->fillMethod == Image::FillMethod::Horizontal ? UiFill::Horizontal
                 : image->fillMethod == Image::FillMethod::Vertical ? UiFill::Vertical
                                                                    : UiFill::Radial360;
      cmd.fillAmount = image->EffectiveFill();
      cmd.fillOrigin = image->fillOrigin;
      cmd.fillClockwise = image->fillClockwise;
      if (cmd.fillAmount <= 0) return;
    }
    const glm::vec2 size(glm::distance(cmd.corners[0], cmd.corners[3]), glm::distance(cmd.corners[0], cmd.corners[1]));
    if (image->shape == Image::Shape::Circle) cmd.cornerRadius = std::min(size.x, size.y) / 2;
    else if (image->shape == Image::Shape::RoundedRectangle) cmd.cornerRadius = image->cornerRadius * scale;
    if (image->gradient && !image->gradient->keys.empty()) {
      // Two stops carry most of our gradients; longer ones are drawn from their ends.
      cmd.color = color * image->gradient->Evaluate(0);
      cmd.gradientTo = color * image->gradient->Evaluate(1);
      cmd.gradientHorizontal = image->gradient->direction == Gradient::Direction::Horizontal;
    }
    if (!image->sprite.empty() && sprites) cmd.texture = sprites(image->sprite);
    cmd.uvRect = {image->textureOffset.x, image->textureOffset.y, image->textureOffset.x + image->textureScale.x,
                  image->textureOffset.y + image->textureScale.y};
  }
  frame.ui.push_back(std::move(cmd));
}

// Particles under a canvas live in its pixel space (coins flying to a counter): each one is a quad
// in the UI's drawing order, turned by its rotation. They share their system's material, so a burst
// draws as one batch.
void AddParticles(ParticleEmitter& emitter, RenderFrame& frame) {
  if (!emitter.IsActiveAndEnabled()) return;
  const ParticleSystem& system = emitter.System();
  const auto& material = system.GetMaterial();
  const float alpha = CanvasGroup::EffectiveAlpha(emitter.GetNode());
  for (const Particle& p : system.Particles()) {
    const glm::vec2 centre(system.WorldPositionOf(p));
    const float half = system.SizeOf(p) / 2;
    const float angle = glm::radians(p.rotation);
    const glm::vec2 right = glm::vec2(std::cos(angle), std::sin(angle)) * half;
    const glm::vec2 up(-right.y, right.x);
    UiDrawCommand cmd;
    cmd.corners[0] = centre - right - up;
    cmd.corners[1] = centre - right + up;
    cmd.corners[2] = centre + right + up;
    cmd.corners[3] = centre + right - up;
    cmd.color = system.ColorOf(p);
    cmd.color.a *= alpha;
    cmd.texture = system.TextureOf(p);
    cmd.uvRect = system.UvRectOf(p);
    cmd.material = material;
    frame.ui.push_back(std::move(cmd));
  }
}

bool AxisAligned(const std::array<glm::vec3, 4>& c) {
  constexpr float kTolerance = 1e-3f;
  return std::abs(c[0].x - c[1].x) < kTolerance && std::abs(c[0].y - c[3].y) < kTolerance;
}

void CollectLayer(const Node& node, const Canvas& layer, RenderFrame& frame, const UiCollector::SpriteResolver& sprites) {
  if (!node.ActiveInHierarchy()) return;
  if (const auto* canvas = node.GetComponent<Canvas>(); canvas && canvas != &layer && canvas->overrideSorting) return;
  // A scissor rectangle clips to the mask's bounding box; a turned mask clips through the stencil.
  std::optional<std::array<glm::vec3, 4>> stencil;
  if (const auto* mask = node.GetComponent<RectMask>(); mask && mask->Enabled())
    if (const auto* rect = node.GetComponent<RectTransform>())
      if (auto corners = rect->WorldCorners(); !AxisAligned(corners)) stencil = corners;
  const auto maskCommand = [&](UiDrawCommand::Kind kind) {
    UiDrawCommand cmd;
    cmd.kind = kind;
    for (int i = 0; i < 4; ++i) cmd.corners[i] = glm::vec2((*stencil)[static_cast<std::size_t>(i)]);
    frame.ui.push_back(std::move(cmd));
  };
  if (stencil) maskCommand(UiDrawCommand::Kind::MaskBegin);
  for (const auto* graphic : node.GetComponents<Graphic>()) AddGraphic(*graphic, frame, sprites);
  for (auto* emitter : node.GetComponents<ParticleEmitter>()) AddParticles(*emitter, frame);
  for (const Node* child : node.Children()) CollectLayer(*child, layer, frame, sprites);
  if (stencil) maskCommand(UiDrawCommand::Kind::MaskEnd);
}

}  // namespace

void UiCollector::Collect(RenderFrame& frame, const SpriteResolver& sprites) {
  for (const Canvas* layer : Canvas::SortingLayers()) CollectLayer(layer->GetNode(), *layer, frame, sprites);
}

}  // namespace engine
