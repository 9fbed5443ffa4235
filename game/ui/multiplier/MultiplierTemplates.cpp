/*
 * Builds the node tree of the reward multiplier popup and registers the builder under the popup's
 * path. The builder lays out the card from top to bottom and stores references to the parts in the
 * popup component, which has to be there first. The strip and the counters come from helpers that
 * hand back what the popup or the count-up needs. The button states and the timeline are set last,
 * because they refer to buttons and rows made earlier.
 */
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/GamePopupTemplates.h"
#include "ui/PopupDrawing.h"
#include "ui/UiSpawnConstants.h"
#include "ui/multiplier/RewardMultiplierPopup.h"
#include "ui/widgets/ButtonClickScaleAnimation.h"

namespace BW::Ui {

namespace {

using namespace Drawing;
using Multiply::Multiplier;
using Multiply::RewardMultiplierPopup;

// The multiplier is copied to the area's component; width and color only shape what is drawn,
// though the width also decides how long the cursor stays over the area.
struct AreaLook {
  Multiplier multiplier;
  float width;
  glm::vec4 color;
};

// Shown as what they pay: the factors, not the names.
const char* Caption(Multiplier m) {
  // These captions must be kept in step with AsMathFactor, which returns 3, 4 and 7 for the same
  // values; nothing else ties the shown number to the paid one.
  switch (m) {
    case Multiplier::x1_5: return "x3";
    case Multiplier::x2: return "x4";
    case Multiplier::x3: return "x7";
  }
  return "";
}

// Bigger factors sit in the middle of the strip, where the cursor passes fastest.
constexpr float kStripWidth = 800;
// The widths must add up to kStripWidth: 190 + 150 + 120 + 150 + 190 = 800. The areas are laid end
// to end, so a smaller sum would leave a stretch at the right where the cursor is over no area.
const AreaLook kAreas[] = {
    {Multiplier::x1_5, 190, {0.36f, 0.7f, 0.98f, 1}}, {Multiplier::x2, 150, {0.55f, 0.82f, 0.35f, 1}},
    {Multiplier::x3, 120, {1.0f, 0.62f, 0.2f, 1}},    {Multiplier::x2, 150, {0.55f, 0.82f, 0.35f, 1}},
    {Multiplier::x1_5, 190, {0.36f, 0.7f, 0.98f, 1}}};

engine::Node& Strip(engine::Node& card, RewardMultiplierPopup& popup) {
  engine::Node& strip = Box(card, "MultiplyWidget", {0, -40}, {kStripWidth, 120});
  auto& widget = strip.AddComponent<Multiply::MultiplyWidget>();
  // The running left edge of the next area. Boxes are placed by their center: the first sits at
  // -400 + 95 = -305, then the edge moves to -210 and the second sits at -135.
  float left = -kStripWidth / 2;
  for (const AreaLook& look : kAreas) {
    engine::Node& area = Box(strip, "Area", {left + look.width / 2, 0}, {look.width, 120});
    RoundedImage(area, look.color, 18).raycastTarget = false;
    Label(Box(area, "Label", {0, 0}, {look.width - 10, 90}), 54, kWhite).SetPlainText(Caption(look.multiplier));
    auto& factor = area.AddComponent<Multiply::MultiplyFactorArea>();
    factor.multiplier = look.multiplier;
    widget.multiplyAreas.push_back(&factor);
    left += look.width;
  }

  // A dark needle that swings across the strip and back.
  engine::Node& cursor = Box(strip, "Cursor", {-kStripWidth / 2, 0}, {22, 170});
  RoundedImage(cursor, kInk, 11).raycastTarget = false;
  // The widget tests this point at the needle's center, so the needle's own width of 22 does not
  // count.
  engine::Node& tip = Box(cursor, "IndexPoint", {0, 0}, {2, 2});
  auto& needle = cursor.AddComponent<Multiply::MultiplierCursor>();
  needle.indexPoint = tip.GetComponent<engine::RectTransform>();
  // The swing stops one unit inside each end. An area does not contain its right edge, so a cursor
  // at exactly 400 would be in no area.
  needle.clip = Multiply::StripClip(-kStripWidth / 2 + 1, kStripWidth / 2 - 1);
  // Slow at both ends and fastest halfway, which makes the narrow middle area the hardest to hit.
  needle.movementCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  needle.curveWrap = Multiply::CurveWrap::PingPong;
  // Time for one crossing; with PingPong a full swing there and back takes 2.2 s.
  needle.loopDuration = 1.1f;
  widget.cursor = &needle;
  popup.multiplyWidget = &widget;
  return strip;
}

// A counter of one currency: its icon and its amount.
engine::Text& Counter(engine::Node& parent, const char* name, float y, glm::vec4 iconColor, const char* glyph,
                      engine::Ref<engine::RectTransform>& iconOut, engine::Node*& rowOut) {
  // The row is handed out along with the icon because the callers need it whole: the count-up
  // scales the coin row, and the star row becomes the popup's stars container.
  engine::Node& row = Box(parent, name, {0, y}, {600, 120});
  engine::Node& icon = Box(row, "Icon", {-150, 0}, {104, 104});
  CircleImage(icon, iconColor).raycastTarget = false;
  Label(Box(icon, "Glyph", {0, 2}, {90, 90}), 60, kWhite).SetPlainText(glyph);
  iconOut = icon.GetComponent<engine::RectTransform>();
  rowOut = &row;
  engine::Node& count = Box(row, "Count", {60, 0}, {300, 110});
  return Label(count, 80, kInk);
}

void BuildRewardMultiplierPopup(engine::Node& root, const engine::InstantiateArgs&) {
  Stretch(root);
  auto& group = root.AddComponent<engine::CanvasGroup>();
  auto& popup = root.AddComponent<RewardMultiplierPopup>();
  popup.canvasGroup = &group;
  UiSpawn::PopupMate& mate = Backdrop(root);
  // The backdrop starts at its target opacity, with no fade of its own.
  mate.canvasGroup->alpha = mate.targetValue;

  const glm::vec2 size{940, 1160};
  engine::Node& card = Card(root, size);
  Localize(Label(Box(card, "Title", {0, 470}, {820, 120}), 70, kInk), "reward_multiplier.title");

  engine::Node* coinRow = nullptr;
  engine::Node* starRow = nullptr;
  popup.coinCountText = &Counter(card, "Coins", 320, kGold, "$", popup.coinsIcon, coinRow);
  popup.starsCountText = &Counter(card, "Stars", 190, {0.98f, 0.55f, 0.25f, 1}, "\u2605", popup.starsIcon, starRow);
  popup.starsContainer = starRow->GetRef();

  Strip(card, popup);

  engine::Node& multiply = TextButton(card, "MultiplyButton", {0, -260}, {560, 160}, kGo,
                                      "reward_multiplier.multiply_button", 60);
  // Moves the text left to make room for the factor, which covers 100 to 240 of the button's right
  // half.
  if (engine::Node* label = multiply.Find("Label")) label->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-60, 0});
  engine::Node& factor = Box(multiply, "Factor", {170, 0}, {140, 110});
  engine::Text& factorText = Label(factor, 62, kWhite);
  auto& icon = factor.AddComponent<Multiply::MultiplierIcon>();
  // Only the caption is connected, so RefreshIcon changes the text here and no image.
  icon.caption = &factorText;
  // Every multiplier needs an entry, since RefreshIcon leaves the old caption standing when it
  // finds none. The sprite name follows the caption: x3 gives "multiplier_x7".
  for (Multiplier m : {Multiplier::x1_5, Multiplier::x2, Multiplier::x3})
    icon.multiplierSpritePairs.push_back({m, std::string("multiplier_") + Caption(m), Caption(m)});
  popup.multiplierIcons.push_back(&icon);
  engine::Node& badge = Box(multiply, "AdBadge", {-250, 60}, {96, 60});
  RoundedImage(badge, {0.98f, 0.85f, 0.25f, 1}, 20).raycastTarget = false;
  Label(Box(badge, "Label", {0, 0}, {80, 50}), 34, kInk).SetPlainText("AD");
  popup.adIcon = badge.GetRef();
  multiply.AddComponent<Animations::ButtonClickScaleAnimation>();
  popup.multiplyButton = multiply.GetComponent<engine::Button>();

