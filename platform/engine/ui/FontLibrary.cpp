/*
 * Keeps fonts by name and serves text layout and glyph drawing from them. Registering stores just
 * a path; faces are opened on first need. Layout reads one unhinted face at a reference size and
 * scales its numbers, while drawing uses separate faces per pixel size, counted by Retain and
 * Release. A font that cannot be opened is still measured, by estimate, but yields no glyphs.
 */
#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
constexpr int kReferencePx = 64;
constexpr int kBuckets[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128, 160, 192, 256};

// Smallest listed size that is not below `px`: 18 gives 20. Above the list the largest is used, so
// 300 gives 256.
int BucketFor(float px) {
  for (int b : kBuckets)
    if (static_cast<float>(b) >= px) return b;
  return kBuckets[std::size(kBuckets) - 1];
}
}  // namespace

float FontMetrics::Advance(char32_t c, float px) const {
  auto it = advances_.find(c);
  if (it == advances_.end()) {
    // Estimate for when there is no face or the glyph has no metrics: 0.55 * 64 = 35.2, or 17.6 at
    // 32 px. It is cached like a measured value.
    float advance = 0.55f * reference_;
    int minx, maxx, miny, maxy, a;
    if (face_ && TTF_GlyphMetrics32(face_, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &a) == 0)
      advance = static_cast<float>(a);
    it = advances_.emplace(c, advance).first;
  }
  return it->second * px / reference_;
}

float FontMetrics::Kerning(char32_t left, char32_t right, float px) const {
  // Without a face there is no estimate for pairs, so they are simply not kerned.
  if (!face_) return 0;
  const auto key = std::make_pair(left, right);
  auto it = kerning_.find(key);
  if (it == kerning_.end())
    it = kerning_.emplace(key, static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face_, static_cast<Uint32>(left), static_cast<Uint32>(right)))).first;
  return it->second * px / reference_;
}

FontLibrary::FontLibrary() {
  // SDL2_ttf counts its starts, so every library may start and stop it.
  ttf_ = TTF_Init() == 0;
  if (!ttf_) LogError(std::string("Text: SDL2_ttf failed to start: ") + TTF_GetError());
  Register("Sans", std::string(kFontDir) + "DejaVuSans.ttf");
  Register("Sans-Bold", std::string(kFontDir) + "DejaVuSans-Bold.ttf");
  Register("Serif", std::string(kFontDir) + "DejaVuSerif.ttf");
  Register("Mono", std::string(kFontDir) + "DejaVuSansMono.ttf");
}

// Faces must be closed before TTF_Quit, which is called only if this library's own start
// succeeded.
FontLibrary::~FontLibrary() {
  for (auto& [name, font] : fonts_) {
    for (auto& [size, face] : font.faces)
      if (face.font) TTF_CloseFont(face.font);
    if (font.metrics && font.metrics->face_) TTF_CloseFont(font.metrics->face_);
  }
  if (ttf_) TTF_Quit();
}

void FontLibrary::Register(std::string name, std::string path) {
  Font& font = fonts_[std::move(name)];
  for (auto& [size, face] : font.faces)
    if (face.font) TTF_CloseFont(face.font);
  if (font.metrics && font.metrics->face_) TTF_CloseFont(font.metrics->face_);
  // Registering a name again drops its metrics, retained sizes and failure mark, so the new path
  // gets a fresh try. References obtained from Metrics for this name end here.
  font = Font{};
  font.path = std::move(path);
}

// Looks for the exact name, without the fallback to the default font that the other lookups use.
bool FontLibrary::Has(std::string_view name) const { return fonts_.find(name) != fonts_.end(); }

const FontLibrary::Font* FontLibrary::FindFont(std::string_view name) const {
  auto it = fonts_.find(name);
  if (it == fonts_.end()) it = fonts_.find(std::string_view(kDefaultFont));
  return it == fonts_.end() ? nullptr : &it->second;
}

// Relies on the default font being registered, since FindFont returns null only when that is
// absent too.
FontLibrary::Font& FontLibrary::FontFor(std::string_view name) { return *const_cast<Font*>(FindFont(name)); }

