/*
 * Checks the skin settings from two sides: the shipped records load without a single log entry and
 * their sounds resolve, while a deliberately bad document is reported field by field and still
 * yields usable skins. Each test installs a capturing log sink before loading, because the loader
 * reports bad fields through the log.
 */
#include "economy/DefaultSkinSelection.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "screen/ScreenTestSupport.h"
#include "screen/sound/SoundLibrary.h"

namespace BW::Economy {
namespace {

TEST(Skins, TheShippedRecordsHoldEverySkinWithPlayableHitSoundsAndAFieldSkinPerScheme) {
  auto sink = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(sink);
  const auto skins = std::make_shared<SkinsSettings>(SkinsSettings::Load(Screen::Testing::Shipped(Screen::FeelAssets::Skins)));
  EXPECT_TRUE(sink->Entries().empty());
  // These are ASSERTs because a short list must end the test before Ball[3] is read out of range.
  ASSERT_EQ(skins->Ball.size(), 15u);
  ASSERT_EQ(skins->Paint.size(), 9u);
  ASSERT_EQ(skins->Field.size(), 11u);
  EXPECT_EQ(skins->Ball[3].WalletKey, "ball_skin_4");

  Screen::SoundLibrary sounds = Screen::SoundLibrary::Load(Screen::Testing::Shipped(Screen::FeelAssets::SoundLibrary));
  for (const BallSkin& ball : skins->Ball) {
    SCOPED_TRACE(ball.WalletKey);
    ASSERT_FALSE(ball.HitSounds.empty());
    for (const HitSoundRef& hit : ball.HitSounds) EXPECT_TRUE(sounds.CustomSound(hit.Clip, hit.Volume).AudioClip);
  }
  // The set drops duplicates, so 11 schemes from 11 field skins means that no two share one.
  std::set<Screen::ColorScheme> schemes;
  for (const FieldSkin& field : skins->Field) schemes.insert(field.ColorScheme);
  EXPECT_EQ(schemes.size(), 11u);

  DefaultSkinSelection selection(skins);
  EXPECT_EQ(selection.CurrentBall().WalletKey, "ball_skin_1");
  EXPECT_EQ(selection.CurrentPaint().WalletKey, "paint_skin_1");
  EXPECT_EQ(selection.CurrentField().ColorScheme, Screen::ColorScheme::Light);
}

TEST(Skins, BadRecordsAreNamedAndAnEmptyKindStillHasADefault) {
  auto sink = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(sink);
  const auto json = nlohmann::json::parse(R"({
    "Ball": [{"WalletKey": "b1", "Material": {"color": "#FFF"}, "TrailMaterial": {"color": "#FFFFFF"},
              "BounceConfig": {"Ease": "Bouncy"}},
             {"WalletKey": "b1", "Material": {"color": "#FFFFFF"}, "TrailMaterial": {"color": "#FFFFFF"}}],
    "Paint": [],
    "Field": [{"WalletKey": "f1", "ColorScheme": 11}]})");
  const SkinsSettings skins = SkinsSettings::FromJson(json, "skins.json");
  EXPECT_TRUE(sink->Contains("skins.json: field 'Ball[0].Material.color' must be a colour"));
  EXPECT_TRUE(sink->Contains("skins.json: field 'Ball[0].BounceConfig.Ease' names no ease"));
  EXPECT_TRUE(sink->Contains("skins.json: field 'Ball[1].WalletKey' repeats the wallet key 'b1'"));
  EXPECT_TRUE(sink->Contains("skins.json: field 'Paint' holds no skin"));
  EXPECT_TRUE(sink->Contains("skins.json: field 'Field[0].ColorScheme' names no colour scheme: 11"));
  // The first ball survives its two bad fields; the second is dropped for repeating the key, so
  // one of two remains.
  EXPECT_EQ(skins.Ball.size(), 1u);
  // The empty list was filled with one default skin, and that skin carries a material.
  ASSERT_EQ(skins.Paint.size(), 1u);
  EXPECT_TRUE(skins.Paint[0].Material);
  // Scheme 11 is rejected, yet the record stays and falls back to Light.
  EXPECT_EQ(skins.Field[0].ColorScheme, Screen::ColorScheme::Light);
}

}  // namespace
}  // namespace BW::Economy
