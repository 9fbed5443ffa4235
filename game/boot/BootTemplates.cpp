// The boot's templates: the splash overlay, the terms popup and the consent form. Both popups sort
// above the splash, since they are shown while it covers the screen.
#include "boot/BootInstaller.h"

#include <string>

#include "boot/BootStrap.h"
#include "boot/ConsentFormPopup.h"
#include "boot/PrivacyController.h"
#include "boot/TermOfUsePopup.h"
#include "core/localization/Localized.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace BW::Boot {

namespace {

using engine::Image;
using engine::Node;
using engine::RectTransform;

constexpr int kSplashSortingOrder = 1000;
constexpr int kPopupSortingOrder = 1100;
constexpr glm::vec4 kInk{0.12f, 0.14f, 0.22f, 1};
constexpr glm::vec4 kPaint{0.98f, 0.55f, 0.2f, 1};

// Adds a child covering the given fractions of its parent: anchors 0.1 to 0.9 across and 0.4 to
// 0.48 up give 80% of the width and 8% of the height. The zero size delta adds nothing to that
// span, so an axis whose two anchors are equal has no extent until the caller sets a size delta.
RectTransform& Area(Node& parent, std::string name, glm::vec2 anchorMin, glm::vec2 anchorMax) {
  Node& node = parent.GetScene().CreateNode(std::move(name), &parent);
  auto& rect = node.AddComponent<RectTransform>();
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetSizeDelta({0, 0});
  return rect;
}

// Adds a new Image on each call, so call it once per area. A radius of 0 leaves the image's
// default shape alone, and the caller can still change the shape on the returned image.
Image& Fill(RectTransform& rect, glm::vec4 color, float cornerRadius = 0) {
  auto& image = rect.GetNode().AddComponent<Image>();
  image.color = color;
  if (cornerRadius > 0) {
    image.shape = Image::Shape::RoundedRectangle;
    image.cornerRadius = cornerRadius;
  }
  return image;
}

engine::Text& Label(RectTransform& rect, std::string text, float size, glm::vec4 color) {
  auto& label = rect.GetNode().AddComponent<engine::Text>();
  label.SetText(std::move(text));
  label.fontSize = size;
  label.color = color;
  // Taps must pass through the text to the image behind it, or a label would cover its own button.
  // Text that takes taps itself has to turn this back on.
  label.raycastTarget = false;
  return label;
}

// A full-screen canvas with its own order and a fading group, on the template's root.
engine::CanvasGroup& ScreenLayer(Node& root, int sortingOrder) {
  // The children are anchored to fractions of their parent's rectangle, so the root needs one of
  // its own.
  root.AddComponent<RectTransform>();
  root.AddComponent<engine::CanvasScaler>();
  root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
  return root.AddComponent<engine::CanvasGroup>();
}

// A dimmed backdrop that takes every tap, and the popup's panel on it.
RectTransform& PopupPanel(Node& root, glm::vec2 anchorMin, glm::vec2 anchorMax) {
  // Created before the panel, so the panel is the later sibling and lies on top of it.
  Fill(Area(root, "Backdrop", {0, 0}, {1, 1}), {0, 0, 0, 0.6f});
  RectTransform& panel = Area(root, "Panel", anchorMin, anchorMax);
  Fill(panel, {1, 1, 1, 1}, 48);
  return panel;
}

// The fill goes on the same node as the button and is what taps land on; the label is a child
// stretched over it and lets them through.
engine::Button& PillButton(RectTransform& area, std::string text, glm::vec4 color, glm::vec4 textColor) {
  Fill(area, color, 60);
  Label(Area(area.GetNode(), "Label", {0, 0}, {1, 1}), std::move(text), 48, textColor);
  return area.GetNode().AddComponent<engine::Button>();
}

// The parts are created from back to front: background, track, ball, title. Creating them in
// another order would change what covers what.
void BuildSplash(Node& root, const engine::InstantiateArgs&) {
  ScreenLayer(root, kSplashSortingOrder);
  Fill(Area(root, "Background", {0, 0}, {1, 1}), {0.16f, 0.2f, 0.36f, 1});
  // The track the ball has just painted on its way in.
  RectTransform& track = Area(root, "Track", {0.12f, 0.56f}, {0.5f, 0.56f});
  // Both vertical anchors are 0.56, so the height comes from this delta alone, while the width
  // still stretches over 38% of the screen, from 0.12 to 0.5.
  track.SetSizeDelta({0, 180});
  Fill(track, {1, 0.72f, 0.45f, 1}, 36);
  RectTransform& ball = Area(root, "Ball", {0.5f, 0.56f}, {0.5f, 0.56f});
  // Both axes have equal anchors, so the ball keeps a fixed size on any screen. Its 180 matches
  // the track's height, and its centre sits on the track's right end.
  ball.SetSizeDelta({180, 180});
  Fill(ball, kPaint).shape = Image::Shape::Circle;
  auto& title = Label(Area(root, "Title", {0.1f, 0.4f}, {0.9f, 0.48f}), "Slide Paint", 96, {1, 1, 1, 1});
  title.outlineColor = {0.08f, 0.1f, 0.18f, 1};
  title.outlineWidth = 4;
}

void BuildTermsPopup(Node& root, const engine::InstantiateArgs&) {
  ScreenLayer(root, kPopupSortingOrder);
  auto& popup = root.AddComponent<TermOfUsePopup>();
  // The panel takes 84% of the screen's width and 36% of its height. Anchors inside it are
  // fractions of the panel, so the Agree button, 0.08 to 0.26, is about 6.5% of the screen's
  // height.
  RectTransform& panel = PopupPanel(root, {0.08f, 0.32f}, {0.92f, 0.68f});
  Label(Area(panel.GetNode(), "Title", {0.06f, 0.74f}, {0.94f, 0.94f}), Core::Localized::TermsTitle(), 72, kInk);
  auto& description = Label(Area(panel.GetNode(), "Description", {0.08f, 0.34f}, {0.92f, 0.72f}),
                            Core::Localized::TermsDescription(), 42, kInk);
  // The links are what the popup's pointer handler looks for.
  description.raycastTarget = true;
  // The popup component finds its text and button through these pointers; both sit below its own
  // root and go away with it.
  popup.descriptionText = &description;
  popup.agreeButton = &PillButton(Area(panel.GetNode(), "Agree", {0.2f, 0.08f}, {0.8f, 0.26f}),
                                  Core::Localized::TermsAccept(), kPaint, {1, 1, 1, 1});
}

// The consent platform draws its own form, in its own words, as the real one does.
void BuildConsentForm(Node& root, const engine::InstantiateArgs&) {
  ScreenLayer(root, kPopupSortingOrder);
  auto& form = root.AddComponent<ConsentFormPopup>();
  RectTransform& panel = PopupPanel(root, {0.06f, 0.28f}, {0.94f, 0.72f});
  Label(Area(panel.GetNode(), "Title", {0.06f, 0.78f}, {0.94f, 0.94f}), "Your privacy choices", 64, kInk);
  Label(Area(panel.GetNode(), "Description", {0.08f, 0.4f}, {0.92f, 0.76f}),
        "We and our partners use your device's identifiers to show ads that suit you and to measure them. "
        "You can accept, or decline and still see ads that are not personalised.",
        38, kInk);
  // Accept and Decline share one width and are stacked with 4% of the panel between them, 0.18 to
  // 0.2 plus the text's clearance above; moving one means checking its neighbours' anchors.
  form.acceptButton = &PillButton(Area(panel.GetNode(), "Accept", {0.1f, 0.2f}, {0.9f, 0.34f}), "Accept", kPaint,
                                  {1, 1, 1, 1});
  form.declineButton = &PillButton(Area(panel.GetNode(), "Decline", {0.1f, 0.04f}, {0.9f, 0.18f}), "Decline",
                                   {0.9f, 0.91f, 0.94f, 1}, kInk);
}

}  // namespace

// Must run before anything is instantiated by these names. The two popup paths are taken from the
// classes that own them, so the registered name follows when a path changes there.
void RegisterBootTemplates(engine::TemplateRegistry& templates) {
  templates.Register("Boot/BootStrap", [](Node& root, const engine::InstantiateArgs&) {
    root.AddComponent<Infrastructure::StateMachine::BootStrap>();
  });
  templates.Register("Boot/SplashOverlay", BuildSplash);
  templates.Register(PrivacyController::kTermsOfUsePopupPath, BuildTermsPopup);
  templates.Register(ConsentFormPresenter::kTemplatePath, BuildConsentForm);
}

// Works only once the scene has a registry holding the templates above, and an injector to give
// the component its state machine before it starts.
void BuildBootScene(engine::Scene& scene) { scene.Instantiate("Boot/BootStrap"); }

}  // namespace BW::Boot
