#pragma once
// Text for the GL renderer: glyphs from the fonts library, rasterised at its bucket sizes into one
// single-channel atlas texture packed on shelves, and drawn scaled to the asked size, so a text
// whose size is tweened reuses the glyphs it has. Layout is the engine's (LayoutText with the
// library's metrics), the very layout the UI measured. Laid-out texts are kept while drawn, and a
// bucket face unused for a few seconds of frames is let go. When the atlas fills up it is cleared
// and refilled from the glyphs in use, which only costs a re-raster.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderFrame.h"
#include "engine/ui/FontLibrary.h"

namespace engine {

// One glyph quad in the text rect's local pixels (origin bottom-left of the rect, y up).
struct GlyphQuad {
  glm::vec2 min;  // bottom-left
  glm::vec2 max;  // top-right
  glm::vec2 uvTopLeft;
  glm::vec2 uvBottomRight;
};

class GlyphAtlas {
 public:
  // `atlasSize` is the square atlas texture's side in pixels. Without a library it makes its own.
  explicit GlyphAtlas(std::shared_ptr<FontLibrary> fonts = nullptr, int atlasSize = 1024);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // False when the default font could not be loaded (text is then skipped, logged once).
  bool Ready() const { return ready_; }
  GLuint Texture() const { return texture_; }
  FontLibrary& Fonts() const { return *fonts_; }

  // Lays out `text` in a rect of the given size (wrapping words at its width when asked); quads come
  // back in the rect's local pixels. The result stays valid until the next call.
  const std::vector<GlyphQuad>& Layout(std::string_view text, float fontSize, TextAlign align, glm::vec2 rectSize,
                                       bool wrap = true, std::string_view font = kDefaultFont);
  // Width and height the text needs at that size without wrapping.
  glm::vec2 Measure(std::string_view text, float fontSize, std::string_view font = kDefaultFont);
  // Ends a drawn frame: layouts and bucket faces left unused long enough are let go.
  void EndFrame();
  std::size_t CachedLayouts() const { return layouts_.size(); }

 private:
  struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // atlas pixels, rows top-down
  };
  struct Cached {
    std::vector<GlyphQuad> quads;
    std::uint64_t generation = 0;
    std::uint64_t usedFrame = 0;
  };
  using GlyphKey = std::tuple<std::string, int, char32_t>;
  const Glyph* GlyphFor(const std::string& font, int bucket, char32_t codepoint);
  void UseBucket(const std::string& font, int bucket);
  void ResetAtlas();
  std::vector<GlyphQuad> LayoutOnce(std::string_view text, float fontSize, TextAlign align, glm::vec2 rectSize, bool wrap,
                                    const std::string& font);

  std::shared_ptr<FontLibrary> fonts_;
  bool ready_ = false;
  GLuint texture_ = 0;
  int size_ = 1024;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  std::uint64_t generation_ = 0;  // bumped by every reset of the atlas
  std::uint64_t frame_ = 0;
  std::map<GlyphKey, Glyph> glyphs_;
  std::map<std::pair<std::string, int>, std::uint64_t> buckets_;  // retained faces and their last use
  std::unordered_map<std::string, Cached> layouts_;
  std::vector<GlyphQuad> scratch_;
};

}  // namespace engine
