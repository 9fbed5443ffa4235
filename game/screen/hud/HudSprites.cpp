/*
 * Draws the HUD icons pixel by pixel and registers each finished texture under its name.
 * RegisterHudSprites hands Draw a list of layers; each layer's shape gives a signed distance for a
 * point, and Draw turns that into coverage and blends the layer's colour over what is already
 * there. List order is therefore paint order, back to front. Coordinates are fractions of the
 * texture's side, with y growing upwards in the pictures.
 */
#include "screen/hud/HudSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace BW::Screen {

namespace {

// Side of each texture in pixels. The shapes use fractions of it, so another value changes
// sharpness and drawing time but not the layout.
constexpr int kSize = 128;

// Signed distances in the unit square (centre 0.5, 0.5); negative inside.
float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }
// half holds half the width and half the height. The length term measures outside points, corners
// included; the min term gives the negative depth inside. With half {0.1, 0.1}, a point 0.2 right
// of the centre gives 0.1, and the centre itself gives -0.1.
float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half) {
  const glm::vec2 d = glm::abs(p - c) - half;
  return glm::length(glm::max(d, glm::vec2(0))) + std::min(std::max(d.x, d.y), 0.0f);
}
// r is the middle of the band: radius 0.29 with width 0.04 fills from 0.27 to 0.31.
float Ring(glm::vec2 p, glm::vec2 c, float r, float width) { return std::abs(Circle(p, c, r)) - width * 0.5f; }
// A triangle through three points.
float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  // Signed distance to the endless line through u and v, positive on the right when going from u
  // to v. The two points must differ, or there is no direction to normalize.
  const auto edge = [&](glm::vec2 u, glm::vec2 v) {
    const glm::vec2 e = v - u;
    const glm::vec2 n = glm::normalize(glm::vec2(e.y, -e.x));
    return glm::dot(p - u, n);
  };
  // A point is inside only when it is behind all three edges, so the largest distance decides.
  float d = std::max({edge(a, b), edge(b, c), edge(c, a)});
  // Twice the signed area, which tells the winding. Negative means clockwise, where the edge
  // normals point inwards and the signs must flip. The first hud_skip triangle gives 0.38 * -0.6 =
  // -0.228, so it takes that path; callers may list corners in either order.
  const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (area < 0) d = std::max({-edge(a, b), -edge(b, c), -edge(c, a)});
  return d;
}

struct Layer {
  // Returns a distance in unit-square terms, not pixels. Draw only needs it to be accurate near
  // zero, so a shape may return a rough large value further out.
  std::function<float(glm::vec2)> shape;
  glm::vec4 color;
};

std::shared_ptr<engine::Texture> Draw(const char* name, std::initializer_list<Layer> layers) {
  auto texture = std::make_shared<engine::Texture>(kSize, kSize, name);
  const float pixel = 1.0f / kSize;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Samples the pixel's centre: column 0 is at 0.5 / 128, about 0.004.
      const glm::vec2 p{(x + 0.5f) * pixel, (y + 0.5f) * pixel};
      glm::vec4 out{1, 1, 1, 0};
      for (const Layer& layer : layers) {
        // Softens the edge over 1.2 pixels: a distance of 0 gives half cover, 0.6 pixel inside
        // gives full cover and 0.6 pixel outside gives none.
        const float cover = std::clamp(0.5f - layer.shape(p) / (pixel * 1.2f), 0.0f, 1.0f);
        const float a = layer.color.a * cover;
        const float total = a + out.a * (1 - a);
        // Nothing drawn here yet, and the division below would be by zero.
        if (total <= 0) continue;
        // Dividing by total keeps the colour unmultiplied by alpha. Half cover over an opaque
        // pixel gives total 1 and an even mix; over an empty one it gives the layer's own colour
        // at half alpha.
        const glm::vec3 rgb = (glm::vec3(layer.color) * a + glm::vec3(out) * out.a * (1 - a)) / total;
        out = {rgb, total};
      }
      texture->SetPixel(x, y, engine::ToRgba8(out));
    }
  }
  return texture;
}

const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kGold{1.0f, 0.78f, 0.18f, 1};
const glm::vec4 kGoldDark{0.86f, 0.55f, 0.08f, 1};
const glm::vec4 kPink{1.0f, 0.55f, 0.68f, 1};
const glm::vec4 kPinkDark{0.86f, 0.32f, 0.48f, 1};

}  // namespace

