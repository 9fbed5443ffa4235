#include "engine/render/UiCollector.h"

#include <algorithm>

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Nine rects, each a part of the image's rect showing its part of the sprite.
void AddSliced(const Image& image, const UiDrawCommand& whole, RenderFrame& frame) {
  const glm::vec2 size = image.GetRectTransform().Size();
  if (size.x <= 0 || size.y <= 0) return;
  const glm::vec2 origin = whole.corners[0];
  const glm::vec2 xEdge = (whole.corners[3] - origin) / size.x, yEdge = (whole.corners[1] - origin) / size.y;
  const auto at = [&](glm::vec2 p) { return origin + xEdge * p.x + yEdge * p.y; };
  const glm::vec2 pixels(static_cast<float>(whole.texture->Width()), static_cast<float>(whole.texture->Height()));
  for (const Image::SlicePiece& piece : image.SlicePieces(size, pixels)) {
    if (piece.max.x <= piece.min.x || piece.max.y <= piece.min.y) continue;
    UiDrawCommand cmd = whole;
    cmd.corners[0] = at(piece.min);
    cmd.corners[1] = at({piece.min.x, piece.max.y});
    cmd.corners[2] = at(piece.max);
    cmd.corners[3] = at({piece.max.x, piece.min.y});
    cmd.uvRect = piece.uv;
    cmd.cornerRadius = 0;
    frame.ui.push_back(std::move(cmd));
  }
}

void AddGraphic(const Graphic& graphic, RenderFrame& frame, const UiCollector::SpriteResolver& sprites) {
  if (!graphic.IsActiveAndEnabled() || graphic.IsCulled()) return;
  glm::vec4 color = graphic.color;
  color.a = graphic.EffectiveAlpha();
  if (color.a <= 0) return;
  UiDrawCommand cmd;
  const auto corners = graphic.GetRectTransform().WorldCorners();
  for (int i = 0; i < 4; ++i) cmd.corners[i] = glm::vec2(corners[static_cast<std::size_t>(i)]);
  cmd.color = color;
  if (const auto clip = graphic.ClipRect()) cmd.clip = glm::vec4(clip->x, clip->y, clip->width, clip->height);
  const float scale = std::abs(graphic.GetNode().LossyScale().x);

  if (const auto* text = graphic.AsText()) {
    if (text->GetText().empty()) return;
    // The text's own layout decides the size after shrinking and the ellipsis cut.
    const TextLayoutResult& layout = text->Layout();
    cmd.kind = UiDrawCommand::Kind::Text;
    cmd.text = layout.cut ? EncodeUtf8(layout.chars) : text->GetText();
    cmd.fontSize = layout.fontSize * scale;
    cmd.wrap = text->wrap;
    cmd.align = text->alignment == TextAlignment::Left    ? TextAlign::Left
                : text->alignment == TextAlignment::Right ? TextAlign::Right
                                                          : TextAlign::Center;
    cmd.font = text->font;
    cmd.outlineColor = text->outlineColor;
    cmd.outlineColor.a *= color.a;
    cmd.outlineWidth = text->outlineWidth * scale;
    cmd.shadowColor = text->shadowColor;
    cmd.shadowColor.a *= color.a;
    cmd.shadowOffset = text->shadowOffset * scale;
    if (layout.clipped) {
      const Rect own = graphic.GetRectTransform().WorldRect();
      const Rect clip = cmd.clip ? own.Intersect(Rect{cmd.clip->x, cmd.clip->y, cmd.clip->z, cmd.clip->w}) : own;
      cmd.clip = glm::vec4(clip.x, clip.y, clip.width, clip.height);
    }
    frame.ui.push_back(std::move(cmd));
    return;
  }
  if (const auto* image = graphic.AsImage()) {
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
    if (image->type == Image::Type::Sliced && cmd.texture) return AddSliced(*image, cmd, frame);
  }
  frame.ui.push_back(std::move(cmd));
}

// Particles under a canvas live in its pixel space (coins flying to a counter): each one is a quad
// in the UI's drawing order.
void AddParticles(ParticleEmitter& emitter, RenderFrame& frame) {
  if (!emitter.IsActiveAndEnabled()) return;
  const ParticleSystem& system = emitter.System();
  const Material* material = system.GetMaterial().get();
  const glm::vec4 tint = material ? material->color : glm::vec4(1);
  const float alpha = CanvasGroup::EffectiveAlpha(emitter.GetNode());
  for (const Particle& p : system.Particles()) {
    const glm::vec2 centre(system.WorldPositionOf(p));
    const float half = system.SizeOf(p) / 2;
    UiDrawCommand cmd;
    cmd.corners[0] = centre + glm::vec2(-half, -half);
    cmd.corners[1] = centre + glm::vec2(-half, half);
    cmd.corners[2] = centre + glm::vec2(half, half);
    cmd.corners[3] = centre + glm::vec2(half, -half);
    cmd.color = system.ColorOf(p) * tint;
    cmd.color.a *= alpha;
    cmd.texture = system.Sprites().empty() ? (material ? material->texture : nullptr)
                                           : system.Sprites()[static_cast<std::size_t>(p.sprite) % system.Sprites().size()];
    frame.ui.push_back(std::move(cmd));
  }
}

}  // namespace

void UiCollector::Collect(RenderFrame& frame, const SpriteResolver& sprites) {
  for (const Canvas* layer : Canvas::SortingLayers())
    for (const Canvas::Drawable& d : layer->Drawables()) {
      if (d.graphic) AddGraphic(*d.graphic, frame, sprites);
      else AddParticles(*d.particles, frame);
    }
}

}  // namespace engine
