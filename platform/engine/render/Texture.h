#pragma once
// An RGBA8 picture made in code (we ship no image files). Rows run bottom to top, as texture
// coordinates do: pixel (0, 0) is at UV (0, 0). Sampling wraps (tiling relies on it).
// Version() changes with every edit so a GPU copy can be refreshed.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

using Rgba8 = std::array<std::uint8_t, 4>;

// Converts a 0..1 colour to bytes, clamping each channel.
Rgba8 ToRgba8(const glm::vec4& color);

class Texture {
 public:
  Texture(int width, int height, std::string name = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Name() const { return name_; }
  std::uint64_t Id() const { return id_; }
  std::uint64_t Version() const { return version_; }
  // Linear filtering suits pictures; nearest suits pixel patterns such as grids.
  bool Smooth() const { return smooth_; }
  void SetSmooth(bool smooth);

  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  Rgba8 GetPixel(int x, int y) const;
  // Out-of-range coordinates are ignored.
  void SetPixel(int x, int y, Rgba8 value);
  void Fill(Rgba8 value);

  // Generators for the procedural pictures.
  static std::shared_ptr<Texture> Solid(glm::vec4 color, std::string name = "Solid");
  static std::shared_ptr<Texture> Checker(int size, int cells, glm::vec4 a, glm::vec4 b, std::string name = "Checker");
  // Grid lines of `lineWidth` pixels along the left and bottom edge of a size x size tile.
  static std::shared_ptr<Texture> GridCell(int size, int lineWidth, glm::vec4 line, glm::vec4 fill, std::string name = "Grid");
  // A soft round dot fading to transparent at the edge (particles, glows).
  static std::shared_ptr<Texture> SoftDot(int size, std::string name = "SoftDot");
  // Chevrons pointing along +v (the direction-hint arrow scrolls this).
  static std::shared_ptr<Texture> Chevrons(int size, glm::vec4 color, std::string name = "Chevrons");

 private:
  int width_;
  int height_;
  std::string name_;
  std::uint64_t id_;
  std::uint64_t version_ = 1;
  bool smooth_ = true;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
