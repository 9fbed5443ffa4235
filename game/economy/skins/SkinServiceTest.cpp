/*
 * Checks that a selection is stored, applied and announced in that order, that it survives a
 * restart, and that SkinLooks passes the selected skin on to the ball views. The theme and
 * feedback fakes write into one shared Log, so a single list shows the order across both. The
 * Skins fixture builds the service anew over the same store on Restart. The looks test goes
 * without the fakes and makes its own service from settings it has changed.
 */
#include "economy/skins/SkinService.h"
#include "economy/skins/SkinLooks.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/SaveKeys.h"
#include "economy/EconomyTestSupport.h"

namespace BW::Economy {
namespace {

// Outlives a Restart of the fixture, so a test clears the lines before the part it wants to
// compare.
struct Log {
  std::vector<std::string> lines;
};

struct RecordingTheme final : Screen::IThemeLoader {
  std::shared_ptr<Log> log;
  void ApplyTheme(Screen::ColorScheme scheme) override { log->lines.push_back("theme " + std::to_string(static_cast<int>(scheme))); }
};

struct RecordingFeedback final : Screen::IFeedbackService {
  std::shared_ptr<Log> log;
  void Feedback(Screen::FeedbackType, engine::CancellationToken) override {}
  void Feedback(Screen::FeedbackType, engine::Node&) override {}
  void Feedback(Screen::FeedbackType, float) override {}
  void ButtonClickInvariantFeedback() override {}
  // The number of sounds is enough to tell the ball skins of ThreeKinds apart.
  void SetBallHitSounds(std::vector<Screen::Sound> sounds) override {
    log->lines.push_back("sounds " + std::to_string(sounds.size()));
  }
};

// Three ball, two paint and two field skins, made so that a log line tells which one was applied.
// Ball skin i has i hit sounds and field skin i has scheme i - 1, so ball_skin_3 logs "sounds 3"
// and field_skin_2 logs "theme 1".
std::shared_ptr<SkinsSettings> ThreeKinds() {
  auto settings = std::make_shared<SkinsSettings>();
  for (int i = 1; i <= 3; ++i) {
    BallSkin ball;
    ball.WalletKey = "ball_skin_" + std::to_string(i);
    ball.HitSounds.resize(static_cast<std::size_t>(i));
    settings->Ball.push_back(ball);
  }
  for (int i = 1; i <= 2; ++i) {
    PaintSkin paint;
    paint.WalletKey = "paint_skin_" + std::to_string(i);
    settings->Paint.push_back(paint);
    FieldSkin field;
    field.WalletKey = "field_skin_" + std::to_string(i);
    field.ColorScheme = static_cast<Screen::ColorScheme>(i - 1);
    settings->Field.push_back(field);
  }
  return settings;
}

struct Skins {
  Testing::StoreOnDisk store;
  std::shared_ptr<Log> log = std::make_shared<Log>();
  std::shared_ptr<SkinService> service;
  Skins() { Restart(); }
  void Restart() {
    // The old service goes before the store is reopened. No sound resolver is passed below, so the
    // default one makes one sound for each reference.
    service.reset();
    auto theme = std::make_shared<RecordingTheme>();
    theme->log = log;
    auto feedback = std::make_shared<RecordingFeedback>();
    feedback->log = log;
    service = std::make_shared<SkinService>(ThreeKinds(), theme, store.Reopen(), feedback);
  }
};

TEST(SkinServiceTest, AFirstStartStoresTheFirstSkinsAndAppliesTheirSoundsAndScheme) {
  Skins s;
  // The ball category is built before the field one, so its line comes first. Paint has no
  // reaction and leaves no line.
  EXPECT_EQ(s.log->lines, (std::vector<std::string>{"sounds 1", "theme 0"}));
  EXPECT_EQ(s.store.Save()->LoadString(Core::SaveKeys::SKIN_CATEGORY_BALL, ""), "ball_skin_1");
  EXPECT_EQ(s.store.Save()->LoadString(Core::SaveKeys::SKIN_CATEGORY_FIELD, ""), "field_skin_1");
  // 3 ball, 2 paint and 2 field skins make 7.
  EXPECT_EQ(s.service->All().size(), 7u);
  EXPECT_EQ(s.service->FindCategory("paint_skin_2")->Id(), SkinCategoryId::Paint);
  EXPECT_FALSE(s.service->IsSkinWallet("coins"));
}

TEST(SkinServiceTest, SelectStoresThenReactsThenNotifiesAndASelectionSurvivesARestart) {
  Skins s;
  s.log->lines.clear();
  std::vector<std::string> stored;
  // The listener reads the store at the moment it is told, so the stored values show that saving
  // came before the signal.
  auto c = s.service->FieldChanged.Connect([&] {
    s.log->lines.push_back("changed");
    stored.push_back(s.store.Save()->LoadString(Core::SaveKeys::SKIN_CATEGORY_FIELD, ""));
  });
  s.service->Field().Select("field_skin_2");
  // The skin is current already, yet it is applied and announced once more, which gives the second
  // pair of lines.
  s.service->Field().Select("field_skin_2");
  EXPECT_EQ(s.log->lines, (std::vector<std::string>{"theme 1", "changed", "theme 1", "changed"}));
  EXPECT_EQ(stored, (std::vector<std::string>{"field_skin_2", "field_skin_2"}));
  s.service->Ball().Select("ball_skin_3");
  // The ball selection has logged its own sounds; clearing leaves only what the restart applies.
  s.log->lines.clear();
  s.Restart();
  EXPECT_EQ(s.service->CurrentBall().WalletKey, "ball_skin_3");
  EXPECT_EQ(s.service->CurrentField().WalletKey, "field_skin_2");
  EXPECT_EQ(s.log->lines, (std::vector<std::string>{"sounds 3", "theme 1"}));
}

TEST(SkinServiceTest, AStoredSkinNoLongerInTheSettingsShowsTheFirstSkin) {
  Skins s;
  // Written straight into the store, since Select would throw for a key that is not in the
  // settings.
  s.store.Save()->Save(Core::SaveKeys::SKIN_CATEGORY_PAINT, "paint_skin_77");
  s.Restart();
  EXPECT_EQ(s.service->CurrentPaint().WalletKey, "paint_skin_1");
  // The fallback does not overwrite the stored key, so the old choice would be current again if
  // its skin came back.
  EXPECT_EQ(s.store.Save()->LoadString(Core::SaveKeys::SKIN_CATEGORY_PAINT, ""), "paint_skin_77");
}

}  // namespace
}  // namespace BW::Economy

