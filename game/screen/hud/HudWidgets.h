#pragma once
// The small views of the game screen's HUD: the level label, the hint button (its badge, its kind
// and its wallet's count) and the booster bar that decides the badge once.

#include <memory>

#include "economy/hud/WalletCounter.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/IGameModel.h"
#include "ui/widgets/StateView.h"

namespace BW::Gameplay {
class GameHintsService;
}

namespace BW::Screen {

// "Level 12" from the English tables, with the hard and bonus markers of the level.
class LevelLabel : public engine::Component {
 public:
  LevelLabel(engine::Text& levelText, engine::Node* hardMarker, engine::Node* bonusMarker);
  void SetLevel(const Gameplay::IGameModel& model);
  const std::string& Shown() const;

 private:
  engine::Ref<engine::Text> levelText_;
  engine::Ref<engine::Node> hardMarker_, bonusMarker_;
};

// The hint button's face: the charge count of its wallet while there are charges, else the ad
// icon. It follows the counter's shown count, so held-back charges count as spent.
class GameHintButton : public engine::Component {
 public:
  GameHintButton(engine::Button& button, Economy::WalletCounter* walletCounter, engine::Node* adIcon,
                 engine::Node* countContainer);
  engine::Button& Button() const { return *button_.Get(); }
  engine::Signal<>& Clicked() { return button_.Get()->Clicked; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateContent();

  engine::Ref<engine::Button> button_;
  engine::Ref<Economy::WalletCounter> counter_;
  engine::Ref<engine::Node> adIcon_, countContainer_;
  engine::ScopedConnection changed_;
};

class DirectionHintButton : public engine::Component {
 public:
  enum class BadgeType { Ad = 0, Coins = 1 };
  enum class HintType { Direction = 0, SkipLevel = 1 };

  struct Parts {
    GameHintButton* button = nullptr;
    engine::Node* enabledImage = nullptr;   // shown while the button takes taps
    engine::Node* disabledImage = nullptr;  // shown while it does not
    engine::Node* badgeContainer = nullptr;
    engine::Text* priceText = nullptr;
    Ui::StateView<BadgeType> badge;
    Ui::StateView<HintType> hintType;
  };

  explicit DirectionHintButton(Parts parts);

  engine::Signal<>& Clicked() { return parts_.button->Clicked(); }
  void Enable() { UpdateInteractable(true); }
  void Disable() { UpdateInteractable(false); }
  bool IsInteractable() const { return interactable_; }
  void SetAdState();
  void SetCoinsState(int amount);
  void SetHintType(bool isSkipLevel);
  HintType CurrentHintType() const { return parts_.hintType.Current(); }
  BadgeType CurrentBadge() const { return parts_.badge.Current(); }

 private:
  void UpdateInteractable(bool value);

  Parts parts_;
  bool interactable_ = true;
};

// Under the hint button: shows its coin price when hints are sold for coins, else the ad badge.
// Decided once; a later price change shows from the next screen on.
//
// Above it, the bubble offering coins for an ad. Its timeline (appear, hold, fade) is played once
// into a sequence kept after it completes and paused at once, so ShowBubble only rewinds it; the
// bubble comes up when the timeline reaches its callback item, which the bar hears only while
// enabled, and goes once the sequence completes.
class BoosterBar : public engine::Component {
 public:
  struct Bubble {
    engine::Node* node = nullptr;
    engine::TweenTimeline* timeline = nullptr;
    engine::CallbackTimelineItem* showCallback = nullptr;
  };

  // No hint service: the ad badge.
  BoosterBar(DirectionHintButton& hintButton, const Gameplay::GameHintsService* hints, Bubble bubble);

  // From the start of the timeline, its delay included.
  void ShowBubble();
  const engine::Sequence& BubbleSequence() const { return sequence_; }
  bool IsBubbleShown() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetBubbleShown(bool shown);

  Bubble bubble_;
  engine::Ref<engine::Node> bubbleNode_;
  engine::Ref<engine::TweenTimeline> timeline_;
  engine::Sequence sequence_;
  engine::ScopedConnection reached_, completed_;
};

}  // namespace BW::Screen
