/*
 * Turns UTF-8 text into placed lines of characters. The text is decoded to code points, broken
 * into lines at a font size, then shrunk or cut if the overflow mode asks for it, and finally each
 * character gets its pen position. Shrinking and cutting both change what was broken, so the lines
 * are broken again after them. The result object carries the characters, font size and lines from
 * one step to the next.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <string>

#include "engine/ui/FontLibrary.h"

namespace engine {

std::vector<TextLine> BreakTextLines(std::u32string_view chars, const std::function<float(std::size_t)>& advance,
                                     float width, bool wrap) {
  std::vector<TextLine> lines;
  std::size_t start = 0;
  // The `<=` gives empty text its one line, and text ending in a newline an empty last line.
  while (start <= chars.size()) {
    float lineWidth = 0, widthAtSpace = 0;
    std::size_t i = start, lastSpace = std::u32string_view::npos;
    bool wrapped = false;
    for (; i < chars.size() && chars[i] != U'\n'; ++i) {
      const float a = advance(i);
      if (chars[i] == U' ') lastSpace = i, widthAtSpace = lineWidth;
      // A line must already have some width before it may wrap, so a character wider than the
      // whole line still gets placed and the loop moves on. A width of 0 turns wrapping off.
      if (wrap && lineWidth + a > width && lineWidth > 0 && width > 0) {
        // With "one two three" at width 8 and unit advances, the 't' at index 8 would make 9. The
        // last space is at 7, so the line is [0, 7) with width 7 and the next starts at 8.
        if (lastSpace != std::u32string_view::npos && lastSpace > start) {
          lines.push_back({start, lastSpace, widthAtSpace});
          start = lastSpace + 1;
        } else {
          lines.push_back({start, i, lineWidth});
          start = i;
        }
        wrapped = true;
        break;
      }
      lineWidth += a;
    }
    if (wrapped) continue;
    lines.push_back({start, i, lineWidth});
    if (i >= chars.size()) break;
    start = i + 1;
  }
  return lines;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence that runs past the end of the text, or a byte that cannot lead one, becomes a
    // single U+FFFD and costs one byte.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: E2 80 A6 gives 2, then 0x80, then 0x2026.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((b & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (b & 0x3F);
    }
    out.push_back(ok ? cp : U'\uFFFD');
    // After a bad sequence only the lead byte is skipped, so a valid character right behind it is
    // not swallowed.
    i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view chars) {
  std::string out;
  for (char32_t cp : chars) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

namespace {

constexpr char32_t kEllipsis = U'\u2026';

// The advance of chars[i], with the kerning against the character before it on the same line.
float AdvanceAt(const FontMetrics& m, std::u32string_view chars, std::size_t i, float px) {
  float a = m.Advance(chars[i], px);
  if (i > 0 && chars[i - 1] != U'\n') a += m.Kerning(chars[i - 1], chars[i], px);
  return a;
}

void Break(const FontMetrics& m, TextLayoutResult& r, const TextLayoutRequest& q) {
  const float px = r.fontSize;
  r.lines = BreakTextLines(r.chars, [&](std::size_t i) { return AdvanceAt(m, r.chars, i, px); }, q.rect.x, q.wrap);
  r.lineSkip = m.LineSkip(px);
  r.ascent = m.Ascent(px);
}

bool Fits(const TextLayoutResult& r, const TextLayoutRequest& q) {
  float widest = 0;
  for (const TextLine& line : r.lines) widest = std::max(widest, line.width);
  // The small slack keeps rounding from rejecting lines that fill the rect exactly.
  return r.lineSkip * static_cast<float>(r.lines.size()) <= q.rect.y + 0.01f && widest <= q.rect.x + 0.01f;
}

// Keeps the lines that fit in the rect's height; the last kept one is cut to leave room for "…".
void CutWithEllipsis(const FontMetrics& m, TextLayoutResult& r, const TextLayoutRequest& q) {
  if (Fits(r, q)) return;
  // At least one line stays, however low the rect; a height of 1.5 line skips keeps one.
  const auto keep = std::clamp<std::size_t>(static_cast<std::size_t>(q.rect.y / std::max(r.lineSkip, 1.0f)), 1, r.lines.size());
  const TextLine last = r.lines[keep - 1];
  const float room = q.rect.x - m.Advance(kEllipsis, r.fontSize);
  std::size_t end = last.begin;
  float width = 0;
  while (end < last.end) {
    const float a = AdvanceAt(m, r.chars, end, r.fontSize);
    if (width + a > room) break;
    width += a;
    ++end;
  }
  while (end > last.begin && r.chars[end - 1] == U' ') --end;  // "word …" reads as cut off
  r.chars = r.chars.substr(0, end);
  r.chars.push_back(kEllipsis);
  r.lines.resize(keep);
  r.cut = true;
}

}  // namespace

TextLayoutResult LayoutText(const FontMetrics& m, std::string_view text, const TextLayoutRequest& q) {
  TextLayoutResult r;
  r.chars = DecodeUtf8(text);
  r.fontSize = q.fontSize;
  Break(m, r, q);
  if (q.overflow == TextOverflow::Shrink && !Fits(r, q) && q.minFontSize < q.fontSize) {
    // The biggest size that fits, to a tenth of a pixel.
    float lo = std::max(q.minFontSize, 1.0f), hi = q.fontSize;
    // Halves the range each time: from 4 to 20 it takes eight tries to get within 0.1.
    while (hi - lo > 0.1f) {
      r.fontSize = (lo + hi) / 2;
      Break(m, r, q);
      (Fits(r, q) ? lo : hi) = r.fontSize;
    }
    // The last size tried may not have fitted. `lo` is the largest that did, or the minimum if
    // none did, so the lines are broken once more at it.
    r.fontSize = lo;
    Break(m, r, q);
  }
  if (q.overflow == TextOverflow::Ellipsis) {
    CutWithEllipsis(m, r, q);
    // The kept lines still have their old ranges; breaking again brings the ellipsis into the last
    // one.
    Break(m, r, q);
  }
  r.clipped = q.overflow == TextOverflow::Clip;

  // Newlines and spaces dropped at a wrap belong to no line and keep pen 0.
  r.penX.assign(r.chars.size(), 0);
  float widest = 0;
  for (TextLine& line : r.lines) {
    float width = 0;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      if (i > line.begin) width += m.Kerning(r.chars[i - 1], r.chars[i], r.fontSize);
      width += m.Advance(r.chars[i], r.fontSize);
    }
    line.width = width;
    widest = std::max(widest, width);
    // A line wider than the rect starts left of it when centred: 120 in 100 gives -10.
    float x = q.align == TextAlignment::Left ? 0 : q.align == TextAlignment::Right ? q.rect.x - width : (q.rect.x - width) / 2;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      if (i > line.begin) x += m.Kerning(r.chars[i - 1], r.chars[i], r.fontSize);
      r.penX[i] = x;
      x += m.Advance(r.chars[i], r.fontSize);
    }
  }
  const float total = r.lineSkip * static_cast<float>(r.lines.size());
  // Centres the block, measured upwards from the rect's bottom: 60 units of lines in a height of
  // 100 put the top at 80.
  r.top = q.rect.y / 2 + total / 2;
  r.size = {widest, total};
  return r;
}

}  // namespace engine
