/*
 * Reads the game settings from JSON over a GameSettings that already holds the code defaults. Each
 * scalar read passes the current value as its fallback, so an absent field changes nothing. Load
 * goes through ReadSettingsFile first and hands the parsed result to FromJson. Problems gather in
 * the reader while the fields are read and are logged together at the end, so one bad field does
 * not stop the rest.
 */
#include "screen/style/GameSettings.h"

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "screen/SettingsFile.h"
#include "utilities/EnumUtils.h"

namespace BW::Screen {
namespace {

// Reads an enum stored as a number and accepts it only if the enum's member table has a name for
// it. For WallType, 2 gives ExtraRounded, while 9 has no name, so it is reported and the fallback
// returned.
template <class T>
T ReadEnum(engine::JsonReader& reader, std::string_view field, T fallback) {
  if (!reader.Has(field)) return fallback;
  const int number = reader.Int(field, static_cast<int>(fallback));
  const auto value = static_cast<T>(number);
  if (!Utilities::EnumName(value).empty()) return value;
  reader.Fail(field, "names no member: " + std::to_string(number));
  return fallback;
}

// Zero is accepted: 0 comes back as it is, while -1 is reported and gives the fallback.
float ReadPositive(engine::JsonReader& reader, std::string_view field, float fallback) {
  const float value = reader.FloatOr(field, fallback);
  if (value >= 0) return value;
  reader.Fail(field, "must not be negative, got " + std::to_string(value));
  return fallback;
}

}  // namespace

GameSettings GameSettings::FromJson(const nlohmann::json& json, const std::string& source) {
  engine::JsonReader reader(json, source);
  GameSettings s;
  s.openUiDefaultTime = ReadPositive(reader, "openUiDefaultTime", s.openUiDefaultTime);
  s.DelayBeforeShowingFinishScreen = ReadPositive(reader, "DelayBeforeShowingFinishScreen", s.DelayBeforeShowingFinishScreen);
  // An absent object skips its block, leaving the whole group at its defaults; the same holds for
  // the groups below.
  if (auto style = reader.ObjectOr("DefaultGameStyleSettings")) {
    // A reference, so the assignments below write straight into the result.
    GameStyleModel::InitSettings& d = s.DefaultGameStyleSettings;
    d.ColorScheme = ReadEnum(*style, "ColorScheme", d.ColorScheme);
    d.WallType = ReadEnum(*style, "WallType", d.WallType);
    d.PerspectiveCamera = style->BoolOr("PerspectiveCamera", d.PerspectiveCamera);
    d.PaintHeight = style->FloatOr("PaintHeight", d.PaintHeight);
  }
  if (auto size = reader.ObjectOr("ExtraBackgroundSize")) {
    s.ExtraBackgroundSize.x = ReadPositive(*size, "x", s.ExtraBackgroundSize.x);
    s.ExtraBackgroundSize.y = ReadPositive(*size, "y", s.ExtraBackgroundSize.y);
  }
  if (auto bump = reader.ObjectOr("CameraBumpConfig")) {
    CameraBumpConfiguration& b = s.CameraBumpConfig;
    // These four strengths may be negative; only OffsetLimit is held to zero or more.
    b.Multiplier = bump->FloatOr("Multiplier", b.Multiplier);
    b.BumpStrength = bump->FloatOr("BumpStrength", b.BumpStrength);
    b.ElasticStrength = bump->FloatOr("ElasticStrength", b.ElasticStrength);
    b.DampingStrength = bump->FloatOr("DampingStrength", b.DampingStrength);
    b.OffsetLimit = ReadPositive(*bump, "OffsetLimit", b.OffsetLimit);
  }
  if (auto transition = reader.ObjectOr("LevelChangeTransitionConfig")) {
    LevelChangeTransitionConfiguration& t = s.LevelChangeTransitionConfig;
    t.TransitionDuration = ReadPositive(*transition, "TransitionDuration", t.TransitionDuration);
    t.TransitionDelay = ReadPositive(*transition, "TransitionDelay", t.TransitionDelay);
    t.FeedbackDelay = ReadPositive(*transition, "FeedbackDelay", t.FeedbackDelay);
  }
  s.LevelsConfigList = reader.StringOr("LevelsConfigList", s.LevelsConfigList);
  s.OffersVariants = reader.StringOr("OffersVariants", s.OffersVariants);
  s.ShopAdCoinsAmount = reader.IntOr("ShopAdCoinsAmount", s.ShopAdCoinsAmount);
  s.ContentBarLevelStep = reader.IntOr("ContentBarLevelStep", s.ContentBarLevelStep);
  // The value is already stored when it is checked, so the default has to come from a fresh
  // GameSettings: 0 is reported and becomes 5.
  if (s.ContentBarLevelStep <= 0) {
    reader.Fail("ContentBarLevelStep", "must be at least 1, got " + std::to_string(s.ContentBarLevelStep));
    s.ContentBarLevelStep = GameSettings{}.ContentBarLevelStep;
  }
  s.ContentBarTemplate = reader.StringOr("ContentBarTemplate", s.ContentBarTemplate);
  if (auto rate = reader.ObjectOr("RateUs")) {
    s.RateUs.StarsForShowSad = rate->IntOr("StarsForShowSad", s.RateUs.StarsForShowSad);
    s.RateUs.ShowRateUsLevels = rate->IntArrayOr("ShowRateUsLevels");
  }
  s.SafeAwards = reader.StringOr("SafeAwards", s.SafeAwards);
  if (auto weights = reader.ObjectOr("SafeOpenWeights")) {
    s.SafeOpenWeights.First3 = weights->FloatArrayOr("First3");
    s.SafeOpenWeights.Random = weights->FloatArrayOr("Random");
    s.SafeOpenWeights.Last = weights->FloatArrayOr("Last");
  }
  s.AwardViewSettings = reader.StringOr("AwardViewSettings", s.AwardViewSettings);
  // Must follow the last read, since problems found in the nested objects are logged here too.
  reader.LogErrors();
  return s;
}

GameSettings GameSettings::Load(const std::filesystem::path& file) {
  nlohmann::json json;
  if (!ReadSettingsFile(file, json, "the game settings keep their code defaults")) return {};
  // The path becomes the source name that starts each logged problem.
  return FromJson(json, file.string());
}

}  // namespace BW::Screen
