#pragma once
// The game scene's one owner of what is open on screen: a stack of full-screen screens and a list
// of popups (the last is the topmost), opened by name through the spawn services, with overlap marks,
// open and close events, and the back button routed to exactly one element.
//
// An element is registered from the end of its spawn until its OnClose (the start of its close,
// not its destruction). Screens and popups are separate chains: a popup never changes a screen's
// overlap mark and a screen never changes a popup's.
//
// A screen or popup that cannot be spawned (no template at its path, or a root without the asked
// component) is refused: an error naming the path is logged, nothing is registered or left in the
// scene, ShowPopup gives nullptr and ShowPopupAsync completes at once. A replace has by then already
// closed the old screen.
//
// The typed helpers check the root's component type; the callback receives the element before it
// is registered.

#include <functional>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Signal.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "ui/BaseUiSpawned.h"
#include "ui/IUiSpawnServices.h"
#include "ui/PopupExtensions.h"

namespace BW::Ui {

class IUiController {
 public:
  using BaseUiSpawned = UiSpawn::BaseUiSpawned;
  using UiElementType = UiSpawn::UiElementType;
  using SpawnCallback = UiSpawn::SpawnCallback;

  virtual ~IUiController() = default;

  virtual engine::Canvas* MainCanvas() const = 0;
  // Open screens plus open popups.
  virtual int OpenedUIElementsCount() const = 0;
  // ElementId of the last screen removed by a replace; none before the first replace.
  virtual const std::optional<std::string>& ReplacedScreen() const = 0;
  // Top of the screen stack; nullptr when it is empty.
  virtual BaseUiSpawned* CurrentScreen() const = 0;
  // The last registered popup; nullptr when none is open.
  virtual BaseUiSpawned* TopPopup() const = 0;

  // Removes every open screen (top first), then stacks the new one.
  virtual void ReplaceAllScreensWith(const std::string& screenName, engine::Ref<engine::Node> parent,
                                     const UiElementType& type, const SpawnCallback& onScreenSpawned) = 0;
  // Removes the top screen (if any), then stacks the new one.
  virtual void ReplaceCurrentScreen(const std::string& screenName, engine::Ref<engine::Node> parent,
                                    const UiElementType& type, const SpawnCallback& onScreenSpawned) = 0;
  // Opens a screen above the current one.
  virtual void StackScreen(const std::string& screenName, engine::Ref<engine::Node> parent, const UiElementType& type,
                           const SpawnCallback& onScreenSpawned) = 0;
  // Opens a popup above the others; nullptr when it is refused.
  virtual BaseUiSpawned* ShowPopup(const std::string& popupName, engine::Ref<engine::Node> parent,
                                   const UiElementType& type, const SpawnCallback& onPopupSpawned) = 0;

  template <class T = BaseUiSpawned>
  void ReplaceAllScreensWith(const std::string& screenName, engine::Ref<engine::Node> parent = {},
                             std::function<void(T&)> onScreenSpawned = {}) {
    ReplaceAllScreensWith(screenName, parent, UiElementType::Of<T>(), UiSpawn::TypedCallback<T>(std::move(onScreenSpawned)));
  }
  template <class T = BaseUiSpawned>
  void ReplaceCurrentScreen(const std::string& screenName, engine::Ref<engine::Node> parent = {},
                            std::function<void(T&)> onScreenSpawned = {}) {
    ReplaceCurrentScreen(screenName, parent, UiElementType::Of<T>(), UiSpawn::TypedCallback<T>(std::move(onScreenSpawned)));
  }
  template <class T = BaseUiSpawned>
  void StackScreen(const std::string& screenName, engine::Ref<engine::Node> parent = {},
                   std::function<void(T&)> onScreenSpawned = {}) {
    StackScreen(screenName, parent, UiElementType::Of<T>(), UiSpawn::TypedCallback<T>(std::move(onScreenSpawned)));
  }
  template <class T = BaseUiSpawned>
  T* ShowPopup(const std::string& popupName, engine::Ref<engine::Node> parent = {},
               std::function<void(T&)> onPopupSpawned = {}) {
    return static_cast<T*>(
        ShowPopup(popupName, parent, UiElementType::Of<T>(), UiSpawn::TypedCallback<T>(std::move(onPopupSpawned))));
  }
  // Opens the popup as ShowPopup; completes when it begins to close (at once when it is refused).
  template <class T = BaseUiSpawned>
  engine::Task<> ShowPopupAsync(const std::string& popupName, engine::Ref<engine::Node> parent = {},
                                std::function<void(T&)> onPopupSpawned = {}) {
    return UiSpawn::PopupExtensions::OnCloseAsync(ShowPopup<T>(popupName, parent, std::move(onPopupSpawned)));
  }

  // After every change of the stack or the list.
  engine::Signal<> OnOpenedCountChanged;
  // The popup's name, after it is registered.
  engine::Signal<const std::string&> PopupOpened;
  // The popup's ElementId, when its close begins (before its fade-out).
  engine::Signal<const std::string&> PopupClosed;
};

}  // namespace BW::Ui
