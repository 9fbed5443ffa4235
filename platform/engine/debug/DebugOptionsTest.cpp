/*
 * Checks the debug options model through its public calls: clamping and change signals, ordering
 * and repeated registration, and an option bound to an outside model. Each test builds its own
 * DebugOptions, so no state passes between them.
 */
#include "engine/debug/DebugOptions.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(DebugOptions, OptionsClampRaiseOnlyOnChangeAndReset) {
  DebugOptions options;
  auto& velocity = options.AddFloat("Ball", "BallStartVelocity", 37, 0, 100);
  std::vector<float> seen;
  auto c = velocity.Changed.Connect([&](const float& v) { seen.push_back(v); });
  velocity.Set(50);
  velocity.Set(50);
  velocity.Set(250);
  velocity.Reset();
  // Four calls raise three signals: the second 50 equals the current value, 250 is clamped to 100
  // before it is stored, and Reset goes through Set back to 37.
  EXPECT_EQ(seen, (std::vector<float>{50, 100, 37}));
  auto& unbounded = options.AddInt("Ball", "Count", 3);
  // Both bounds default to 0, and Set clamps only when min is below max, so -40 is kept.
  unbounded.Set(-40);
  EXPECT_EQ(unbounded.Value(), -40);
}

TEST(DebugOptions, CategoriesKeepTheirOrderAndRepeatedAddsReturnTheSameEntry) {
  DebugOptions options;
  auto& shine = options.AddBool("Ball", "BallShine", true);
  int pressed = 0;
  options.AddButton("Levels", "Skip level", [&] { ++pressed; });
  options.AddInfo("Build", "Version", [] { return std::string("1.0.0"); });
  options.AddText("Ball", "Skin", "classic");
  shine.Set(false);
  EXPECT_EQ(&options.AddBool("Ball", "BallShine", true), &shine);
  EXPECT_FALSE(shine.Value());  // a second registration keeps the player's value
  EXPECT_THROW(options.AddInt("Ball", "BallShine", 1), std::logic_error);

  EXPECT_EQ(options.Categories(), (std::vector<std::string>{"Ball", "Levels", "Build"}));
  ASSERT_EQ(options.EntriesIn("Ball").size(), 2u);
  EXPECT_EQ(options.EntriesIn("Ball")[1]->kind, DebugEntryKind::Text);
  EXPECT_TRUE(options.Press("Levels", "Skip level"));
  // The entry exists, but its kind is Info, so Press returns false.
  EXPECT_FALSE(options.Press("Build", "Version"));
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(options.Find("Build", "Version")->info(), "1.0.0");
  EXPECT_FALSE(options.Visible());
  options.Toggle();
  EXPECT_TRUE(options.Visible());
}

TEST(DebugOptions, ABoundOptionReadsAndWritesTheModelItShows) {
  struct Model {
    float velocity = 37;
  } model;
  DebugOptions options;
  auto& velocity = options.AddFloat("Movement", "BallStartVelocity", 37, 0, 100);
  velocity.Bind([&] { return model.velocity; }, [&](const float& v) { model.velocity = v; });
  model.velocity = 50;  // changed by the game, not the panel
  EXPECT_FLOAT_EQ(velocity.Value(), 50);
  int changes = 0;
  auto c = velocity.Changed.Connect([&](const float&) { ++changes; });
  // Compared with the 50 read through the getter; the option's own stored value is still 37 and
  // would have counted as a change.
  velocity.Set(50);  // no change against the model's value
  velocity.Set(120);
  EXPECT_FLOAT_EQ(model.velocity, 100);
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace engine
