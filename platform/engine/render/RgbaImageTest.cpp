/*
 * Exercises the PNG writer from both ends: generated images go through EncodePng, then through a
 * small decoder built on zlib, and the pixels must come back unchanged. Decode reports mismatches
 * through EXPECT, so a bad chunk fails the test that called it. It relies on Crc32 itself, which
 * is why that function is also checked against fixed values.
 */
#include "engine/render/RgbaImage.h"

#include <cstdlib>
#include <string_view>

#include <zlib.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

// Big-endian, as PNG stores its integers: bytes 0, 0, 1, 2 read as 258. The caller must keep at +
// 3 inside the vector.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

TEST(Png, ChecksumsMatchTheirPublishedValues) {
  EXPECT_EQ(Crc32(Bytes("IEND")), 0xAE426082u);
  EXPECT_EQ(Crc32(Bytes("123456789")), 0xCBF43926u);
}

// Walks the chunks, checks every CRC, inflates the image data and undoes each row's filter: an
// independent reader, so a wrong filter choice or predictor shows up as wrong pixels.
RgbaImage Decode(const std::vector<std::uint8_t>& png) {
  RgbaImage image;
  std::vector<std::uint8_t> z;
  std::size_t at = 8;
  // Length, type and CRC take 4 bytes each, so a chunk without data, such as IEND, still fits in
  // 12 and is checked.
  while (at + 12 <= png.size()) {
    const std::uint32_t length = ReadU32(png, at);
    const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    // The CRC covers the type and the data but not the length field, hence length + 4 bytes
    // starting at the type.
    EXPECT_EQ(ReadU32(png, at + 8 + length), Crc32(std::span(png).subspan(at + 4, length + 4))) << type;
    if (type == "IHDR") image.width = static_cast<int>(ReadU32(png, at + 8)), image.height = static_cast<int>(ReadU32(png, at + 12));
    // Image data may be split over several IDAT chunks that form one zlib stream, so they are
    // joined before inflating.
    if (type == "IDAT") z.insert(z.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8), png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    at += 12 + length;
  }
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  // Each row carries one filter byte ahead of its pixels.
  std::vector<std::uint8_t> raw((stride + 1) * static_cast<std::size_t>(image.height));
  // Goes in as the buffer's capacity and comes back as the number of bytes inflated.
  uLongf size = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &size, z.data(), static_cast<uLong>(z.size())), Z_OK);
  EXPECT_EQ(size, raw.size());
  image.pixels.resize(stride * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t filter = raw[static_cast<std::size_t>(y) * (stride + 1)];
    EXPECT_LE(filter, 4);
    const std::uint8_t* in = &raw[static_cast<std::size_t>(y) * (stride + 1) + 1];
    std::uint8_t* out = &image.pixels[static_cast<std::size_t>(y) * stride];
    for (std::size_t i = 0; i < stride; ++i) {
      // Left, above and upper-left bytes of the same channel, taken from rows already restored;
      // neighbours outside the image count as 0.
      const int a = i >= 4 ? out[i - 4] : 0, b = y > 0 ? out[i - stride] : 0, c = i >= 4 && y > 0 ? out[i - stride - 4] : 0;
      const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      // Indexed by filter type: none, left, above, average, Paeth. Paeth takes the neighbour
      // nearest to p: a = 10, b = 20, c = 12 gives p = 18 and distances 8, 2, 6, so b is used.
      const int predictor[5] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
      // The sum wraps modulo 256: 250 plus a predictor of 10 restores 4.
      out[i] = static_cast<std::uint8_t>(in[i] + predictor[filter]);
    }
  }
  return image;
}

TEST(Png, ImagesRoundTripAndFlatColourPacksSmall) {
  struct Case {
    const char* name;
    int width, height;
    std::uint8_t (*channel)(int x, int y, int c);
    // The flat screen holds 960000 raw bytes, so its 12000 limit demands 80:1, while the ramps may
    // even grow past their 96000.
    std::size_t maxBytes;
  };
  const Case cases[] = {
      {"noise-like ramps", 200, 120, [](int x, int y, int c) { return static_cast<std::uint8_t>(x * 7 + y * 13 + c * 91 + x * y); }, 200 * 120 * 5},
      {"a flat screen with a bar", 400, 600, [](int x, int y, int c) { return static_cast<std::uint8_t>(c == 3 ? 255 : y > 200 && y < 260 ? x : 30); }, 12000},
      {"one pixel", 1, 1, [](int, int, int c) { return static_cast<std::uint8_t>(c + 1); }, 100},
  };
  for (const auto& c : cases) {
    RgbaImage image{c.width, c.height, {}};
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        for (int k = 0; k < 4; ++k) image.pixels.push_back(c.channel(x, y, k));
    const auto png = EncodePng(image);
    // Stops the test here if the output is too short for the signature slice below.
    ASSERT_GE(png.size(), 8u) << c.name;
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8), (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    EXPECT_LE(png.size(), c.maxBytes) << c.name;
    const RgbaImage back = Decode(png);
    EXPECT_EQ(back.width, c.width) << c.name;
    EXPECT_EQ(back.height, c.height) << c.name;
    EXPECT_EQ(back.pixels, image.pixels) << c.name;
  }
}

TEST(Png, AnEmptyImageOrBadPathFailsWithoutWriting) {
  auto log = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(log);
  EXPECT_FALSE(WritePng(RgbaImage{}, "/tmp/never.png"));
  EXPECT_FALSE(std::filesystem::exists("/tmp/never.png"));
  // A valid picture, so only the missing directory can make this write fail.
  RgbaImage one{1, 1, {1, 2, 3, 4}};
  EXPECT_FALSE(WritePng(one, "/nonexistent-dir/shot.png"));
  EXPECT_TRUE(log->Contains("/nonexistent-dir/shot.png", LogLevel::Error));
}

}  // namespace
}  // namespace engine
