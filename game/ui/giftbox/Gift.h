#pragma once
// A gift box that reveals its awards one after another: the box opens and the first award drops
// out; each further award replaces the previous one when the player asks to go on or a delay has
// passed; after the last the box may play its hide clip. The box knows nothing of wallets: each
// award comes as a factory that builds its view.
//
// The clips' markers create each award ("reward_dropped"), hand it to the box's awards
// ("reward_displayed") and play the award's feedback ("award_feedback"); a clip jumped to its end
// still fires them. An award whose view cannot be built is skipped with a message, and the reveal
// always reaches its end, with or without clips.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/PaymentValue.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Injection.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "rating/OrvikRatingService.h"
#include "screen/feedback/IFeedbackService.h"

namespace BW::Ui::Gifts {

inline constexpr const char* kRewardDroppedMarker = "reward_dropped";
inline constexpr const char* kRewardDisplayedMarker = "reward_displayed";
inline constexpr const char* kAwardFeedbackMarker = "award_feedback";

enum class OpenState { NotOpened = 0, InOpeningProcess = 1, Opened = 2 };

struct AwardInfo {
  // Builds the award's view; nullptr (or a throw) when it cannot.
  std::function<engine::RectTransform*()> CreateAward;
  std::function<void(engine::Node&)> OnAwardDroppedOut;
  // Replaces the default exit (float up and fade out) when set.
  std::function<void(engine::Node&)> OnAwardExit;
  explicit AwardInfo(std::function<engine::RectTransform*()> createAward) : CreateAward(std::move(createAward)) {}
};

struct Configuration {
  std::vector<AwardInfo> rewards;
  bool HideWithLast = false;
  // Unset: the box's default delay.
  std::optional<float> MoveNextDelay;
  explicit Configuration(std::vector<AwardInfo> rewards) : rewards(std::move(rewards)) {}
};

// The box's clips on its timeline director.
class GiftAnimation final : public engine::Component, public engine::IInjectable {
 public:
  std::shared_ptr<const engine::TimelineAsset> openClip, dropOutClip, hideClip;
  // Where a new award sits while it drops out.
  engine::Ref<engine::RectTransform> rewardContainer;

  void Construct(std::shared_ptr<Screen::IFeedbackService> feedbackService) { feedbackService_ = std::move(feedbackService); }
  void Inject(engine::Container& container, const engine::InstantiateArgs& args) override;

  void PlayOpenAnimation(std::function<void()> onRewardDropped);
  void PlayDropAnimation(std::function<void()> onRewardDropped);
  void PlayHideAnimation();
  // A clip that is playing jumps to its end (its markers fire) and its feedback stops.
  void SkipCurrentAnimation();
  bool IsPlaying() const;

  void RewardDroppedHandler();
  void RewardDisplayedHandler() { OnAwardDisplayed.Raise(); }
  void AwardFeedbackHandler();

  engine::Signal<> OnAwardDisplayed;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Start(std::shared_ptr<const engine::TimelineAsset> clip, std::function<void()> onRewardDropped);
  engine::TimelineDirector* Director();
  void Feedback(Screen::FeedbackType type) const;

  std::shared_ptr<Screen::IFeedbackService> feedbackService_;
  std::function<void()> pendingDrop_;
  engine::CancellationTokenSource skip_;
  engine::ScopedConnection markers_;
};

class Gift;

// The reveal itself, owned by its box.
class GiftOpenStrategy {
 public:
  GiftOpenStrategy(Gift& gift, GiftAnimation* animation) : gift_(gift), animation_(animation) {}

  engine::Task<> Open(Configuration configuration, engine::CancellationToken token);
  void MoveNext();
  OpenState State() const { return openState_; }
  const std::vector<AwardInfo>& Awards() const;

 private:
  engine::Task<> WaitGoOn(engine::CancellationToken token);
  engine::Task<> WaitWhilePlaying(engine::CancellationToken token);
  void CreateAward(std::size_t index);
  void ExitCurrent();

  Gift& gift_;
  GiftAnimation* animation_;
  OpenState openState_ = OpenState::NotOpened;
  float moveNextDelay_ = 0;
  engine::Ref<engine::RectTransform> currentView_;
  std::optional<std::size_t> current_;
  bool skipRequested_ = false;
  std::optional<Configuration> configuration_;
};

class Gift final : public engine::Component {
 public:
  float defaultMoveNextDelay = 2.0f;
  // Where revealed awards stay.
  engine::Ref<engine::Node> awardsContainer;

  // Starts the reveal; it runs frame by frame and stops with the box.
  void Open(Configuration configuration);
  // The player asks to go on now: a running clip jumps to its end and a pending wait ends.
  void MoveNext();
  // The box fades to nothing in 0.3 s, then onCompleted runs.
  engine::Tween Fade(std::function<void()> onCompleted);
  OpenState State() const { return strategy_ ? strategy_->State() : OpenState::NotOpened; }
  // Every award under the awards container, in order, those already gone included.
  std::vector<engine::Node*> GetVisibleAwards() const;

  engine::Signal<> OnGiftOpened;

 protected:
  void Awake() override;

 private:
  std::unique_ptr<GiftOpenStrategy> strategy_;
};

// One award: its icon and its amount.
class AwardUI final : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> countText;
  std::string countFormat = "+{0}";

  void Set(const Economy::PaymentValue& payment, const Rating::AwardViewData& view);
  engine::RectTransform* UiRect();

 private:
  engine::RectTransform* rect_ = nullptr;
};

}  // namespace BW::Ui::Gifts
