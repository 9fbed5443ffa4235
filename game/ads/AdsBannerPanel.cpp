/*
 * Turns the banner's height into a band at the bottom of the panel, going from density-independent
 * units to pixels and then to canvas units. Start finds the canvas, makes the strip and lays out
 * once; the first Update lays out again, and later changes need a call to UpdateLayout.
 */
#include "ads/AdsBannerPanel.h"

#include <cmath>

#include "ads/IAdsService.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace BW::Ads {

float AdsBannerPanel::BannerHeightPixels(float heightDp, float dpi) {
  const float pixels = heightDp * dpi / 160.0f;
  // nearbyint rounds in the default mode, to nearest with ties to even.
  return std::nearbyint(pixels);
}

float AdsBannerPanel::InsetFor(float pixels, float canvasScale) {
  // Written as a negation so that a NaN scale is caught along with zero and negative ones; the
  // pixels then count as canvas units.
  if (!(canvasScale > 0)) return std::ceil(pixels);
  return std::ceil(pixels / canvasScale);
}

void AdsBannerPanel::Inject(engine::Container& container, const engine::InstantiateArgs&) {
  auto ads = container.TryResolve<IAdsService>();
  if (!ads) engine::LogError("AdsBannerPanel \"" + GetNode().Name() + "\": no IAdsService bound; no band is kept");
  Construct(std::move(ads));
}

float AdsBannerPanel::BannerHeight() const {
  // With no service the height is 0, so the panel fills its parent and only the strip's extra
  // height remains.
  if (!adsService_) return 0;
  return BannerHeightPixels(adsService_->GetBannerHeight(), screen ? screen->Dpi() : engine::kFallbackDpi);
}

void AdsBannerPanel::Start() {
  canvas_ = GetNode().GetComponentInParent<engine::Canvas>();
  rect_ = GetNode().GetComponent<engine::RectTransform>();
  if (!rect_) rect_ = &GetNode().AddComponent<engine::RectTransform>();

  engine::Node& strip = GetNode().GetScene().CreateNode(kBackgroundName, &GetNode());
  auto& stripRect = strip.AddComponent<engine::RectTransform>();
  strip.AddComponent<engine::Image>().color = backgroundColor;
  stripRect.SetAnchoredPosition({0, 0});
  stripRect.SetAnchors({0, 0}, {1, 0});
  stripRect.SetOffsetMin({0, 0});
  stripRect.SetOffsetMax({0, 0});
  stripRect.SetSizeDelta({0, 0});
  // With the pivot on its top edge and both anchors on the panel's bottom, the strip grows
  // downwards as its height is set.
  stripRect.SetPivot({0.5f, 1});
  background_ = &stripRect;
  UpdateLayout();
}

void AdsBannerPanel::Update(const engine::FrameTime&) {
  // The canvases have their final scale only once the first frame has run.
  if (firstFrameDone_) return;
  firstFrameDone_ = true;
  UpdateLayout();
}

void AdsBannerPanel::UpdateLayout() {
  engine::RectTransform* rect = rect_.Get();
  // The rectangle is only looked up in Start, so a call before that does nothing.
  if (!rect) return;
  const engine::Canvas* canvas = canvas_.Get();
  const float inset = InsetFor(BannerHeight(), canvas ? canvas->ScaleFactor() : 1.0f);
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetOffsetMin({0, inset});
  rect->SetOffsetMax({0, 0});
  // A width delta of 0 keeps the strip as wide as the panel; an inset of 50 gives a height of 250.
  if (engine::RectTransform* strip = background_.Get()) strip->SetSizeDelta({0, inset + ADDITIONAL_BACKGROUND_HEIGHT});
  // Insets are whole numbers from ceil, so exact comparison is enough. A first layout with an
  // inset of 0 raises nothing.
  if (inset != inset_) {
    inset_ = inset;
    InsetChanged.Raise(inset_);
  }
}

}  // namespace BW::Ads
