#pragma once
// Draws the eye to a graphic: its node punches while it turns to a theme colour, it can punch in
// from transparent, and it can count a number from an old to a new value, the number switching at
// the swell's peak. Everything runs linked to this node.

#include <functional>
#include <memory>

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "screen/theme/ColorStyle.h"

namespace engine {
class Graphic;
}

namespace BW::Ui::Vfx {

struct UiAccentEffectConfig;

class UiAccentEffect final : public engine::Component {
 public:
  struct AnimationParams {
    Screen::ColorStyle AccentStyle = Screen::ColorStyle::Button;
    float Duration = 0.5f;
    float PunchFactor = 0.3f;
    // The colour change's ease over its normalised time; no keys: linear.
    engine::AnimationCurve ColorChangeFunction;
    // The number switches after half of this.
    float UpdateInfoDuration = 0.5f;
  };

  struct UpdateInfoDetails {
    float FromValue = 0;
    float ToValue = 0;
    // Shows a value; without it a text graphic shows the number itself.
    std::function<void(float)> ChangeValue;
    std::function<void()> OnCompleted;
    std::function<void()> OnPunchExtremum;
    float Delay = 0;
  };

  // Shared by the effects of one look.
  std::shared_ptr<const UiAccentEffectConfig> config;
  engine::Graphic* graphic = nullptr;

  // The punch and the colour change together; onCompleted when both are done.
  void PlayAccentAnimation(std::function<void()> onCompleted = nullptr);
  // The punch while fading in to full alpha.
  void PlayPunchAppearAnimation();
  void PlayPunchAnimation(std::function<void()> onCompleted = nullptr);
  void PlayUpdateInfoAnimation(UpdateInfoDetails details);

 private:
  const AnimationParams& Settings() const;
  // Starts a new sequence; a running one is finished first so the scale comes back to rest.
  engine::Sequence& Restart();
  engine::Tween Punch();
  // None when the active theme cannot name the colour (logged).
  engine::Tween ColorChange();

  engine::Sequence sequence_;
  engine::Tween punch_;
};

struct UiAccentEffectConfig {
  UiAccentEffect::AnimationParams settings;
  operator const UiAccentEffect::AnimationParams&() const { return settings; }  // NOLINT: read as its settings
};

}  // namespace BW::Ui::Vfx
