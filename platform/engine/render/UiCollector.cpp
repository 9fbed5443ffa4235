/*
 * Walks the canvases' drawables in order and appends draw commands for each to the frame. Before a
 * drawable is added, the stencil masks it needs are compared with those already open, and begin
 * and end commands are emitted only for the difference. A graphic then becomes one command, nine
 * at most for a sliced image, or none when it would not show; an emitter becomes one quad per
 * particle. The list of open masks is the only state carried between drawables, and it is emptied
 * at the end of each layer so that begins and ends balance.
 */
#include "engine/render/UiCollector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Nine rects, each a part of the image's rect showing its part of the sprite.
void AddSliced(const Image& image, const UiDrawCommand& whole, RenderFrame& frame) {
  // The caller must have set a texture. An empty rect is dropped here because its size divides the
  // edges below.
  const glm::vec2 size = image.GetRectTransform().Size();
  if (size.x <= 0 || size.y <= 0) return;
  const glm::vec2 origin = whole.corners[0];
  // Screen vectors for one unit of the rect along each side, so pieces follow the image's turn and
  // scale. A rect 200 wide shown 100 pixels wide gives a step of 0.5, and a piece edge at 50 lands
  // 25 pixels from the origin corner.
  const glm::vec2 xEdge = (whole.corners[3] - origin) / size.x, yEdge = (whole.corners[1] - origin) / size.y;
  const auto at = [&](glm::vec2 p) { return origin + xEdge * p.x + yEdge * p.y; };
  const glm::vec2 pixels(static_cast<float>(whole.texture->Width()), static_cast<float>(whole.texture->Height()));
  for (const Image::SlicePiece& piece : image.SlicePieces(size, pixels)) {
    // Borders of zero, or a middle squeezed away, leave pieces without area.
    if (piece.max.x <= piece.min.x || piece.max.y <= piece.min.y) continue;
    UiDrawCommand cmd = whole;
    cmd.corners[0] = at(piece.min);
    cmd.corners[1] = at({piece.min.x, piece.max.y});
    cmd.corners[2] = at(piece.max);
    cmd.corners[3] = at({piece.max.x, piece.min.y});
    cmd.uvRect = piece.uv;
    // The radius was worked out for the whole image; kept, it would round the corners of every
    // piece.
    cmd.cornerRadius = 0;
    frame.ui.push_back(std::move(cmd));
  }
}

void AddGraphic(const Graphic& graphic, RenderFrame& frame, const UiCollector::SpriteResolver& sprites) {
  if (!graphic.IsActiveAndEnabled() || graphic.IsCulled()) return;
  // A mask's hidden graphic gets no visible command, but its rect still reaches the stencil
  // through the mask chain of the graphics under it.
  if (const auto* mask = graphic.GetNode().GetComponent<Mask>();
      mask && mask->Enabled() && !mask->showMaskGraphic && mask->MaskGraphic() == &graphic)
    return;
  glm::vec4 color = graphic.color;
  color.a = graphic.EffectiveAlpha();
  if (color.a <= 0) return;
  UiDrawCommand cmd;
  const auto corners = graphic.GetRectTransform().WorldCorners();
  for (int i = 0; i < 4; ++i) cmd.corners[i] = glm::vec2(corners[static_cast<std::size_t>(i)]);
  cmd.color = color;
  cmd.material = graphic.MaterialForRendering();
  // The clip is packed as x, y, width and height, not as two corners; the text branch below
  // unpacks it the same way.
  if (const auto clip = graphic.ClipRect()) cmd.clip = glm::vec4(clip->x, clip->y, clip->width, clip->height);
  // Turns font sizes, outlines and radii into pixels. The absolute value keeps them positive on a
  // mirrored node.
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
    // Outline and shadow have alphas of their own, so they must fade along with the text: 0.8
    // under a text at 0.5 becomes 0.4.
    cmd.outlineColor.a *= color.a;
    cmd.outlineWidth = text->outlineWidth * scale;
    cmd.shadowColor = text->shadowColor;
    cmd.shadowColor.a *= color.a;
    cmd.shadowOffset = text->shadowOffset * scale;
    // Intersecting with the inherited clip means the text's own rect can only narrow it, never
    // show more than a scroll view allows.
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
      // An empty fill covers nothing, so no command is spent on it.
      if (cmd.fillAmount <= 0) return;
    }
    // Measured between the screen corners, so the scale is already in it: a circle's radius needs
    // no scaling, while the rounded radius, in canvas units, does.
    const glm::vec2 size(glm::distance(cmd.corners[0], cmd.corners[3]), glm::distance(cmd.corners[0], cmd.corners[1]));
    if (image->shape == Image::Shape::Circle) cmd.cornerRadius = std::min(size.x, size.y) / 2;
    else if (image->shape == Image::Shape::RoundedRectangle) cmd.cornerRadius = image->cornerRadius * scale;
    if (image->gradient && !image->gradient->keys.empty()) {
      // Two stops carry most of our gradients; longer ones are drawn from their ends.
      cmd.color = color * image->gradient->Evaluate(0);
      cmd.gradientTo = color * image->gradient->Evaluate(1);
      cmd.gradientHorizontal = image->gradient->direction == Gradient::Direction::Horizontal;
    }
    // Without a sprite name or a resolver the texture stays unset, and a sliced image then falls
    // through to a single plain rect.
    if (!image->sprite.empty() && sprites) cmd.texture = sprites(image->sprite);
    // Stored as minimum and maximum, not offset and size: offset 0.25 with scale 0.5 spans 0.25 to
    // 0.75.
    cmd.uvRect = {image->textureOffset.x, image->textureOffset.y, image->textureOffset.x + image->textureScale.x,
                  image->textureOffset.y + image->textureScale.y};
    if (image->type == Image::Type::Sliced && cmd.texture) return AddSliced(*image, cmd, frame);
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
    // Half the particle's width along its turned x axis; a quarter turn of it gives the y axis.
    // With half 10 and no rotation, corner 0 is at the centre minus (10, 10), in the same corner
    // order as the rects.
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
  // Absorbs rounding in the world corners. Only the first corner's two edges are compared, so a
  // half turn passes, while a quarter turn does not and goes through the stencil.
  constexpr float kTolerance = 1e-3f;
  return std::abs(c[0].x - c[1].x) < kTolerance && std::abs(c[0].y - c[3].y) < kTolerance;
}

