#pragma once
// The game's themes in list order (the first theme of a scheme is the one a scheme picks), read from
// assets/themes/themes.json.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "screen/theme/Theme.h"

namespace BW::Screen {

class ThemeData {
 public:
  ThemeData() = default;
  ThemeData(std::vector<std::shared_ptr<const Theme>> themes, std::string initialTheme = {})
      : themes_(std::move(themes)), initialTheme_(std::move(initialTheme)) {}

  // {"initialTheme": id, "themes": [{"id", "colorScheme", "palette": [{"Style", "Color"}],
  // "typography": {"Default", "WithShadow"}, "materials": {"Background", "Floor", "Grid", "Wall"}}]}.
  // Colours are "#RRGGBB" or "#RRGGBBAA". Every problem is logged naming the source and the field
  // (a palette missing a style names the theme and the style); a theme without an id or with an
  // unknown scheme is left out, any other theme is kept with what could be read.
  static ThemeData FromJson(const nlohmann::json& json, const std::string& source);
  static ThemeData Load(const std::filesystem::path& file);

  const std::vector<std::shared_ptr<const Theme>>& Themes() const { return themes_; }
  // The theme named as initial, else the first; nullptr for an empty list.
  std::shared_ptr<const Theme> InitialTheme() const;
  // The first theme of the scheme, or nullptr.
  std::shared_ptr<const Theme> FirstOfScheme(ColorScheme scheme) const;

 private:
  std::vector<std::shared_ptr<const Theme>> themes_;
  std::string initialTheme_;
};

}  // namespace BW::Screen
