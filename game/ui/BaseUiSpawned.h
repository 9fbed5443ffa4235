#pragma once
// The root component of every screen and popup: its fade-in when enabled, its close sequence, the
// overlap mark the UI controller keeps, and its back-button handler.
//
// Life of an element: created and enabled (fading in, IsShowed) -> named (SetSpawnData) -> handed
// to its opener -> registered by the controller -> Close: OnClose, no longer interactable, fading
// out -> OnCloseImmediately -> its node destroyed. Close runs once; later calls do nothing. An
// element whose node is destroyed without Close still raises OnClose once, when it is freed, so
// whoever waits for it (the controller, an awaiting opener) is never left holding a dead element.
//
// The open time is animationTime when useCustomTime is set, else the game settings'
// openUiDefaultTime; it is used for both fades.

#include <memory>
#include <string>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Injection.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "screen/style/GameSettings.h"
#include "ui/NativeButtonProviders.h"

namespace BW::Ui::UiSpawn {

class BaseUiSpawned : public engine::Component, public engine::IInjectable {
 public:
  // Template data. Without a canvas group the element uses the one on its node, adding one if none.
  engine::Ref<engine::CanvasGroup> canvasGroup;
  bool useCustomTime = false;
  float animationTime = 0.25f;

  // Takes the game settings from the container (the open time); without them the code default stands.
  void Inject(engine::Container& container, const engine::InstantiateArgs& args) override;
  void Construct(std::shared_ptr<const Screen::GameSettings> gameSettings);

  // The name the element was spawned with ("ShopPopup").
  const std::string& ElementId() const { return elementId_; }
  // True from the start of the fade-in to the start of the close.
  bool IsShowed() const { return isShowed_; }
  // True while another element of the same kind lies above it.
  bool IsOverlapped() const { return isOverlapped_; }
  // True once the close has begun (by Close or by the node going away).
  bool IsClosing() const { return closing_; }
  // The back-button handler chosen when the element was last enabled.
  NativeExitButton::BaseNativeButtonProvider* NativeButtonProvider() const { return nativeButtonProvider_.get(); }
  engine::CanvasGroup* Group() const { return canvasGroup.Get(); }

  void SetSpawnData(std::string elementId) { elementId_ = std::move(elementId); }
  // Alpha 0, interactable, IsShowed; then fades to 1 over the open time (at once for 0).
  void Show();
  // The close sequence: OnClose, not interactable, IsShowed false, fade to 0 over the open time
  // (a time of 0 still waits for the next tween step), then CloseImmediately. Only the first call acts.
  virtual void Close();
  // OnCloseImmediately, then the node is destroyed (at the end of the frame).
  void CloseImmediately();
  void SetInteractable(bool interactable);
  // Sets the mark; OverlappedChanged only when it flips.
  void MarkAsOverlapped(bool overlapped);

  // Raised first thing in the close; handlers run in the order they were added.
  engine::Signal<BaseUiSpawned&> OnClose;
  // Raised just before the node is destroyed by CloseImmediately.
  engine::Signal<BaseUiSpawned&> OnCloseImmediately;
  engine::Signal<> OverlappedChanged;

 protected:
  void Awake() override;
  // The enabling reaction: a fresh back-button handler and the fade-in. Overrides call it.
  void OnEnable() override;
  void OnDestroy() override;
  // The back-button handler for this element; the base closes it on back.
  virtual std::unique_ptr<NativeExitButton::BaseNativeButtonProvider> PrepareNativeButtonProvider();
  void SetButtonProvider(std::unique_ptr<NativeExitButton::BaseNativeButtonProvider> provider);
  float GetAnimationTime() const;
  // Stops the fade-in or fade-out running now (the alpha stays where it is).
  void StopFade() { fade_.Kill(); }

 private:
  void InitNativeButtonProvider();
  void BeginClose();

  std::shared_ptr<const Screen::GameSettings> gameSettings_;
  std::unique_ptr<NativeExitButton::BaseNativeButtonProvider> nativeButtonProvider_;
  std::string elementId_;
  bool isShowed_ = false;
  bool isOverlapped_ = false;
  bool closing_ = false;
  engine::Tween fade_;
};

}  // namespace BW::Ui::UiSpawn
