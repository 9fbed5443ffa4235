/*
 * Works out what the nodes above a graphic do to it (fade, clip, mask, block the pointer) and what
 * modifiers on its own node do to its material. Around() gathers those components in one walk to
 * the root and keeps the lists until the root canvas reports a new structure version. The alpha,
 * clip, stencil, material and hit queries all read these lists, so they are cheap enough to ask
 * repeatedly.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/MaterialModifier.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void Graphic::Awake() {
  rect_ = GetNode().GetComponent<RectTransform>();
  // GetRectTransform() dereferences rect_ unchecked, so a node without a RectTransform is given
  // one here.
  if (!rect_) rect_ = &GetNode().AddComponent<RectTransform>();
}

const Image* Graphic::AsImage() const { return kind_ == Kind::Image ? static_cast<const Image*>(this) : nullptr; }
const Text* Graphic::AsText() const { return kind_ == Kind::Text ? static_cast<const Text*>(this) : nullptr; }

Canvas* Graphic::GetCanvas() const { return GetNode().GetComponentInParent<Canvas>(); }

const Graphic::Surroundings& Graphic::Around() const {
  const Canvas* canvas = rect_ ? rect_->RootCanvas() : nullptr;
  // Outside a canvas nothing tells us of changes: look every time.
  const std::uint64_t version = canvas ? canvas->StructureVersion() : 0;
  // Version 0 stands for "no canvas" and is also what an unfilled cache holds, so it must not
  // count as a match.
  if (version != 0 && version == around_.version) return around_;
  around_.groups.clear();
  around_.masks.clear();
  around_.modifiers.clear();
  around_.stencils.clear();
  for (const Node* n = &GetNode(); n; n = n->Parent()) {
    for (const auto& c : n->Components()) {
      // A component can also be marked after the lists are built, which is why ClipRect and
      // MaterialForRendering check again.
      if (c->IsDestroyRequested()) continue;
      if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get())) around_.groups.push_back(group);
      if (const auto* mask = dynamic_cast<const RectMask*>(c.get()))
        if (const auto* rect = n->GetComponent<RectTransform>()) around_.masks.emplace_back(mask, rect);
      if (const auto* stencil = dynamic_cast<const Mask*>(c.get())) around_.stencils.push_back(stencil);
      // The walk starts at the graphic's own node, so groups and masks there count too, but
      // modifiers are taken from that node alone.
      if (n == &GetNode())
        if (auto* modifier = dynamic_cast<IMaterialModifier*>(c.get())) around_.modifiers.emplace_back(c.get(), modifier);
    }
  }
  around_.version = version;
  return around_;
}

float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::EffectiveAlpha(Around().groups); }

std::optional<Rect> Graphic::ClipRect() const {
  // Stays empty until an enabled mask is met, so "unclipped" differs from "clipped to nothing".
  std::optional<Rect> clip;
  for (const auto& [mask, rect] : Around().masks) {
    if (!mask->Enabled() || mask->IsDestroyRequested()) continue;
    const Rect r = rect->WorldRect();
    clip = clip ? clip->Intersect(r) : r;
  }
  return clip;
}

std::shared_ptr<Material> Graphic::MaterialForRendering() const {
  std::shared_ptr<Material> current = material;
  // Each modifier gets the result of the one before it, in component order; the first may be
  // handed null.
  for (const auto& [component, modifier] : Around().modifiers)
    if (!component->IsDestroyRequested()) current = modifier->GetModifiedMaterial(std::move(current));
  return current;
}

std::vector<const Mask*> Graphic::StencilMasks() const {
  std::vector<const Mask*> masks;
  const auto& stencils = Around().stencils;
  // The list runs nearest first, while stencil nesting needs the outermost mask first.
  for (auto it = stencils.rbegin(); it != stencils.rend(); ++it)
    if ((*it)->Clips(*this)) masks.push_back(*it);
  return masks;
}

bool Graphic::HitTest(glm::vec2 screen) const {
  if (!IsActiveAndEnabled() || !raycastTarget || culled_ || !rect_) return false;
  if (!rect_->ContainsWorldPoint(screen)) return false;
  if (const auto clip = ClipRect(); clip && !clip->Contains(screen)) return false;
  for (const Mask* mask : Around().stencils)
    if (mask->Clips(*this) && !mask->MaskGraphic()->GetRectTransform().ContainsWorldPoint(screen)) return false;
  return CanvasGroup::AllowsRaycasts(Around().groups);
}

}  // namespace engine
