#pragma once
// Keeps the game's UI clear of the bottom banner: the panel's rectangle fills its parent except a
// bottom band as tall as the banner, and a coloured strip ("banner_background") hangs from the
// panel's bottom edge over that band and 200 units more. The band is reserved whether or not a
// banner shows, so the layout never jumps when one fills.

#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Injection.h"
#include "engine/scene/Ref.h"

namespace engine {
class Canvas;
class RectTransform;
class Screen;
}  // namespace engine

namespace BW::Ads {

class IAdsService;

class AdsBannerPanel final : public engine::Component, public engine::IInjectable {
 public:
  static constexpr float ADDITIONAL_BACKGROUND_HEIGHT = 200;
  static constexpr const char* kBackgroundName = "banner_background";

  // Density-independent height at `dpi` in whole pixels: dp * dpi / 160 in single precision, the
  // nearest integer with halves going to the even one (130.5 -> 130, 131.5 -> 132).
  static float BannerHeightPixels(float heightDp, float dpi);
  // The band in canvas units: pixels / scale, rounded up.
  static float InsetFor(float pixels, float canvasScale);

  glm::vec4 backgroundColor{0, 0, 0, 1};
  // Its density; null: engine::kFallbackDpi.
  const engine::Screen* screen = nullptr;

  void Inject(engine::Container& container, const engine::InstantiateArgs& args) override;
  void Construct(std::shared_ptr<IAdsService> adsService) { adsService_ = std::move(adsService); }

  // The bottom band kept for the banner, in canvas units; 0 until laid out.
  float Inset() const { return inset_; }
  // Raised when a layout changes the band, with the new inset.
  engine::Signal<float> InsetChanged;

  // Sizes the panel and the strip from the banner's current height.
  void UpdateLayout();
  engine::RectTransform* Background() const { return background_.Get(); }

 protected:
  void Start() override;
  void Update(const engine::FrameTime& time) override;

 private:
  float BannerHeight() const;

  std::shared_ptr<IAdsService> adsService_;
  engine::Ref<engine::RectTransform> rect_;
  engine::Ref<engine::Canvas> canvas_;
  engine::Ref<engine::RectTransform> background_;
  float inset_ = 0;
  bool firstFrameDone_ = false;
};

}  // namespace BW::Ads
