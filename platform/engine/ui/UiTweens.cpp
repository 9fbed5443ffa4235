/*
 * Builds tweens that drive one UI property each, from its current value to a target. Every public
 * function passes a small read and write lambda to ComponentTween, which wraps them in a checked
 * reference and ties the tween to the component and its node. Values go through the component's
 * setter where it has one, otherwise straight into the public field.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {
// A tween of one property of component C, through checked references.
template <class T, class C, class Get, class Set>
Tween ComponentTween(C& component, Get get, Set set, T to, double duration) {
  Ref<C> ref = component.template GetRef<C>();
  // The tween may outlive the component, so a dead reference reads as a zero value and the setter
  // below does nothing, instead of touching freed memory.
  auto getter = [ref, get]() -> T { return ref ? get(*ref.Get()) : T{}; };
  auto setter = [ref, set](const T& v) {
    if (C* c = ref.Get()) set(*c, v);
  };
  Tween t = To<T>(getter, setter, to, duration);
  t.SetTarget(&component).SetLink(component.GetNode());
  return t;
}
}  // namespace

// Changes only the group's alpha, so the colours of the graphics under it keep their own alpha.
Tween DoFade(CanvasGroup& group, float alpha, double duration) {
  return ComponentTween<float>(
      group, [](const CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float a) { g.alpha = a; }, alpha,
      duration);
}

// Writes the same alpha channel as DoColor; when both run on one graphic, whichever updates later
// in the frame wins.
Tween DoFade(Graphic& graphic, float alpha, double duration) {
  return ComponentTween<float>(
      graphic, [](const Graphic& g) { return g.color.a; }, [](Graphic& g, float a) { g.color.a = a; }, alpha,
      duration);
}

Tween DoColor(Graphic& graphic, glm::vec4 color, double duration) {
  return ComponentTween<glm::vec4>(
      graphic, [](const Graphic& g) { return g.color; }, [](Graphic& g, const glm::vec4& c) { g.color = c; }, color,
      duration);
}

Tween DoFillAmount(Image& image, float fill, double duration) {
  return ComponentTween<float>(
      image, [](const Image& i) { return i.fillAmount; }, [](Image& i, float f) { i.fillAmount = f; }, fill,
      duration);
}

Tween DoAnchorPos(RectTransform& rect, glm::vec2 to, double duration) {
  return ComponentTween<glm::vec2>(
      rect, [](const RectTransform& r) { return r.AnchoredPosition(); },
      [](RectTransform& r, const glm::vec2& p) { r.SetAnchoredPosition(p); }, to, duration);
}

// The size delta is added to the span between the anchors, so it equals the final size only when
// the anchors coincide.
Tween DoSizeDelta(RectTransform& rect, glm::vec2 to, double duration) {
  return ComponentTween<glm::vec2>(
      rect, [](const RectTransform& r) { return r.SizeDelta(); },
      [](RectTransform& r, const glm::vec2& s) { r.SetSizeDelta(s); }, to, duration);
}

Tween DoNormalizedPosition(ScrollRect& scroll, glm::vec2 to, double duration) {
  return ComponentTween<glm::vec2>(
      scroll, [](const ScrollRect& s) { return s.NormalizedPosition(); },
      [](ScrollRect& s, const glm::vec2& p) { s.SetNormalizedPosition(p); }, to, duration);
}

}  // namespace engine
