/*
 * Turns the skins JSON into three lists of ball, paint and field records, tolerating bad entries.
 * ReadList drives each kind: ReadBase decides whether an entry is kept, then the kind's own reader
 * fills the rest, falling back to defaults for unusable optional values. Problems are recorded on
 * the reader and logged at the end of FromJson. Every list comes back with at least one skin, even
 * when the file cannot be read.
 */
#include "economy/Skins.h"

#include <set>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "screen/SettingsFile.h"
#include "screen/sound/SoundLibrary.h"
#include "screen/theme/ThemeJson.h"
#include "utilities/EnumUtils.h"

namespace BW::Economy {
namespace {

// An empty list takes the fallback silently, while a wrong length such as [1, 2] is reported
// before falling back.
glm::vec3 ReadVector(engine::JsonReader& reader, std::string_view field, glm::vec3 fallback) {
  const std::vector<float> values = reader.FloatArrayOr(field);
  if (values.empty()) return fallback;
  if (values.size() == 3) return {values[0], values[1], values[2]};
  reader.Fail(field, "must hold three numbers");
  return fallback;
}

engine::Ease ReadEase(engine::JsonReader& reader, std::string_view field, engine::Ease fallback) {
  if (!reader.Has(field)) return fallback;
  const std::string name = reader.String(field);
  if (auto ease = Screen::EaseByName(name)) return *ease;
  reader.Fail(field, "names no ease: \"" + name + "\"");
  return fallback;
}

// Gives false when the entry must be dropped. The key is recorded in the set as it is accepted, so
// of two entries with the same key the earlier one stays. ReadList makes a new set per call, so
// repeats are caught within one kind, not across kinds.
bool ReadBase(engine::JsonReader& reader, SkinBase& skin, std::set<std::string>& keys) {
  skin.WalletKey = reader.String("WalletKey");
  skin.Preview = reader.StringOr("Preview", "");
  if (skin.WalletKey.empty()) return false;
  if (keys.insert(skin.WalletKey).second) return true;
  reader.Fail("WalletKey", "repeats the wallet key '" + skin.WalletKey + "'");
  return false;
}

std::shared_ptr<engine::Material> ReadNamedMaterial(engine::JsonReader& reader, std::string_view field,
                                                    const std::string& name) {
  engine::JsonReader material = reader.Object(field);
  return Screen::ReadMaterial(material, name);
}

// The base arrives separately because the skin's own WalletKey is still empty here; ReadList fills
// it afterwards. The suffixes keep the two material names apart: "ball_skin_1" gives
// "ball_skin_1_ball" and "ball_skin_1_trail".
BallSkin ReadBall(engine::JsonReader& reader, const SkinBase& base) {
  BallSkin skin;
  skin.Material = ReadNamedMaterial(reader, "Material", base.WalletKey + "_ball");
  skin.TrailMaterial = ReadNamedMaterial(reader, "TrailMaterial", base.WalletKey + "_trail");
  skin.Mesh = reader.StringOr("Mesh", "");
  // The file holds Euler angles in degrees and glm wants radians: [0, 90, 0] becomes a quarter
  // turn about y, roughly w 0.707, y 0.707.
  skin.Rotation = glm::quat(glm::radians(ReadVector(reader, "Rotation", {0, 0, 0})));
  skin.Offset = ReadVector(reader, "Offset", {0, 0, 0});
  // Without the object BounceConfig stays empty. A partial one is completed from the struct's
  // defaults, so {"Min": 0.6} keeps Max at 3.
  if (auto bounce = reader.ObjectOr("BounceConfig")) {
    BallBounceConfig config;
    config.Min = bounce->FloatOr("Min", config.Min);
    config.Max = bounce->FloatOr("Max", config.Max);
    config.MoveDurationMultiplier = bounce->FloatOr("MoveDurationMultiplier", config.MoveDurationMultiplier);
    config.Ease = ReadEase(*bounce, "Ease", config.Ease);
    config.FadeOutDuration = bounce->FloatOr("FadeOutDuration", config.FadeOutDuration);
    config.FadeOutEase = ReadEase(*bounce, "FadeOutEase", config.FadeOutEase);
    skin.BounceConfig = config;
  }
  for (engine::JsonReader& sound : reader.ObjectsOr("HitSounds"))
    skin.HitSounds.push_back({sound.String("Clip"), sound.FloatOr("Volume", 1)});
  skin.Avatar = reader.StringOr("Avatar", "");
  return skin;
}

PaintSkin ReadPaint(engine::JsonReader& reader, const SkinBase& base) {
  PaintSkin skin;
  skin.BallShineColor = Screen::ReadColor(reader, "BallShineColor", skin.BallShineColor);
  skin.Material = ReadNamedMaterial(reader, "Material", base.WalletKey + "_paint");
  skin.DustParticlesPrefab = reader.StringOr("DustParticlesPrefab", "");
  skin.ExplosionParticlesPrefab = reader.StringOr("ExplosionParticlesPrefab", "");
  return skin;
}

// Takes the unused base so that ReadList can call all three readers alike.
FieldSkin ReadField(engine::JsonReader& reader, const SkinBase&) {
  FieldSkin skin;
  const int number = reader.Int("ColorScheme", 0);
  const auto scheme = static_cast<Screen::ColorScheme>(number);
  // The cast accepts numbers that no enumerator has, so the name lookup is the real check; a
  // failed one leaves the scheme at Light.
  if (Utilities::EnumName(scheme).empty()) reader.Fail("ColorScheme", "names no colour scheme: " + std::to_string(number));
  else skin.ColorScheme = scheme;
  return skin;
}

template <class Skin, class Read>
std::vector<Skin> ReadList(engine::JsonReader& reader, std::string_view field, Read read) {
  std::vector<Skin> skins;
  std::set<std::string> keys;
  for (engine::JsonReader& entry : reader.Objects(field)) {
    SkinBase base;
    if (!ReadBase(entry, base, keys)) continue;
    Skin skin = read(entry, base);
    // Assigns only the SkinBase part, leaving what the kind's reader filled untouched; without it
    // the skin would have no wallet key or preview.
    static_cast<SkinBase&>(skin) = base;
    skins.push_back(std::move(skin));
  }
  if (skins.empty()) {
    reader.Fail(field, "holds no skin; a plain one stands in");
    Skin plain;
    plain.WalletKey = std::string(field) + "_default";
    if constexpr (requires { plain.Material; }) plain.Material = std::make_shared<engine::Material>();
    if constexpr (requires { plain.TrailMaterial; }) plain.TrailMaterial = std::make_shared<engine::Material>();
    skins.push_back(std::move(plain));
  }
  return skins;
}

}  // namespace

SkinsSettings SkinsSettings::FromJson(const nlohmann::json& json, const std::string& source) {
  engine::JsonReader reader(json, source);
  SkinsSettings settings;
  settings.Ball = ReadList<BallSkin>(reader, "Ball", ReadBall);
  settings.Paint = ReadList<PaintSkin>(reader, "Paint", ReadPaint);
  settings.Field = ReadList<FieldSkin>(reader, "Field", ReadField);
  // Must follow the three lists, so that problems recorded in any of them are included.
  reader.LogErrors();
  return settings;
}

SkinsSettings SkinsSettings::Load(const std::filesystem::path& file) {
  nlohmann::json json;
  // An empty object sends an unreadable file down the usual path, where each kind ends up with its
  // plain skin, such as "Ball_default".
  if (!Screen::ReadSettingsFile(file, json, "plain default skins stand in")) return FromJson(nlohmann::json::object(), file.string());
  return FromJson(json, file.string());
}

}  // namespace BW::Economy
