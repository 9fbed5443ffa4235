/*
 * Tests the style model's change signals and the reading of the game settings. The model test runs
 * one script over a table of its four properties. The settings tests go from an empty object and
 * the shipped file to bad fields and a missing file, checking both the values kept and the
 * messages logged.
 */
#include "screen/style/GameSettings.h"

#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "screen/ScreenTestSupport.h"

namespace BW::Screen {
namespace {

TEST(GameStyleModel, ASetterRaisesOnlyOnAChangeAndOnlyAfterStoring) {
  // Empty settings give Light, Default, false and 0.5, the values that the `same` actions below
  // set again.
  GameStyleModel model({});
  // One property's row: its signal by reference, an action that sets the current value, one that
  // sets a new value, and a check that the getter returns the new one.
  struct Case {
    const char* name;
    engine::Signal<>& changed;
    std::function<void()> same, change;
    std::function<bool()> changedValueReadable;
  };
  // The paint height row moves to the very next float after 0.5, the smallest possible step, so a
  // comparison with a tolerance would fail the test.
  const Case cases[] = {
      {"ColorScheme", model.ColorSchemeChanged, [&] { model.SetColorScheme(ColorScheme::Light); },
       [&] { model.SetColorScheme(ColorScheme::Gold); }, [&] { return model.GetColorScheme() == ColorScheme::Gold; }},
      {"WallType", model.WallTypeChanged, [&] { model.SetWallType(WallMeshType::Default); },
       [&] { model.SetWallType(WallMeshType::Flat); }, [&] { return model.WallType() == WallMeshType::Flat; }},
      {"PerspectiveCamera", model.PerspectiveCameraChanged, [&] { model.SetPerspectiveCamera(false); },
       [&] { model.SetPerspectiveCamera(true); }, [&] { return model.PerspectiveCamera(); }},
      {"PaintHeight", model.PaintHeightChanged, [&] { model.SetPaintHeight(0.5f); },
       [&] { model.SetPaintHeight(std::nextafter(0.5f, 1.0f)); },
       [&] { return model.PaintHeight() == std::nextafter(0.5f, 1.0f); }},
  };
  int raised = 0;
  bool readable = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    raised = 0;
    engine::ScopedConnection connection = c.changed.Connect([&] {
      ++raised;
      // Read inside the handler, because after the setter returns the check could not tell storing
      // first from raising first.
      readable = c.changedValueReadable();
    });
    c.same();
    EXPECT_EQ(raised, 0);
    c.change();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(readable);
    // The second call sets what the model now holds, so the count stays at 1.
    c.change();
    EXPECT_EQ(raised, 1);
  }
}

TEST(GameSettings, AFileThatSetsNothingGivesTheCodeDefaults) {
  // A valid object without members, so each value comes from the struct's initialisers and nothing
  // is rejected.
  const GameSettings s = GameSettings::FromJson(nlohmann::json::object(), "empty.json");
  EXPECT_FLOAT_EQ(s.DelayBeforeShowingFinishScreen, 0.7f);
  EXPECT_FLOAT_EQ(s.OpenUiDefaultTime(), 0.25f);
  EXPECT_EQ(s.DefaultGameStyleSettings, (GameStyleModel::InitSettings{ColorScheme::Light, WallMeshType::Default, false, 0.5f}));
  EXPECT_EQ(s.ExtraBackgroundSize, glm::vec2(50, 50));
  EXPECT_FLOAT_EQ(s.CameraBumpConfig.BumpStrength, 20);
  EXPECT_FLOAT_EQ(s.CameraBumpConfig.DampingStrength, 10);
  EXPECT_FLOAT_EQ(s.CameraBumpConfig.OffsetLimit, 1);
  EXPECT_FLOAT_EQ(s.LevelChangeTransitionConfig.TransitionDelay, 0.2f);
  EXPECT_FLOAT_EQ(s.LevelChangeTransitionConfig.FeedbackDelay, 0.8f);
  EXPECT_EQ(s.ShopAdCoinsAmount, 50);
  EXPECT_EQ(s.ContentBarLevelStep, 5);

  const GameSettings shipped = GameSettings::Load(Testing::Shipped(FeelAssets::GameSettings));
  EXPECT_FLOAT_EQ(shipped.DelayBeforeShowingFinishScreen, 0.7f);  // silent there, so the default stands
  EXPECT_EQ(shipped.LevelsConfigList, "levels/levels_configs.json");
}

TEST(GameSettings, ABrokenFileNamesTheFileAndTheMemberAndKeepsTheDefaultThere) {
  auto sink = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(sink);
  // Three kinds of bad field, a string for a number, an unknown enum number and a value out of
  // range, beside one good field.
  const auto json = nlohmann::json::parse(R"({"DelayBeforeShowingFinishScreen": "soon", "ShopAdCoinsAmount": 80,
    "DefaultGameStyleSettings": {"WallType": 9}, "ContentBarLevelStep": 0})");
  const GameSettings s = GameSettings::FromJson(json, "game_settings.json");
  EXPECT_TRUE(sink->Contains("game_settings.json: field 'DelayBeforeShowingFinishScreen'", engine::LogLevel::Error));
  EXPECT_TRUE(sink->Contains("game_settings.json: field 'DefaultGameStyleSettings.WallType' names no member: 9"));
  EXPECT_TRUE(sink->Contains("game_settings.json: field 'ContentBarLevelStep' must be at least 1"));
  EXPECT_FLOAT_EQ(s.DelayBeforeShowingFinishScreen, 0.7f);
  EXPECT_EQ(s.DefaultGameStyleSettings.WallType, WallMeshType::Default);
  EXPECT_EQ(s.ContentBarLevelStep, 5);
  // The good field is still read although the one before it in the file failed.
  EXPECT_EQ(s.ShopAdCoinsAmount, 80);

  // Cleared so that the next match can only come from Load.
  sink->Clear();
  const GameSettings missing = GameSettings::Load("/nonexistent/game_settings.json");
  EXPECT_TRUE(sink->Contains("/nonexistent/game_settings.json"));
  EXPECT_EQ(missing.ShopAdCoinsAmount, 50);
}

}  // namespace
}  // namespace BW::Screen
