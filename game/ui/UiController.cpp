/*
 * Keeps open screens and popups in two vectors, last entry on top, and turns their changes into
 * overlap marks and events. Opening spawns the element, subscribes to its OnClose, marks the old
 * last element overlapped and appends the new one. Closing comes back through that subscription,
 * which erases the entry and unmarks the new last one. Replacing takes the top screen out
 * directly, with its subscription cut first. Signals go out after the vectors are updated, so
 * listeners see the new state.
 */
#include "ui/UiController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "ui/UiSpawnConstants.h"

namespace BW::Ui {

using UiSpawn::UiSpawnConstants;

UiController::UiController(std::shared_ptr<UiSpawn::IScreenSpawnService> screenSpawnService,
                           std::shared_ptr<UiSpawn::IPopupSpawnService> popupSpawnService,
                           std::shared_ptr<Services::InputService::IUserInputService> userInputService,
                           engine::Ref<engine::Canvas> mainCanvas)
    : screenSpawnService_(std::move(screenSpawnService)),
      popupSpawnService_(std::move(popupSpawnService)),
      userInputService_(std::move(userInputService)),
      mainCanvas_(std::move(mainCanvas)) {
  SetEnabled(true);
}

void UiController::SetEnabled(bool enabled) {
  if (!enabled) {
    backButton_.Disconnect();
    return;
  }
  // A repeated enable keeps the present connection; without an input service the back button stays
  // unattended.
  if (backButton_.Connected() || !userInputService_) return;
  backButton_ = userInputService_->OnNativeExitButtonPressed.Connect([this] { OnNativeExitButtonPressed(); });
}

// Run before an append to cover the old top, or after an erase to uncover the new one; an empty
// chain or a freed element is skipped.
void UiController::MarkLast(const std::vector<Entry>& chain, bool overlapped) {
  if (chain.empty()) return;
  if (BaseUiSpawned* element = chain.back().element.Get()) element->MarkAsOverlapped(overlapped);
}

// Matches by address, not by name, since two open elements may share an id; an element that is not
// found leaves the chain as it was.
void UiController::Erase(std::vector<Entry>& chain, const BaseUiSpawned& element) {
  const auto it = std::find_if(chain.begin(), chain.end(), [&](const Entry& e) { return e.element.Get() == &element; });
  if (it != chain.end()) chain.erase(it);
}

void UiController::StackScreen(const std::string& screenName, engine::Ref<engine::Node> parent, const UiElementType& type,
                               const SpawnCallback& onScreenSpawned) {
  BaseUiSpawned* screen = nullptr;
  try {
    screen = &screenSpawnService_->SpawnScreen(screenName, parent, type, onScreenSpawned);
  } catch (const UiSpawn::UiSpawnError& error) {
    engine::LogError("UI controller: the screen at " + UiSpawnConstants::ScreenPath(screenName) +
                     " is not opened: " + error.what());
    return;
  }
  if (screen->IsClosing()) return;  // closed by its own opener before it could be registered
  Entry entry{screen->GetRef<BaseUiSpawned>(), screen->OnClose.Connect([this](BaseUiSpawned& s) { OnScreenClosed(s); })};
  // Must come before the push, or the new screen would mark itself.
  MarkLast(screens_, true);
  screens_.push_back(std::move(entry));
  OnOpenedCountChanged.Raise();
}

// Needs a non-empty stack. The entry is taken out before Close runs, so whoever reacts to the
// close already sees the stack without it.
void UiController::RemoveCurrentScreen() {
  Entry top = std::move(screens_.back());
  screens_.pop_back();
  top.onClose.Disconnect();  // its own close must not pop again
  BaseUiSpawned* screen = top.element.Get();
  if (screen) {
    // Copied before Close; if the element is already freed, the earlier value stays.
    replacedScreen_ = screen->ElementId();
    screen->Close();
  }
  OnOpenedCountChanged.Raise();
}

void UiController::ReplaceCurrentScreen(const std::string& screenName, engine::Ref<engine::Node> parent,
                                        const UiElementType& type, const SpawnCallback& onScreenSpawned) {
  if (!screens_.empty()) RemoveCurrentScreen();
  StackScreen(screenName, parent, type, onScreenSpawned);
}

void UiController::ReplaceAllScreensWith(const std::string& screenName, engine::Ref<engine::Node> parent,
                                         const UiElementType& type, const SpawnCallback& onScreenSpawned) {
  while (!screens_.empty()) RemoveCurrentScreen();
  StackScreen(screenName, parent, type, onScreenSpawned);
}

UiController::BaseUiSpawned* UiController::ShowPopup(const std::string& popupName, engine::Ref<engine::Node> parent,
                                                     const UiElementType& type, const SpawnCallback& onPopupSpawned) {
  // A popup opened from another popup's spawn callback gets here. It is only reported, as in
  // "Spawning [Outer] is still in progress", and the new spawn goes on.
  if (!spawningPopups_.empty()) {
    std::string names;
    for (const auto& name : spawningPopups_) names += (names.empty() ? "" : ",") + name;
    engine::LogError("Spawning [" + names + "] is still in progress");
  }
  spawningPopups_.push_back(popupName);
  // Taken out however the spawn ends, so a failed one never blames later popups.
  struct ForgetName {
    std::vector<std::string>& names;
    const std::string& name;
    ~ForgetName() {
      // Takes out one match, so two spawns of the same name each remove one.
      const auto it = std::find(names.begin(), names.end(), name);
      if (it != names.end()) names.erase(it);
    }
  };
  BaseUiSpawned* popup = nullptr;
  {
    // This scope ends before the signals below, so their listeners no longer find the name among
    // the spawning ones.
    ForgetName forget{spawningPopups_, popupName};
    try {
      popup = &popupSpawnService_->SpawnPopup(popupName, parent, type, onPopupSpawned);
    } catch (const UiSpawn::UiSpawnError& error) {
      engine::LogError("UI controller: the popup at " + UiSpawnConstants::PopupPath(popupName) +
                       " is refused: " + error.what());
      return nullptr;
    }
    if (popup->IsClosing()) return popup;  // closed by its own opener before it could be registered
    Entry entry{popup->GetRef<BaseUiSpawned>(), popup->OnClose.Connect([this](BaseUiSpawned& p) { OnPopupClosed(p); })};
    MarkLast(popups_, true);
    popups_.push_back(std::move(entry));
  }
  OnOpenedCountChanged.Raise();
  PopupOpened.Raise(popupName);
  return popup;
}

void UiController::OnPopupClosed(BaseUiSpawned& popup) {
  const std::size_t before = popups_.size();
  Erase(popups_, popup);
  // An unchanged size means the popup was not listed, so nothing is announced.
  if (popups_.size() == before) return;
  MarkLast(popups_, false);
  PopupClosed.Raise(popup.ElementId());
  OnOpenedCountChanged.Raise();
}

void UiController::OnScreenClosed(BaseUiSpawned& screen) {
  const std::size_t before = screens_.size();
  Erase(screens_, screen);
  if (screens_.size() == before) return;
  MarkLast(screens_, false);
  OnOpenedCountChanged.Raise();
}

void UiController::OnNativeExitButtonPressed() {
  // Any open popup shuts the screens off from the back button, even when that popup ignores it.
  const std::vector<Entry>& chain = popups_.empty() ? screens_ : popups_;
  if (chain.empty()) return;
  // Only the last entry is asked; if its element is freed, the press is dropped and not passed
  // down.
  BaseUiSpawned* element = chain.back().element.Get();
  if (!element) return;
  if (auto* provider = element->NativeButtonProvider()) provider->OnEscapeNativeButton();
}

}  // namespace BW::Ui