void RegisterHudSprites(engine::SpriteLibrary& library) {
  const glm::vec2 c{0.5f, 0.5f};
  // The gold face sits 0.02 above the dark disc's centre, so the rim is 0.08 thick at the bottom
  // and 0.04 at the top.
  library.Register("hud_coin", Draw("hud_coin", {{[c](glm::vec2 p) { return Circle(p, c, 0.46f); }, kGoldDark},
                                                 {[c](glm::vec2 p) { return Circle(p, c + glm::vec2(0, 0.02f), 0.40f); }, kGold},
                                                 {[c](glm::vec2 p) { return Ring(p, c + glm::vec2(0, 0.02f), 0.29f, 0.04f); }, kGoldDark},
                                                 {[c](glm::vec2 p) { return Box(p, c + glm::vec2(0, 0.02f), {0.05f, 0.17f}); }, kGoldDark},
                                                 {[](glm::vec2 p) { return Circle(p, {0.36f, 0.68f}, 0.06f); }, {1, 1, 0.85f, 0.8f}}}));
  library.Register("hud_key", Draw("hud_key", {{[](glm::vec2 p) { return Ring(p, {0.32f, 0.62f}, 0.17f, 0.1f); }, kGold},
                                               {[](glm::vec2 p) { return Box(p, {0.62f, 0.45f}, {0.05f, 0.3f}) ; }, kGold},
                                               {[](glm::vec2 p) { return Box(p, {0.72f, 0.25f}, {0.08f, 0.04f}); }, kGold},
                                               {[](glm::vec2 p) { return Box(p, {0.72f, 0.38f}, {0.06f, 0.035f}); }, kGold}}));
  library.Register("hud_piggy",
                   Draw("hud_piggy", {{[](glm::vec2 p) { return Triangle(p, {0.3f, 0.7f}, {0.46f, 0.74f}, {0.34f, 0.88f}); }, kPinkDark},
                                      {[](glm::vec2 p) { return Box(p, {0.32f, 0.24f}, {0.06f, 0.1f}); }, kPinkDark},
                                      {[](glm::vec2 p) { return Box(p, {0.62f, 0.24f}, {0.06f, 0.1f}); }, kPinkDark},
                                      {[](glm::vec2 p) {
                                         // Stretching y before measuring makes a flattened circle:
                                         // 0.34 to each side, but about 0.28 up and down.
                                         const glm::vec2 q = (p - glm::vec2(0.48f, 0.5f)) / glm::vec2(1.0f, 0.82f);
                                         return glm::length(q) - 0.34f;
                                       }, kPink},
                                      {[](glm::vec2 p) { return Circle(p, {0.84f, 0.5f}, 0.1f); }, kPinkDark},
                                      {[](glm::vec2 p) { return Circle(p, {0.62f, 0.6f}, 0.035f); }, {0.25f, 0.1f, 0.15f, 1}},
                                      {[](glm::vec2 p) { return Box(p, {0.48f, 0.78f}, {0.1f, 0.02f}); }, {0.25f, 0.1f, 0.15f, 1}}}));
  library.Register("hud_restart",
                   Draw("hud_restart", {{[c](glm::vec2 p) {
                                           const float ring = Ring(p, c, 0.3f, 0.11f);
                                           // A gap at the upper right, where the arrow head sits.
                                           const glm::vec2 d = p - c;
                                           const float angle = std::atan2(d.y, d.x);
                                           // In radians anticlockwise from the right, so roughly 9
                                           // to 60 degrees.
                                           const bool gap = angle > 0.15f && angle < 1.05f;
                                           // A distance of 1 is far outside, which leaves the gap
                                           // with no cover.
                                           return gap ? 1.0f : ring;
                                         }, kWhite},
                                        {[](glm::vec2 p) { return Triangle(p, {0.64f, 0.93f}, {0.93f, 0.72f}, {0.62f, 0.6f}); }, kWhite}}));
  library.Register("hud_gear", Draw("hud_gear", {{[c](glm::vec2 p) {
                                                  const glm::vec2 d = p - c;
                                                  const float angle = std::atan2(d.y, d.x);
                                                  // The cosine peaks eight times per turn, giving
                                                  // eight teeth that reach 0.43, with 0.36 between
                                                  // them.
                                                  const float teeth = 0.36f + 0.07f * (std::cos(angle * 8) > 0.2f ? 1.0f : 0.0f);
                                                  // Taking the larger of the gear's distance and the
                                                  // negated hole's cuts the hole out of the gear.
                                                  return std::max(glm::length(d) - teeth, -(glm::length(d) - 0.13f));
                                                }, kWhite}}));
  // The last layer adds 1 to the ring's distance below y = 0.6, so only its upper half is drawn,
  // as a shine on the bulb.
  library.Register("hud_hint", Draw("hud_hint", {{[](glm::vec2 p) { return Circle(p, {0.5f, 0.6f}, 0.26f); }, {1, 0.93f, 0.45f, 1}},
                                                 {[](glm::vec2 p) { return Box(p, {0.5f, 0.3f}, {0.12f, 0.09f}); }, {1, 0.93f, 0.45f, 1}},
                                                 {[](glm::vec2 p) { return Box(p, {0.5f, 0.16f}, {0.1f, 0.035f}); }, kWhite},
                                                 {[](glm::vec2 p) { return Ring(p, {0.5f, 0.6f}, 0.15f, 0.04f) + (p.y < 0.6f ? 1.0f : 0.0f); },
                                                  {1, 1, 1, 0.85f}}}));
  library.Register("hud_skip", Draw("hud_skip", {{[](glm::vec2 p) { return Triangle(p, {0.14f, 0.8f}, {0.52f, 0.5f}, {0.14f, 0.2f}); }, kWhite},
                                                 {[](glm::vec2 p) { return Triangle(p, {0.48f, 0.8f}, {0.86f, 0.5f}, {0.48f, 0.2f}); }, kWhite}}));
  // Subtracting 0.06 grows the box by that much on each side and rounds its corners.
  library.Register("hud_ad", Draw("hud_ad", {{[c](glm::vec2 p) { return Box(p, c, {0.42f, 0.3f}) - 0.06f; }, {0.3f, 0.75f, 0.35f, 1}},
                                             {[](glm::vec2 p) { return Triangle(p, {0.38f, 0.72f}, {0.68f, 0.5f}, {0.38f, 0.28f}); }, kWhite}}));
}

}  // namespace BW::Screen
