#include "backends/sdl_gl/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/TextLayout.h"

namespace engine {

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((b & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (b & 0x3F);
    }
    out.push_back(ok ? cp : U'\uFFFD');
    i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

GlyphAtlas::GlyphAtlas(std::string fontPath, int atlasSize) : fontPath_(std::move(fontPath)), size_(std::max(atlasSize, 16)) {
  if (!TTF_WasInit()) {
    if (TTF_Init() != 0) {
      LogError(std::string("Text: SDL2_ttf failed to start: ") + TTF_GetError());
      return;
    }
    ownsTtf_ = true;
  }
  glGenTextures(1, &texture_);
  ResetAtlas();
  ready_ = FaceFor(24) != nullptr;
}

GlyphAtlas::~GlyphAtlas() {
  for (auto& [size, face] : faces_)
    if (face.font) TTF_CloseFont(face.font);
  if (texture_) glDeleteTextures(1, &texture_);
  if (ownsTtf_) TTF_Quit();
}

void GlyphAtlas::ResetAtlas() {
  ++generation_;
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  std::vector<std::uint8_t> zero(static_cast<std::size_t>(size_ * size_), 0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlyphAtlas::Face* GlyphAtlas::FaceFor(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 4, 256);
  auto it = faces_.find(pixelSize);
  if (it != faces_.end()) return it->second.font ? &it->second : nullptr;
  Face face;
  face.font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
  if (!face.font) {
    if (faces_.empty()) LogError("Text: cannot open the font " + fontPath_ + ": " + TTF_GetError());
  } else {
    face.lineSkip = TTF_FontLineSkip(face.font);
  }
  auto& stored = faces_[pixelSize] = face;
  return stored.font ? &stored : nullptr;
}

const GlyphAtlas::Glyph* GlyphAtlas::GlyphFor(int pixelSize, char32_t codepoint) {
  const auto key = std::make_pair(pixelSize, codepoint);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  Face* face = FaceFor(pixelSize);
  if (!face) return nullptr;
  Glyph glyph;
  int minx, maxx, miny, maxy;
  const auto cp = static_cast<Uint32>(codepoint);
  if (TTF_GlyphMetrics32(face->font, cp, &minx, &maxx, &miny, &maxy, &glyph.advance) != 0) glyph.advance = pixelSize / 2;
  if (codepoint != U' ' && codepoint != U'\t') {
    // SDL2_ttf renders a glyph as a one-character line: pen at x = 0, ascent at the top row.
    SDL_Surface* raw = TTF_RenderGlyph32_Blended(face->font, cp, SDL_Color{255, 255, 255, 255});
    SDL_Surface* surface = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    // A glyph bigger than the whole atlas keeps its advance but is not drawn (a reset would not help).
    if (surface && surface->w > 0 && surface->h > 0 && surface->w + 1 <= size_ && surface->h + 1 <= size_) {
      if (shelfX_ + surface->w + 1 > size_) shelfX_ = 0, shelfY_ += shelfHeight_ + 1, shelfHeight_ = 0;
      if (shelfY_ + surface->h + 1 > size_) {
        // Full: start over. Glyphs are re-rastered on demand as they are drawn again.
        ResetAtlas();
        SDL_FreeSurface(surface);
        return GlyphFor(pixelSize, codepoint);
      }
      glyph.x = shelfX_;
      glyph.y = shelfY_;
      glyph.w = surface->w;
      glyph.h = surface->h;
      std::vector<std::uint8_t> alpha(static_cast<std::size_t>(surface->w * surface->h));
      SDL_LockSurface(surface);
      for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) alpha[static_cast<std::size_t>(y * surface->w + x)] = row[x * 4 + 3];
      }
      SDL_UnlockSurface(surface);
      glBindTexture(GL_TEXTURE_2D, texture_);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, glyph.x, glyph.y, glyph.w, glyph.h, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
      shelfX_ += surface->w + 1;
      shelfHeight_ = std::max(shelfHeight_, surface->h);
    }
    if (surface) SDL_FreeSurface(surface);
  }
  return &(glyphs_[key] = glyph);
}

glm::vec2 GlyphAtlas::Measure(std::string_view text, float fontSize) {
  const int px = static_cast<int>(std::lround(fontSize));
  Face* face = FaceFor(px);
  if (!face) return {0, 0};
  float width = 0, line = 0;
  int lines = 1;
  for (char32_t c : DecodeUtf8(text)) {
    if (c == U'\n') {
      width = std::max(width, line), line = 0, ++lines;
      continue;
    }
    if (const Glyph* g = GlyphFor(px, c)) line += static_cast<float>(g->advance);
  }
  return {std::max(width, line), static_cast<float>(lines * face->lineSkip)};
}

std::vector<GlyphQuad> GlyphAtlas::Layout(std::string_view text, float fontSize, TextAlign align, glm::vec2 rectSize, bool wrap) {
  if (!ready_) return {};
  const int px = static_cast<int>(std::lround(fontSize));
  const std::u32string chars = DecodeUtf8(text);
  // A reset of a full atlas half way moves the glyphs laid out before it: lay out once more.
  const std::uint64_t generation = generation_;
  auto quads = LayoutOnce(chars, px, align, rectSize, wrap);
  if (generation != generation_) quads = LayoutOnce(chars, px, align, rectSize, wrap);
  return quads;
}

std::vector<GlyphQuad> GlyphAtlas::LayoutOnce(const std::u32string& chars, int px, TextAlign align, glm::vec2 rectSize, bool wrap) {
  std::vector<GlyphQuad> quads;
  Face* face = FaceFor(px);
  if (!face) return quads;

  // The same breaking the UI's link hit-test uses, so taps land on the words drawn.
  const auto advance = [&](char32_t c) {
    const Glyph* g = GlyphFor(px, c);
    return g ? static_cast<float>(g->advance) : 0.0f;
  };
  const std::vector<TextLine> lines =
      BreakTextLines(chars, [&](std::size_t i) { return advance(chars[i]); }, rectSize.x, wrap);

  const float lineSkip = static_cast<float>(face->lineSkip);
  const float total = lineSkip * static_cast<float>(lines.size());
  float top = rectSize.y / 2 + total / 2;
  const float inv = 1.0f / static_cast<float>(size_);
  for (const auto& line : lines) {
    float x = align == TextAlign::Left ? 0 : align == TextAlign::Right ? rectSize.x - line.width : (rectSize.x - line.width) / 2;
    char32_t previous = 0;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const char32_t c = chars[i];
      if (previous) x += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face->font, static_cast<Uint32>(previous), static_cast<Uint32>(c)));
      const Glyph* g = GlyphFor(px, c);
      if (!g) continue;
      if (g->w > 0) {
        GlyphQuad q;
        q.min = {std::floor(x), std::floor(top) - static_cast<float>(g->h)};
        q.max = {std::floor(x) + static_cast<float>(g->w), std::floor(top)};
        q.uvTopLeft = {static_cast<float>(g->x) * inv, static_cast<float>(g->y) * inv};
        q.uvBottomRight = {static_cast<float>(g->x + g->w) * inv, static_cast<float>(g->y + g->h) * inv};
        quads.push_back(q);
      }
      x += static_cast<float>(g->advance);
      previous = c;
    }
    top -= lineSkip;
  }
  return quads;
}

}  // namespace engine
