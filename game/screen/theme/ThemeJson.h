#pragma once
// Colours and materials as the theme and skin files write them.

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/json/Json.h"
#include "engine/render/Material.h"

namespace BW::Screen {

// "#RRGGBB" or "#RRGGBBAA" (alpha 1 when left out); false for anything else.
bool ParseHexColor(std::string_view text, glm::vec4& out);
// A required colour field; a missing or malformed one is reported and gives `fallback`.
glm::vec4 ReadColor(engine::JsonReader& reader, std::string_view field, glm::vec4 fallback);
// {"shader": "Lit"|"Unlit", "color": "#...", "floats": {"_Name": 0.3}}; shader defaults to Lit.
std::shared_ptr<engine::Material> ReadMaterial(engine::JsonReader& reader, const std::string& name);

}  // namespace BW::Screen
