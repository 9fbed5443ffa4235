/*
 * Holds the state behind the open elements: one chain of entries for screens, one for popups, the
 * names of popups being spawned, the last replaced id and the back-button connection. The public
 * calls append to the chains, and the private close handlers shrink them when an element reports
 * its close. The current screen and the top popup are read from the chain ends and not stored
 * separately, so they cannot drift from the chains.
 */
#pragma once
// The UI controller of the game scene (see IUiController). Owned by the scene's container; holds
// checked references to its elements, so an element freed under it is simply skipped. It listens
// to the back button while enabled (from construction).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "ui/IUiController.h"
#include "ui/IUiSpawnServices.h"
#include "ui/IUserInputService.h"

namespace BW::Ui {

// The using-declarations inside matter: the overrides would otherwise hide the base's typed
// templates of the same names.
class UiController final : public IUiController {
 public:
  // Both spawn services are used without a null check and must be given; the input service may be
  // null.
  UiController(std::shared_ptr<UiSpawn::IScreenSpawnService> screenSpawnService,
               std::shared_ptr<UiSpawn::IPopupSpawnService> popupSpawnService,
               std::shared_ptr<Services::InputService::IUserInputService> userInputService,
               engine::Ref<engine::Canvas> mainCanvas);

  engine::Canvas* MainCanvas() const override { return mainCanvas_.Get(); }
  int OpenedUIElementsCount() const override { return static_cast<int>(screens_.size() + popups_.size()); }
  const std::optional<std::string>& ReplacedScreen() const override { return replacedScreen_; }
  // Also nullptr when the top entry's element has been freed but its entry is still there.
  BaseUiSpawned* CurrentScreen() const override { return screens_.empty() ? nullptr : screens_.back().element.Get(); }
  BaseUiSpawned* TopPopup() const override { return popups_.empty() ? nullptr : popups_.back().element.Get(); }

  using IUiController::ReplaceAllScreensWith;
  using IUiController::ReplaceCurrentScreen;
  using IUiController::ShowPopup;
  using IUiController::StackScreen;
  void ReplaceAllScreensWith(const std::string& screenName, engine::Ref<engine::Node> parent, const UiElementType& type,
                             const SpawnCallback& onScreenSpawned) override;
  void ReplaceCurrentScreen(const std::string& screenName, engine::Ref<engine::Node> parent, const UiElementType& type,
                            const SpawnCallback& onScreenSpawned) override;
  void StackScreen(const std::string& screenName, engine::Ref<engine::Node> parent, const UiElementType& type,
                   const SpawnCallback& onScreenSpawned) override;
  BaseUiSpawned* ShowPopup(const std::string& popupName, engine::Ref<engine::Node> parent, const UiElementType& type,
                           const SpawnCallback& onPopupSpawned) override;

  // Listens to the back button only while enabled.
  void SetEnabled(bool enabled);
  bool Enabled() const { return backButton_.Connected(); }

  // Names whose spawn has begun and is not yet registered.
  const std::vector<std::string>& SpawningPopups() const { return spawningPopups_; }

 private:
  // One registered element together with the subscription that takes it out of its chain when it
  // closes.
  struct Entry {
    engine::Ref<BaseUiSpawned> element;
    // Kept beside the element so that RemoveCurrentScreen can cut it before closing the screen.
    engine::ScopedConnection onClose;
  };

  // Call only with a non-empty stack; raises OnOpenedCountChanged once per removed screen.
  void RemoveCurrentScreen();
  void OnScreenClosed(BaseUiSpawned& screen);
  void OnPopupClosed(BaseUiSpawned& popup);
  void OnNativeExitButtonPressed();
  static void MarkLast(const std::vector<Entry>& chain, bool overlapped);
  static void Erase(std::vector<Entry>& chain, const BaseUiSpawned& element);

  std::shared_ptr<UiSpawn::IScreenSpawnService> screenSpawnService_;
  std::shared_ptr<UiSpawn::IPopupSpawnService> popupSpawnService_;
  std::shared_ptr<Services::InputService::IUserInputService> userInputService_;
  engine::Ref<engine::Canvas> mainCanvas_;
  // Bottom to top; the last entry is CurrentScreen.
  std::vector<Entry> screens_;
  std::vector<Entry> popups_;
  // Usually at most one name; more only while spawn callbacks open further popups.
  std::vector<std::string> spawningPopups_;
  // Written only by RemoveCurrentScreen, so an ordinary close leaves it alone.
  std::optional<std::string> replacedScreen_;
  engine::ScopedConnection backButton_;
};

}  // namespace BW::Ui
