/*
 * Builds the node trees of the two rating popups in code and registers each builder under its
 * popup's path. PromptCard lays out what both share and fills the popup's common fields; each
 * builder then puts its own controls on the returned card.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/GamePopupTemplates.h"
#include "ui/PopupDrawing.h"
#include "ui/UiSpawnConstants.h"
#include "ui/rateus/RateUsPopup.h"
#include "ui/widgets/ButtonClickScaleAnimation.h"

namespace BW::Ui {

namespace {

using namespace Drawing;
using UiSpawn::UiSpawnConstants;

// Title, description and the card; the root's canvas group fades the whole popup.
template <class Popup>
engine::Node& PromptCard(engine::Node& root, Popup& popup, glm::vec2 size, const char* title, const char* description) {
  Stretch(root);
  popup.canvasGroup = &root.AddComponent<engine::CanvasGroup>();
  popup.matePanel = &Backdrop(root);
  engine::Node& card = Card(root, size);
  // Both heights count down from the card's top edge at size.y / 2: a 760 high card puts the title
  // at 270 and the description at 110, a 640 high one at 210 and 50.
  Localize(Label(Box(card, "Title", {0, size.y / 2 - 110}, {size.x - 200, 110}), 66, kInk), title);
  engine::Text& text = Label(Box(card, "Description", {0, size.y / 2 - 270}, {size.x - 120, 180}), 44, {0.35f, 0.37f, 0.45f, 1});
  Localize(text, description);
  engine::Node& cross = CloseCross(card, size);
  cross.AddComponent<Animations::ButtonClickScaleAnimation>();
  // The cross enters the list before the sad popup's OK button, which joins the same list.
  popup.closeButtons.push_back(cross.GetComponent<engine::Button>());
  return card;
}

void BuildRateUsPopup(engine::Node& root, const engine::InstantiateArgs&) {
  auto& popup = root.AddComponent<RateUs::RateUsPopup>();
  engine::Node& card = PromptCard(root, popup, {900, 760}, "rate_us.title", "rate_us.description");
  // The stars are the row's only children, lowest first: their place is the rating.
  engine::Node& row = Box(card, "Stars", {0, -170}, {800, 160});
  for (int i = 0; i < 5; ++i) {
    // Centres run from -320 to 320 in steps of 160, so the 150 wide stars have gaps of 10 and end
    // 5 short of the row's edges.
    engine::Node& star = Box(row, "Star", {-320.0f + 160.0f * static_cast<float>(i), 0}, {150, 150});
    star.AddComponent<engine::Image>().color = {1, 1, 1, 0};
    auto& button = star.AddComponent<engine::Button>();
    // The glyph has its own node because two animations scale a star: the press dip works on the
    // glyph, the swell of a lit star on the star's node. On one node they would overwrite each
    // other.
    engine::Node& glyph = Box(star, "Glyph", {0, 0}, {150, 150});
    engine::Text& shape = Label(glyph, 150, kMuted);
    shape.SetPlainText("\u2605");
    shape.raycastTarget = false;
    auto& rate = star.AddComponent<RateUs::RateStar>();
    rate.button = &button;
    rate.image = &shape;
    rate.unlitColor = kMuted;
    rate.litColor = kGold;
    // Pressed stars dip and give the tap's feel.
    star.AddComponent<Animations::ButtonClickTargetScaleAnimation>().target = glyph.GetRef();
    popup.stars.push_back(&rate);
  }
}

void BuildSadRateUsPopup(engine::Node& root, const engine::InstantiateArgs&) {
  auto& popup = root.AddComponent<RateUs::SadRateUsPopup>();
  engine::Node& card = PromptCard(root, popup, {900, 640}, "rate_sad.title", "rate_sad.description");
  engine::Node& ok = TextButton(card, "OkButton", {0, -200}, {380, 130}, kGo, "ok_button");
  ok.AddComponent<Animations::ButtonClickScaleAnimation>();
  popup.closeButtons.push_back(ok.GetComponent<engine::Button>());
}

}  // namespace

void RegisterRateUsTemplates(engine::TemplateRegistry& templates) {
  templates.Register(UiSpawnConstants::PopupPath(UiSpawnConstants::PopupNames::RATE_US_POPUP), BuildRateUsPopup);
  templates.Register(UiSpawnConstants::PopupPath(UiSpawnConstants::PopupNames::SAD_RATE_US_POPUP), BuildSadRateUsPopup);
}

}  // namespace BW::Ui
