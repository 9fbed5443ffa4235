#include "ui/AdsPopupTemplates.h"

#include <cmath>
#include <memory>

#include "engine/localization/LocalizedString.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/AdsLoadingPopup.h"
#include "ui/PopupMate.h"
#include "ui/UiSpawnConstants.h"
#include "utilities/localization/LocalizationUtils.h"

namespace BW::Ui {

namespace {

using UiSpawn::UiSpawnConstants;

constexpr glm::vec4 kCard{1.0f, 0.98f, 0.95f, 1.0f};
constexpr glm::vec4 kInk{0.18f, 0.2f, 0.3f, 1.0f};
constexpr glm::vec4 kAccent{0.33f, 0.58f, 1.0f, 1.0f};
constexpr glm::vec4 kGo{0.28f, 0.74f, 0.42f, 1.0f};
constexpr glm::vec4 kStop{0.92f, 0.38f, 0.36f, 1.0f};

// Turns its node steadily, on unscaled time: ads may stop the game clock.
class Spinner final : public engine::Component {
 public:
  float degreesPerSecond = 300;

 protected:
  void Update(const engine::FrameTime& time) override {
    angle_ = std::fmod(angle_ + degreesPerSecond * static_cast<float>(time.unscaledDeltaTime), 360.0f);
    GetNode().SetLocalEulerAngles({0, 0, -angle_});
  }

 private:
  float angle_ = 0;
};

engine::RectTransform& Stretch(engine::Node& node) {
  auto& rect = node.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  return rect;
}

engine::Node& Box(engine::Node& parent, const char* name, glm::vec2 center, glm::vec2 size) {
  engine::Node& node = parent.GetScene().CreateNode(name, &parent);
  auto& rect = node.AddComponent<engine::RectTransform>();
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(center);
  return node;
}

engine::Image& RoundedImage(engine::Node& node, glm::vec4 color, float radius) {
  auto& image = node.AddComponent<engine::Image>();
  image.shape = engine::Image::Shape::RoundedRectangle;
  image.cornerRadius = radius;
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

void Localize(engine::Text& text, const char* key) {
  Utilities::LocalizationUtils::Localize(text, std::make_shared<engine::LocalizedString>(kUiStringTable, key));
}

// A full-screen dimmed backdrop that takes every touch, faded by its PopupMate.
UiSpawn::PopupMate& Backdrop(engine::Node& root) {
  engine::Node& node = root.GetScene().CreateNode("Mate", &root);
  Stretch(node);
  auto& shade = node.AddComponent<engine::Image>();
  shade.color = {0.05f, 0.06f, 0.12f, 1};
  auto& group = node.AddComponent<engine::CanvasGroup>();
  group.alpha = 0;
  auto& mate = node.AddComponent<UiSpawn::PopupMate>();
  mate.canvasGroup = &group;
  return mate;
}

void BuildAdsLoadingPopup(engine::Node& root, const engine::InstantiateArgs&) {
  Stretch(root);
  auto& group = root.AddComponent<engine::CanvasGroup>();
  auto& popup = root.AddComponent<AdsLoadingPopup>();
  popup.canvasGroup = &group;
  popup.popupMate = &Backdrop(root);

  const glm::vec2 card{860, 600};
  RoundedImage(Box(root, "Shadow", {0, -14}, card), {0, 0, 0, 0.28f}, 60).raycastTarget = false;
  engine::Node& panel = Box(root, "Panel", {0, 0}, card);
  RoundedImage(panel, kCard, 60);

  engine::Node& description = Box(panel, "Description", {0, 90}, {740, 260});
  engine::Text& text = Label(description, 50, kInk);
  Localize(text, "popup.ads.video_coming_soon");
  popup.descriptionText = &text;

  engine::Node& spinner = Box(panel, "Loading", {0, -150}, {130, 130});
  auto& ring = spinner.AddComponent<engine::Image>();
  ring.shape = engine::Image::Shape::Circle;
  ring.type = engine::Image::Type::Filled;
  ring.fillMethod = engine::Image::FillMethod::Radial360;
  ring.fillAmount = 0.72f;
  ring.color = kAccent;
  ring.raycastTarget = false;
  spinner.AddComponent<Spinner>();
  // The hole makes the disc a ring.
  auto& hole = Box(spinner, "Hole", {0, 0}, {92, 92}).AddComponent<engine::Image>();
  hole.shape = engine::Image::Shape::Circle;
  hole.color = kCard;
  hole.raycastTarget = false;
  popup.loadingAnimation = spinner.GetRef();

  engine::Node& ok = Box(panel, "OkButton", {0, -170}, {380, 130});
  RoundedImage(ok, kGo, 65);
  popup.closeButtons.push_back(&ok.AddComponent<engine::Button>());
  engine::Node& okLabel = Box(ok, "Label", {0, 0}, {340, 110});
  Localize(Label(okLabel, 52, {1, 1, 1, 1}), "ok_button");

  engine::Node& cross = Box(panel, "CloseButton", {card.x / 2 - 40, card.y / 2 - 40}, {104, 104});
  auto& crossImage = cross.AddComponent<engine::Image>();
  crossImage.shape = engine::Image::Shape::Circle;
  crossImage.color = kStop;
  popup.closeButtons.push_back(&cross.AddComponent<engine::Button>());
  engine::Node& crossLabel = Box(cross, "Label", {0, 4}, {90, 90});
  Label(crossLabel, 64, {1, 1, 1, 1}).SetPlainText("\u00d7");

  // Hidden until an error asks for them; the back key is ignored meanwhile.
  popup.closeButtonsContainers = {ok.GetRef(), cross.GetRef()};
  ok.SetActive(false);
  cross.SetActive(false);
}

void BuildDoubleInterMatePopup(engine::Node& root, const engine::InstantiateArgs&) {
  Stretch(root);
  auto& group = root.AddComponent<engine::CanvasGroup>();
  auto& curtain = root.AddComponent<engine::Image>();
  curtain.color = {0.05f, 0.06f, 0.12f, 1};
  auto& popup = root.AddComponent<DoubleInterMatePopup>();
  popup.canvasGroup = &group;
}

}  // namespace

void RegisterAdsPopupTemplates(engine::TemplateRegistry& templates) {
  templates.Register(UiSpawnConstants::PopupPath(UiSpawnConstants::PopupNames::ADS_LOADING_POPUP), BuildAdsLoadingPopup);
  templates.Register(UiSpawnConstants::PopupPath(UiSpawnConstants::PopupNames::DOUBLE_INTER_MATE_POPUP),
                     BuildDoubleInterMatePopup);
}

}  // namespace BW::Ui
