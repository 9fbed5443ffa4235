#pragma once
// Text layout shared by everything that must agree on where a UI text's glyphs fall: the text's own
// cached layout (sizes, fitting, link hit-tests) and the glyph layout the renderer draws. Given the
// same font metrics, the same text lays out the same in tests and on screen.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class FontMetrics;

enum class TextAlignment { Left, Center, Right };

// How a text meets its rect: Overflow lets lines run past it; Shrink makes the font smaller (down
// to a minimum) until the lines fit; Clip draws only what lies inside; Ellipsis ends the last line
// that fits with "…".
enum class TextOverflow { Overflow, Shrink, Clip, Ellipsis };

// Code points [begin, end) of one line and their total advance.
struct TextLine {
  std::size_t begin = 0;
  std::size_t end = 0;
  float width = 0;
};

// Breaks `chars` into lines at every newline and, with `wrap`, before the advance would pass
// `width`: at the line's last space (which is dropped), or mid-word when a word alone is wider.
// `advance(i)` is the advance of chars[i]. Always at least one line.
std::vector<TextLine> BreakTextLines(std::u32string_view chars, const std::function<float(std::size_t)>& advance,
                                     float width, bool wrap);

struct TextLayoutRequest {
  float fontSize = 36;
  glm::vec2 rect{0};  // the rect's size; lines are centred in it vertically
  bool wrap = true;
  TextAlignment align = TextAlignment::Center;
  TextOverflow overflow = TextOverflow::Overflow;
  float minFontSize = 10;  // for Shrink
};

struct TextLayoutResult {
  std::u32string chars;     // as shown: an ellipsis cut applied
  float fontSize = 0;       // after shrinking
  float lineSkip = 0;
  float ascent = 0;
  std::vector<TextLine> lines;
  std::vector<float> penX;  // per character: its pen x from the rect's left edge
  float top = 0;            // the first line's top, from the rect's bottom
  glm::vec2 size{0};        // the lines' extent: widest line by all lines
  bool clipped = false;     // draw clipped to the rect
  bool cut = false;         // chars end in an ellipsis that replaced the rest
};

// Lays out UTF-8 `text` with `metrics` (advances with kerning).
TextLayoutResult LayoutText(const FontMetrics& metrics, std::string_view text, const TextLayoutRequest& request);

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view chars);

}  // namespace engine
