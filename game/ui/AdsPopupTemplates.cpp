/*
 * Builds the node trees of the ads loading popup and of a plain curtain, and registers each
 * builder under its popup's path. A builder gets the root node, adds components and children to
 * it, and stores pointers to the important ones in the popup component. From then on the popup
 * works through those fields alone, so a part that is not stored there cannot be switched or
 * changed by it.
 */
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
#include "ui/PopupDrawing.h"
#include "ui/PopupMate.h"
#include "ui/UiSpawnConstants.h"
#include "utilities/localization/LocalizationUtils.h"

namespace BW::Ui {

namespace {

using UiSpawn::UiSpawnConstants;
using namespace Drawing;

// Turns its node steadily, on unscaled time: ads may stop the game clock.
class Spinner final : public engine::Component {
 public:
  float degreesPerSecond = 300;

 protected:
  void Update(const engine::FrameTime& time) override {
    // The remainder keeps the angle within one turn, so the float never grows until small steps
    // are lost: at 350 degrees, a frame of 0.1 s adds 30 and leaves 20.
    angle_ = std::fmod(angle_ + degreesPerSecond * static_cast<float>(time.unscaledDeltaTime), 360.0f);
    GetNode().SetLocalEulerAngles({0, 0, -angle_});
  }

 private:
  float angle_ = 0;
};

void BuildAdsLoadingPopup(engine::Node& root, const engine::InstantiateArgs&) {
  Stretch(root);
  auto& group = root.AddComponent<engine::CanvasGroup>();
  auto& popup = root.AddComponent<AdsLoadingPopup>();
  popup.canvasGroup = &group;
  popup.popupMate = &Backdrop(root);

  const glm::vec2 card{860, 600};
  engine::Node& panel = Card(root, card);

  engine::Node& description = Box(panel, "Description", {0, 90}, {740, 260});
  engine::Text& text = Label(description, 50, kInk);
  Localize(text, "popup.ads.video_coming_soon");
  popup.descriptionText = &text;

  engine::Node& spinner = Box(panel, "Loading", {0, -150}, {130, 130});
  auto& ring = spinner.AddComponent<engine::Image>();
  ring.shape = engine::Image::Shape::Circle;
  ring.type = engine::Image::Type::Filled;
  ring.fillMethod = engine::Image::FillMethod::Radial360;
  // Draws 72% of the circle, about 259 degrees; the gap is what makes the turning visible.
  ring.fillAmount = 0.72f;
  ring.color = kAccent;
  ring.raycastTarget = false;
  spinner.AddComponent<Spinner>();
  // The hole makes the disc a ring.
  auto& hole = Box(spinner, "Hole", {0, 0}, {92, 92}).AddComponent<engine::Image>();
  hole.shape = engine::Image::Shape::Circle;
  // The hole is painted in the card's colour, not cut out, so it must follow any change of that
  // colour. With 92 inside 130 the ring is 19 wide.
  hole.color = kCard;
  hole.raycastTarget = false;
  popup.loadingAnimation = spinner.GetRef();

  // Takes almost the same place as the spinner (y -170 against -150), so showing both at once
  // would overlap them.
  engine::Node& ok = TextButton(panel, "OkButton", {0, -170}, {380, 130}, kGo, "ok_button");
  popup.closeButtons.push_back(ok.GetComponent<engine::Button>());

  engine::Node& cross = CloseCross(panel, card);
  popup.closeButtons.push_back(cross.GetComponent<engine::Button>());

  // Hidden until an error asks for them; the back key is ignored meanwhile.
  popup.closeButtonsContainers = {ok.GetRef(), cross.GetRef()};
  ok.SetActive(false);
  cross.SetActive(false);
}

void BuildDoubleInterMatePopup(engine::Node& root, const engine::InstantiateArgs&) {
  Stretch(root);
  auto& group = root.AddComponent<engine::CanvasGroup>();
  auto& curtain = root.AddComponent<engine::Image>();
  // Alpha 1 makes the curtain fully opaque once its group has faded in.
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
