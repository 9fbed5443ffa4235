#pragma once
// One frame's draw data, built by the engine from the scene and the UI and handed to a renderer.
// Like an immediate-mode UI's draw lists: the core decides what is drawn, the backend only draws.
// Pointers are borrowed from the scene and valid until the renderer returns.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

struct MeshDraw {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  glm::mat4 model{1};
};

enum class UiFill { None, Horizontal, Vertical, Radial360 };
enum class TextAlign { Left, Center, Right };

// One UI element in screen pixels (origin bottom-left, y up), in drawing order.
//
// MaskBegin and MaskEnd bracket the commands a mask clips when a scissor rectangle cannot (the mask
// is rotated): what lies between is drawn only inside the begin's quad (its corners, corner radius
// and texture alpha give the shape), and the end gives back the clip of the mask around it. Masks
// nest.
struct UiDrawCommand {
  enum class Kind { Rect, Text, MaskBegin, MaskEnd };
  Kind kind = Kind::Rect;
  // Corners bottom-left, top-left, top-right, bottom-right: rotation and scale are already applied.
  glm::vec2 corners[4]{};
  glm::vec4 color{1};
  // A second colour blends from `color` at the bottom (or left) to this at the top (or right).
  std::optional<glm::vec4> gradientTo;
  bool gradientHorizontal = false;
  std::shared_ptr<Texture> texture;
  glm::vec4 uvRect{0, 0, 1, 1};   // u0, v0, u1, v1
  float cornerRadius = 0;         // pixels; rounded rectangles and circles
  UiFill fill = UiFill::None;
  float fillAmount = 1;
  // Where the fill starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 top,
  // 1 right, 2 bottom, 3 left. Radial fills run clockwise unless told otherwise.
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Text, laid out in the rect: vertically centred, aligned as asked, wrapped at the rect's width.
  std::string text;
  float fontSize = 24;            // pixels
  TextAlign align = TextAlign::Center;
  bool wrap = true;               // false: one line per explicit line break, however wide
  std::string font;               // a font name of the fonts library; empty: the default
  glm::vec4 outlineColor{0};      // drawn around the glyphs when outlineWidth > 0
  float outlineWidth = 0;         // pixels
  glm::vec4 shadowColor{0};       // drawn under the glyphs, moved by shadowOffset, when visible
  glm::vec2 shadowOffset{0};      // pixels, y up
  // Pixels outside this screen rect (x, y, width, height) are not drawn: scroll viewports.
  std::optional<glm::vec4> clip;
  // Drawn with this material's UI shader and properties (reveal, shine, soft mask); none: the
  // plain UI program. Its colour tints the graphic.
  std::shared_ptr<const Material> material;
};

struct RenderFrame {
  const Camera* camera = nullptr;  // none: only the UI is drawn, over the clear colour
  DirectionalLight light;
  glm::vec4 clearColor{0.1f, 0.1f, 0.12f, 1};
  std::vector<MeshDraw> meshes;    // opaque and blended; the renderer sorts by render queue
  std::vector<MeshDraw> trails;    // world-space ribbons, drawn blended after meshes
  std::vector<const ParticleSystem*> particles;
  std::vector<UiDrawCommand> ui;   // drawn last, in order
  // Where screen pixels come from when the frame is drawn to a window larger than the camera.
  int widthPx = 0;
  int heightPx = 0;

  void Clear() {
    camera = nullptr;
    meshes.clear();
    trails.clear();
    particles.clear();
    ui.clear();
  }
};

}  // namespace engine
