/*
 * Builds popup pieces as nodes with components under a given parent. The small helpers each add
 * one component or child, and the larger ones (backdrop, card, cross, button) combine them and
 * return the node or component the caller goes on with. Sizes and centres are relative to the
 * parent.
 */
#include "ui/PopupDrawing.h"

#include <memory>

#include "engine/localization/LocalizedString.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/AdsPopupTemplates.h"
#include "utilities/localization/LocalizationUtils.h"

namespace BW::Ui::Drawing {

engine::RectTransform& Stretch(engine::Node& node) {
  auto& rect = node.AddComponent<engine::RectTransform>();
  // Anchors at both corners with a zero size delta make the rectangle follow its parent's size.
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  return rect;
}

engine::Node& Box(engine::Node& parent, const char* name, glm::vec2 center, glm::vec2 size) {
  return engine::CreateRectChild(parent, name, center, size);
}

engine::Image& RoundedImage(engine::Node& node, glm::vec4 color, float radius) {
  auto& image = node.AddComponent<engine::Image>();
  image.shape = engine::Image::Shape::RoundedRectangle;
  image.cornerRadius = radius;
  image.color = color;
  return image;
}

engine::Image& CircleImage(engine::Node& node, glm::vec4 color) {
  auto& image = node.AddComponent<engine::Image>();
  image.shape = engine::Image::Shape::Circle;
  image.color = color;
  return image;
}

engine::Text& Label(engine::Node& node, float size, glm::vec4 color) {
  auto& text = node.AddComponent<engine::Text>();
  text.fontSize = size;
  text.color = color;
  text.overflow = engine::TextOverflow::Shrink;
  return text;
}

void Localize(engine::Text& text, const std::string& key) {
  Utilities::LocalizationUtils::Localize(text, std::make_shared<engine::LocalizedString>(kUiStringTable, key));
}

UiSpawn::PopupMate& Backdrop(engine::Node& root) {
  engine::Node& node = root.GetScene().CreateNode("Mate", &root);
  Stretch(node);
  auto& shade = node.AddComponent<engine::Image>();
  shade.color = {0.05f, 0.06f, 0.12f, 1};
  auto& group = node.AddComponent<engine::CanvasGroup>();
  // Starts invisible; PopupMate raises this alpha, so the opaque shade colour above never has to
  // change.
  group.alpha = 0;
  auto& mate = node.AddComponent<UiSpawn::PopupMate>();
  mate.canvasGroup = &group;
  return mate;
}

engine::Node& Card(engine::Node& root, glm::vec2 size, float radius) {
  // Created before the panel and 14 units lower, so it shows below the card; it takes no touches
  // of its own.
  RoundedImage(Box(root, "Shadow", {0, -14}, size), {0, 0, 0, 0.28f}, radius).raycastTarget = false;
  engine::Node& panel = Box(root, "Panel", {0, 0}, size);
  RoundedImage(panel, kCard, radius);
  return panel;
}

engine::Node& CloseCross(engine::Node& card, glm::vec2 cardSize) {
  // For a 900 by 1200 card the centre is (410, 560); half of 104 is 52, so the cross sticks out 12
  // units past both edges.
  engine::Node& cross = Box(card, "CloseButton", {cardSize.x / 2 - 40, cardSize.y / 2 - 40}, {104, 104});
  CircleImage(cross, kStop);
  cross.AddComponent<engine::Button>();
  engine::Node& label = Box(cross, "Label", {0, 4}, {90, 90});
  Label(label, 64, kWhite).SetPlainText("\u00d7");
  return cross;
}

engine::Node& TextButton(engine::Node& parent, const char* name, glm::vec2 center, glm::vec2 size, glm::vec4 color,
                         const std::string& key, float fontSize) {
  engine::Node& node = Box(parent, name, center, size);
  // Half the height as radius gives round ends: a 400 by 120 button gets radius 60 and a 360 by
  // 100 label.
  RoundedImage(node, color, size.y / 2);
  node.AddComponent<engine::Button>();
  engine::Node& label = Box(node, "Label", {0, 0}, {size.x - 40, size.y - 20});
  Localize(Label(label, fontSize, kWhite), key);
  return node;
}

}  // namespace BW::Ui::Drawing
