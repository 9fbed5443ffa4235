/*
 * Plays accent animations on a graphic: a scale punch, alone or with a colour change, a fade, or a
 * displayed number that changes midway. Restart ends what is running and hands out a new sequence
 * to fill; PlayPunchAnimation uses punch_ instead. Without a graphic the play methods return at
 * once and call no callback.
 */
#include "ui/widgets/UiAccentEffect.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "screen/theme/ThemeManager.h"
#include "ui/widgets/UiPunch.h"

namespace BW::Ui::Vfx {
namespace {

// A number as the game writes it plainly: the shortest text that reads back the same.
std::string NumberText(float value) {
  // std::to_chars writes no terminating zero, so the string is cut at the returned pointer; 3.0f
  // gives "3" and 0.5f gives "0.5".
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

const UiAccentEffect::AnimationParams& UiAccentEffect::Settings() const {
  static const AnimationParams kDefaults;
  return config ? config->settings : kDefaults;
}

engine::Sequence& UiAccentEffect::Restart() {
  // Both animations scale the same node, so the old ones end before a new one starts.
  if (punch_.IsActive()) punch_.Complete();
  if (sequence_.IsActive()) sequence_.Kill(true);
  sequence_ = engine::CreateSequence();
  sequence_.SetLink(GetNode());
  return sequence_;
}

engine::Tween UiAccentEffect::Punch() {
  return engine::DoPunchScale(graphic->GetNode(), glm::vec3(Settings().PunchFactor), Settings().Duration, 0, 0);
}

engine::Tween UiAccentEffect::ColorChange() {
  glm::vec4 color;
  try {
    color = Screen::ThemeManager::GetColor(Settings().AccentStyle);
  } catch (const std::exception& error) {
    engine::LogError("UiAccentEffect on " + GetNode().Name() + ": no accent colour (" + error.what() + ")");
    // An invalid tween means no colour; callers test IsValid and play the punch without it.
    return {};
  }
  engine::Tween tween = engine::DoColor(*graphic, color, Settings().Duration);
  // The curve is copied into the function, so the running tween does not depend on the config.
  if (Settings().ColorChangeFunction.Length() > 0)
    tween.SetEase([curve = Settings().ColorChangeFunction](float t) { return curve.Evaluate(t); });
  else
    tween.SetEase(engine::Ease::Linear);
  return tween;
}

void UiAccentEffect::PlayAccentAnimation(std::function<void()> onCompleted) {
  if (!graphic) return;
  engine::Sequence& sequence = Restart();
  sequence.Append(Punch());
  if (engine::Tween color = ColorChange(); color.IsValid()) sequence.Join(color);
  if (onCompleted) sequence.OnComplete(std::move(onCompleted));
}

void UiAccentEffect::PlayPunchAppearAnimation() {
  if (!graphic) return;
  engine::Sequence& sequence = Restart();
  sequence.Append(Punch());
  sequence.Join(engine::DoFade(*graphic, 1, Settings().Duration));
}

void UiAccentEffect::PlayPunchAnimation(std::function<void()> onCompleted) {
  if (!graphic) return;
  if (sequence_.IsActive()) sequence_.Kill(true);
  engine::Tween punch = PunchScale(punch_, graphic->GetNode(), Settings().Duration, Settings().PunchFactor, GetNode());
  if (onCompleted) punch.OnComplete(std::move(onCompleted));
}

void UiAccentEffect::PlayUpdateInfoAnimation(UpdateInfoDetails details) {
  if (!graphic) return;
  std::function<void(float)> setter = details.ChangeValue;
  if (!setter) {
    // For a graphic that is not a Text the cast gives null, and the setter then does nothing.
    engine::Ref<engine::Text> text(dynamic_cast<engine::Text*>(graphic));
    setter = [text](float value) {
      if (engine::Text* shown = text.Get()) shown->SetText(NumberText(value));
    };
  }
  setter(details.FromValue);

  engine::Sequence& sequence = Restart();
  // A negative delay counts as none.
  const double start = std::max(0.0f, details.Delay);
  // With a delay of 0.2 and an UpdateInfoDuration of 0.6, the new value is due about 0.5 after the
  // call.
  const double peak = Settings().UpdateInfoDuration * 0.5;
  engine::Ref<engine::Node> self = GetNode().GetRef();
  sequence.InsertCallback(start, [self, peak, setter, to = details.ToValue, extremum = details.OnPunchExtremum] {
    if (!self) return;
    engine::DelayedCall(peak, [setter, to, extremum] {
      setter(to);
      if (extremum) extremum();
    }, engine::Clock::Unscaled).SetLink(*self.Get());
  });
  // Inserted at the same start as the callback, so the punch and the wait for the new value begin
  // together.
  sequence.Insert(start, Punch());
  if (engine::Tween color = ColorChange(); color.IsValid()) sequence.Insert(start, color);
  if (details.OnCompleted) sequence.OnComplete(std::move(details.OnCompleted));
}

}  // namespace BW::Ui::Vfx
