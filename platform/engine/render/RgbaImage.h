#pragma once
// An RGBA8 picture read back from a renderer, rows top to bottom as files store them, and the
// PNG writer for screenshots (filtered rows deflated by zlib, so a window-sized shot stays small).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA, row 0 at the top

  bool Empty() const { return width <= 0 || height <= 0; }
  Rgba8 At(int x, int y) const;  // (0, 0) top-left; transparent black outside
};

std::uint32_t Crc32(std::span<const std::uint8_t> data, std::uint32_t crc = 0);

// The PNG file bytes for the image (colour type RGBA, 8 bits); empty if zlib fails.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image);
// Writes the PNG; false (and a logged error naming the path) when the file cannot be written.
bool WritePng(const RgbaImage& image, const std::filesystem::path& path);

}  // namespace engine
