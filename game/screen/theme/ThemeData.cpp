#include "screen/theme/ThemeData.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/json/Json.h"
#include "screen/SettingsFile.h"
#include "utilities/EnumUtils.h"

namespace BW::Screen {
namespace {

bool ParseHexColor(std::string_view text, glm::vec4& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    int value = 0;
    for (std::size_t k = i; k < i + 2; ++k) {
      const char ch = text[k];
      int digit = -1;
      if (ch >= '0' && ch <= '9') digit = ch - '0';
      else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
      else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
      if (digit < 0) return false;
      value = value * 16 + digit;
    }
    channels[c] = static_cast<float>(value) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

glm::vec4 ReadColor(engine::JsonReader& reader, std::string_view field, glm::vec4 fallback) {
  if (!reader.Has(field)) {
    reader.Fail(field, "is missing");
    return fallback;
  }
  const std::string text = reader.String(field);
  glm::vec4 color;
  if (ParseHexColor(text, color)) return color;
  reader.Fail(field, "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
  return fallback;
}

std::shared_ptr<engine::Material> ReadMaterial(engine::JsonReader& reader, const std::string& name) {
  auto material = std::make_shared<engine::Material>();
  material->name = name;
  const std::string shader = reader.StringOr("shader", "Lit");
  if (shader == "Unlit") material->shader = engine::ShaderKind::Unlit;
  else if (shader != "Lit") reader.Fail("shader", "must be Lit or Unlit, got \"" + shader + "\"");
  material->color = ReadColor(reader, "color", material->color);
  if (const nlohmann::json* floats = reader.Raw("floats"); floats && floats->is_object()) {
    for (const auto& [property, value] : floats->items()) {
      if (value.is_number()) material->SetFloat(property, value.get<float>());
      else reader.Fail("floats", "member '" + property + "' must be a number");
    }
  }
  return material;
}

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

std::shared_ptr<const Theme> ReadTheme(engine::JsonReader& reader) {
  const std::string id = reader.String("id");
  const int schemeNumber = reader.Int("colorScheme", -1);
  const auto scheme = static_cast<ColorScheme>(schemeNumber);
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
    palette.Colors.push_back({style, ReadColor(entry, "Color", glm::vec4(1))});
    seen.insert(style);
  }
  for (ColorStyle style : Utilities::EnumMembers<ColorStyle>::Values)
    if (!seen.count(style)) reader.Fail("palette", "of theme '" + id + "' has no colour for " + std::string(Utilities::EnumName(style)));

  Typography typography;
  engine::JsonReader fonts = reader.Object("typography");
  engine::JsonReader plain = fonts.Object("Default");
  typography.Default = ReadFont(plain, id + "_font");
  engine::JsonReader shadow = fonts.Object("WithShadow");
  typography.WithShadow = ReadFont(shadow, id + "_font_shadow");

  MaterialPalette materials;
  engine::JsonReader materialsReader = reader.Object("materials");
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
    if (!ids.insert(theme->Id()).second) {
      entry.Fail("id", "repeats the theme id '" + theme->Id() + "'");
      continue;
    }
    themes.push_back(std::move(theme));
  }
  std::string initial = reader.StringOr("initialTheme", "");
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
