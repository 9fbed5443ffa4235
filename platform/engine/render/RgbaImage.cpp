/*
 * Turns RGBA pixels into PNG bytes, with zlib doing only the compression, and writes them to disk.
 * EncodePng filters the rows, compresses them and wraps each part through PutChunk, which adds the
 * length and checksum. The row filter reads the pixels unchecked, so WritePng first makes sure the
 * buffer is large enough; a direct caller of EncodePng must do the same. A compression failure
 * travels as an empty vector, which WritePng turns into false.
 */
#include "engine/render/RgbaImage.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

Rgba8 RgbaImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // Widened before multiplying, so a large image does not overflow int. With a width of 10, pixel
  // (3, 2) starts at byte (2 x 10 + 3) x 4 = 92.
  const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  // The buffer may be shorter than width and height promise.
  if (i + 3 >= pixels.size()) return {0, 0, 0, 0};
  return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

namespace {

const std::array<std::uint32_t, 256>& CrcTable() {
  // A static local, so the table is built once, on the first call.
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// PNG stores integers with the most significant byte first, whatever the machine's order:
// 0x01020304 becomes 1, 2, 3, 4.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length, because the checksum covers the type and data but not the length.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, Crc32(std::span(out).subspan(start)));
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> data, std::uint32_t crc) {
  const auto& table = CrcTable();
  // Inverted on entry and again on return, so passing an earlier result as crc continues that
  // checksum over more data.
  crc = ~crc;
  for (auto byte : data) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

namespace {

// Picks the neighbour nearest to a + b - c. Ties go to a, then b, and decoders rely on that order.
// For 10, 20 and 12 the estimate is 18, so 20 wins.
std::uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Each row gets the filter whose output has the smallest sum of magnitudes, the usual cheap guess
// at what deflate packs best; screenshots are mostly flat colour, so Sub and Up win nearly everywhere.
void AppendFilteredRows(const RgbaImage& image, std::vector<std::uint8_t>& raw) {
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> candidate[5];
  for (auto& c : candidate) c.resize(stride);
  const std::vector<std::uint8_t> zeros(stride, 0);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * stride;
    // The first row has no row above, and PNG treats the missing one as zeros.
    const std::uint8_t* up = y > 0 ? row - stride : zeros.data();
    for (std::size_t i = 0; i < stride; ++i) {
      const int left = i >= 4 ? row[i - 4] : 0, above = up[i], corner = i >= 4 ? up[i - 4] : 0;
      candidate[0][i] = row[i];
      // The difference wraps modulo 256 and the decoder's addition wraps back: 5 - 10 is stored as
      // 251.
      candidate[1][i] = static_cast<std::uint8_t>(row[i] - left);
      candidate[2][i] = static_cast<std::uint8_t>(row[i] - above);
      candidate[3][i] = static_cast<std::uint8_t>(row[i] - (left + above) / 2);
      candidate[4][i] = static_cast<std::uint8_t>(row[i] - Paeth(left, above, corner));
    }
    std::size_t best = 0, bestCost = SIZE_MAX;
    for (std::size_t f = 0; f < 5; ++f) {
      std::size_t cost = 0;
      // Read as signed, so 251 costs 5, as a small negative step should.
      for (std::uint8_t b : candidate[f]) cost += static_cast<std::size_t>(std::abs(static_cast<std::int8_t>(b)));
      if (cost < bestCost) best = f, bestCost = cost;
    }
    // The filter number leads its row, hence the stride + 1 reserved by EncodePng.
    raw.push_back(static_cast<std::uint8_t>(best));
    raw.insert(raw.end(), candidate[best].begin(), candidate[best].end());
  }
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const RgbaImage& image) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutU32(header, static_cast<std::uint32_t>(image.width));
  PutU32(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
  PutChunk(out, "IHDR", header);

  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<std::size_t>(image.height));
  AppendFilteredRows(image, raw);
  // The worst-case size. compress2 replaces it with the size really used, and z is cut to that.
  uLongf packed = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> z(packed);
  if (compress2(z.data(), &packed, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
    LogError("Screenshot: zlib could not compress the image");
    return {};
  }
  z.resize(packed);
  PutChunk(out, "IDAT", z);
  PutChunk(out, "IEND", {});
  return out;
}

bool WritePng(const RgbaImage& image, const std::filesystem::path& path) {
  if (image.Empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    LogError("Screenshot " + path.string() + ": the image is empty");
    return false;
  }
  const auto bytes = EncodePng(image);
  if (bytes.empty()) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // A file that could not be opened also ends here, since writing to a failed stream fails.
  if (!file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    LogError("Screenshot " + path.string() + ": could not write the file");
    return false;
  }
  return true;
}

}  // namespace engine
