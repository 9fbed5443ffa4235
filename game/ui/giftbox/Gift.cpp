/*
 * Opens a gift by presenting its awards one after another in step with timeline clips. Gift starts
 * the strategy's coroutine, which plays the open clip for the first award and the drop-out clip
 * for later ones; markers in the clips call back to create the award's view and to move it to the
 * awards container. Between awards the coroutine waits for a delay or for MoveNext. Without an
 * animation component, or without a clip, the view is created at once.
 */
#include "ui/giftbox/Gift.h"

#include <exception>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/localization/CompositeFormat.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeLifetime.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "utilities/animation/DirectorExtension.h"
#include "utilities/tasks/AsyncTaskUtils.h"
#include "utilities/ui/UiRectExtensions.h"

namespace BW::Ui::Gifts {

// The feedback service is optional: when none is bound the pointer stays null and Feedback does
// nothing.
void GiftAnimation::Inject(engine::Container& container, const engine::InstantiateArgs&) {
  Construct(container.TryResolve<Screen::IFeedbackService>());
}

void GiftAnimation::Awake() {
  engine::TimelineDirector* director = Director();
  markers_ = director->MarkerReached.Connect([this](const std::string& marker) {
    if (marker == kRewardDroppedMarker) RewardDroppedHandler();
    else if (marker == kRewardDisplayedMarker) RewardDisplayedHandler();
    else if (marker == kAwardFeedbackMarker) AwardFeedbackHandler();
  });
}

void GiftAnimation::OnDestroy() { Utilities::TryCancelAndDispose(skip_); }

// Adds a director when the node has none, so callers can use the result without a null check.
engine::TimelineDirector* GiftAnimation::Director() {
  engine::TimelineDirector* director = GetNode().GetComponent<engine::TimelineDirector>();
  return director ? director : &GetNode().AddComponent<engine::TimelineDirector>();
}

// A fresh token source replaces the cancelled one, or feedback for this clip would start out
// cancelled. The callback is stored before playback so that the drop marker finds it.
void GiftAnimation::Start(std::shared_ptr<const engine::TimelineAsset> clip, std::function<void()> onRewardDropped) {
  Utilities::TryCancelAndDispose(skip_);
  skip_ = engine::CancellationTokenSource();
  pendingDrop_ = std::move(onRewardDropped);
  if (!clip) {
    // Without its clip the award simply appears.
    RewardDroppedHandler();
    return;
  }
  Utilities::DirectorExtension::PlayStart(*Director(), std::move(clip));
}

void GiftAnimation::PlayOpenAnimation(std::function<void()> onRewardDropped) {
  Start(openClip, std::move(onRewardDropped));
  // Comes after Start, which replaces skip_; an earlier call would pass the previous clip's token.
  Feedback(Screen::FeedbackType::GiftOpen);
}

void GiftAnimation::PlayDropAnimation(std::function<void()> onRewardDropped) { Start(dropOutClip, std::move(onRewardDropped)); }

void GiftAnimation::PlayHideAnimation() {
  if (hideClip) Utilities::DirectorExtension::PlayStart(*Director(), hideClip);
}

// Jumps to the clip's end and cancels its feedback token. When nothing plays it returns early and
// leaves the token usable.
void GiftAnimation::SkipCurrentAnimation() {
  engine::TimelineDirector* director = Director();
  if (!director->IsPlaying()) return;
  director->SetTime(director->Duration());
  skip_.Cancel();
}

bool GiftAnimation::IsPlaying() const {
  const auto* director = GetNode().GetComponent<engine::TimelineDirector>();
  return director && director->IsPlaying();
}

// Runs the stored callback at most once. It is moved out and cleared before the call, so the
// marker and ExitCurrent can both come here without creating the award twice, and a callback that
// starts another clip does not lose the new one.
void GiftAnimation::RewardDroppedHandler() {
  if (!pendingDrop_) return;
  auto drop = std::move(pendingDrop_);
  pendingDrop_ = nullptr;
  drop();
}

void GiftAnimation::AwardFeedbackHandler() { Feedback(Screen::FeedbackType::GiftAward); }

void GiftAnimation::Feedback(Screen::FeedbackType type) const {
  if (feedbackService_) feedbackService_->Feedback(type, skip_.Token());
}

// Before the first Open this refers to a static empty list, so the returned reference is valid
// then too.
const std::vector<AwardInfo>& GiftOpenStrategy::Awards() const {
  static const std::vector<AwardInfo> none;
  return configuration_ ? configuration_->rewards : none;
}

engine::Task<> GiftOpenStrategy::Open(Configuration configuration, engine::CancellationToken token) {
  // Read before the configuration is moved from on the next line.
  moveNextDelay_ = configuration.MoveNextDelay.value_or(gift_.defaultMoveNextDelay);
  configuration_ = std::move(configuration);
  currentView_ = {};
  current_.reset();
  skipRequested_ = false;
  // Being a local of the coroutine, this connection also ends if the coroutine is cancelled
  // midway.
  engine::ScopedConnection displayed;
  if (animation_)
    displayed = animation_->OnAwardDisplayed.Connect([this] {
      if (engine::RectTransform* view = currentView_.Get()) view->GetNode().SetParent(gift_.awardsContainer.Get(), true);
    });
  openState_ = OpenState::InOpeningProcess;

  const std::size_t count = configuration_->rewards.size();
  const bool hideWithLast = configuration_->HideWithLast;
  const auto play = [this](bool open, std::size_t index) {
    auto create = [this, index] { CreateAward(index); };
    if (!animation_) create();
    else if (open) animation_->PlayOpenAnimation(create);
    else animation_->PlayDropAnimation(create);
  };
  // An empty gift still reaches Opened and raises OnGiftOpened, so listeners are not left waiting.
  if (count == 0) engine::LogWarning("Gift: opened without awards");
  // With three awards: open clip for 0, wait, exit 0; drop clip for 1, wait, skip to its end, exit
  // 1; drop clip for 2. The last award has no wait or exit here; the code below lets its clip
  // finish.
  for (std::size_t i = 0; i < count; ++i) {
    const bool last = i + 1 == count;
    if (i > 0) ExitCurrent();
    play(i == 0, i);
    if (last) break;
    co_await WaitGoOn(token);
    if (i > 0 && animation_) animation_->SkipCurrentAnimation();
  }
  if (count > 0) {
    co_await WaitWhilePlaying(token);
    if (hideWithLast && animation_) animation_->PlayHideAnimation();
  }
  openState_ = OpenState::Opened;
  displayed = {};
  gift_.OnGiftOpened.Raise();
}

// Ends on a skip request or once moveNextDelay_ has passed on the scaled clock: with a delay of
// 1.5 and a start at 10.0, the first check at 11.5 or later passes. Without a loop a skip request
// is needed.
engine::Task<> GiftOpenStrategy::WaitGoOn(engine::CancellationToken token) {
  engine::FrameLoop* loop = engine::FrameLoop::Current();
  const double start = loop ? loop->Now(engine::Clock::Scaled) : 0;
  engine::Task<> goOn = engine::WaitUntil(
      [this, start] {
        engine::FrameLoop* now = engine::FrameLoop::Current();
        return skipRequested_ || (now && now->Now(engine::Clock::Scaled) - start >= moveNextDelay_);
      },
      token);
  co_await goOn;
  // Cleared after the wait and not before it, so a request made while the award was being created
  // still counts, and one request advances one award.
  skipRequested_ = false;
}

engine::Task<> GiftOpenStrategy::WaitWhilePlaying(engine::CancellationToken token) {
  if (!animation_ || !animation_->IsPlaying()) co_return;
  engine::Task<> played = engine::WaitWhile([this] { return animation_->IsPlaying(); }, token);
  co_await played;
}

// The flag ends the wait between awards, and the clip jumps to its end. During the last award no
// wait follows, so the flag stays set until the next Open resets it.
void GiftOpenStrategy::MoveNext() {
  skipRequested_ = true;
  if (animation_) animation_->SkipCurrentAnimation();
}

void GiftOpenStrategy::CreateAward(std::size_t index) {
  current_ = index;
  // Cleared first so that a failed factory leaves no view of the previous award for ExitCurrent to
  // move again.
  currentView_ = {};
  const AwardInfo& info = configuration_->rewards[index];
  engine::RectTransform* view = nullptr;
  std::string why = "its factory gave no view";
  try {
    if (info.CreateAward) view = info.CreateAward();
  } catch (const std::exception& error) {
    why = std::string("its factory failed: ") + error.what();
  }
  if (!view) {
    // The log counts from one: index 0 of three awards is "award 1 of 3".
    engine::LogWarning("Gift: award " + std::to_string(index + 1) + " of " + std::to_string(configuration_->rewards.size()) +
                       " is skipped, " + why);
    // Nothing to look at: the next award need not wait for it.
    skipRequested_ = true;
    return;
  }
  engine::Node& node = view->GetNode();
  if (animation_ && animation_->rewardContainer) node.SetParent(&animation_->rewardContainer->GetNode(), false);
  Utilities::UiRectExtensions::ExpandToParentSize(*view);
  // The factory's own offset, rotation and scale would otherwise shift the view inside the reward
  // container.
  node.SetLocalPosition({0, 0, 0});
  node.SetLocalEulerAngles({0, 0, 0});
  node.SetLocalScale({1, 1, 1});
  if (info.OnAwardDroppedOut) info.OnAwardDroppedOut(node);
  currentView_ = view->GetRef<engine::RectTransform>();
}

// Retires the current award before the next one plays. Its view goes to the awards container even
// if the displayed marker never came. OnAwardExit, when given, replaces the default exit, which
// lifts the view by 100 and fades it over 0.4 seconds, then deactivates it without destroying it.
void GiftOpenStrategy::ExitCurrent() {
  // An award whose drop marker has not come yet is made before it is replaced.
  if (animation_) animation_->RewardDroppedHandler();
  engine::RectTransform* view = currentView_.Get();
  if (!view || !current_) return;
  engine::Node& node = view->GetNode();
  node.SetParent(gift_.awardsContainer.Get(), true);
  const AwardInfo& info = configuration_->rewards[*current_];
  if (info.OnAwardExit) {
    info.OnAwardExit(node);
    return;
  }
  engine::Sequence exit = engine::CreateSequence();
  exit.Append(engine::DoAnchorPos(*view, view->AnchoredPosition() + glm::vec2(0, 100), 0.4));
  if (auto* group = node.GetComponent<engine::CanvasGroup>()) exit.Join(engine::DoFade(*group, 0, 0.4));
  // The view may be destroyed before the tween ends, so the callback holds a ref and checks it.
  const engine::Ref<engine::Node> ref = node.GetRef();
  exit.AppendCallback([ref] {
    if (engine::Node* n = ref.Get()) n->SetActive(false);
  });
  exit.SetLink(node);
}

void Gift::Awake() {
  if (!GetNode().GetComponent<engine::CanvasGroup>()) GetNode().AddComponent<engine::CanvasGroup>();
  // The animation is looked up here once; null is allowed and makes awards appear without clips.
  strategy_ = std::make_unique<GiftOpenStrategy>(*this, GetNode().GetComponent<GiftAnimation>());
}

void Gift::Open(Configuration configuration) {
  if (!strategy_) Awake();
  // The coroutine works on the strategy this gift owns, so its token is tied to the gift's
  // destruction.
  strategy_->Open(std::move(configuration), engine::GetCancellationTokenOnDestroy(*this)).Forget();
}

void Gift::MoveNext() {
  if (strategy_) strategy_->MoveNext();
}

// Fades to zero over 0.3 seconds and leaves the node active; hiding or destroying it is up to
// onCompleted. The link ties the tween to the node's life.
engine::Tween Gift::Fade(std::function<void()> onCompleted) {
  engine::CanvasGroup* group = GetNode().GetComponent<engine::CanvasGroup>();
  if (!group) group = &GetNode().AddComponent<engine::CanvasGroup>();
  engine::Tween fade = engine::DoFade(*group, 0, 0.3);
  fade.SetEase(engine::Ease::OutSine).OnComplete(std::move(onCompleted)).SetLink(GetNode());
  return fade;
}

// Lists the awards container's children in child order, deactivated ones included; the list is
// empty when the container is gone.
std::vector<engine::Node*> Gift::GetVisibleAwards() const {
  std::vector<engine::Node*> awards;
  if (engine::Node* container = awardsContainer.Get())
    for (std::size_t i = 0; i < container->ChildCount(); ++i) awards.push_back(container->Child(i));
  return awards;
}

// An unset icon or text is skipped. With a countFormat of "x{0}", an amount of 5 shows as "x5".
void AwardUI::Set(const Economy::PaymentValue& payment, const Rating::AwardViewData& view) {
  if (engine::Image* image = icon.Get()) image->sprite = view.Icon;
  const engine::FormatArgument amount(payment.Amount);
  if (engine::Text* text = countText.Get()) text->SetPlainText(engine::FormatComposite(countFormat, {&amount, 1}));
}

// Cached after the first successful lookup; while none is found, later calls look again.
engine::RectTransform* AwardUI::UiRect() {
  if (!rect_) rect_ = GetNode().GetComponent<engine::RectTransform>();
  return rect_;
}

}  // namespace BW::Ui::Gifts
