/*
 * Keeps a text's string, links and cached measurements in step. Setting a new string raises a
 * version number, which is part of the cache keys, so the next read of the layout or preferred
 * size measures again. Layouts above are told separately, on a text change or from the frame
 * update.
 */
#include "engine/ui/Text.h"

#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::SetPlainText(std::string text) {
  // Cleared before the comparison: the same words may have carried links until now.
  links_.clear();
  if (text == text_) return;
  text_ = std::move(text);
  TextChanged();
}

void Text::SetText(std::string text) {
  if (text.find("<link=") == std::string::npos) return SetPlainText(std::move(text));
  LinkedText parsed = ParseTextLinks(text);
  // Links are replaced even when the shown words stay equal, since an id may have changed.
  links_ = std::move(parsed.links);
  if (parsed.text == text_) return;
  text_ = std::move(parsed.text);
  TextChanged();
}

void Text::TextChanged() {
  ++textVersion_;
  // Layouts that size by the text hear of it; a text not yet awake has no rect to tell.
  if (HasRect()) GetRectTransform().NotifyPreferredSizeChanged();
}

void Text::LateUpdate(const FrameTime&) {
  // Size and font are plain fields: a change shows here, a frame at most after it was made.
  if (fontSize == toldSize_ && font == toldFont_) return;
  toldSize_ = fontSize;
  toldFont_ = font;
  if (HasRect()) GetRectTransform().NotifyPreferredSizeChanged();
}

FontLibrary& Text::Fonts() const { return GetScene().Extension<TextFonts>().Library(); }

Text::Key Text::CurrentKey(glm::vec2 rect) const {
  return {textVersion_, font, fontSize, rect, wrap, alignment, overflow, minFontSize};
}

const TextLayoutResult& Text::Layout() const {
  const Key key = CurrentKey(HasRect() ? GetRectTransform().Size() : glm::vec2(0));
  // The key holds every input of the layout, so a new setting that affects it must join the key
  // too.
  if (layouts_ == 0 || !(key == layoutKey_)) {
    TextLayoutRequest request;
    request.fontSize = fontSize;
    request.rect = key.rect;
    request.wrap = wrap;
    request.align = alignment;
    request.overflow = overflow;
    request.minFontSize = minFontSize;
    layout_ = LayoutText(Fonts().Metrics(font), text_, request);
    layoutKey_ = key;
    ++layouts_;
  }
  return layout_;
}

glm::vec2 Text::PreferredSize() const {
  Key key = CurrentKey(glm::vec2(0));
  // Fields that cannot alter the unwrapped size are pinned, so changing the rect or alignment does
  // not cause a new measurement.
  key.wrap = false;
  key.overflow = TextOverflow::Overflow;
  key.alignment = TextAlignment::Left;
  key.minFontSize = 0;
  if (!(key == preferredKey_)) {
    TextLayoutRequest request;
    request.fontSize = fontSize;
    request.wrap = false;
    preferred_ = LayoutText(Fonts().Metrics(font), text_, request).size;
    preferredKey_ = key;
  }
  return preferred_;
}

}  // namespace engine
