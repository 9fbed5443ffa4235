#pragma once
// What a renderer draws a mesh or a UI graphic with: a shader kind (or a named custom program), a
// colour, an optional texture with tiling and offset, whether it blends, and named float and colour
// properties the program reads. Materials are values: a renderer that must not change others copies
// its shared material (MakeInstance) the way the game gives each tile its own tiling.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Texture.h"

namespace engine {

enum class ShaderKind { Lit, Unlit };
enum class BlendMode { Opaque, Alpha, Additive };

struct Material {
  std::string name;
  ShaderKind shader = ShaderKind::Lit;
  // A custom program by name ("UI/Reveal"); empty: the kind's own. A renderer that does not know
  // the name draws with the plain program and says so once.
  std::string shaderName;
  BlendMode blend = BlendMode::Opaque;
  glm::vec4 color{1, 1, 1, 1};
  std::shared_ptr<Texture> texture;   // none: the colour alone
  glm::vec2 textureScale{1, 1};       // tiling
  glm::vec2 textureOffset{0, 0};
  // Drawn after opaque geometry in this order (lower first); ties keep submission order.
  int renderQueue = 0;
  // Named float parameters of the shader ("_Progress" of a reveal effect); unknown names read 0.
  std::map<std::string, float, std::less<>> floats;
  // Named colour parameters ("_ShineColor"); unknown names read opaque white.
  std::map<std::string, glm::vec4, std::less<>> colors;

  void SetFloat(std::string_view property, float value) { floats.insert_or_assign(std::string(property), value); }
  float GetFloat(std::string_view property) const {
    auto it = floats.find(property);
    return it == floats.end() ? 0.0f : it->second;
  }

  void SetColor(std::string_view property, glm::vec4 value) { colors.insert_or_assign(std::string(property), value); }
  glm::vec4 GetColor(std::string_view property) const {
    auto it = colors.find(property);
    return it == colors.end() ? glm::vec4(1) : it->second;
  }

  // A copy the caller may change without touching the source.
  static std::shared_ptr<Material> MakeInstance(const Material& source) { return std::make_shared<Material>(source); }
  // UV after tiling and offset, as the shaders apply it.
  glm::vec2 TransformUv(glm::vec2 uv) const { return uv * textureScale + textureOffset; }
};

// The scene's one directional light. `direction` is where the light travels (towards the ground).
struct DirectionalLight {
  glm::vec3 direction{0.3f, -1.0f, 0.5f};
  glm::vec4 color{1, 1, 1, 1};
  float intensity = 1.0f;
  glm::vec4 ambient{0.35f, 0.35f, 0.4f, 1};
};

}  // namespace engine
