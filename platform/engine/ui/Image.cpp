/*
 * Computes the geometry of nine-slice images and paints a frame picture suited to them.
 * SlicePieces finds four stops per axis, in the rect and in the sprite, and pairs neighbouring
 * stops into pieces; FrameTexture sets each pixel's colour by its place and its alpha by its
 * distance from a rounded edge.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/render/Texture.h"

namespace engine {

float Image::EffectiveFill() const { return type == Type::Filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f; }

std::array<Image::SlicePiece, 9> Image::SlicePieces(glm::vec2 size, glm::vec2 spritePixels) const {
  std::array<SlicePiece, 9> pieces{};
  // The sprite size is a divisor below; without one the result is nine empty pieces.
  if (spritePixels.x <= 0 || spritePixels.y <= 0) return pieces;
  const glm::vec4 border = glm::max(sliceBorder, glm::vec4(0));
  // Per axis: the stops in the rect and in the sprite (0, near border, far border, end).
  float at[2][4], uv[2][4];
  for (int axis = 0; axis < 2; ++axis) {
    const float lo = border[axis] * slicePixelScale, hi = border[axis + 2] * slicePixelScale;
    // Borders of 8 pixels a side at scale 2 need 32 units; in a rect 16 wide, shrink is 0.5 and
    // they meet at 8. The sprite stops do not shrink, so the corners still show their whole
    // border, only smaller.
    const float shrink = lo + hi > size[axis] && lo + hi > 0 ? size[axis] / (lo + hi) : 1.0f;
    at[axis][0] = 0;
    at[axis][1] = lo * shrink;
    at[axis][2] = size[axis] - hi * shrink;
    at[axis][3] = size[axis];
    uv[axis][0] = 0;
    uv[axis][1] = std::min(border[axis] / spritePixels[axis], 1.0f);
    // Never before the near stop, so borders that overlap in the sprite leave an empty centre
    // instead of a reversed one.
    uv[axis][2] = std::max(1 - border[axis + 2] / spritePixels[axis], uv[axis][1]);
    uv[axis][3] = 1;
  }
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      SlicePiece& p = pieces[static_cast<std::size_t>(row * 3 + column)];
      p.min = {at[0][column], at[1][row]};
      p.max = {at[0][column + 1], at[1][row + 1]};
      p.uv = {uv[0][column], uv[1][row], uv[0][column + 1], uv[1][row + 1]};
    }
  return pieces;
}

// The border may be at most half the size: std::clamp below needs its lower bound no greater than
// its upper.
std::shared_ptr<Texture> Image::FrameTexture(int size, int border, glm::vec4 edge, glm::vec4 fill, std::string name) {
  auto texture = std::make_shared<Texture>(size, size, std::move(name));
  const float radius = static_cast<float>(border);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance inside the rounded outer edge: the corners are quarter circles of the border.
      const float cx = std::clamp(static_cast<float>(x) + 0.5f, radius, static_cast<float>(size) - radius);
      const float cy = std::clamp(static_cast<float>(y) + 0.5f, radius, static_cast<float>(size) - radius);
      const float outside = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) - radius;
      const bool inBorder = x < border || y < border || x >= size - border || y >= size - border;
      glm::vec4 c = inBorder ? edge : fill;
      // Alpha falls from 1 to 0 over one pixel across the edge. With size 32 and border 10, pixel
      // (0, 0) lies about 3.4 outside and becomes transparent.
      c.a *= std::clamp(0.5f - outside, 0.0f, 1.0f);
      texture->SetPixel(x, y, ToRgba8(c));
    }
  return texture;
}

}  // namespace engine