namespace BW::Economy {
namespace {

TEST(SkinLooksTest, TheBallViewsSeeTheSelectedSkinsLookWhenTheyHearOfIt) {
  Testing::StoreOnDisk store;
  auto settings = ThreeKinds();
  // Changed before SkinService is made, because it copies the lists. Index 2 is ball_skin_3 and
  // Paint index 1 is paint_skin_2, neither of them current at the start.
  settings->Ball[2].Material = std::make_shared<engine::Material>();
  settings->Ball[2].Mesh = "cube";
  settings->Ball[2].BounceConfig = BallBounceConfig{0.7f, 2.0f, 1.5f, engine::Ease::Linear, 0.2f, engine::Ease::Linear};
  settings->Paint[1].DustParticlesPrefab = "Particles/Dust";
  auto skins = std::make_shared<SkinService>(settings, nullptr, store.Save(), nullptr);
  auto cube = std::make_shared<engine::Mesh>();
  SkinLooks looks(skins, [cube](const std::string& name) { return name == "cube" ? cube : nullptr; });
  // ball_skin_1 is current here and was given no bounce settings.
  EXPECT_FALSE(looks.CurrentBall()->BounceConfig.has_value());
  std::vector<std::string> seen;
  auto a = looks.BallChanged.Connect([&] {
    // The look is read inside the listener, so "ball 3" appears only when it was refreshed before
    // the signal. The 0.7f is copied without arithmetic, so an exact comparison holds.
    seen.push_back(looks.CurrentBall()->Mesh == cube && looks.CurrentBall()->BounceConfig->Min == 0.7f ? "ball 3" : "?");
  });
  auto b = looks.PaintChanged.Connect([&] { seen.push_back("paint " + looks.CurrentPaint()->DustParticlesPrefab); });
  skins->Ball().Select("ball_skin_3");
  skins->Paint().Select("paint_skin_2");
  EXPECT_EQ(seen, (std::vector<std::string>{"ball 3", "paint Particles/Dust"}));
  // Compares pointers: the look shares the skin's material and does not copy it.
  EXPECT_EQ(looks.CurrentBall()->Material, settings->Ball[2].Material);
}

}  // namespace
}  // namespace BW::Economy
