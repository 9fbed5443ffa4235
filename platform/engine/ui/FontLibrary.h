#pragma once
// The fonts UI text is measured and drawn with, by name ("Sans", "Sans-Bold", "Serif", "Mono" from
// the fonts-dejavu-core package, and any a theme registers), read through SDL2_ttf, which needs no
// display: headless runs measure with the very font files the window draws.
//
// Measuring: each font is measured once, unhinted, at a reference size, and every size is that
// scaled, so a layout made in a test is the layout on screen and a scale punch never changes
// where lines break. Drawing: glyphs are rasterised at a few bucket sizes and drawn scaled; a
// face is opened per font and bucket, shared by every text near that size, and closed when its
// last user lets it go. A font file that cannot be read is logged once and measured by estimate.
//
// One library serves a scene's texts (TextFonts) or a renderer; it is not thread-safe.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace engine {

inline constexpr const char* kDefaultFont = "Sans";

// Metrics of one font at any size, in pixels for `px`.
class FontMetrics {
 public:
  float Advance(char32_t c, float px) const;
  float Kerning(char32_t left, char32_t right, float px) const;
  float LineSkip(float px) const { return lineSkip_ * px / reference_; }
  float Ascent(float px) const { return ascent_ * px / reference_; }

 private:
  friend class FontLibrary;
  _TTF_Font* face_ = nullptr;  // nullptr: estimated
  float reference_ = 64;
  float lineSkip_ = 0;
  float ascent_ = 0;
  mutable std::unordered_map<char32_t, float> advances_;
  mutable std::map<std::pair<char32_t, char32_t>, float> kerning_;
};

// A glyph drawn at a bucket size: alpha coverage, rows top-down, of its one-glyph line box (pen
// at x = 0, the font's ascent at the top row).
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
};

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Adds or replaces a font name; the file is opened when first used.
  void Register(std::string name, std::string path);
  bool Has(std::string_view name) const;
  // The metrics of a font; an unknown name gets the default font's.
  const FontMetrics& Metrics(std::string_view name);

  // The bucket size glyphs of `px` are drawn at: the smallest bucket at least that big, unless a
  // face already open for the font is close enough (from px / 1.3 to 2 px), so a text growing a
  // little for a moment reuses what it has.
  int RasterSize(std::string_view font, float px) const;
  // Draws a glyph at a bucket size, opening that face when needed. False when the font is missing.
  bool Rasterise(std::string_view font, int bucket, char32_t c, GlyphBitmap& out);
  // Users of a bucket face; Release of the last one closes it.
  void Retain(std::string_view font, int bucket);
  void Release(std::string_view font, int bucket);
  // Faces open for drawing (tests and the debug panel read it).
  std::size_t OpenRasterFaces() const;

 private:
  struct Font {
    std::string path;
    std::unique_ptr<FontMetrics> metrics;
    bool failed = false;
    struct Face {
      _TTF_Font* font = nullptr;
      int users = 0;
    };
    std::map<int, Face> faces;  // by bucket
  };
  Font& FontFor(std::string_view name);
  const Font* FindFont(std::string_view name) const;
  _TTF_Font* Open(Font& font, int px);

  std::map<std::string, Font, std::less<>> fonts_;
  bool ttf_ = false;
};

// The fonts of one scene's texts. Each scene makes its own library with the default fonts on
// first use; a program may hand every scene the same one.
struct TextFonts {
  std::shared_ptr<FontLibrary> library;
  FontLibrary& Library();
};

}  // namespace engine
