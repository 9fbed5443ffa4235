/*
 * Takes the coins and stars of a bank, lets one tap scale them, and hands the outcome to the
 * opener. Setup puts the amounts in both the base and the result fields, so a popup closed without
 * a multiply reports them unchanged. A tap pauses the strip, waits for the ad when one is needed,
 * settles the results, raises Multiplied and then starts the count-up whose end closes the popup.
 * ShowRewardMultiplier wraps all this in one coroutine and reads the results once the close has
 * begun.
 */
#include "ui/multiplier/RewardMultiplierPopup.h"

#include <cmath>
#include <string>

#include "engine/di/Container.h"
#include "engine/tween/Tweens.h"
#include "ui/UiSpawnConstants.h"
#include "engine/scene/Node.h"

namespace BW::Ui::Multiply {

void RewardMultiplierPopup::Construct(std::shared_ptr<Ads::IAdsService> adsService,
                                      std::shared_ptr<Screen::IFeedbackService> feedbackService) {
  adsService_ = std::move(adsService);
  feedbackService_ = std::move(feedbackService);
}

void RewardMultiplierPopup::Inject(engine::Container& container, const engine::InstantiateArgs& args) {
  BaseUiSpawned::Inject(container, args);
  // Either service may be absent: with no ads service a multiply is free, and with no feedback
  // service the cues are skipped.
  Construct(container.TryResolve<Ads::IAdsService>(), container.TryResolve<Screen::IFeedbackService>());
}

void RewardMultiplierPopup::Setup(int coins, int stars, bool adFree) {
  stateView.SetCurrent(State::Default);
  coins_ = coins;
  stars_ = stars;
  resultCoins_ = coins;
  resultStars_ = stars;
  selectedMultiplier_ = 1;
  ShowCounters(coins, stars);
  if (engine::Node* row = starsContainer.Get()) row->SetActive(stars > 0);
  adFree_ = adFree;
  if (engine::Button* button = continueButton.Get()) button->GetNode().SetActive(!adFree);
  if (engine::Node* badge = adIcon.Get()) badge->SetActive(!adFree);
  Feedback(Screen::FeedbackType::RewardMultiplierShow);
}

// Every connection goes into bindings_, which OnDisable clears, so enabling the popup again does
// not leave two handlers on one button.
void RewardMultiplierPopup::OnEnable() {
  BaseUiSpawned::OnEnable();
  if (MultiplyWidget* widget = multiplyWidget.Get())
    bindings_ += widget->OnMultiplierChanged.Connect([this](MultiplyFactorArea& area) {
      for (const auto& icon : multiplierIcons)
        if (MultiplierIcon* i = icon.Get()) i->RefreshIcon(area.multiplier);
      Feedback(Screen::FeedbackType::RewardMultiplierTick);
    });
  if (engine::Button* button = continueButton.Get()) bindings_ += button->Clicked.Connect([this] { Close(); });
  if (engine::Button* button = multiplyButton.Get()) bindings_ += button->Clicked.Connect([this] { MultiplyTap().Forget(); });
}

void RewardMultiplierPopup::OnDisable() { bindings_.Clear(); }

engine::Task<> RewardMultiplierPopup::MultiplyTap() {
  MultiplyWidget* widget = multiplyWidget.Get();
  // MultiplyAndClose dereferences CurrentMultiplier without a test, so a tap with nothing selected
  // has to end here.
  if (multiplyBusy_ || multiplied_ || !widget || !widget->CurrentMultiplier()) co_return;
  multiplyBusy_ = true;
  // The factor is read only after the ad, so the cursor must stand still from the tap on.
  widget->Pause();
  if (adFree_ || !adsService_) {
    MultiplyAndClose();
    co_return;
  }
  // The popup may be destroyed while the ad is on screen. No member is touched after the wait
  // until this reference has been tested.
  const engine::Ref<RewardMultiplierPopup> self = GetRef<RewardMultiplierPopup>();
  const Ads::AdCallbackResult result = co_await adsService_->ShowRewardedVideo(kPlacement);
  if (!self) co_return;
  if (result.Success) {
    MultiplyAndClose();
    co_return;
  }
  // Not an error: the cursor moves on and the player may try again or continue.
  multiplyBusy_ = false;
  // Looked up again, because the pointer taken before the ad may no longer be valid.
  if (MultiplyWidget* w = multiplyWidget.Get()) w->Unpause();
}

void RewardMultiplierPopup::MultiplyAndClose() {
  multiplied_ = true;
  const float factor = MultiplierExtensions::AsMathFactor(*multiplyWidget->CurrentMultiplier());
  selectedMultiplier_ = factor;
  // Rounds up, so a fractional factor would never lose part of a coin. Multiplier::x3 has the
  // factor 7, so 25 coins become 175.
  resultCoins_ = static_cast<int>(std::ceil(factor * static_cast<float>(coins_)));
  resultStars_ = static_cast<int>(std::ceil(factor * static_cast<float>(stars_)));
  // Listeners read the results from the popup, so these must be settled before the signal is
  // raised.
  Multiplied.Raise();
  stateView.SetCurrent(State::Multiplied);

  engine::TweenTimeline* timeline = multiplyTimeline.Get();
  countUp_ = timeline ? timeline->Play() : engine::CreateSequence();
  countUp_.InsertCallback(multiplyCounterDelay, [this] { ShowCounters(resultCoins_, resultStars_); });
  countUp_.OnComplete([this] { Close(); });
  // The callbacks capture this, so the sequence is tied to the popup's node.
  countUp_.SetLink(GetNode());
  Feedback(Screen::FeedbackType::RewardMultiplierSelect);
}

void RewardMultiplierPopup::ShowCounters(int coins, int stars) {
  if (engine::Text* text = coinCountText.Get()) text->SetPlainText(std::to_string(coins));
  if (engine::Text* text = starsCountText.Get()) text->SetPlainText(std::to_string(stars));
}

void RewardMultiplierPopup::Feedback(Screen::FeedbackType type) const {
  if (feedbackService_) feedbackService_->Feedback(type);
}

engine::Task<MultiplierPayout> ShowRewardMultiplier(IUiController& ui, int coins, int stars, bool adFree,
                                                    std::function<void(const RewardMultiplierPopup&)> onMultiplied) {
  RewardMultiplierPopup* popup = ui.ShowPopup<RewardMultiplierPopup>(
      UiSpawn::UiSpawnConstants::PopupNames::REWARD_MULTIPLIER_POPUP, {},
      [&](RewardMultiplierPopup& p) { p.Setup(coins, stars, adFree); });
  MultiplierPayout payout;
  payout.coins = coins;
  payout.stars = stars;
  if (!popup) co_return payout;
  const engine::Ref<RewardMultiplierPopup> ref = popup->GetRef<RewardMultiplierPopup>();
  // The handler writes into payout, a local of this coroutine. The connection is declared after it
  // and so is dropped first.
  engine::ScopedConnection multiplied = popup->Multiplied.Connect([ref, &payout, onMultiplied] {
    payout.multiplied = true;
    if (onMultiplied && ref) onMultiplied(*ref.Get());
  });
  co_await UiSpawn::PopupExtensions::OnCloseAsync(popup);
  // The close has only begun: the popup is still there to be read.
  if (const RewardMultiplierPopup* p = ref.Get()) {
    payout.coins = p->ResultCoins();
    payout.stars = p->ResultStars();
    payout.multiplier = p->SelectedMultiplier();
    if (const engine::RectTransform* icon = p->CoinsIconTransform()) payout.coinsIconPosition = icon->GetNode().Position();
    if (const engine::RectTransform* icon = p->StarsIconTransform()) payout.starsIconPosition = icon->GetNode().Position();
  }
  co_return payout;
}

}  // namespace BW::Ui::Multiply
