#pragma once
// The press feel of a button: its target shrinks while the pointer holds it and grows back on
// release, and a click plays the tap feedback. A button the game has switched off does not move.

#include <memory>

#include "engine/core/Signal.h"
#include "engine/di/Container.h"
#include "engine/scene/Component.h"
#include "engine/scene/Injection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"
#include "screen/feedback/IFeedbackService.h"

namespace engine {
class Button;
}

namespace BW::Animations {

class ButtonClickScaleAnimation : public engine::Component,
                                  public engine::IInjectable,
                                  public engine::IPointerDownHandler,
                                  public engine::IPointerUpHandler {
 public:
  bool withDefaultFeedback = true;
  // Played instead of the tap when withDefaultFeedback is off.
  Screen::FeedbackType customFeedbackType = Screen::FeedbackType::ButtonTap;
  float animationTime = 0.15f;
  float targetValue = 0.85f;

  void Construct(std::shared_ptr<Screen::IFeedbackService> feedbackService) { feedbackService_ = std::move(feedbackService); }
  void Inject(engine::Container& container, const engine::InstantiateArgs&) override {
    Construct(container.Resolve<Screen::IFeedbackService>());
  }

  void OnPointerDown(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;

 protected:
  // What shrinks: this node.
  virtual engine::Node& GetTarget() { return GetNode(); }
  void Awake() override;

 private:
  void ScaleTo(float scale);

  engine::Button* button_ = nullptr;
  engine::ScopedConnection clicked_;
  engine::Tween tween_;
  std::shared_ptr<Screen::IFeedbackService> feedbackService_;
};

// The same feel on another node (an icon inside a larger hit area); this node when none is set.
class ButtonClickTargetScaleAnimation final : public ButtonClickScaleAnimation {
 public:
  engine::Ref<engine::Node> target;

 protected:
  engine::Node& GetTarget() override;
};

}  // namespace BW::Animations
