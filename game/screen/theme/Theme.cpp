/*
 * Looks up a theme's colours, fonts and materials by style, throwing when there is no entry.
 */
#include "screen/theme/Theme.h"

#include "utilities/EnumUtils.h"

namespace BW::Screen {

glm::vec4 ColorPalette::GetColor(ColorStyle style) const {
  // The first match wins, so a later duplicate of a style has no effect; an empty list falls
  // through to the throw.
  for (const ColorSetting& setting : Colors)
    if (setting.Style == style) return setting.Color;
  throw std::invalid_argument("The palette has no colour for style " + std::string(Utilities::EnumName(style)));
}

const FontTheme& Typography::GetFont(TypographyStyle style) const {
  switch (style) {
    case TypographyStyle::Default: return Default;
    case TypographyStyle::WithShadow: return WithShadow;
  }
  // Reached only by a number cast to the enum that is neither member.
  throw std::invalid_argument("Invalid theme style");
}

const std::shared_ptr<engine::Material>& MaterialPalette::GetMaterial(MaterialStyle style) const {
  switch (style) {
    case MaterialStyle::Background: return Background;
    case MaterialStyle::Floor: return Floor;
    case MaterialStyle::Grid: return Grid;
    case MaterialStyle::Wall: return Wall;
    // Ball, BallShine, FloodFill and BallTrail end here and throw.
    default: break;
  }
  throw std::invalid_argument("Invalid material style");
}

}  // namespace BW::Screen
