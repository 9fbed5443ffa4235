/*
 * Takes link tags out of a marked-up string and later finds which link a screen point falls on.
 * Parsing records each link as a byte range in the shown text. The lookup walks the laid-out
 * characters, which are code points, and maps each back to its byte to compare it with those
 * ranges.
 */
#include "engine/ui/TextLinks.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine {

namespace {
constexpr std::string_view kOpen = "<link=\"";
constexpr std::string_view kClose = "</link>";

std::size_t CodePointLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

LinkedText ParseTextLinks(std::string_view markup) {
  LinkedText out;
  std::size_t i = 0;
  while (i < markup.size()) {
    const std::size_t open = markup.find(kOpen, i);
    if (open == std::string_view::npos) break;
    const std::size_t idEnd = markup.find("\">", open + kOpen.size());
    const std::size_t close = idEnd == std::string_view::npos ? idEnd : markup.find(kClose, idEnd + 2);
    // Without a complete pair of tags the search ends, and the rest, tag included, is appended as
    // plain text below.
    if (close == std::string_view::npos) break;
    out.text.append(markup.substr(i, open - i));
    TextLink link;
    link.id = std::string(markup.substr(open + kOpen.size(), idEnd - open - kOpen.size()));
    // Offsets count bytes of the output, not of the markup: in Read <link="t">terms</link> the
    // link is [5, 10).
    link.begin = out.text.size();
    out.text.append(markup.substr(idEnd + 2, close - idEnd - 2));
    link.end = out.text.size();
    out.links.push_back(std::move(link));
    i = close + kClose.size();
  }
  out.text.append(markup.substr(std::min(i, markup.size())));
  return out;
}

int FindIntersectingLink(const Text& text, glm::vec2 screen) {
  const auto& links = text.Links();
  if (links.empty() || !text.GetNode().ActiveInHierarchy()) return -1;
  const RectTransform& rect = text.GetRectTransform();
  const Rect area = rect.LocalRect();
  const glm::vec3 local = text.GetNode().InverseTransformPoint({screen, 0});
  // Measured from the rect's bottom-left corner, the origin that the pens and the line tops use.
  const glm::vec2 p{local.x - area.x, local.y - area.y};

  // The drawn layout, so taps land on the words shown; each character's byte tells its link.
  const TextLayoutResult& layout = text.Layout();
  const std::string& shown = text.GetText();
  std::vector<std::size_t> bytes;
  for (std::size_t b = 0; b < shown.size();) {
    bytes.push_back(b);
    // Capped at the bytes left, so a cut-off sequence cannot step past the end.
    b += std::min(CodePointLength(static_cast<unsigned char>(shown[b])), shown.size() - b);
  }
  float top = layout.top;
  for (const TextLine& line : layout.lines) {
    if (p.y <= top && p.y >= top - layout.lineSkip) {
      // The second bound matters when an ellipsis was added: the layout may then hold a character
      // with no byte of its own.
      for (std::size_t i = line.begin; i < line.end && i < bytes.size(); ++i) {
        const float x = layout.penX[i];
        // A character reaches to the next pen, kerning included; the last on a line has no next
        // pen and uses its advance.
        const float next = i + 1 < line.end ? layout.penX[i + 1] : x + text.Fonts().Metrics(text.font).Advance(layout.chars[i], layout.fontSize);
        if (p.x >= x && p.x < next) {
          for (std::size_t l = 0; l < links.size(); ++l)
            if (bytes[i] >= links[l].begin && bytes[i] < links[l].end) return static_cast<int>(l);
          return -1;
        }
      }
      return -1;
    }
    top -= layout.lineSkip;
  }
  return -1;
}

}  // namespace engine
