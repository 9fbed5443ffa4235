/*
 * Turns a theme document into immutable themes, in list order, and answers lookups by initial id
 * or by scheme. Loading reads the JSON from disk and hands it to FromJson, which passes each entry
 * to ReadTheme; fonts and materials go through the helpers of ThemeJson. Problems are noted on the
 * reader with Fail while parsing goes on, and LogErrors is called once at the end, so one run can
 * report several mistakes.
 */
#include "screen/theme/ThemeData.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/json/Json.h"
#include "screen/SettingsFile.h"
#include "screen/theme/ThemeJson.h"
#include "utilities/EnumUtils.h"

namespace BW::Screen {
namespace {

FontTheme ReadFont(engine::JsonReader& reader, const std::string& name) {
  FontTheme font;
  font.font = reader.String("font");
  font.fontSize = reader.IntOr("fontSize", font.fontSize);
  font.lineSpacing = reader.FloatOr("lineSpacing", font.lineSpacing);
  font.color = ReadColor(reader, "color", font.color);
  engine::JsonReader material = reader.Object("material");
  font.material = ReadMaterial(material, name);
  return font;
}

// Returns nullptr for a theme that must be left out, which happens only for an unknown scheme or
// an empty id. Later problems are reported but still give a theme.
std::shared_ptr<const Theme> ReadTheme(engine::JsonReader& reader) {
  const std::string id = reader.String("id");
  const int schemeNumber = reader.Int("colorScheme", -1);
  const auto scheme = static_cast<ColorScheme>(schemeNumber);
  // The cast accepts numbers outside the enum, so the name lookup is what tells a real scheme from
  // a stray one such as 42.
  if (Utilities::EnumName(scheme).empty()) {
    reader.Fail("colorScheme", "names no colour scheme: " + std::to_string(schemeNumber));
    return nullptr;
  }
  if (id.empty()) return nullptr;

  ColorPalette palette;
  std::set<ColorStyle> seen;
  for (engine::JsonReader& entry : reader.Objects("palette")) {
    const int styleNumber = entry.Int("Style", 0);
    const auto style = static_cast<ColorStyle>(styleNumber);
    if (Utilities::EnumName(style).empty()) {
      entry.Fail("Style", "names no colour style: " + std::to_string(styleNumber));
      continue;
    }
    // A malformed colour is stored as opaque white and its style still counts as seen, so it is
    // reported once as a bad colour and not again as missing.
    palette.Colors.push_back({style, ReadColor(entry, "Color", glm::vec4(1))});
    seen.insert(style);
  }
  for (ColorStyle style : Utilities::EnumMembers<ColorStyle>::Values)
    if (!seen.count(style)) reader.Fail("palette", "of theme '" + id + "' has no colour for " + std::string(Utilities::EnumName(style)));

  Typography typography;
  engine::JsonReader fonts = reader.Object("typography");
  engine::JsonReader plain = fonts.Object("Default");
  // The names tell materials apart: a theme with id "a" gets "a_font" and "a_font_shadow" here and
  // "a_Wall" among the slots below.
  typography.Default = ReadFont(plain, id + "_font");
  engine::JsonReader shadow = fonts.Object("WithShadow");
  typography.WithShadow = ReadFont(shadow, id + "_font_shadow");

  MaterialPalette materials;
  engine::JsonReader materialsReader = reader.Object("materials");
  // The slots point into the local palette, so it may be moved into the theme only after the loop
  // has filled them.
  const std::pair<std::string_view, std::shared_ptr<engine::Material>*> slots[] = {
      {"Background", &materials.Background}, {"Floor", &materials.Floor}, {"Grid", &materials.Grid}, {"Wall", &materials.Wall}};
  for (const auto& [name, slot] : slots) {
    engine::JsonReader material = materialsReader.Object(name);
    *slot = ReadMaterial(material, id + "_" + std::string(name));
  }
  return std::make_shared<const Theme>(id, scheme, std::move(palette), std::move(typography), std::move(materials));
}

}  // namespace

ThemeData ThemeData::FromJson(const nlohmann::json& json, const std::string& source) {
  engine::JsonReader reader(json, source);
  std::vector<std::shared_ptr<const Theme>> themes;
  std::set<std::string> ids;
  for (engine::JsonReader& entry : reader.Objects("themes")) {
    auto theme = ReadTheme(entry);
    if (!theme) continue;
    // The first theme with an id wins; a later one is reported and dropped.
    if (!ids.insert(theme->Id()).second) {
      entry.Fail("id", "repeats the theme id '" + theme->Id() + "'");
      continue;
    }
    themes.push_back(std::move(theme));
  }
  std::string initial = reader.StringOr("initialTheme", "");
  // An unknown initial id is reported but kept; InitialTheme then finds no match and falls back to
  // the first theme.
  if (!initial.empty() && !ids.count(initial)) reader.Fail("initialTheme", "names no theme: '" + initial + "'");
  reader.LogErrors();
  return ThemeData(std::move(themes), std::move(initial));
}

ThemeData ThemeData::Load(const std::filesystem::path& file) {
  nlohmann::json json;
  if (!ReadSettingsFile(file, json, "the game has no colour themes")) return {};
  return FromJson(json, file.string());
}

std::shared_ptr<const Theme> ThemeData::InitialTheme() const {
  for (const auto& theme : themes_)
    if (theme->Id() == initialTheme_) return theme;
  return themes_.empty() ? nullptr : themes_.front();
}

std::shared_ptr<const Theme> ThemeData::FirstOfScheme(ColorScheme scheme) const {
  for (const auto& theme : themes_)
    if (theme->GetColorScheme() == scheme) return theme;
  return nullptr;
}

}  // namespace BW::Screen
