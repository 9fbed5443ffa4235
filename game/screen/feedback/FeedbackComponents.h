#pragma once
// Scene components that raise a feedback type: one played by animations and controls, and one on a
// toggle that raises only when a tap really changed it.

#include <memory>

#include "engine/di/Container.h"
#include "engine/scene/Component.h"
#include "engine/scene/Injection.h"
#include "engine/ui/PointerEvents.h"
#include "screen/feedback/IFeedbackService.h"

namespace engine {
class Toggle;
}

namespace BW::Screen {

class FeedbackSource final : public engine::Component, public engine::IInjectable {
 public:
  explicit FeedbackSource(FeedbackType type = FeedbackType::None) : feedbackType(type) {}
  FeedbackType feedbackType;

  void Construct(std::shared_ptr<IFeedbackService> feedback) { feedback_ = std::move(feedback); }
  void Inject(engine::Container& container, const engine::InstantiateArgs&) override {
    Construct(container.Resolve<IFeedbackService>());
  }
  // Raises the type with no cancellation.
  void Play();

 private:
  std::shared_ptr<IFeedbackService> feedback_;
};

// On the toggle's node, added after the toggle so it hears the press and the click after it:
// remembers the state at the press and raises the type when the click leaves the toggle in another
// state. A click that changes nothing, and setting the toggle from code, raise nothing.
class ToggleFeedback final : public engine::Component,
                             public engine::IInjectable,
                             public engine::IPointerDownHandler,
                             public engine::IPointerClickHandler {
 public:
  FeedbackType feedbackType = FeedbackType::ToggleTap;
  engine::Toggle* toggle = nullptr;

  void Construct(std::shared_ptr<IFeedbackService> feedback) { feedback_ = std::move(feedback); }
  void Inject(engine::Container& container, const engine::InstantiateArgs&) override {
    Construct(container.Resolve<IFeedbackService>());
  }
  void OnPointerDown(engine::PointerEventData& event) override;
  void OnPointerClick(engine::PointerEventData& event) override;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<IFeedbackService> feedback_;
  bool stateAtPress_ = false;
};

}  // namespace BW::Screen
