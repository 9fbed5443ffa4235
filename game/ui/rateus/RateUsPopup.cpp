/*
 * Turns a star tap into a saved rating and routes it to the store review or to the follow-up
 * popup. OnStarClicked saves first, blocks input, lights the stars, waits, and then picks the
 * route by the configured threshold. The opener's callback travels in a ResultOnce: this popup
 * runs it when it closes itself for good, or passes its data on to the follow-up, which runs it
 * instead. Waits are followed by a check that the popup still exists.
 */
#include "ui/rateus/RateUsPopup.h"

#include "core/SaveKeys.h"
#include "engine/di/Container.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeLifetime.h"
#include "engine/tween/Tweens.h"
#include "ui/UiSpawnConstants.h"

namespace BW::Ui::RateUs {

void RateStar::SetStarSprite(bool lit) {
  lit_ = lit;
  engine::Graphic* picture = image.Get();
  if (!picture) return;
  // Only an image has a sprite to swap; a glyph shows its state by colour alone.
  if (auto* sprite = dynamic_cast<engine::Image*>(picture)) sprite->sprite = lit ? litSprite : unlitSprite;
  picture->color = lit ? litColor : unlitColor;
}

void RateStar::Punch(double delay) {
  engine::Node& node = GetNode();
  // Ends a punch still running, so that two sequences never scale the same node.
  punch_.Kill(true);
  engine::Sequence punch = engine::CreateSequence();
  punch.AppendInterval(delay).Append(engine::DoScale(node, 1.25f, 0.1)).Append(engine::DoScale(node, 1.0f, 0.15));
  punch.SetLink(node);
  punch_ = punch;
}

void RateStar::OnEnable() {
  // Sends the zero-based place among the siblings; the popup adds one to get the rating.
  if (engine::Button* b = button.Get())
    clicked_ = b->Clicked.Connect([this] { OnStarClick.Raise(static_cast<int>(GetNode().SiblingIndex())); });
}

void RateStar::OnDisable() { clicked_ = {}; }

void RateUsPopup::Construct(std::shared_ptr<IUiController> uiController, std::shared_ptr<Core::ISaveService> saveService,
                            std::shared_ptr<Analytics::IAnalyticsService> analytics,
                            std::shared_ptr<const Screen::GameSettings> gameSettings,
                            std::shared_ptr<IRateUsProvider> provider) {
  uiController_ = std::move(uiController);
  saveService_ = std::move(saveService);
  analytics_ = std::move(analytics);
  settings_ = std::move(gameSettings);
  provider_ = std::move(provider);
}

void RateUsPopup::Inject(engine::Container& container, const engine::InstantiateArgs& args) {
  BaseUiSpawned::Inject(container, args);
  Construct(container.Resolve<IUiController>(), container.Resolve<Core::ISaveService>(),
            container.TryResolve<Analytics::IAnalyticsService>(), container.TryResolve<Screen::GameSettings>(),
            container.TryResolve<IRateUsProvider>());
}

void RateUsPopup::SetRateUsData(InitRateUsData data) {
  // Read before the move below, which hands data over to result_.
  const int iteration = data.Iteration;
  result_.Set(std::move(data));
  if (analytics_) analytics_->TrackRateUsShow(iteration);
}

void RateUsPopup::OnEnable() {
  BaseUiSpawned::OnEnable();
  if (UiSpawn::PopupMate* mate = matePanel.Get()) mate->Show(true);
  for (const auto& button : closeButtons)
    if (engine::Button* b = button.Get()) bindings_ += b->Clicked.Connect([this] { SimpleClose(); });
  for (const auto& star : stars) {
    RateStar* s = star.Get();
    if (!s) continue;
    s->SetStarSprite(false);
    bindings_ += s->OnStarClick.Connect([this](int index) { OnStarClicked(index).Forget(); });
  }
}

void RateUsPopup::OnDisable() { bindings_.Clear(); }

std::unique_ptr<NativeExitButton::BaseNativeButtonProvider> RateUsPopup::PrepareNativeButtonProvider() {
  // The back key is a close button: the opener hears the result. While a rating is being handed
  // on it waits like the buttons do.
  return std::make_unique<NativeExitButton::SpecialActionNativeButtonProvider>(
      [this] {
        // The back key does not pass through the canvas group that holds off the buttons, so it
        // checks the flag itself.
        if (inputEnabled_) SimpleClose();
      },
      *this);
}

// Safe to reach more than once as far as the callback goes: ResultOnce runs it the first time
// only.
void RateUsPopup::SimpleClose() {
  result_.Run();
  Close();
}

void RateUsPopup::CloseAfterNativePopup() { SimpleClose(); }

void RateUsPopup::EnableInputFromScreen(bool enable) {
  inputEnabled_ = enable;
  // The flag always follows the call, but a closing popup keeps its group as it is, so a late
  // timer cannot make it clickable again.
  if (engine::CanvasGroup* group = Group(); group && !IsClosing()) group->interactable = enable;
}

engine::Task<> RateUsPopup::BlockInput() {
  EnableInputFromScreen(false);
  // Destroying the popup cancels the delay and gives true here instead of an exception; no member
  // may be used after that.
  const bool destroyed = co_await engine::SuppressCancellationThrow(
      engine::Delay(blockInputDuration, engine::Clock::Scaled, engine::GetCancellationTokenOnDestroy(*this)));
  if (!destroyed) EnableInputFromScreen(true);
}

engine::Task<> RateUsPopup::OnStarClicked(int index) {
  if (!inputEnabled_ || IsClosing()) co_return;
  const int rating = index + 1;
  // Saved before the first wait, so the rating counts even if the popup is destroyed during the
  // delay.
  if (saveService_) saveService_->Save(Core::SaveKeys::WE_WERE_APPRECIATED_KEY, 1);
  BlockInput().Forget();
  for (std::size_t i = 0; i < stars.size(); ++i) {
    RateStar* s = stars[i].Get();
    if (!s) continue;
    const bool lit = static_cast<int>(i) < rating;
    s->SetStarSprite(lit);
    // Each star starts 0.06 s after the one before: the fifth, with i = 4, waits 0.24 s.
    if (lit) s->Punch(0.06 * static_cast<double>(i));
  }
  if (analytics_) analytics_->TrackRateUsSend(result_.Data().Iteration, rating);

  const engine::Ref<RateUsPopup> self = GetRef<RateUsPopup>();
  const bool destroyed = co_await engine::SuppressCancellationThrow(
      engine::Delay(selectionDelay, engine::Clock::Scaled, engine::GetCancellationTokenOnDestroy(*this)));
  if (destroyed || !self) co_return;

  const int starsForSad = settings_ ? settings_->RateUs.StarsForShowSad : Screen::RateUsConfig{}.StarsForShowSad;
  // Compares the zero-based index, not the rating. With a threshold of 3, four stars (index 3) go
  // to the review and three stars (index 2) to the follow-up.
  if (index >= starsForSad) {
    if (provider_) co_await provider_->ShowNative();
    // The review flow takes no cancellation token from here, so only this reference tells whether
    // the popup outlived it.
    if (!self) co_return;
    SimpleClose();
    co_return;
  }
  if (UiSpawn::PopupMate* mate = matePanel.Get()) mate->ShowImmediately(false);
  // Copied by value into the follow-up's set-up, so the callback does not depend on this popup,
  // which is about to close.
  const InitRateUsData data = result_.Data();
  if (uiController_)
    uiController_->ShowPopup<SadRateUsPopup>(UiSpawn::UiSpawnConstants::PopupNames::SAD_RATE_US_POPUP, {},
                                             [data](SadRateUsPopup& sad) { sad.SetRateUsData(data); });
  // Close and not SimpleClose: the callback now belongs to the follow-up, and running it here
  // would tell the opener too early.
  Close();
}

void SadRateUsPopup::OnEnable() {
  BaseUiSpawned::OnEnable();
  if (UiSpawn::PopupMate* mate = matePanel.Get()) mate->ShowImmediately(true);
  for (const auto& button : closeButtons)
    if (engine::Button* b = button.Get()) bindings_ += b->Clicked.Connect([this] { Close(); });
}

void SadRateUsPopup::OnDisable() { bindings_.Clear(); }

void SadRateUsPopup::Close() {
  // A second call during the close does nothing, so the callback and the base close each happen
  // once per closing.
  if (IsClosing()) return;
  result_.Run();
  BaseUiSpawned::Close();
}

}  // namespace BW::Ui::RateUs
