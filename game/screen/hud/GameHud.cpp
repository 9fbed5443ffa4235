/*
 * Builds the gameplay HUD in code as a tree of nodes and returns raw pointers to the parts its
 * caller needs. BuildGameHud lays out a root, a child fitted to the safe area, and on that child
 * the top bar, the second row and the bottom buttons, with small helpers for rects, pills, icons
 * and labels. Widgets are made before the components that take them by reference or pointer, which
 * is why GameNavigation, wired to nearly everything, is added last. Afterwards SafeAreaFitter
 * keeps following the screen, and BoosterBar holds the bubble's timeline.
 */
#include "screen/hud/GameHud.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/localization/Localized.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace BW::Screen {

using engine::Node;
using engine::RectTransform;

namespace {

// The alpha of 0.78 lets what lies behind a panel show through.
const glm::vec4 kPanel{0.13f, 0.15f, 0.24f, 0.78f};
const glm::vec4 kPanelEdge{1, 1, 1, 0.14f};
const glm::vec4 kTextColor{1, 1, 1, 1};
const glm::vec4 kOutline{0.07f, 0.08f, 0.15f, 0.9f};

// Both anchors share one point, so the size delta is the actual size, and the pivot names the
// point of the rect that lands on the position. With y growing upward, anchor and pivot {0, 1} at
// {36, -36} put the top left corner 36 right of and 36 below the parent's top left corner.
RectTransform& Rect(engine::Scene& scene, Node& parent, std::string name, glm::vec2 anchor, glm::vec2 pivot,
                    glm::vec2 position, glm::vec2 size) {
  Node& node = scene.CreateNode(std::move(name), &parent);
  auto& rect = node.AddComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(pivot);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

// The anchors span the whole parent, so the size delta is only a difference from the parent's
// size. An inset of 8 gives -16: inside a button 132 wide the rim comes out 116 wide and follows
// the button if it is resized.
RectTransform& Fill(engine::Scene& scene, Node& parent, std::string name, glm::vec2 inset = {0, 0}) {
  Node& node = scene.CreateNode(std::move(name), &parent);
  auto& rect = node.AddComponent<RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta(-2.0f * inset);
  return rect;
}

// Draws on the given node itself, not on a child. A radius of half the height makes the ends fully
// round, as with 56 on the level label, 112 tall; when a panel's height changes, its radius has to
// change with it.
engine::Image& Pill(Node& node, glm::vec4 color, float radius) {
  auto& image = node.AddComponent<engine::Image>();
  image.shape = engine::Image::Shape::RoundedRectangle;
  image.cornerRadius = radius;
  image.color = color;
  return image;
}

// The node is named after its sprite, and BuildGameHud later looks up "Icon hud_hint" by that
// name, so the prefix is part of the contract. Icons take no raycasts, which leaves taps to the
// panel or button beneath them.
engine::Image& Icon(engine::Scene& scene, Node& parent, const char* sprite, glm::vec2 anchor, glm::vec2 position,
                    float size) {
  auto& image = Rect(scene, parent, std::string("Icon ") + sprite, anchor, {0.5f, 0.5f}, position, {size, size})
                    .GetNode()
                    .AddComponent<engine::Image>();
  image.sprite = sprite;
  image.raycastTarget = false;
  return image;
}

// Wrapping is off, so a long text runs past its rect instead of breaking into a second line.
// Callers that need left alignment set it on the returned label.
engine::Text& Label(Node& node, std::string text, float size) {
  auto& label = node.AddComponent<engine::Text>();
  label.SetText(std::move(text));
  label.fontSize = size;
  label.color = kTextColor;
  label.outlineColor = kOutline;
  label.outlineWidth = 3;
  label.wrap = false;
  return label;
}

// A round button with a picture, a soft rim and a drop shadow.
engine::Button& RoundButton(engine::Scene& scene, Node& parent, std::string name, glm::vec2 anchor, glm::vec2 pivot,
                            glm::vec2 position, float size, glm::vec4 color, const char* sprite) {
  RectTransform& rect = Rect(scene, parent, std::move(name), anchor, pivot, position, {size, size});
  Node& node = rect.GetNode();
  auto& shadow = Fill(scene, node, "Shadow").GetNode().AddComponent<engine::Image>();
  shadow.shape = engine::Image::Shape::Circle;
  shadow.color = {0, 0, 0, 0.25f};
  shadow.raycastTarget = false;
  shadow.GetNode().GetComponent<RectTransform>()->SetAnchoredPosition({0, -8});
  // The face is the one image here that stays a raycast target; shadow, rim and icon all opt out,
  // so taps land on the node that carries the button.
  auto& face = node.AddComponent<engine::Image>();
  face.shape = engine::Image::Shape::Circle;
  face.color = color;
  auto& rim = Fill(scene, node, "Rim", {8, 8}).GetNode().AddComponent<engine::Image>();
  rim.shape = engine::Image::Shape::Circle;
  rim.color = {1, 1, 1, 0.12f};
  rim.raycastTarget = false;
  // The picture scales with the button: 160 * 0.58 gives an icon of about 93.
  Icon(scene, node, sprite, {0.5f, 0.5f}, {0, 0}, size * 0.58f);
  return node.AddComponent<engine::Button>();
}

// The bubble over the booster bar: an ad sign and the coins offer, with a trail of two dots down to
// the hint button. It pops up, holds a few seconds and fades.
BoosterBar::Bubble AdCoinsBubble(engine::Scene& scene, Node& bar) {
  // Two groups, so the pop-up and the fade each own an alpha and never write over each other.
  RectTransform& rect = Rect(scene, bar, "Ad Coins Bubble", {1, 1}, {1, 0}, {0, 34}, {400, 92});
  // Pivot {1, 0} on the bar's top right corner makes the bubble grow leftward: 400 wide over a bar
  // of 160, it reaches 240 past the bar's left edge, and its bottom lies 34 above the bar.
  Node& node = rect.GetNode();
  auto& appearGroup = node.AddComponent<engine::CanvasGroup>();
  // Set on the outer group to cover the whole bubble, including the label, whose own raycast
  // target is left as it is.
  appearGroup.blocksRaycasts = false;
  Node& face = Fill(scene, node, "Face").GetNode();
  auto& fadeGroup = face.AddComponent<engine::CanvasGroup>();
  const glm::vec4 color{1.0f, 0.8f, 0.27f, 1};
  // Offsets are from the bubble's bottom right corner, which lies 34 above the bar. The dots'
  // centres therefore sit 24 and 4 above the bar's top, shrinking and moving right toward the
  // button's middle, 80 in from the right edge.
  for (const auto& [at, size] : {std::pair{glm::vec2(-112, -10), 26.0f}, std::pair{glm::vec2(-100, -30), 16.0f}}) {
    auto& dot = Rect(scene, face, "Tail", {1, 0}, {0.5f, 0.5f}, at, {size, size}).GetNode().AddComponent<engine::Image>();
    dot.shape = engine::Image::Shape::Circle;
    dot.color = color;
    dot.raycastTarget = false;
  }
  Pill(face, color, 46).raycastTarget = false;
  Icon(scene, face, "hud_ad", {0, 0.5f}, {50, 0}, 64);
  RectTransform& text = Rect(scene, face, "Text", {0, 0.5f}, {0, 0.5f}, {92, 0}, {290, 80});
  Label(text.GetNode(), Core::Localized::HudAddCoinsBubble(), 38).alignment = engine::TextAlignment::Left;

  // The timeline lives on the bar, not on the bubble's node, so switching that node off leaves the
  // timeline's own node active.
  auto& timeline = bar.AddComponent<engine::TweenTimeline>();
  timeline.delay = 0.5;
  auto& show = timeline.Add<engine::CallbackTimelineItem>();
  show.label = "showAdCoinsBubbleCallback";
  // The tween callbacks keep refs and check them at each step, since the scene can drop the bubble
  // while a tween is still running.
  const engine::Ref<Node> ref = node.GetRef();
  const engine::Ref<engine::CanvasGroup> appearing = appearGroup.GetRef<engine::CanvasGroup>();
  const engine::Ref<engine::CanvasGroup> fading = fadeGroup.GetRef<engine::CanvasGroup>();
  auto& appear = timeline.Add<engine::ValueTimelineItem<float>>(
      [ref, appearing](const float& to, double duration) {
        return engine::VirtualFloat(0, to, duration, [ref, appearing](const float& v) {
          // OutBack overshoots its target before settling, so the alpha is clamped while the scale
          // is left free: at v = 1.1 the bubble is at 1.04 of its size, which gives the pop.
          if (engine::CanvasGroup* g = appearing.Get()) g->alpha = std::clamp(v, 0.0f, 1.0f);
          if (Node* n = ref.Get()) n->SetLocalScale(glm::vec3(0.6f + 0.4f * v));
        });
      },
      1.0f);
  appear.duration = 0.3;
  appear.ease = engine::Ease::OutBack;
  auto& fade = timeline.Add<engine::ValueTimelineItem<float>>(
      [fading](const float& to, double duration) {
        return engine::VirtualFloat(1, to, duration, [fading](const float& v) {
          if (engine::CanvasGroup* g = fading.Get()) g->alpha = v;
        });
      },
      0.0f);
  // Counted from the same start as the pop-up, which takes 0.3 s: 2.7 - 0.3 leaves the 2.4 s at
  // full size.
  fade.delay = 2.7;  // held 2.4 s
  fade.duration = 0.35;
  fade.ease = engine::Ease::InQuad;
  return {&node, &timeline, &show};
}

}  // namespace

// Turns the safe area, given in pixels as x, y, width and height, into anchor fractions. On a 1080
// x 2400 screen an area of (0, 60, 1080, 2220) gives anchors from (0, 0.025) to (1, 0.95). This
// relies on the node having a zero size delta, as Fill makes it, so that the anchors alone decide
// the rect.
void SafeAreaFitter::Update(const engine::FrameTime&) {
  // A screen with no size yet would mean dividing by zero; the check simply runs again on the next
  // update.
  if (!screen_ || screen_->Width() <= 0 || screen_->Height() <= 0) return;
  const glm::vec4 area = screen_->SafeArea();
  // The area is compared every frame, but the anchors are written only when it differs from the
  // one last applied.
  if (area == applied_) return;
  applied_ = area;
  const glm::vec2 size{static_cast<float>(screen_->Width()), static_cast<float>(screen_->Height())};
  if (auto* rect = GetNode().GetComponent<RectTransform>())
    rect->SetAnchors({area.x / size.x, area.y / size.y}, {(area.x + area.z) / size.x, (area.y + area.w) / size.y});
}

GameHud BuildGameHud(engine::Scene& scene, Node& parent, const GameHudServices& s) {
  GameHud hud;
  RectTransform& rootRect = Fill(scene, parent, "HUD");
  Node& root = rootRect.GetNode();
  hud.root = &root;
  hud.group = &root.AddComponent<engine::CanvasGroup>();
  Node& safe = Fill(scene, root, "Safe Area").GetNode();
  safe.AddComponent<SafeAreaFitter>(s.screen);

  // Without a wallet service the counters below are still built, each with a null wallet.
  const auto wallet = [&](const char* key) -> std::shared_ptr<Economy::IWallet> {
    return s.wallets ? s.wallets->GetByKey(key) : nullptr;
  };

  // Top bar: settings, the level, the coins.
  engine::Button& settings =
      RoundButton(scene, safe, "Settings Button", {0, 1}, {0, 1}, {36, -36}, 132, {0.36f, 0.42f, 0.62f, 1}, "hud_gear");

  RectTransform& label = Rect(scene, safe, "Level Label", {0.5f, 1}, {0.5f, 1}, {0, -44}, {400, 112});
  Pill(label.GetNode(), kPanel, 56).raycastTarget = false;
  engine::Text& levelText = Label(Fill(scene, label.GetNode(), "Text").GetNode(), "", 70);
  RectTransform& hard = Rect(scene, label.GetNode(), "Hard", {0.5f, 0}, {0.5f, 1}, {0, -8}, {170, 54});
  Pill(hard.GetNode(), {0.93f, 0.3f, 0.28f, 1}, 27);
  Label(Fill(scene, hard.GetNode(), "Text").GetNode(), "HARD", 34);
  // The hard and bonus tags occupy the same spot under the label, and both start hidden;
  // LevelLabel receives the two nodes.
  hard.GetNode().SetActive(false);
  RectTransform& bonus = Rect(scene, label.GetNode(), "Bonus", {0.5f, 0}, {0.5f, 1}, {0, -8}, {170, 54});
  Pill(bonus.GetNode(), {0.3f, 0.7f, 0.95f, 1}, 27);
  Label(Fill(scene, bonus.GetNode(), "Text").GetNode(), "BONUS", 34);
  bonus.GetNode().SetActive(false);
  auto& levelLabel = label.GetNode().AddComponent<LevelLabel>(levelText, &hard.GetNode(), &bonus.GetNode());

  RectTransform& coins = Rect(scene, safe, "Coin Counter", {1, 1}, {1, 1}, {-36, -50}, {270, 104});
  // Unlike the level label's pill, this one keeps its raycast target, because the button added to
  // the same node needs something to be tapped on.
  Pill(coins.GetNode(), kPanel, 52);
  Node& coinIcon = Icon(scene, coins.GetNode(), "hud_coin", {0, 0.5f}, {50, 0}, 92).GetNode();
  RectTransform& coinText = Rect(scene, coins.GetNode(), "Count", {0, 0.5f}, {0, 0.5f}, {104, 0}, {150, 90});
  engine::Text& coinCount = Label(coinText.GetNode(), "0", 58);
  coinCount.alignment = engine::TextAlignment::Left;
  auto& coinCounter = coins.GetNode().AddComponent<Economy::WalletCounter>(wallet("coins"), &coinCount, &coinIcon);
  auto& coinButton = coins.GetNode().AddComponent<engine::Button>();
  // An empty rect with the coin icon's exact place and size; it draws nothing and only gives
  // GameNavigation a transform.
  auto& shopIcon = Rect(scene, coins.GetNode(), "Shop Icon", {0, 0.5f}, {0.5f, 0.5f}, {50, 0}, {92, 92}).GetNode();

  // Second row: the piggy bank, the league, the keys.
  RectTransform& piggy = Rect(scene, safe, "Piggy Bank", {0, 1}, {0, 1}, {36, -200}, {250, 96});
  Pill(piggy.GetNode(), kPanel, 48);
  Icon(scene, piggy.GetNode(), "hud_piggy", {0, 0.5f}, {48, 4}, 96);
  RectTransform& bar = Rect(scene, piggy.GetNode(), "Bar", {0, 0.5f}, {0, 0.5f}, {100, -22}, {128, 18});
  Pill(bar.GetNode(), {0, 0, 0, 0.35f}, 9);
  auto& fill = Fill(scene, bar.GetNode(), "Fill").GetNode().AddComponent<engine::Image>();
  // A filled image shows progress through fillAmount, so its rect never has to be resized; the
  // panel gets the image and starts from an empty bar.
  fill.type = engine::Image::Type::Filled;
  fill.fillMethod = engine::Image::FillMethod::Horizontal;
  fill.fillAmount = 0;
  fill.color = {1.0f, 0.55f, 0.68f, 1};
  RectTransform& percent = Rect(scene, piggy.GetNode(), "Percent", {0, 0.5f}, {0, 0.5f}, {100, 14}, {128, 50});
  engine::Text& percentText = Label(percent.GetNode(), "0%", 40);
  auto& piggyPanel = piggy.GetNode().AddComponent<Economy::PiggyBankPanel>(s.piggyBank, &percentText, &fill);

  RectTransform& league = Rect(scene, safe, "League", {0.5f, 1}, {0.5f, 1}, {0, -200}, {110, 96});
  Pill(league.GetNode(), {0.55f, 0.4f, 0.9f, 0.9f}, 48);
  engine::Text& place = Label(Fill(scene, league.GetNode(), "Place").GetNode(), "-", 48);
  auto& ratingButton = league.GetNode().AddComponent<Rating::RatingHudIcon>(&place);

  RectTransform& keys = Rect(scene, safe, "Key Counter", {1, 1}, {1, 1}, {-36, -200}, {270, 96});
  Pill(keys.GetNode(), kPanel, 48);
  std::vector<Node*> keyIcons;
  // Each slot has two icons at the same place, centred at x = 52, 135 and 218. The dark one is
  // permanent and marks the slot; only the bright one goes into keyIcons for the counter.
  for (int i = 0; i < 3; ++i) {
    Icon(scene, keys.GetNode(), "hud_key", {0, 0.5f}, {52.0f + 83.0f * static_cast<float>(i), 0}, 76).color = {0, 0, 0, 0.35f};
    keyIcons.push_back(&Icon(scene, keys.GetNode(), "hud_key", {0, 0.5f}, {52.0f + 83.0f * static_cast<float>(i), 0}, 76).GetNode());
  }
  auto& keyCounter = keys.GetNode().AddComponent<Economy::KeyCounter>(wallet("keys"), keyIcons, keyIcons.back());

  // Bottom: restart and the hint.
  engine::Button& restart =
      RoundButton(scene, safe, "Restart Button", {0, 0}, {0, 0}, {48, 60}, 160, {0.95f, 0.55f, 0.2f, 1}, "hud_restart");

  RectTransform& booster = Rect(scene, safe, "Booster Bar", {1, 0}, {1, 0}, {-48, 60}, {160, 160});
  engine::Button& hintFace = RoundButton(scene, booster.GetNode(), "Hint Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, 160,
                                         {0.25f, 0.72f, 0.45f, 1}, "hud_hint");
  Node& hintNode = hintFace.GetNode();
  // Both this lookup and the one for "Rim" below depend on the child names given by Icon and
  // RoundButton. The result is used unchecked, so renaming the child there would crash here.
  engine::Image* hintImage = hintNode.Find("Icon hud_hint")->GetComponent<engine::Image>();
  auto& skipIcon = Icon(scene, hintNode, "hud_skip", {0.5f, 0.5f}, {0, 0}, 92);
  // The badge: the charges left, the ad sign, or the coin price.
  RectTransform& badge = Rect(scene, hintNode, "Badge", {1, 1}, {0.5f, 0.5f}, {-18, -18}, {76, 76});
  auto& badgeBack = badge.GetNode().AddComponent<engine::Image>();
  badgeBack.shape = engine::Image::Shape::Circle;
  badgeBack.color = {0.93f, 0.3f, 0.28f, 1};
  badgeBack.raycastTarget = false;
  Node& count = Fill(scene, badge.GetNode(), "Count").GetNode();
  engine::Text& countText = Label(count, "0", 40);
  // On the button, which stays active: the count's own node is switched off at zero.
  auto& hintCounter = hintNode.AddComponent<Economy::WalletCounter>(wallet("direction_hint"), &countText, &badge.GetNode());
  Node& adIcon = Icon(scene, badge.GetNode(), "hud_ad", {0.5f, 0.5f}, {0, 0}, 60).GetNode();
  Node& price = Rect(scene, hintNode, "Price", {0.5f, 0}, {0.5f, 0.5f}, {0, -6}, {150, 52}).GetNode();
  Pill(price, kPanel, 26).raycastTarget = false;
  Icon(scene, price, "hud_coin", {0, 0.5f}, {28, 0}, 42);
  engine::Text& priceText = Label(Rect(scene, price, "Amount", {0, 0.5f}, {0, 0.5f}, {52, 0}, {90, 48}).GetNode(), "0", 36);
  // Greyed over the face while the hint cannot be used.
  Node& disabled = Fill(scene, hintNode, "Disabled").GetNode();
  auto& grey = disabled.AddComponent<engine::Image>();
  grey.shape = engine::Image::Shape::Circle;
  grey.color = {0.35f, 0.37f, 0.42f, 0.8f};
  // The overlay takes no raycasts, so a tap on a greyed button still reaches the button itself.
  grey.raycastTarget = false;
  disabled.SetActive(false);
  auto& hintButton = hintNode.AddComponent<GameHintButton>(hintFace, &hintCounter, &adIcon, &count);

  DirectionHintButton::Parts parts;
  parts.button = &hintButton;
  parts.enabledImage = hintNode.Find("Rim");
  parts.disabledImage = &disabled;
  parts.badgeContainer = &badge.GetNode();
  parts.priceText = &priceText;
  // The ad case points at the whole badge, which holds both the ad sign and the count, while the
  // coin case points at the separate price tag.
  parts.badge.States = {{DirectionHintButton::BadgeType::Ad, {&badge.GetNode()}, {}, {}, {}},
                        {DirectionHintButton::BadgeType::Coins, {&price}, {}, {}, {}}};
  parts.hintType.States = {{DirectionHintButton::HintType::Direction, {&hintImage->GetNode()}, {}, {}, {}},
                           {DirectionHintButton::HintType::SkipLevel, {&skipIcon.GetNode()}, {}, {}, {}}};
  auto& directionHint = hintNode.AddComponent<DirectionHintButton>(std::move(parts));
  // The bubble is built as an argument, so it exists before BoosterBar is constructed. The hints
  // go in as a bare pointer, which does not keep the service alive.
  hud.boosterBar = &booster.GetNode().AddComponent<BoosterBar>(directionHint, s.hints.get(),
                                                               AdCoinsBubble(scene, booster.GetNode()));
  // Both hint pictures have been active since they were created, so a first type is chosen before
  // the HUD is handed out.
  directionHint.SetHintType(false);

  auto& fly = root.AddComponent<FlyCounterCoins>(coinCounter, s.vfx, s.feedback);
  GameNavigation::Parts nav;
  nav.buttonRestart = &restart;
  nav.buttonSettings = &settings;
  // This HUD has no separate shop button; the coin panel's button is passed on the next line.
  nav.shopButton = nullptr;
  nav.coinCounterButton = &coinButton;
  nav.levelLabel = &levelLabel;
  nav.coinCounter = &coinCounter;
  nav.piggyBankPanel = &piggyPanel;
  nav.shopIconTransform = &shopIcon;
  nav.flyCounterCoins = &fly;
  nav.keyCounter = &keyCounter;
  nav.ratingButton = &ratingButton;
  hud.navigation = &root.AddComponent<GameNavigation>(
      nav, GameNavigation::Services{s.analytics, s.keyAvailability, s.rating, s.openSettings, s.openShop});
  hud.hintButton = &directionHint;
  hud.hintCounter = &hintCounter;
  // The pointers inside belong to the scene's nodes and are valid only while the HUD's nodes
  // exist.
  return hud;
}

}  // namespace BW::Screen
