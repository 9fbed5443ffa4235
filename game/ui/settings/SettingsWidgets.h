#pragma once
// The parts of the settings screen: an animated on/off switch, the settings row that wraps one, and
// the screen's header with its exit button.

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Injection.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screen/feedback/IFeedbackService.h"

namespace BW::Ui::Settings {

// A tap turns it on; with uncheck mode a tap flips it either way. The knob slides to its side in
// 0.05 s while the colour changes at once.
class ToggleButton : public engine::Component, public engine::IInjectable {
 public:
  static constexpr double kSlideTime = 0.05;

  engine::Ref<engine::RectTransform> toggleHandler;
  engine::Ref<engine::Button> toggleButton;
  float enabledXPos = 46.5f;
  float disabledXPos = -46.5f;
  engine::Ref<engine::Image> toggleColorImage;
  glm::vec4 toggleOnColor{0.28f, 0.74f, 0.42f, 1};
  glm::vec4 toggleOffColor{0.7f, 0.72f, 0.78f, 1};

  void Construct(std::shared_ptr<Screen::IFeedbackService> feedbackService) { feedbackService_ = std::move(feedbackService); }
  void Inject(engine::Container& container, const engine::InstantiateArgs& args) override;

  // Shows the value without raising OnClick.
  virtual void SetActive(bool active);
  void SetUncheckMode(bool canUncheck) { isCanUncheck_ = canUncheck; }
  bool Active() const { return active_; }

  engine::Signal<bool> OnClick;

 protected:
  void Start() override;

 private:
  void OnToggle();

  std::shared_ptr<Screen::IFeedbackService> feedbackService_;
  engine::Tween tween_;
  engine::ScopedConnection clicked_;
  bool isCanUncheck_ = false;
  bool active_ = false;
};

// A settings row: every tap flips its switch and is passed on as OnClick.
class SettingsPanel : public engine::Component {
 public:
  engine::Ref<ToggleButton> toggleBtn;

  // Shows the value without raising OnClick.
  void SetActive(bool value);
  bool Active() const { return active_; }

  engine::Signal<bool> OnClick;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool active_ = false;
  engine::ScopedConnection toggled_;
};

// The header of a screen: its title and the exit button.
class Navigation : public engine::Component {
 public:
  engine::Ref<engine::Button> exitButton;
  engine::Ref<engine::Text> label;

  void SetLabel(const std::string& text);

  engine::Signal<> OnExit;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::ScopedConnection exitClicked_;
};

}  // namespace BW::Ui::Settings
