#pragma once
// What the platform back button does to the one screen or popup the UI controller asks. Each
// element owns its handler, so a handler never outlives the element it points at.

#include <functional>

namespace BW::Ui::UiSpawn {
class BaseUiSpawned;
}

namespace BW::Ui::NativeExitButton {

class BaseNativeButtonProvider {
 public:
  explicit BaseNativeButtonProvider(UiSpawn::BaseUiSpawned& rootUi) : rootUi_(rootUi) {}
  virtual ~BaseNativeButtonProvider() = default;
  BaseNativeButtonProvider(const BaseNativeButtonProvider&) = delete;
  BaseNativeButtonProvider& operator=(const BaseNativeButtonProvider&) = delete;

  virtual void OnEscapeNativeButton() = 0;

 protected:
  UiSpawn::BaseUiSpawned& rootUi_;
};

// Back closes the element while it is shown; once its close has begun a second press does nothing.
class DefaultNativeButtonProvider final : public BaseNativeButtonProvider {
 public:
  using BaseNativeButtonProvider::BaseNativeButtonProvider;
  void OnEscapeNativeButton() override;
};

// Back is swallowed (the game screen; a notice whose close buttons are hidden).
class NotSupportNativeButtonProvider final : public BaseNativeButtonProvider {
 public:
  using BaseNativeButtonProvider::BaseNativeButtonProvider;
  void OnEscapeNativeButton() override {}
};

// Back runs the element's own action while it is shown (a close that must report a result first).
class SpecialActionNativeButtonProvider final : public BaseNativeButtonProvider {
 public:
  SpecialActionNativeButtonProvider(std::function<void()> onButton, UiSpawn::BaseUiSpawned& rootUi)
      : BaseNativeButtonProvider(rootUi), onButton_(std::move(onButton)) {}
  void OnEscapeNativeButton() override;

 private:
  std::function<void()> onButton_;
};

}  // namespace BW::Ui::NativeExitButton
