#include "engine/render/RgbaImage.h"

#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

TEST(Png, ChecksumsMatchTheirPublishedValues) {
  EXPECT_EQ(Crc32(Bytes("IEND")), 0xAE426082u);
  EXPECT_EQ(Crc32(Bytes("123456789")), 0xCBF43926u);
  EXPECT_EQ(Adler32(Bytes("Wikipedia")), 0x11E60398u);
}

// Walks the chunks, checks every CRC, and inflates the stored blocks back into scanlines.
std::vector<std::uint8_t> DecodeStored(const std::vector<std::uint8_t>& png, int& width, int& height) {
  std::vector<std::uint8_t> z;
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = ReadU32(png, at);
    const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    EXPECT_EQ(ReadU32(png, at + 8 + length), Crc32(std::span(png).subspan(at + 4, length + 4))) << type;
    if (type == "IHDR") width = static_cast<int>(ReadU32(png, at + 8)), height = static_cast<int>(ReadU32(png, at + 12));
    if (type == "IDAT") z.insert(z.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8), png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    at += 12 + length;
  }
  std::vector<std::uint8_t> raw;
  std::size_t p = 2;
  bool last = false;
  while (!last && p + 5 <= z.size()) {
    last = z[p] & 1;
    const std::size_t len = z[p + 1] | (z[p + 2] << 8);
    EXPECT_EQ(len ^ 0xFFFF, static_cast<std::size_t>(z[p + 3] | (z[p + 4] << 8)));
    raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(p + 5), z.begin() + static_cast<std::ptrdiff_t>(p + 5 + len));
    p += 5 + len;
  }
  EXPECT_TRUE(last);
  EXPECT_EQ(ReadU32(z, p), Adler32(raw));
  return raw;
}

TEST(Png, LargeImagesSplitIntoStoredBlocksThatRoundTrip) {
  RgbaImage image{200, 120, {}};  // 96,120 bytes of scanlines: two stored blocks
  for (int i = 0; i < image.width * image.height; ++i)
    image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 7, 255});
  const auto png = EncodePng(image);
  ASSERT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8), (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  int width = 0, height = 0;
  const auto raw = DecodeStored(png, width, height);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 120);
  ASSERT_EQ(raw.size(), static_cast<std::size_t>(120 * (1 + 200 * 4)));
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * (1 + 200 * 4);
    ASSERT_EQ(raw[row], 0);
    ASSERT_TRUE(std::equal(raw.begin() + static_cast<std::ptrdiff_t>(row + 1), raw.begin() + static_cast<std::ptrdiff_t>(row + 1 + 800),
                           image.pixels.begin() + static_cast<std::ptrdiff_t>(y * 800)));
  }
}

TEST(Png, AnEmptyImageOrBadPathFailsWithoutWriting) {
  auto log = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(log);
  EXPECT_FALSE(WritePng(RgbaImage{}, "/tmp/never.png"));
  EXPECT_FALSE(std::filesystem::exists("/tmp/never.png"));
  RgbaImage one{1, 1, {1, 2, 3, 4}};
  EXPECT_FALSE(WritePng(one, "/nonexistent-dir/shot.png"));
  EXPECT_TRUE(log->Contains("/nonexistent-dir/shot.png", LogLevel::Error));
}

}  // namespace
}  // namespace engine
