#pragma once
// Channel replacement on colours (r, g, b, a floats).

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace BW::Utilities {

class ColorExtension {
 public:
  static glm::vec4 SetAlpha(glm::vec4 color, float alpha) { return {color.r, color.g, color.b, alpha}; }
  static glm::vec4 CopyWithNewAlpha(glm::vec4 color, float alpha) { return SetAlpha(color, alpha); }
  // Red, green and blue of rgb with the alpha of color.
  static glm::vec4 CopyWithNewRGB(glm::vec4 color, glm::vec3 rgb) { return {rgb.r, rgb.g, rgb.b, color.a}; }
  static glm::vec4 CopyWithNewRGB(glm::vec4 color, glm::vec4 rgb) { return {rgb.r, rgb.g, rgb.b, color.a}; }
};

}  // namespace BW::Utilities
