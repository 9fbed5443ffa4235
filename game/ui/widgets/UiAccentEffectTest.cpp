/*
 * Plays each animation of UiAccentEffect on a text node and compares its scale, colour and text at
 * chosen moments. Each test builds its own Fixture, starts a play and steps the clock in 0.05 s
 * frames. The fixture keeps the default settings, 0.5 s and a punch factor of 0.3, so a swell
 * peaks at 1.3 after 0.25 s and rests at 1 after 0.5 s.
 */
#include "ui/widgets/UiAccentEffect.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "screen/FeelAssets.h"
#include "screen/ScreenTestSupport.h"
#include "screen/theme/ThemeManager.h"
#include "ui/widgets/WidgetTestSupport.h"

namespace BW::Ui::Vfx {
namespace {

struct Fixture : Testing::WidgetScene {
  engine::Text& text = Panel(*canvasNode, "counter", {0, 0}, {200, 80}).GetNode().AddComponent<engine::Text>();
  engine::Node& node = text.GetNode();
  UiAccentEffect& effect = node.AddComponent<UiAccentEffect>();
  glm::vec4 accent{0};

  explicit Fixture(bool withTheme = true) {
    if (withTheme) {
      scene.CreateNode("Themes").AddComponent<Screen::ThemeManager>(std::make_shared<const Screen::ThemeData>(
          Screen::ThemeData::Load(Screen::Testing::Shipped(Screen::FeelAssets::Themes))));
      accent = Screen::ThemeManager::GetColor(Screen::ColorStyle::Button);
    }
    effect.graphic = &text;
    // The alpha starts below 1, so a fade that ends at full alpha shows as a change.
    text.color = {0.1f, 0.2f, 0.3f, 0.25f};
    auto config = std::make_shared<UiAccentEffectConfig>();
    config->settings.AccentStyle = Screen::ColorStyle::Button;
    effect.config = config;
  }
  float Scale() const { return node.LocalScale().x; }
};

TEST(UiAccentEffectTest, AccentPunchesWhileTurningToTheThemeColour) {
  Fixture f;
  // If the starting colour already were the accent, the colour checks below would prove nothing.
  ASSERT_NE(f.accent, f.text.color);
  int completed = 0;
  f.effect.PlayAccentAnimation([&] { ++completed; });
  f.Advance(0.25);
  EXPECT_FLOAT_EQ(f.Scale(), 1.3f);
  EXPECT_NE(f.text.color, f.accent);
  f.Advance(0.25);
  EXPECT_EQ(f.text.color, f.accent);
  EXPECT_FLOAT_EQ(f.Scale(), 1);
  EXPECT_EQ(completed, 1);
}

TEST(UiAccentEffectTest, PunchAppearFadesInAndPunchAloneLeavesTheColour) {
  Fixture f;
  f.effect.PlayPunchAppearAnimation();
  f.Advance(0.5);
  EXPECT_FLOAT_EQ(f.text.color.a, 1);
  // Taken after the fade has ended, so any later difference could come only from the punch.
  const glm::vec4 before = f.text.color;
  int completed = 0;
  f.effect.PlayPunchAnimation([&] { ++completed; });
  f.Advance(0.25);
  EXPECT_FLOAT_EQ(f.Scale(), 1.3f);
  f.Advance(0.25);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(f.text.color, before);
}

TEST(UiAccentEffectTest, UpdateInfoSwitchesTheNumberAtThePunchsPeak) {
  Fixture f;
  std::vector<std::string> events;
  UiAccentEffect::UpdateInfoDetails details;
  details.FromValue = 3;
  details.ToValue = 7.5f;
  details.Delay = 1;
  details.OnPunchExtremum = [&] { events.push_back("peak " + f.text.GetText()); };
  details.OnCompleted = [&] { events.push_back("done"); };
  f.effect.PlayUpdateInfoAnimation(details);
  EXPECT_EQ(f.text.GetText(), "3");
  // 19 frames end one short of the 1 s delay, so neither scale nor colour may have moved.
  f.Advance(0.95);
  EXPECT_FLOAT_EQ(f.Scale(), 1);
  EXPECT_EQ(f.text.color, glm::vec4(0.1f, 0.2f, 0.3f, 0.25f));
  f.Advance(0.1);
  EXPECT_GT(f.Scale(), 1) << "the punch and the colour start at 1 s";
  EXPECT_NE(f.text.color, glm::vec4(0.1f, 0.2f, 0.3f, 0.25f));
  // This reaches 1.2 s, 0.2 s into the play; the switch is due after half of UpdateInfoDuration,
  // at 1.25 s.
  f.Advance(0.15);
  EXPECT_EQ(f.text.GetText(), "3");
  f.Advance(0.05);
  EXPECT_EQ(f.text.GetText(), "7.5");
  // The callback reads the text itself, so "peak 7.5" also proves that the number is written
  // before OnPunchExtremum runs.
  EXPECT_EQ(events, std::vector<std::string>{"peak 7.5"});
  // 1.5 s in all: the delay of 1 s plus the 0.5 s play.
  f.Advance(0.25);
  EXPECT_EQ(events, (std::vector<std::string>{"peak 7.5", "done"}));
}

TEST(UiAccentEffectTest, UpdateInfoWritesThroughTheGivenSetterAndIgnoresTheTimeScale) {
  Fixture f;
  // At half speed, 0.3 s would advance a scaled sequence by only 0.15 s, short of the switch at
  // 0.25 s, and the 4 would be absent.
  f.loop.SetTimeScale(0.5f);
  std::vector<float> values;
  f.effect.PlayUpdateInfoAnimation({2, 4, [&](float v) { values.push_back(v); }, nullptr, nullptr, 0});
  // The call starts in the frame after the sequence reaches it; a scaled one would need 0.5 s more.
  f.Advance(0.3);
  EXPECT_EQ(values, (std::vector<float>{2, 4}));
  // With a setter given, the effect leaves the text graphic alone.
  EXPECT_EQ(f.text.GetText(), "");
}

TEST(UiAccentEffectTest, AnEffectStartedDuringAnotherComesBackToRest) {
  const std::function<void(UiAccentEffect&)> plays[] = {
      [](UiAccentEffect& e) { e.PlayAccentAnimation(); },
      [](UiAccentEffect& e) { e.PlayPunchAnimation(); },
      [](UiAccentEffect& e) { e.PlayUpdateInfoAnimation({1, 2, nullptr, nullptr, nullptr, 0}); },
  };
  for (const auto& first : plays)
    for (const auto& second : plays) {
      Fixture f;
      first(f.effect);
      // Interrupts at the peak, where a second punch that took 1.3 as its resting scale would end
      // there instead of at 1.
      f.Advance(0.25);
      second(f.effect);
      f.Advance(0.5);
      EXPECT_FLOAT_EQ(f.Scale(), 1);
    }
}

TEST(UiAccentEffectTest, WithoutAThemeTheAccentStillPunchesAndSaysWhy) {
  auto log = std::make_shared<engine::CapturingLogSink>();
  // Installed before the play, because the missing colour is logged while the animation is being
  // started.
  engine::ScopedLogSink scoped(log);
  Fixture f(false);
  const glm::vec4 before = f.text.color;
  f.effect.PlayAccentAnimation();
  f.Advance(0.25);
  EXPECT_FLOAT_EQ(f.Scale(), 1.3f);
  EXPECT_EQ(f.text.color, before);
  EXPECT_TRUE(log->Contains("UiAccentEffect on counter: no accent colour", engine::LogLevel::Error));
}

}  // namespace
}  // namespace BW::Ui::Vfx