  engine::Node& next = Box(card, "ContinueButton", {0, -440}, {420, 110});
  auto& continueButton = next.AddComponent<engine::Button>();
  Localize(Label(Box(next, "Label", {0, 0}, {400, 90}), 48, {0.45f, 0.47f, 0.55f, 1}), "continue_button");
  next.AddComponent<Animations::ButtonClickScaleAnimation>();
  popup.continueButton = &continueButton;

  // The buttons are out of use while the count-up plays.
  using S = RewardMultiplierPopup::State;
  popup.stateView.States = {{S::Default, {}, {}, {}, {{popup.multiplyButton.Get()}, {&continueButton}}},
                            {S::Multiplied, {}, {}, {}, {}}};

  // The count-up: the counter swells as the new amount lands, then the popup lingers a moment.
  auto& timeline = root.AddComponent<engine::TweenTimeline>();
  // The timeline items refer to the node itself and not to the local pointer, so they stay valid
  // after this function returns for as long as the row exists.
  engine::Node& coins = *coinRow;
  auto& grow = timeline.Add<engine::ValueTimelineItem<float>>(
      [&coins](const float& to, double d) { return engine::DoScale(coins, to, d); }, 1.35f);
  // 0.85 + 0.15 = 1.0, the delay of the settling item, so the swelling ends just as the shrinking
  // starts.
  grow.delay = 0.85;
  grow.duration = 0.15;
  auto& settle = timeline.Add<engine::ValueTimelineItem<float>>(
      [&coins](const float& to, double d) { return engine::DoScale(coins, to, d); }, 1.0f);
  settle.delay = 1.0;
  settle.duration = 0.3;
  // OutBack runs past its target, so the row dips slightly below its normal size before it rests.
  settle.ease = engine::Ease::OutBack;
  auto& linger = timeline.Add<engine::CallbackTimelineItem>();
  // The item has no callback set; it only stretches the timeline to 1.7 s, 0.4 s after the
  // settling ends at 1.3 s.
  linger.delay = 1.7;
  popup.multiplyTimeline = &timeline;
}

}  // namespace

// The builder is local to its namespace here, so the popup can be made only through this
// registration.
void RegisterMultiplierTemplates(engine::TemplateRegistry& templates) {
  templates.Register(UiSpawn::UiSpawnConstants::PopupPath(UiSpawn::UiSpawnConstants::PopupNames::REWARD_MULTIPLIER_POPUP),
                     BuildRewardMultiplierPopup);
}

}  // namespace BW::Ui
