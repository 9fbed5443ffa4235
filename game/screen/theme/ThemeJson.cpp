/*
 * Converts the colour strings and material objects of theme JSON into render values. ReadMaterial
 * and ReadColor report bad fields on the reader and carry on with a default, while ParseHexColor
 * only answers true or false.
 */
#include "screen/theme/ThemeJson.h"

#include <nlohmann/json.hpp>

namespace BW::Screen {

bool ParseHexColor(std::string_view text, glm::vec4& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  // Takes two hex digits per channel. "#FF8000" gives 255, 128 and 0, so 1, about 0.502 and 0, and
  // alpha keeps its initial 1 because there is no fourth pair.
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
  // Written only after every digit has parsed, so a failed call leaves the caller's value alone.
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
  // An unknown shader name is reported and the material keeps the shader kind it was constructed
  // with.
  if (shader == "Unlit") material->shader = engine::ShaderKind::Unlit;
  else if (shader != "Lit") reader.Fail("shader", "must be Lit or Unlit, got \"" + shader + "\"");
  material->color = ReadColor(reader, "color", material->color);
  // The floats are optional; a member that is not a number is reported and skipped while the
  // others are still set.
  if (const nlohmann::json* floats = reader.Raw("floats"); floats && floats->is_object()) {
    for (const auto& [property, value] : floats->items()) {
      if (value.is_number()) material->SetFloat(property, value.get<float>());
      else reader.Fail("floats", "member '" + property + "' must be a number");
    }
  }
  return material;
}

}  // namespace BW::Screen
