#pragma once
// Line breaking shared by everything that must agree on where a UI text's lines fall (the glyph
// layout that draws it and the link hit-test that reads taps on it).

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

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

}  // namespace engine
