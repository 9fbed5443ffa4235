/*
 * Turns strings into textured quads, packing glyph bitmaps into one single-channel GL texture as
 * they are first needed. Layout looks in a cache of finished quad lists and, on a miss, positions
 * the text and fetches a texture cell for each character. When the texture fills up it is wiped
 * and a generation number goes up, which makes the quads cached before that stale. EndFrame must
 * run once per frame, since its counter decides when unused layouts and font faces are let go. The
 * constructor, the destructor and Layout make GL calls, so they need a current context.
 */
#include "backends/sdl_gl/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/ui/TextLayout.h"

namespace engine {

namespace {
// Shorter than kFaceFrames, so the layouts of a face expire before the face itself does.
constexpr std::uint64_t kLayoutFrames = 120;  // a layout not drawn this long is dropped
constexpr std::uint64_t kFaceFrames = 300;    // so is a bucket face

TextAlignment ToAlignment(TextAlign align) {
  return align == TextAlign::Left ? TextAlignment::Left : align == TextAlign::Right ? TextAlignment::Right : TextAlignment::Center;
}
}  // namespace

GlyphAtlas::GlyphAtlas(std::shared_ptr<FontLibrary> fonts, int atlasSize)
    : fonts_(fonts ? std::move(fonts) : std::make_shared<FontLibrary>()), size_(std::max(atlasSize, 16)) {
  // The texture name must exist before ResetAtlas binds it and gives it storage.
  glGenTextures(1, &texture_);
  ResetAtlas();
  GlyphBitmap probe;
  const int bucket = fonts_->RasterSize(kDefaultFont, 24);
  UseBucket(kDefaultFont, bucket);
  // The probe bitmap is thrown away; only success counts. While ready_ is false, Layout returns an
  // empty list.
  ready_ = fonts_->Rasterise(kDefaultFont, bucket, U'A', probe);
  if (!ready_) LogError("Text: the default font cannot be drawn; texts are skipped");
}

GlyphAtlas::~GlyphAtlas() {
  for (const auto& [key, used] : buckets_) fonts_->Release(key.first, key.second);
  if (texture_) glDeleteTextures(1, &texture_);
}

void GlyphAtlas::ResetAtlas() {
  ++generation_;
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  // Zero fill keeps the one-pixel gaps between glyphs blank, so linear filtering at a glyph's edge
  // does not pick up old pixels.
  std::vector<std::uint8_t> zero(static_cast<std::size_t>(size_ * size_), 0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Rows are tightly packed bytes. With GL's default alignment of 4, a 13-pixel row would be read
  // as 16 bytes and the image would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Retains a face only when its key is new, so each entry stands for one Retain, paired with one
// Release in EndFrame or the destructor. Later calls just refresh the frame stamp.
void GlyphAtlas::UseBucket(const std::string& font, int bucket) {
  auto [it, added] = buckets_.try_emplace({font, bucket}, frame_);
  if (added) fonts_->Retain(font, bucket);
  it->second = frame_;
}

// The returned pointer lasts only until the glyph is erased or the atlas reset, which the next
// call may do. A failed rasterise gives null and is not remembered, so it is tried again.
const GlyphAtlas::Glyph* GlyphAtlas::GlyphFor(const std::string& font, int bucket, char32_t codepoint) {
  const GlyphKey key{font, bucket, codepoint};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  GlyphBitmap bitmap;
  if (!fonts_->Rasterise(font, bucket, codepoint, bitmap)) return nullptr;
  Glyph glyph;
  // A glyph bigger than the whole atlas takes its room but is not drawn (a reset would not help).
  if (bitmap.width > 0 && bitmap.height > 0 && bitmap.width + 1 <= size_ && bitmap.height + 1 <= size_) {
    // Starts a new shelf when the row is full. With size_ 64, shelfX_ 50 and a width of 20, 71
    // exceeds 64; if the old shelf at y 0 was 18 high, the next begins at y 19.
    if (shelfX_ + bitmap.width + 1 > size_) shelfX_ = 0, shelfY_ += shelfHeight_ + 1, shelfHeight_ = 0;
    if (shelfY_ + bitmap.height + 1 > size_) {
      // Full: start over. Glyphs are re-rastered on demand as they are drawn again.
      ResetAtlas();
      // Recurses once at most: the glyph passed the size test above, so it fits an empty atlas.
      return GlyphFor(font, bucket, codepoint);
    }
    glyph = {shelfX_, shelfY_, bitmap.width, bitmap.height};
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, glyph.x, glyph.y, glyph.w, glyph.h, GL_RED, GL_UNSIGNED_BYTE, bitmap.alpha.data());
    shelfX_ += bitmap.width + 1;
    shelfHeight_ = std::max(shelfHeight_, bitmap.height);
  }
  return &(glyphs_[key] = glyph);
}

glm::vec2 GlyphAtlas::Measure(std::string_view text, float fontSize, std::string_view font) {
  TextLayoutRequest request;
  request.fontSize = fontSize;
  request.wrap = false;
  return LayoutText(fonts_->Metrics(font), text, request).size;
}

const std::vector<GlyphQuad>& GlyphAtlas::Layout(std::string_view text, float fontSize, TextAlign align, glm::vec2 rectSize,
                                                 bool wrap, std::string_view fontName) {
  scratch_.clear();
  if (!ready_) return scratch_;
  const std::string font(fontName.empty() || !fonts_->Has(fontName) ? std::string_view(kDefaultFont) : fontName);
  std::string key;
  key.reserve(text.size() + font.size() + 32);
  key.append(font).push_back('\x1f');
  const float numbers[] = {fontSize, rectSize.x, rectSize.y, static_cast<float>(align), wrap ? 1.0f : 0.0f};
  // The raw float bytes have a fixed length, so the text can follow without a separator. Sizes
  // that differ by any bit get their own entries.
  key.append(reinterpret_cast<const char*>(numbers), sizeof(numbers));
  key.append(text);
  Cached& cached = layouts_[key];
  cached.usedFrame = frame_;
  // Done before the cache check, so that drawing from cached quads also keeps the face alive.
  UseBucket(font, fonts_->RasterSize(font, fontSize));
  if (cached.generation == generation_ && cached.generation != 0) return cached.quads;
  // A reset of a full atlas half way moves the glyphs laid out before it: lay out once more.
  const std::uint64_t generation = generation_;
  cached.quads = LayoutOnce(text, fontSize, align, rectSize, wrap, font);
  if (generation != generation_) cached.quads = LayoutOnce(text, fontSize, align, rectSize, wrap, font);
  cached.generation = generation_;
  return cached.quads;
}

std::vector<GlyphQuad> GlyphAtlas::LayoutOnce(std::string_view text, float fontSize, TextAlign align, glm::vec2 rectSize,
                                              bool wrap, const std::string& font) {
  std::vector<GlyphQuad> quads;
  TextLayoutRequest request;
  request.fontSize = fontSize;
  request.rect = rectSize;
  request.wrap = wrap;
  request.align = ToAlignment(align);
  const TextLayoutResult layout = LayoutText(fonts_->Metrics(font), text, request);
  const int bucket = fonts_->RasterSize(font, fontSize);
  // Glyph boxes are the bucket face's line box; drawn scaled to the asked size.
  const float scale = fontSize / static_cast<float>(bucket);
  const float inv = 1.0f / static_cast<float>(size_);
  float top = layout.top;
  for (const TextLine& line : layout.lines) {
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Glyph* g = GlyphFor(font, bucket, layout.chars[i]);
      if (!g || g->w <= 0) continue;
      GlyphQuad q;
      const float x = std::floor(layout.penX[i]);
      // Y points up here: top is the line's upper edge and the glyph hangs below it, while texture
      // rows run downwards from g->y.
      q.min = {x, std::floor(top) - static_cast<float>(g->h) * scale};
      q.max = {x + static_cast<float>(g->w) * scale, std::floor(top)};
      q.uvTopLeft = {static_cast<float>(g->x) * inv, static_cast<float>(g->y) * inv};
      q.uvBottomRight = {static_cast<float>(g->x + g->w) * inv, static_cast<float>(g->y + g->h) * inv};
      quads.push_back(q);
    }
    top -= layout.lineSkip;
  }
  return quads;
}

void GlyphAtlas::EndFrame() {
  ++frame_;
  // A layout last used in frame 10 survives until the counter reaches 131, when the difference of
  // 121 exceeds 120.
  std::erase_if(layouts_, [&](const auto& entry) { return frame_ - entry.second.usedFrame > kLayoutFrames; });
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    if (frame_ - it->second <= kFaceFrames) {
      ++it;
      continue;
    }
    const auto [font, bucket] = it->first;
    // Forgets the glyph entries only; their texture space is not reused until the next ResetAtlas.
    std::erase_if(glyphs_, [&](const auto& g) { return std::get<0>(g.first) == font && std::get<1>(g.first) == bucket; });
    fonts_->Release(font, bucket);
    it = buckets_.erase(it);
  }
}

}  // namespace engine
