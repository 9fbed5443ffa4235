/*
 * Runs a UI element from its enabling to the destruction of its node. Enabling makes a back-button
 * handler and starts the fade-in; Close tells the listeners, blocks input and starts a fade-out
 * whose end calls CloseImmediately. One tween handle serves both fades, so the running one is
 * killed before another starts. The closing flag is never cleared, which is why an element cannot
 * be closed twice or reopened after its close.
 */
#include "ui/BaseUiSpawned.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiTweens.h"

namespace BW::Ui::UiSpawn {

void BaseUiSpawned::Inject(engine::Container& container, const engine::InstantiateArgs&) {
  auto settings = container.TryResolve<Screen::GameSettings>();
  if (!settings) {
    // Scenes before the game's (the boot's) have no game settings; saying so once is enough.
    static bool told = false;
    if (!told) {
      told = true;
      engine::LogWarning("UI elements: no GameSettings bound; they open and close in " +
                         std::to_string(Screen::GameSettings{}.openUiDefaultTime) + " s");
    }
    return;
  }
  Construct(std::move(settings));
}

void BaseUiSpawned::Construct(std::shared_ptr<const Screen::GameSettings> gameSettings) {
  gameSettings_ = std::move(gameSettings);
}

void BaseUiSpawned::Awake() {
  if (canvasGroup) return;
  engine::CanvasGroup* group = GetNode().GetComponent<engine::CanvasGroup>();
  if (!group) group = &GetNode().AddComponent<engine::CanvasGroup>();
  canvasGroup = group;
}

void BaseUiSpawned::OnEnable() {
  InitNativeButtonProvider();
  Show();
}

void BaseUiSpawned::OnDestroy() {
  // Destroyed without Close: the close never ran, so tell the listeners now.
  if (!closing_) BeginClose();
}

std::unique_ptr<NativeExitButton::BaseNativeButtonProvider> BaseUiSpawned::PrepareNativeButtonProvider() {
  return std::make_unique<NativeExitButton::DefaultNativeButtonProvider>(*this);
}

void BaseUiSpawned::SetButtonProvider(std::unique_ptr<NativeExitButton::BaseNativeButtonProvider> provider) {
  nativeButtonProvider_ = std::move(provider);
}

void BaseUiSpawned::InitNativeButtonProvider() { nativeButtonProvider_ = PrepareNativeButtonProvider(); }

float BaseUiSpawned::GetAnimationTime() const {
  if (useCustomTime) return animationTime;
  return gameSettings_ ? gameSettings_->OpenUiDefaultTime() : Screen::GameSettings{}.openUiDefaultTime;
}

void BaseUiSpawned::Show() {
  engine::CanvasGroup* group = canvasGroup.Get();
  // An older fade must stop before alpha is reset, or it would go on writing its own values, for
  // example when the node is enabled again during a fade.
  fade_.Kill();
  isShowed_ = true;
  if (!group) return;
  group->alpha = 0;
  group->interactable = true;
  const float time = GetAnimationTime();
  if (time > 0) {
    fade_ = engine::DoFade(*group, 1, time);
    fade_.SetLink(GetNode());
  } else {
    group->alpha = 1;
  }
}

void BaseUiSpawned::BeginClose() {
  // Set before the signal, so a handler that calls Close returns at once instead of starting the
  // sequence again.
  closing_ = true;
  OnClose.Raise(*this);
  isShowed_ = false;
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->interactable = false;
}

void BaseUiSpawned::Close() {
  if (closing_) return;
  // A handler of OnClose may destroy this element. The reference is taken beforehand and tested
  // first afterwards, so no member is touched if the object is gone.
  const engine::Ref<BaseUiSpawned> self = GetRef<BaseUiSpawned>();
  BeginClose();
  if (!self || GetNode().IsDestroyRequested()) return;
  fade_.Kill();
  engine::CanvasGroup* group = canvasGroup.Get();
  if (!group) {
    CloseImmediately();
    return;
  }
  fade_ = engine::DoFade(*group, 0, GetAnimationTime());
  fade_.SetLink(GetNode()).OnComplete([self] {
    // The element may have been freed during the fade, so it is looked up again instead of
    // capturing this.
    if (BaseUiSpawned* element = self.Get()) element->CloseImmediately();
  });
}

void BaseUiSpawned::CloseImmediately() {
  // Keeps a second call from raising the signal again while the node waits for its destruction.
  if (GetNode().IsDestroyRequested()) return;
  OnCloseImmediately.Raise(*this);
  GetScene().Destroy(GetNode());
}

void BaseUiSpawned::SetInteractable(bool interactable) {
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->interactable = interactable;
}

void BaseUiSpawned::MarkAsOverlapped(bool overlapped) {
  if (isOverlapped_ == overlapped) return;
  isOverlapped_ = overlapped;
  OverlappedChanged.Raise();
}

}  // namespace BW::Ui::UiSpawn
