#pragma once
// Text for the GL renderer: glyphs rasterised by SDL2_ttf from DejaVu Sans into one single-channel
// atlas texture, packed on shelves, and laid out into quads (UTF-8, line breaks, word wrap,
// kerning, alignment). When the atlas fills up it is cleared and refilled from the glyphs in use,
// which only costs a re-raster.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderFrame.h"

struct _TTF_Font;

namespace engine {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// One glyph quad in the text rect's local pixels (origin bottom-left of the rect, y up).
struct GlyphQuad {
  glm::vec2 min;  // bottom-left
  glm::vec2 max;  // top-right
  glm::vec2 uvTopLeft;
  glm::vec2 uvBottomRight;
};

class GlyphAtlas {
 public:
  // `atlasSize` is the square atlas texture's side in pixels.
  explicit GlyphAtlas(std::string fontPath = kDefaultFontPath, int atlasSize = 1024);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // False when SDL2_ttf or the font could not be loaded (text is then skipped, logged once).
  bool Ready() const { return ready_; }
  GLuint Texture() const { return texture_; }

  // Lays out `text` in a rect of the given size (wrapping words at its width when asked); quads come
  // back in the rect's local pixels.
  std::vector<GlyphQuad> Layout(std::string_view text, float fontSize, TextAlign align, glm::vec2 rectSize, bool wrap = true);
  // Width and height the text needs at that size without wrapping.
  glm::vec2 Measure(std::string_view text, float fontSize);

 private:
  struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // atlas pixels, rows top-down
    int advance = 0;
  };
  struct Face {
    _TTF_Font* font = nullptr;
    int lineSkip = 0;
  };
  Face* FaceFor(int pixelSize);
  const Glyph* GlyphFor(int pixelSize, char32_t codepoint);
  void ResetAtlas();
  std::vector<GlyphQuad> LayoutOnce(const std::u32string& chars, int pixelSize, TextAlign align, glm::vec2 rectSize, bool wrap);

  std::string fontPath_;
  bool ready_ = false;
  bool ownsTtf_ = false;
  GLuint texture_ = 0;
  int size_ = 1024;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  std::uint64_t generation_ = 0;  // bumped by every reset of the atlas
  std::map<int, Face> faces_;
  std::map<std::pair<int, char32_t>, Glyph> glyphs_;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
