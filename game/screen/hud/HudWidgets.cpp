/*
 * Sets the HUD's texts and switches its nodes from the level model, the wallet counter and the
 * hint service. The label, the wallet button and the booster bar keep engine::Ref handles and ask
 * them again at each use, skipping a part that yields null. The wallet button listens to its
 * counter only between OnEnable and OnDisable. The booster bar picks the badge in its constructor,
 * then drives its bubble through one paused sequence that ShowBubble restarts.
 */
#include "screen/hud/HudWidgets.h"

#include <string>

#include "core/localization/Localized.h"
#include "engine/scene/Node.h"
#include "gameplay/GameHintsService.h"

namespace BW::Screen {

LevelLabel::LevelLabel(engine::Text& levelText, engine::Node* hardMarker, engine::Node* bonusMarker)
    : levelText_(levelText.GetRef<engine::Text>()) {
  if (hardMarker) hardMarker_ = hardMarker->GetRef();
  if (bonusMarker) bonusMarker_ = bonusMarker->GetRef();
}

// Both markers are set on and off alike, so a marker left on by a hard or bonus level goes out
// when the next level is neither.
void LevelLabel::SetLevel(const Gameplay::IGameModel& model) {
  if (engine::Text* text = levelText_.Get()) text->SetText(Core::Localized::LevelNumber({model.LevelNumber()}));
  if (engine::Node* hard = hardMarker_.Get()) hard->SetActive(model.IsHardLevel());
  if (engine::Node* bonus = bonusMarker_.Get()) bonus->SetActive(model.IsBonusLevel());
}

const std::string& LevelLabel::Shown() const {
  // Static because the function returns a reference, which must still be valid after the call when
  // there is no text.
  static const std::string none;
  const engine::Text* text = levelText_.Get();
  return text ? text->GetText() : none;
}

GameHintButton::GameHintButton(engine::Button& button, Economy::WalletCounter* walletCounter, engine::Node* adIcon,
                               engine::Node* countContainer)
    : button_(button.GetRef<engine::Button>()) {
  if (walletCounter) counter_ = walletCounter->GetRef<Economy::WalletCounter>();
  if (adIcon) adIcon_ = adIcon->GetRef();
  if (countContainer) countContainer_ = countContainer->GetRef();
}

void GameHintButton::OnEnable() {
  if (Economy::WalletCounter* counter = counter_.Get()) changed_ = counter->Changed.Connect([this] { UpdateContent(); });
  // Runs even without a counter, and catches up on changes that came while the button was disabled
  // and not listening.
  UpdateContent();
}

void GameHintButton::OnDisable() { changed_ = {}; }

void GameHintButton::UpdateContent() {
  const Economy::WalletCounter* counter = counter_.Get();
  // A missing counter counts as zero charges. The two nodes are opposites: a count of 3 shows the
  // container and hides the ad icon, a count of 0 does the reverse.
  const bool hasCharges = counter && counter->Count() > 0;
  if (engine::Node* count = countContainer_.Get()) count->SetActive(hasCharges);
  if (engine::Node* ad = adIcon_.Get()) ad->SetActive(!hasCharges);
}

DirectionHintButton::DirectionHintButton(Parts parts) : parts_(std::move(parts)) {}

void DirectionHintButton::UpdateInteractable(bool value) {
  // Kept apart from the parts, so IsInteractable answers correctly even when no button is given.
  interactable_ = value;
  if (parts_.button) parts_.button->Button().SetInteractable(value);
  if (parts_.enabledImage) parts_.enabledImage->SetActive(value);
  if (parts_.disabledImage) parts_.disabledImage->SetActive(!value);
  if (parts_.badgeContainer) parts_.badgeContainer->SetActive(value);
}

void DirectionHintButton::SetAdState() { parts_.badge.SetCurrent(BadgeType::Ad); }

void DirectionHintButton::SetCoinsState(int amount) {
  parts_.badge.SetCurrent(BadgeType::Coins);
  // The price is written only here; SetAdState changes the badge and leaves the old text in place.
  if (parts_.priceText) parts_.priceText->SetText(std::to_string(amount));
}

void DirectionHintButton::SetHintType(bool isSkipLevel) {
  parts_.hintType.SetCurrent(isSkipLevel ? HintType::SkipLevel : HintType::Direction);
}

BoosterBar::BoosterBar(DirectionHintButton& hintButton, const Gameplay::GameHintsService* hints, Bubble bubble)
    : bubble_(bubble) {
  if (hints && hints->IsDirectionHintForCoins()) hintButton.SetCoinsState(hints->DirectionHintPrice());
  else hintButton.SetAdState();
  if (bubble_.node) bubbleNode_ = bubble_.node->GetRef();
  // Needs bubbleNode_ from the line above, and comes before the timeline check so that a bubble
  // without a timeline starts hidden too.
  SetBubbleShown(false);
  if (!bubble_.timeline) return;
  timeline_ = bubble_.timeline->GetRef<engine::TweenTimeline>();
  sequence_ = bubble_.timeline->Play();
  // Keeps the sequence active after it completes. ShowBubble gives up on an inactive sequence, so
  // without this the bubble could not be shown again.
  sequence_.SetAutoKill(false);
  sequence_.Pause();
  // Connected here and not in OnEnable, so a sequence that completes while the bar is disabled
  // still hides the bubble.
  completed_ = bubble_.timeline->Completed.Connect([this] { SetBubbleShown(false); });
}

void BoosterBar::ShowBubble() {
  if (!sequence_.IsActive()) return;
  // A call while the bubble is up hides it until the restarted timeline reaches the callback item
  // again.
  SetBubbleShown(false);
  sequence_.Restart(true);
}

bool BoosterBar::IsBubbleShown() const {
  const engine::Node* node = bubbleNode_.Get();
  return node && node->ActiveSelf();
}

void BoosterBar::SetBubbleShown(bool shown) {
  if (engine::Node* node = bubbleNode_.Get()) node->SetActive(shown);
}

void BoosterBar::OnEnable() {
  // The item belongs to the timeline, which may have gone first.
  if (bubble_.showCallback && timeline_) reached_ = bubble_.showCallback->Reached.Connect([this] { SetBubbleShown(true); });
}

void BoosterBar::OnDisable() { reached_ = {}; }

}  // namespace BW::Screen
