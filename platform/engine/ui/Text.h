#pragma once
// A UI text as data: the string (UTF-8), size, colour and alignment. The renderer lays it out and
// draws it through SDL2_ttf; layout code that needs a size asks the measuring hook, which the
// renderer replaces with its font metrics (the default estimates, for headless runs).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLinks.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class Text : public Graphic {
 public:
  // Width and height in canvas units of `text` set at `fontSize`, on one line.
  using Measure = std::function<glm::vec2(std::string_view text, float fontSize)>;

  Text() : Graphic(Kind::Text) { raycastTarget = false; }

  float fontSize = 36;
  TextAlignment alignment = TextAlignment::Center;
  bool wrap = true;
  glm::vec4 outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;

  // The shown text (link tags taken out).
  const std::string& GetText() const { return text_; }
  // Sets the text; spans marked <link="id">...</link> become Links (see TextLinks.h).
  void SetText(std::string text);
  // Sets the text shown exactly as given, tags included (what a player typed).
  void SetPlainText(std::string text);
  // The marked spans of the current text, in order.
  const std::vector<TextLink>& Links() const { return links_; }
  // The size the text would like, through the measuring hook.
  glm::vec2 PreferredSize() const;

  // Replaces the measuring hook for every text; nullptr restores the estimate.
  static void SetMeasure(Measure measure);
  static glm::vec2 MeasureText(std::string_view text, float fontSize);

 private:
  void TextChanged();

  std::string text_;
  std::vector<TextLink> links_;
};

}  // namespace engine
