#pragma once
// Pays out a full piggy bank at the end of a level. It shows the coins (and league stars) the bank
// holds and a strip along which a cursor keeps moving; a multiply stops the cursor and, after a
// rewarded ad (or at once when it is free), multiplies both by the factor under the cursor, counts
// them up and closes. Continue closes without multiplying. The popup pays nothing itself: its opener
// reads ResultCoins and ResultStars once it has closed.
//
// A multiply while the cursor has not yet entered an area, or once one is under way (an ad on
// screen, a multiply done), does nothing.

#include <optional>

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

#include "ads/IAdsService.h"
#include "engine/async/Task.h"
#include "engine/core/Signal.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screen/feedback/IFeedbackService.h"
#include "ui/BaseUiSpawned.h"
#include "ui/IUiController.h"
#include "ui/multiplier/MultiplyWidget.h"
#include "ui/widgets/StateView.h"

namespace BW::Ui::Multiply {

class RewardMultiplierPopup final : public UiSpawn::BaseUiSpawned {
 public:
  enum class State { Default = 0, Multiplied = 1 };
  static constexpr const char* kPlacement = "reward_multiply";

  engine::Ref<MultiplyWidget> multiplyWidget;
  std::vector<engine::Ref<MultiplierIcon>> multiplierIcons;
  engine::Ref<engine::Button> multiplyButton;
  engine::Ref<engine::Button> continueButton;
  engine::Ref<engine::Text> coinCountText;
  engine::Ref<engine::Text> starsCountText;
  engine::Ref<engine::Node> starsContainer;
  engine::Ref<engine::Node> adIcon;
  engine::Ref<engine::RectTransform> coinsIcon;
  engine::Ref<engine::RectTransform> starsIcon;
  StateView<State> stateView;
  // The count-up; without one the counters change and the popup closes after the delay alone.
  engine::Ref<engine::TweenTimeline> multiplyTimeline;
  float multiplyCounterDelay = 1.0f;

  void Construct(std::shared_ptr<Ads::IAdsService> adsService, std::shared_ptr<Screen::IFeedbackService> feedbackService);
  void Inject(engine::Container& container, const engine::InstantiateArgs& args) override;

  // Called by the opener once the popup exists.
  void Setup(int coins, int stars, bool adFree);

  int ResultCoins() const { return resultCoins_; }
  int ResultStars() const { return resultStars_; }
  float SelectedMultiplier() const { return selectedMultiplier_; }
  State CurrentState() const { return stateView.Current(); }
  engine::RectTransform* CoinsIconTransform() const { return coinsIcon.Get(); }
  engine::RectTransform* StarsIconTransform() const { return starsIcon.Get(); }

  // Once the amounts were multiplied, before the count-up plays.
  engine::Signal<> Multiplied;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Task<> MultiplyTap();
  void MultiplyAndClose();
  void ShowCounters(int coins, int stars);
  void Feedback(Screen::FeedbackType type) const;

  std::shared_ptr<Ads::IAdsService> adsService_;
  std::shared_ptr<Screen::IFeedbackService> feedbackService_;
  bool adFree_ = false;
  // From the tap to the end: an ad on screen or a multiply done.
  bool multiplyBusy_ = false;
  bool multiplied_ = false;
  int coins_ = 0;
  int stars_ = 0;
  int resultCoins_ = 0;
  int resultStars_ = 0;
  float selectedMultiplier_ = 1;
  engine::Sequence countUp_;
  engine::ConnectionBag bindings_;
};

// What the level flow pays after the popup: the multiplied amounts when a multiply went through,
// else those it was given.
struct MultiplierPayout {
  int coins = 0;
  int stars = 0;
  float multiplier = 1;
  bool multiplied = false;
  // Where the popup's coin and star icons stood as it began to close, for the flights that
  // follow; none when the popup could not be opened.
  std::optional<glm::vec3> coinsIconPosition;
  std::optional<glm::vec3> starsIconPosition;
};

// Opens "RewardMultiplierPopup", sets it up and completes with the payout once it begins to close;
// a popup that cannot be opened pays what it was given, at once. onMultiplied runs when a multiply
// goes through, before the count-up (the moment for analytics).
engine::Task<MultiplierPayout> ShowRewardMultiplier(IUiController& ui, int coins, int stars, bool adFree,
                                                    std::function<void(const RewardMultiplierPopup&)> onMultiplied = {});

}  // namespace BW::Ui::Multiply
