/*
 * Takes one level from its start to the next level, calling services that may be absent and are
 * skipped when null. OnGameResult launches FinishSequence, which reports and pays at once, then
 * awaits ResultScreenSequence, and that in turn awaits the ad, the league results, PiggyBankReward
 * and the popups. Step guards synchronous work and Guarded guards awaited work, so a failure in
 * one part leaves the later parts running. The HUD can go during a wait, so flight callbacks hold
 * its parts by Ref.
 */
#include "screen/gamescreen/DefaultWorker.h"

#include <exception>
#include <string>

#include <fmt/format.h>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "screen/field/LevelSpawner.h"
#include "screen/gamescreen/IGameScreen.h"
#include "screen/hud/GameNavigation.h"
#include "screen/tiles/Key.h"
#include "ui/multiplier/RewardMultiplierPopup.h"

namespace BW::Screen {

namespace {

void LogStepFailure(std::string_view step, std::string_view why) {
  engine::LogError(fmt::format("Level finish: {0} failed ({1}); the finish goes on", step, why));
}

// Runs one synchronous step; a failure is logged and the flow goes on.
template <class F>
void Step(std::string_view name, F&& body) {
  // A throw skips the rest of the body, and what ran before it stays done. Calls that must not
  // stop each other therefore belong in separate steps. Only exceptions derived from
  // std::exception are caught.
  try {
    body();
  } catch (const std::exception& e) {
    LogStepFailure(name, e.what());
  }
}

// Awaits one step; a failure is logged and the flow goes on.
engine::Task<> Guarded(std::string name, engine::Task<> step) {
  // The name and the task are taken by value, so they live in this coroutine's frame for as long
  // as the wait lasts.
  try {
    co_await step;
  } catch (const std::exception& e) {
    LogStepFailure(name, e.what());
  }
}

}  // namespace

DefaultWorker::DefaultWorker(GameScreenContext context, std::shared_ptr<LevelFlowServices> services)
    : context_(std::move(context)), s_(std::move(services)) {
  // The argument was moved into s_, so the body reads the member. Without wallets passedLevels_
  // stays null, and the content bar then gets 0.
  if (s_->wallets) passedLevels_ = s_->wallets->GetByKey("passed_levels");
  if (context_.Screen) {
    // Kept as a weak pointer: it does not hold the screen alive, and ScreenAlive() asks it after
    // the waits.
    screenLifetime_ = context_.Screen->Lifetime();
    hud_ = context_.Screen->Navigation().GetRef<GameNavigation>();
  }
}

int DefaultWorker::CoinsPerLevel() const { return s_->piggyBank ? s_->piggyBank->Settings().CoinsPerLevel : 0; }

int DefaultWorker::RatingStarsPerLevel() const { return s_->rating && s_->rating->IsActive() ? 1 : 0; }

void DefaultWorker::OnStart() {
  Gameplay::IGameModel& model = *context_.GameModel;
  // The elastic bump is off during play; ResultScreenSequence turns it on once the level is over.
  if (GameCamera* camera = s_->camera.Get()) camera->EnableBumpElastic(false);
  model.Start();
  if (s_->analytics) s_->analytics->TrackLevelStart(model);
  if (s_->contentBar && Hud()) {
    // The count is that of the levels passed before this one, since the finish adds this level
    // later.
    s_->contentBar->Trigger(passedLevels_ ? passedLevels_->Count() : 0, context_.Screen->ContentBarParent(),
                            Hud()->ShopIconTransform());
  }
  if (s_->rateUs) {
    // Nothing follows the prompt; it only has to end when its result comes.
    s_->rateUs->TryShowRateUs([] {});
  }
}

void DefaultWorker::OnCollectKey(Gameplay::BallModel& ball) {
  if (!Hud()) return;
  Economy::KeyCounter* counter = Hud()->KeyCounter();
  // Frozen before the deposit grows, so the counter keeps the old number until the key has flown.
  if (counter) counter->Freeze(true);
  if (s_->keyAvailability) s_->keyAvailability->CollectKey(context_.GameModel->LevelNumber());
  if (s_->keyDeposit) s_->keyDeposit->Add(1);
  Key* key = context_.Screen->KeyView();
  // The key is already in the deposit here. Without a key view or a counter only the flight is
  // left out, and a frozen counter is released at once.
  if (!key || !counter) {
    if (counter) counter->Freeze(false);
    return;
  }
  const engine::Ref<Economy::KeyCounter> ref = counter->GetRef<Economy::KeyCounter>();
  // Both handlers clear their own connection, so each acts once per flight, and both reach the
  // counter through the Ref in case it has gone by then.
  keyFlown_ = key->Flown.Connect([this, ref] {
    keyFlown_ = {};
    if (Economy::KeyCounter* c = ref.Get()) c->Punch();
  });
  // However the flight ends (arrived, or the field went first), the counter shows the keys again.
  keyFlightEnded_ = key->FlightEnded.Connect([this, ref] {
    keyFlightEnded_ = {};
    if (Economy::KeyCounter* c = ref.Get()) c->Freeze(false);
  });
  // Started only after both handlers are connected, so even a flight that ends immediately
  // releases the counter.
  key->CollectByBall(ball, counter->KeyTarget());
}

void DefaultWorker::OnGameResult() {
  // A second report of the same level (a skip after a solve, the service menu) pays nothing twice.
  if (resultHandled_) return;
  // Raised before the sequence starts, so a report that arrives while it runs is turned away too.
  resultHandled_ = true;
  finish_ = FinishSequence();
  finish_.Forget();
}

engine::Task<> DefaultWorker::FinishSequence() {
  const auto self = shared_from_this();  // the screen replaces its worker while this runs on
  Gameplay::IGameModel& model = *context_.GameModel;
  Step("the progress report", [&] {
    if (s_->progress) s_->progress->NotifyLevelCompleted(model.LevelCategory());
    if (s_->rating) s_->rating->NotifyLevelCompleted();
    if (s_->analytics) {
      // Read after the progress call, so the count includes this level: finishing the first one
      // reports 1, not 0.
      const int completed = s_->progress ? s_->progress->GetRegularCompletedLevelsCount() : 0;
      s_->analytics->TrackLevelFinish(model, completed, CoinsPerLevel(), RatingStarsPerLevel());
    }
  });
  Step("the level rewards", [&] {
    if (passedLevels_) passedLevels_->Add(1);
    // The panel is frozen before the coins are added, so it shows the old amount until
    // FlyCoinsToPiggyBank lets it go.
    if (Hud())
      if (Economy::PiggyBankPanel* panel = Hud()->PiggyBankPanel()) panel->Freeze(true);
    if (s_->piggyBank) s_->piggyBank->AddCoins(s_->rating && s_->rating->IsActive());
  });
  if (ScreenAlive()) context_.Screen->EnableAnyInputFromScreen(false);
  // Guarded as a whole on top of its own guards, so the next level starts even if something
  // between those steps throws.
  co_await Guarded("the result screen", ResultScreenSequence());
  Step("the next level", [&] {
    if (s_->levelStarter) s_->levelStarter->StartLatestLevel(model.LevelCategory());
  });
  if (ScreenAlive()) context_.Screen->EnableAnyInputFromScreen(true);
}

engine::Task<> DefaultWorker::ResultScreenSequence() {
  Step("the camera", [&] {
    if (GameCamera* camera = s_->camera.Get()) camera->EnableBumpElastic(true);
  });
  // Falls back to 0.7 s without settings, and runs on the scaled clock, so it follows the game's
  // time scale.
  const double delay = s_->settings ? s_->settings->DelayBeforeShowingFinishScreen : 0.7;
  co_await engine::Delay(delay, engine::Clock::Scaled);

  Step("the confetti", [&] {
    if (s_->vfx) s_->vfx->GetParticle(ParticleIds::FinishScreen).Play().Forget();
    if (s_->feedback) s_->feedback->Feedback(FeedbackType::WinAnimation);
  });

  // The level's coins are already in: a bank at 95 that received 10 counts as full here. With the
  // multiplier-only switch on, the ad is shown only for a full bank; with it off, the bank does
  // not matter.
  const bool bankFull = s_->piggyBank && s_->piggyBank->Model().IsFull();
  const bool multiplierOnly = s_->remoteConfig && s_->remoteConfig->GetRemoteValues().MultiplierOnlyInterstitials();
  if (s_->ads && (!multiplierOnly || bankFull)) {
    // The service is passed as a parameter because a coroutine's frame keeps its parameters, while
    // captures would stay in the temporary lambda. The call is made inside the coroutine, so its
    // own throw is handled like a failed wait.
    co_await Guarded("the interstitial", [](std::shared_ptr<Ads::IAdsService> ads) -> engine::Task<> {
      co_await ads->ShowInterstitial("level_finish");
    }(s_->ads));
  }
  Step("the shop marker", [&] {
    if (s_->shopMarkers) s_->shopMarkers->DismissIconMarker();
  });
  if (s_->rating) co_await Guarded("the league results", s_->rating->ProcessRatingResults());

  bool multiplierShown = false;
  // Guarded returns no value, so this step has its own try. After a failure multiplierShown stays
  // false and the league popup is left out.
  try {
    multiplierShown = co_await PiggyBankReward();
  } catch (const std::exception& e) {
    LogStepFailure("the piggy bank", e.what());
  }

  if (s_->keyDeposit && s_->keyDeposit->IsEnabled() && s_->keyDeposit->IsFull()) {
    // The popup waits until the coins paid from the bank have landed on the HUD's counter, or
    // until the limit.
    co_await WaitForCoinFlights();
    co_await Guarded("the safe", ShowPopupAndWait("SafePopup"));
  }
  if (s_->rating && s_->rating->IsActive() && multiplierShown) {
    co_await WaitForCoinFlights();
    co_await Guarded("the league popup", ShowPopupAndWait("LevelEndRatingPopup"));
  }
}

engine::Task<> DefaultWorker::FlyCoinsToPiggyBank() {
  if (!Hud()) co_return;
  Economy::PiggyBankPanel* panel = Hud()->PiggyBankPanel();
  const glm::vec3 from = context_.Screen->FirstBallScreenPosition();
  const glm::vec3 to = panel ? panel->GetNode().Position() : from;
  const float feedbackDelay = s_->piggyBank ? s_->piggyBank->Settings().CollectCoinsFeedbackDelay : 0.2f;
  // The delayed call captures the feedback service and not the worker, so it does not depend on
  // the worker still being there.
  engine::DelayedCall(feedbackDelay, [feedback = s_->feedback] {
    if (feedback) feedback->Feedback(FeedbackType::PiggyBankFill);
  });
  if (!s_->vfx) {
    // No coins will land without effects, so the panel is released here.
    if (panel) panel->Freeze(false);
    co_return;
  }
  if (const int stars = RatingStarsPerLevel(); stars > 0) s_->vfx->GetRatingStars(from, to, stars).Play().Forget();
  const engine::Ref<Economy::PiggyBankPanel> ref = panel ? panel->GetRef<Economy::PiggyBankPanel>() : engine::Ref<Economy::PiggyBankPanel>();
  ParticlesController coins = s_->vfx->GetFlyCoins(from, to);
  coins.SetOnAttracted(
      [ref] {
        if (Economy::PiggyBankPanel* p = ref.Get()) p->Freeze(false);
      },
      true);
  co_await coins.Play();
  // No coin may have landed (no attractor, cut short): the panel shows the bank all the same.
  if (Economy::PiggyBankPanel* p = ref.Get(); p && p->IsFrozen()) p->Freeze(false);
}

engine::Task<bool> DefaultWorker::PiggyBankReward() {
  co_await Guarded("the coins to the piggy bank", FlyCoinsToPiggyBank());
  // False tells the caller that no bank was broken. True is returned once the bank is paid out,
  // whether or not the player multiplied it.
  if (!s_->piggyBank || !s_->piggyBank->Model().IsFull()) co_return false;

  Economy::IPiggyBankModel& bank = s_->piggyBank->Model();
  const bool league = s_->rating && s_->rating->IsActive();
  const int coins = bank.Coins();
  const int stars = league ? bank.Stars() : 0;
  // The plain amounts stand when there is no UI to make the offer; otherwise the payout replaces
  // them.
  int resultCoins = coins;
  int resultStars = stars;
  Gameplay::IGameModel& model = *context_.GameModel;
  Ui::Multiply::MultiplierPayout payout;
  if (s_->ui) {
    // The first bank the player ever breaks is multiplied without an ad.
    engine::Task<Ui::Multiply::MultiplierPayout> offer = Ui::Multiply::ShowRewardMultiplier(
        *s_->ui, coins, stars, bank.IsFirstTime(), [this, &model](const Ui::Multiply::RewardMultiplierPopup& popup) {
          if (s_->analytics)
            s_->analytics->TrackMoneyboxMultiplyTap(popup.SelectedMultiplier(), popup.ResultCoins(),
                                                    popup.ResultStars(), model);
        });
    // The offer is already open when this is reported and is awaited only afterwards, so the show
    // comes before any tap in the analytics.
    if (s_->analytics) s_->analytics->TrackMoneyboxShow(coins, stars, model);
    payout = co_await std::move(offer);
    resultCoins = payout.coins;
    resultStars = payout.stars;
  }
  // Paid before the coins fly, so the wallet does not depend on the HUD or its animation.
  if (s_->wallets) s_->wallets->Coins()->Add(resultCoins);
  if (resultStars > 0 && s_->rating) s_->rating->AddPlayerScore(resultStars, false);
  s_->piggyBank->Break();
  // The HUD is fetched again, as it may have gone while the popup was open. Flights start from the
  // popup's icon when its position is known, otherwise from the ball.
  if (GameNavigation* hud = Hud()) {
    const glm::vec3 ball = context_.Screen->FirstBallScreenPosition();
    if (resultStars > 0 && s_->vfx && hud->RatingButton()) {
      const engine::Ref<Rating::RatingHudIcon> icon = hud->RatingButton()->GetRef<Rating::RatingHudIcon>();
      s_->vfx->GetRatingStars(payout.starsIconPosition.value_or(ball), hud->RatingButton()->GetNode().Position(), stars)
          .SetOnAttracted(
              [icon] {
                if (Rating::RatingHudIcon* i = icon.Get()) i->Punch();
              },
              false)
          .Play()
          .Forget();
    }
    if (Screen::FlyCounterCoins* fly = hud->FlyCounterCoins())
      fly->Fly(resultCoins, payout.coinsIconPosition.value_or(ball)).Forget();
  }
  co_return true;
}

bool DefaultWorker::CoinsFlying() const {
  GameNavigation* hud = Hud();
  Screen::FlyCounterCoins* flights = hud ? hud->FlyCounterCoins() : nullptr;
  return flights && flights->HasActiveFlights();
}

engine::Task<> DefaultWorker::WaitForCoinFlights() {
  if (!CoinsFlying()) co_return;
  engine::FrameLoop* loop = engine::FrameLoop::Current();
  // At 20 s with a limit of 10 the deadline is 30 s. Without a frame loop the condition below
  // holds at once, so the wait ends immediately.
  const double deadline = (loop ? loop->Now(engine::Clock::Scaled) : 0) + s_->flightWaitLimit;
  // Polled only while this flow waits, and the flow keeps its worker.
  auto flightsDone = engine::WaitUntil(
      [this, loop, deadline] { return !CoinsFlying() || !loop || loop->Now(engine::Clock::Scaled) >= deadline; });
  co_await flightsDone;
  // The wait ends for either reason, so the flights are asked again: only a timeout leaves some
  // running and logs the warning.
  if (CoinsFlying())
    engine::LogWarning(fmt::format("Level finish: coin flights still running after {0} s; the finish goes on",
                                   s_->flightWaitLimit));
}

// The name is held by reference across the wait. Callers await the task in the expression that
// makes it, which keeps a temporary string alive long enough.
engine::Task<> DefaultWorker::ShowPopupAndWait(const std::string& name) {
  if (!s_->ui) co_return;
  co_await s_->ui->ShowPopupAsync(name);
}

}  // namespace BW::Screen
