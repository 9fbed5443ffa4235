#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Code points, not bytes, so a Cyrillic name is not measured twice as wide.
std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

glm::vec2 Estimate(std::string_view text, float fontSize) {
  return {0.55f * fontSize * static_cast<float>(CodePoints(text)), 1.2f * fontSize};
}

Text::Measure g_measure;
}  // namespace

void Text::SetMeasure(Measure measure) { g_measure = std::move(measure); }

glm::vec2 Text::MeasureText(std::string_view text, float fontSize) {
  return g_measure ? g_measure(text, fontSize) : Estimate(text, fontSize);
}

void Text::SetPlainText(std::string text) {
  links_.clear();
  if (text == text_) return;
  text_ = std::move(text);
  TextChanged();
}

void Text::SetText(std::string text) {
  if (text.find("<link=") == std::string::npos) return SetPlainText(std::move(text));
  LinkedText parsed = ParseTextLinks(text);
  links_ = std::move(parsed.links);
  if (parsed.text == text_) return;
  text_ = std::move(parsed.text);
  TextChanged();
}

void Text::TextChanged() {
  // Layouts that size by the text hear of it; a text not yet awake has no rect to tell.
  if (HasRect()) GetRectTransform().NotifyPreferredSizeChanged();
}

glm::vec2 Text::PreferredSize() const { return MeasureText(text_, fontSize); }

}  // namespace engine
