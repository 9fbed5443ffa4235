#pragma once
// Links inside a UI text: spans marked <link="id">shown words</link> in the string given to
// Text::SetText. The tags are taken out of the shown text and kept as byte ranges, so a popup can
// ask which link a tap landed on (the terms and the privacy policy in one sentence, say).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Text;

// One marked span: its id and its byte range [begin, end) in the shown text.
struct TextLink {
  std::string id;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Shown text and links of a marked-up string. Unclosed or malformed tags are kept as text.
struct LinkedText {
  std::string text;
  std::vector<TextLink> links;
};

LinkedText ParseTextLinks(std::string_view markup);

// Index (in Text::Links) of the link under a screen point on `text`, or -1. The text is laid out
// the way the renderer lays it out: word wrap at its rectangle's width, lines centred vertically,
// each line placed by the alignment: the text's own cached layout.
int FindIntersectingLink(const Text& text, glm::vec2 screen);

}  // namespace engine
