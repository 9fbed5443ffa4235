#pragma once
// A theme: a named set of colours, fonts and materials that restyles the whole game at once. Themes
// are data (assets/themes/themes.json) and never change while the game runs.
//
// Lookups of what a theme does not hold throw: a palette without the style, a typography style or a
// material style outside the theme's set. Whoever applies a theme catches them per component (see
// ThemeManager), so a bad theme leaves that component as it was and never stops a frame.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/Material.h"
#include "screen/theme/ColorScheme.h"
#include "screen/theme/ColorStyle.h"
#include "screen/theme/MaterialStyle.h"
#include "screen/theme/TypographyStyle.h"

namespace BW::Screen {

struct ColorSetting {
  ColorStyle Style = ColorStyle::Text;
  glm::vec4 Color{1, 1, 1, 1};
};

class ColorPalette {
 public:
  std::vector<ColorSetting> Colors;
  // The colour of the first setting of that style; std::invalid_argument naming the style if none.
  glm::vec4 GetColor(ColorStyle style) const;
};

struct FontTheme {
  std::string font;  // a font file of the fonts-dejavu-core package, without ".ttf"
  int fontSize = 36;
  float lineSpacing = 0;
  glm::vec4 color{1, 1, 1, 1};
  std::shared_ptr<engine::Material> material;
};

class Typography {
 public:
  FontTheme Default;
  FontTheme WithShadow;
  // std::invalid_argument "Invalid theme style" for any other value.
  const FontTheme& GetFont(TypographyStyle style) const;
};

class MaterialPalette {
 public:
  std::shared_ptr<engine::Material> Background;
  std::shared_ptr<engine::Material> Floor;
  std::shared_ptr<engine::Material> Grid;
  std::shared_ptr<engine::Material> Wall;
  // std::invalid_argument "Invalid material style" for the styles a theme does not hold.
  const std::shared_ptr<engine::Material>& GetMaterial(MaterialStyle style) const;
};

class Theme {
 public:
  Theme(std::string id, ColorScheme scheme, ColorPalette palette, Typography typography, MaterialPalette materials)
      : id_(std::move(id)),
        scheme_(scheme),
        palette_(std::move(palette)),
        typography_(std::move(typography)),
        materials_(std::move(materials)) {}

  const std::string& Id() const { return id_; }
  ColorScheme GetColorScheme() const { return scheme_; }
  const ColorPalette& Palette() const { return palette_; }
  const Typography& ThemeTypography() const { return typography_; }
  const MaterialPalette& GetMaterialPalette() const { return materials_; }

 private:
  std::string id_;
  ColorScheme scheme_;
  ColorPalette palette_;
  Typography typography_;
  MaterialPalette materials_;
};

}  // namespace BW::Screen