_TTF_Font* FontLibrary::Open(Font& font, int px) {
  if (!ttf_ || font.failed) return nullptr;
  _TTF_Font* face = TTF_OpenFont(font.path.c_str(), px);
  if (!face) {
    // Remembered for the whole font, so the error is logged once and no other size is tried until
    // the name is registered again.
    font.failed = true;
    LogError("Text: cannot open the font " + font.path + ": " + TTF_GetError() + "; text is measured by estimate");
  }
  return face;
}

const FontMetrics& FontLibrary::Metrics(std::string_view name) {
  Font& font = FontFor(name);
  if (!font.metrics) {
    font.metrics = std::make_unique<FontMetrics>();
    FontMetrics& m = *font.metrics;
    m.reference_ = kReferencePx;
    m.face_ = Open(font, kReferencePx);
    if (m.face_) {
      // Unhinted: advances then scale with the size, as the layout assumes.
      TTF_SetFontHinting(m.face_, TTF_HINTING_NONE);
      m.lineSkip_ = static_cast<float>(TTF_FontLineSkip(m.face_));
      m.ascent_ = static_cast<float>(TTF_FontAscent(m.face_));
    } else {
      m.lineSkip_ = 1.2f * kReferencePx;
      m.ascent_ = 0.95f * kReferencePx;
    }
  }
  return *font.metrics;
}

// Prefers sizes already in use over adding another. For 30 px, an entry of 32 is taken, as it lies
// between 30 and 60; with just 24 present, 24 * 1.3 = 31.2 still reaches 30, so 24 is stretched;
// with neither, the bucket is 32.
int FontLibrary::RasterSize(std::string_view name, float px) const {
  int above = 0, below = 0;
  if (const Font* font = FindFont(name)) {
    for (const auto& [size, face] : font->faces) {
      const auto s = static_cast<float>(size);
      if (s >= px && s <= 2 * px && (above == 0 || size < above)) above = size;
      else if (s < px && s * 1.3f >= px) below = std::max(below, size);
    }
  }
  return above ? above : below ? below : BucketFor(px);
}

// False means the font has no face to draw with. Blanks and glyphs that fail to render return true
// with an empty bitmap.
bool FontLibrary::Rasterise(std::string_view name, int bucket, char32_t c, GlyphBitmap& out) {
  Font& font = FontFor(name);
  Font::Face& face = font.faces[bucket];
  if (!face.font) face.font = Open(font, bucket);
  if (!face.font) return false;
  out = GlyphBitmap{};
  if (c == U' ' || c == U'\t') return true;
  SDL_Surface* raw = TTF_RenderGlyph32_Blended(face.font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
  // RGBA32 fixes the byte order on every platform, so the coverage is the fourth byte of each
  // pixel.
  SDL_Surface* surface = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (raw) SDL_FreeSurface(raw);
  if (!surface) return true;
  out.width = surface->w;
  out.height = surface->h;
  out.alpha.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    // Rows are stepped by pitch because a surface may pad them; the output is packed without gaps.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < surface->w; ++x) out.alpha[static_cast<std::size_t>(y * surface->w + x)] = row[x * 4 + 3];
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return true;
}

// Creates the entry if needed but opens nothing; Rasterise opens the face on its first glyph.
void FontLibrary::Retain(std::string_view name, int bucket) { ++FontFor(name).faces[bucket].users; }

void FontLibrary::Release(std::string_view name, int bucket) {
  Font& font = FontFor(name);
  auto it = font.faces.find(bucket);
  // An unknown size is ignored. The face is closed when its last user lets go.
  if (it == font.faces.end() || --it->second.users > 0) return;
  if (it->second.font) TTF_CloseFont(it->second.font);
  font.faces.erase(it);
}

// Counts open faces only, leaving out retained sizes not yet drawn with and the faces used for
// metrics.
std::size_t FontLibrary::OpenRasterFaces() const {
  std::size_t n = 0;
  for (const auto& [name, font] : fonts_)
    for (const auto& [size, face] : font.faces) n += face.font ? 1 : 0;
  return n;
}

FontLibrary& TextFonts::Library() {
  // Made on first use unless one was already set, so owners can share a library by sharing the
  // pointer.
  if (!library) library = std::make_shared<FontLibrary>();
  return *library;
}

}  // namespace engine
