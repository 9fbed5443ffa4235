#pragma once
// The rate-us prompt and its follow-up. A star tap is final: it is stored at once (the game never
// asks again), the stars fill up to it, and a second later four or five stars hand over to the
// store's review flow while one to three open the short follow-up popup instead. The result callback
// of whoever opened the prompt runs exactly once: after a close button or the back key, after the
// review flow, or when the follow-up closes.
//
// For three seconds after a star tap the prompt takes no input: further stars, the close buttons
// and the back key all wait, so a rating always reaches its review or its follow-up.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/IAnalyticsService.h"
#include "core/ISaveService.h"
#include "engine/async/Task.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "screen/style/GameSettings.h"
#include "ui/BaseUiSpawned.h"
#include "ui/IUiController.h"
#include "ui/PopupMate.h"
#include "ui/rateus/RateUsProviders.h"

namespace BW::Ui::RateUs {

struct InitRateUsData {
  std::function<void()> onResult;
  // The 1-based place of the prompting level among the configured ones.
  int Iteration = 0;
  void InvokeResultAction() const {
    if (onResult) onResult();
  }
};

// One star. The rating is its place among its parent's children, so the stars are the first
// children of one parent, lowest first.
class RateStar final : public engine::Component {
 public:
  // An image (sprite and colour) or a tinted glyph (colour).
  engine::Ref<engine::Graphic> image;
  engine::Ref<engine::Button> button;
  // How a lit and an unlit star look.
  std::string litSprite, unlitSprite;
  glm::vec4 litColor{1, 0.78f, 0.2f, 1}, unlitColor{0.82f, 0.83f, 0.88f, 1};

  void SetStarSprite(bool lit);
  bool IsLit() const { return lit_; }
  // Swells and settles after `delay` seconds, so the lit stars fill up as a wave.
  void Punch(double delay);

  engine::Signal<int> OnStarClick;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::ScopedConnection clicked_;
  engine::Sequence punch_;
  bool lit_ = false;
};

// Runs its opener's callback once, whichever way it closes.
class ResultOnce {
 public:
  void Set(InitRateUsData data) { data_ = std::move(data); }
  const InitRateUsData& Data() const { return data_; }
  void Run() {
    if (done_) return;
    done_ = true;
    data_.InvokeResultAction();
  }

 private:
  InitRateUsData data_;
  bool done_ = false;
};

class RateUsPopup final : public UiSpawn::BaseUiSpawned {
 public:
  engine::Ref<UiSpawn::PopupMate> matePanel;
  std::vector<engine::Ref<engine::Button>> closeButtons;
  std::vector<engine::Ref<RateStar>> stars;
  float blockInputDuration = 3.0f;
  float selectionDelay = 1.0f;

  void Construct(std::shared_ptr<IUiController> uiController, std::shared_ptr<Core::ISaveService> saveService,
                 std::shared_ptr<Analytics::IAnalyticsService> analytics,
                 std::shared_ptr<const Screen::GameSettings> gameSettings, std::shared_ptr<IRateUsProvider> provider);
  void Inject(engine::Container& container, const engine::InstantiateArgs& args) override;

  // Keeps the opener's callback and reports the prompt to analytics.
  void SetRateUsData(InitRateUsData data);

  // For buttons of the template.
  void CloseAfterNativePopup();
  void CloseAfterLowRating() { Close(); }
  void EnableInputFromScreen(bool enable);
  bool InputEnabled() const { return inputEnabled_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  std::unique_ptr<NativeExitButton::BaseNativeButtonProvider> PrepareNativeButtonProvider() override;

 private:
  void SimpleClose();
  engine::Task<> OnStarClicked(int index);
  engine::Task<> BlockInput();

  std::shared_ptr<IUiController> uiController_;
  std::shared_ptr<Core::ISaveService> saveService_;
  std::shared_ptr<Analytics::IAnalyticsService> analytics_;
  std::shared_ptr<const Screen::GameSettings> settings_;
  std::shared_ptr<IRateUsProvider> provider_;
  ResultOnce result_;
  bool inputEnabled_ = true;
  engine::ConnectionBag bindings_;
};

class SadRateUsPopup final : public UiSpawn::BaseUiSpawned {
 public:
  engine::Ref<UiSpawn::PopupMate> matePanel;
  std::vector<engine::Ref<engine::Button>> closeButtons;

  void SetRateUsData(InitRateUsData data) { result_.Set(std::move(data)); }
  // Runs the opener's callback, then closes (the back key too).
  void Close() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  ResultOnce result_;
  engine::ConnectionBag bindings_;
};

}  // namespace BW::Ui::RateUs
