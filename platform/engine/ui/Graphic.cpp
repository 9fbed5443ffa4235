#include "engine/ui/Graphic.h"

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/MaterialModifier.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
  rect_ = GetNode().GetComponent<RectTransform>();
  if (!rect_) rect_ = &GetNode().AddComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const { return GetNode().GetComponentInParent<Canvas>(); }

float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::EffectiveAlpha(GetNode()); }

std::optional<Rect> Graphic::ClipRect() const {
  std::optional<Rect> clip;
  for (const Node* n = &GetNode(); n; n = n->Parent()) {
    const auto* mask = n->GetComponent<RectMask>();
    if (!mask || !mask->Enabled()) continue;
    const auto* rect = n->GetComponent<RectTransform>();
    if (!rect) continue;
    const Rect r = rect->WorldRect();
    clip = clip ? clip->Intersect(r) : r;
  }
  return clip;
}

std::shared_ptr<Material> Graphic::MaterialForRendering() const {
  std::shared_ptr<Material> current = material;
  for (const auto& c : GetNode().Components())
    if (auto* modifier = dynamic_cast<IMaterialModifier*>(c.get()); modifier && !c->IsDestroyRequested())
      current = modifier->GetModifiedMaterial(std::move(current));
  return current;
}

bool Graphic::HitTest(glm::vec2 screen) const {
  if (!IsActiveAndEnabled() || !raycastTarget || culled_ || !rect_) return false;
  if (!rect_->ContainsWorldPoint(screen)) return false;
  if (const auto clip = ClipRect(); clip && !clip->Contains(screen)) return false;
  return CanvasGroup::AllowsRaycasts(GetNode());
}

}  // namespace engine
