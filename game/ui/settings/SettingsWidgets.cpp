/*
 * Carries taps upwards as signals: a button's Clicked flips the ToggleButton, whose OnClick
 * reaches the SettingsPanel, which raises its own. Values set from code go down through SetActive,
 * which changes state and look but raises nothing, so the two directions cannot loop. The toggle
 * connects in Start, while the panel and the header connect in OnEnable and let go in OnDisable.
 */
#include "ui/settings/SettingsWidgets.h"

#include "engine/di/Container.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiTweens.h"

namespace BW::Ui::Settings {

void ToggleButton::Inject(engine::Container& container, const engine::InstantiateArgs&) {
  // The service is optional here. OnToggle checks for it, so a toggle without one still works,
  // just without feedback.
  Construct(container.TryResolve<Screen::IFeedbackService>());
}

void ToggleButton::Start() {
  if (engine::Button* button = toggleButton.Get()) clicked_ = button->Clicked.Connect([this] { OnToggle(); });
}

void ToggleButton::OnToggle() {
  // A plain switch only turns on; turning it off is someone else's business.
  if (!isCanUncheck_ && active_) return;
  SetActive(isCanUncheck_ ? !active_ : true);
  // The state is already updated here, so a listener that asks Active() gets the new value.
  OnClick.Raise(active_);
  if (feedbackService_) feedbackService_->Feedback(Screen::FeedbackType::ToggleTap);
}

void ToggleButton::SetActive(bool active) {
  active_ = active;
  // A second tap mid-slide sends the knob back from where it stands.
  tween_.Kill(false);
  if (engine::Image* image = toggleColorImage.Get()) image->color = active ? toggleOnColor : toggleOffColor;
  if (engine::RectTransform* knob = toggleHandler.Get()) {
    tween_ = engine::DoAnchorPos(*knob, {active ? enabledXPos : disabledXPos, 0}, kSlideTime);
    tween_.SetLink(GetNode());
  }
}

void SettingsPanel::Start() {
  if (ToggleButton* toggle = toggleBtn.Get()) toggle->SetUncheckMode(true);
}

void SettingsPanel::OnEnable() {
  ToggleButton* toggle = toggleBtn.Get();
  if (!toggle) return;
  toggled_ = toggle->OnClick.Connect([this](bool value) {
    // Stored before the panel raises its own signal, for listeners that read Active().
    active_ = value;
    if (ToggleButton* t = toggleBtn.Get()) t->SetActive(value);
    OnClick.Raise(value);
  });
}

void SettingsPanel::OnDisable() { toggled_ = {}; }

void SettingsPanel::SetActive(bool value) {
  active_ = value;
  if (ToggleButton* toggle = toggleBtn.Get()) toggle->SetActive(value);
}

void Navigation::OnEnable() {
  if (engine::Button* button = exitButton.Get()) exitClicked_ = button->Clicked.Connect([this] { OnExit.Raise(); });
}

void Navigation::OnDisable() { exitClicked_ = {}; }

void Navigation::SetLabel(const std::string& text) {
  if (engine::Text* text_ = label.Get()) text_->SetText(text);
}

}  // namespace BW::Ui::Settings
