#include "engine/ui/TextLayout.h"

#include <string>

namespace engine {

std::vector<TextLine> BreakTextLines(std::u32string_view chars, const std::function<float(std::size_t)>& advance,
                                     float width, bool wrap) {
  std::vector<TextLine> lines;
  std::size_t start = 0;
  while (start <= chars.size()) {
    float lineWidth = 0, widthAtSpace = 0;
    std::size_t i = start, lastSpace = std::u32string_view::npos;
    bool wrapped = false;
    for (; i < chars.size() && chars[i] != U'\n'; ++i) {
      const float a = advance(i);
      if (chars[i] == U' ') lastSpace = i, widthAtSpace = lineWidth;
      if (wrap && lineWidth + a > width && lineWidth > 0 && width > 0) {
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

}  // namespace engine
