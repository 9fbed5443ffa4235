/*
 * Stores pixels in one tightly packed byte array and builds the procedural pictures on top of it.
 * The generators size their loops from the finished texture, whose sides are at least 1, and write
 * through SetPixel or Fill, so bounds checks and version bumps apply to them too.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
// Atomic, so textures made on different threads still get distinct ids; the first is 1.
std::uint64_t NextTextureId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

Rgba8 ToRgba8(const glm::vec4& color) {
  Rgba8 out{};
  for (int i = 0; i < 4; ++i)
    out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::lround(std::clamp(color[i], 0.0f, 1.0f) * 255.0f));
  return out;
}

// Sizes below 1 become 1. The pixel buffer is sized from the clamped members, which are declared
// before it and so initialised first, and starts transparent black.
Texture::Texture(int width, int height, std::string name)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), name_(std::move(name)), id_(NextTextureId()),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

void Texture::SetSmooth(bool smooth) {
  smooth_ = smooth;
  // Filtering counts as an edit, so Version() moves even though no pixel changed.
  ++version_;
}

Rgba8 Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  // Row-major, 4 bytes per pixel: at width 64, pixel (3, 2) starts at (2 * 64 + 3) * 4 = 524.
  const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Texture::SetPixel(int x, int y, Rgba8 value) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  std::copy(value.begin(), value.end(), pixels_.begin() + static_cast<std::ptrdiff_t>(i));
  ++version_;
}

void Texture::Fill(Rgba8 value) {
  for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(value.begin(), value.end(), pixels_.begin() + static_cast<std::ptrdiff_t>(i));
  // One bump for the whole fill, where SetPixel bumps once per pixel.
  ++version_;
}

std::shared_ptr<Texture> Texture::Solid(glm::vec4 color, std::string name) {
  auto t = std::make_shared<Texture>(1, 1, std::move(name));
  t->Fill(ToRgba8(color));
  return t;
}

std::shared_ptr<Texture> Texture::Checker(int size, int cells, glm::vec4 a, glm::vec4 b, std::string name) {
  auto t = std::make_shared<Texture>(size, size, std::move(name));
  cells = std::max(cells, 1);
  // Integer division: size 64 with 8 cells gives 8-pixel squares, so (8, 0) gets b and (8, 8) gets
  // a. Size 10 with 3 cells gives 3-pixel squares and a 1-pixel strip left over.
  const int cell = std::max(t->Width() / cells, 1);
  const auto ca = ToRgba8(a), cb = ToRgba8(b);
  for (int y = 0; y < t->Height(); ++y)
    for (int x = 0; x < t->Width(); ++x) t->SetPixel(x, y, ((x / cell + y / cell) % 2 == 0) ? ca : cb);
  t->SetSmooth(false);
  return t;
}

std::shared_ptr<Texture> Texture::GridCell(int size, int lineWidth, glm::vec4 line, glm::vec4 fill, std::string name) {
  auto t = std::make_shared<Texture>(size, size, std::move(name));
  const auto cl = ToRgba8(line), cf = ToRgba8(fill);
  // Two edges are enough, since the neighbouring tile supplies the lines on the other sides.
  for (int y = 0; y < t->Height(); ++y)
    for (int x = 0; x < t->Width(); ++x) t->SetPixel(x, y, (x < lineWidth || y < lineWidth) ? cl : cf);
  return t;
}

std::shared_ptr<Texture> Texture::SoftDot(int size, std::string name) {
  auto t = std::make_shared<Texture>(size, size, std::move(name));
  const float r = static_cast<float>(t->Width()) / 2;
  for (int y = 0; y < t->Height(); ++y)
    for (int x = 0; x < t->Width(); ++x) {
      // The half pixel measures from pixel centres, which keeps the dot symmetric.
      const float dx = (static_cast<float>(x) + 0.5f - r) / r, dy = (static_cast<float>(y) + 0.5f - r) / r;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float alpha = std::clamp(1.0f - d, 0.0f, 1.0f);
      // Smoothstep on the falloff: a quarter of the way out, alpha 0.75 becomes about 0.84;
      // halfway out it stays 0.5.
      t->SetPixel(x, y, ToRgba8({1, 1, 1, alpha * alpha * (3 - 2 * alpha)}));
    }
  return t;
}

std::shared_ptr<Texture> Texture::Chevrons(int size, glm::vec4 color, std::string name) {
  auto t = std::make_shared<Texture>(size, size, std::move(name));
  const auto on = ToRgba8(color);
  // Keeps the colour and drops only alpha, so linear filtering does not darken the edges.
  const Rgba8 off{on[0], on[1], on[2], 0};
  for (int y = 0; y < t->Height(); ++y)
    for (int x = 0; x < t->Width(); ++x) {
      // A "^" band: distance from the centre column moves the band down.
      const float u = std::abs(static_cast<float>(x) / static_cast<float>(size) - 0.5f);
      const float v = static_cast<float>(y) / static_cast<float>(size);
      // At the centre column the band covers v from 0.55 to 0.85; at u = 0.2 it covers 0.35 to
      // 0.65. Wrapping the phase lets the pattern tile along v.
      const float phase = std::fmod(v + u + 1.0f, 1.0f);
      t->SetPixel(x, y, phase > 0.55f && phase < 0.85f && u < 0.4f ? on : off);
    }
  return t;
}

}  // namespace engine