// One shape a drawable is clipped to through the stencil, keyed by the component that clips.
struct StencilShape {
  // Serves as the shape's identity when chains are compared; not owned.
  const Component* mask = nullptr;
  std::array<glm::vec2, 4> corners{};
};

std::array<glm::vec2, 4> Flat(const std::array<glm::vec3, 4>& c) { return {glm::vec2(c[0]), glm::vec2(c[1]), glm::vec2(c[2]), glm::vec2(c[3])}; }

// Outermost first: turned rect masks (an upright one is a scissor rectangle and needs no stencil),
// then shape masks.
void StencilChain(const Graphic& graphic, std::vector<StencilShape>& chain) {
  chain.clear();
  // Walked from the back to put the outermost first, the order in which chains must share their
  // beginnings.
  const auto& rects = graphic.ClipMasks();
  for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
    if (!it->first->Enabled() || it->first->IsDestroyRequested()) continue;
    if (const auto corners = it->second->WorldCorners(); !AxisAligned(corners)) chain.push_back({it->first, Flat(corners)});
  }
  // Relies on every mask listed having a graphic, since its rect is the shape.
  for (const Mask* mask : graphic.StencilMasks())
    chain.push_back({mask, Flat(mask->MaskGraphic()->GetRectTransform().WorldCorners())});
}

void PushMaskCommand(UiDrawCommand::Kind kind, const StencilShape& shape, RenderFrame& frame) {
  UiDrawCommand cmd;
  cmd.kind = kind;
  for (std::size_t i = 0; i < 4; ++i) cmd.corners[i] = shape.corners[i];
  frame.ui.push_back(std::move(cmd));
}

// Brackets the following commands with the masks of `wanted`, closing those no longer wanted.
void OpenMasks(std::vector<StencilShape>& open, const std::vector<StencilShape>& wanted, RenderFrame& frame) {
  // Masks nest, so only a shared beginning can stay open. With A, B, C open and A, D wanted, C and
  // B are closed in that order and D is opened inside A.
  std::size_t common = 0;
  while (common < open.size() && common < wanted.size() && open[common].mask == wanted[common].mask) ++common;
  while (open.size() > common) {
    PushMaskCommand(UiDrawCommand::Kind::MaskEnd, open.back(), frame);
    open.pop_back();
  }
  for (std::size_t i = common; i < wanted.size(); ++i) {
    PushMaskCommand(UiDrawCommand::Kind::MaskBegin, wanted[i], frame);
    open.push_back(wanted[i]);
  }
}

}  // namespace

void UiCollector::Collect(RenderFrame& frame, const SpriteResolver& sprites) {
  // Kept across drawables so that neighbours under the same masks share one bracket; each mask
  // command costs a draw call and stops batching across it.
  std::vector<StencilShape> open, wanted;
  for (const Canvas* layer : Canvas::SortingLayers()) {
    for (const Canvas::Drawable& d : layer->Drawables()) {
      if (d.graphic) {
        // The masks must be settled before the graphic is added, because a command is clipped by
        // whatever is open at its place in the list.
        StencilChain(*d.graphic, wanted);
        OpenMasks(open, wanted, frame);
        AddGraphic(*d.graphic, frame, sprites);
      } else {
        // Particles fly across masks (coins to a counter): drawn outside every shape mask.
        wanted.clear();
        OpenMasks(open, wanted, frame);
        AddParticles(*d.particles, frame);
      }
    }
    // Closes what the layer's last drawable left open, so no mask reaches into the next canvas or
    // past the end of the list.
    wanted.clear();
    OpenMasks(open, wanted, frame);
  }
}

}  // namespace engine
