#pragma once
// A UI text as data: the string (UTF-8), font, size, colour, alignment, how it fits its rect, and
// an outline and a drop shadow. Its layout (lines, glyph places, the size after shrinking) is
// computed with its scene's fonts (TextFonts) and kept until the text, font, size, rect or fitting
// change; the renderer lays it out with the same fonts and the same code, so what a test measures
// is what the window draws.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextLinks.h"

namespace engine {

class Text : public Graphic {
 public:
  Text() : Graphic(Kind::Text) { raycastTarget = false; }

  std::string font = kDefaultFont;
  float fontSize = 36;
  TextAlignment alignment = TextAlignment::Center;
  bool wrap = true;
  TextOverflow overflow = TextOverflow::Overflow;
  float minFontSize = 10;  // Shrink stops here
  glm::vec4 outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;  // canvas units
  glm::vec4 shadowColor{0, 0, 0, 0};
  glm::vec2 shadowOffset{0, 0};  // canvas units, y up

  // The shown text (link tags taken out).
  const std::string& GetText() const { return text_; }
  // Sets the text; spans marked <link="id">...</link> become Links (see TextLinks.h).
  void SetText(std::string text);
  // Sets the text shown exactly as given, tags included (what a player typed).
  void SetPlainText(std::string text);
  // The marked spans of the current text, in order.
  const std::vector<TextLink>& Links() const { return links_; }

  // The layout in its rect, in canvas units; recomputed only after a change.
  const TextLayoutResult& Layout() const;
  // The size the text would like: its lines unwrapped at fontSize.
  glm::vec2 PreferredSize() const;
  // The fonts this text is measured with: its scene's.
  FontLibrary& Fonts() const;
  // Layouts computed so far (tests read it to see the cache hold).
  std::uint64_t LayoutCount() const { return layouts_; }

 protected:
  void LateUpdate(const FrameTime&) override;

 private:
  struct Key {
    std::uint64_t text = 0;
    std::string font;
    float fontSize = 0;
    glm::vec2 rect{0};
    bool wrap = false;
    TextAlignment alignment = TextAlignment::Center;
    TextOverflow overflow = TextOverflow::Overflow;
    float minFontSize = 0;
    bool operator==(const Key&) const = default;
  };
  Key CurrentKey(glm::vec2 rect) const;
  void TextChanged();

  std::string text_;
  std::vector<TextLink> links_;
  std::uint64_t textVersion_ = 1;
  mutable Key layoutKey_;
  mutable TextLayoutResult layout_;
  mutable Key preferredKey_;
  mutable glm::vec2 preferred_{0};
  mutable std::uint64_t layouts_ = 0;
  // What the layouts above last heard of.
  std::string toldFont_;
  float toldSize_ = -1;
};

}  // namespace engine
