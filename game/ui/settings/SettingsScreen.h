#pragma once
// The settings screen stacked over the game: sound (effects and music together) and vibration
// switches, the legal links, and the app version. It reads the settings once when it starts; every
// tap writes through at once, there is no save or cancel.

#include <memory>

#include "boot/PrivacyTypes.h"
#include "core/IPlayerPreferences.h"
#include "core/ISystemInfo.h"
#include "engine/core/Signal.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screen/feedback/IVibrationService.h"
#include "screen/sound/ISoundService.h"
#include "ui/BaseUiSpawned.h"
#include "ui/settings/SettingsWidgets.h"

namespace engine {
class UrlRegistry;
}

namespace BW::Ui::Settings {

class SettingsScreen final : public UiSpawn::BaseUiSpawned {
 public:
  engine::Ref<Navigation> navigation;
  engine::Ref<SettingsPanel> sound;
  engine::Ref<SettingsPanel> vibration;
  engine::Ref<engine::Button> privacy;
  engine::Ref<engine::Button> termsOfUse;
  engine::Ref<engine::Text> version;

  // The links open through `urls` (the browser in the app); without it they are logged and dropped.
  void Construct(std::shared_ptr<Core::IPlayerPreferences> preferences, std::shared_ptr<const Boot::LegalDocuments> legal,
                 std::shared_ptr<Screen::ISoundService> soundService,
                 std::shared_ptr<Screen::IVibrationService> vibrationService,
                 std::shared_ptr<Core::ISystemInfo> systemInfo, std::shared_ptr<engine::UrlRegistry> urls);
  void Inject(engine::Container& container, const engine::InstantiateArgs& args) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OpenUrl(const std::string& url) const;

  std::shared_ptr<Core::IPlayerPreferences> preferences_;
  std::shared_ptr<const Boot::LegalDocuments> legal_;
  std::shared_ptr<Screen::ISoundService> soundService_;
  std::shared_ptr<Screen::IVibrationService> vibrationService_;
  std::shared_ptr<Core::ISystemInfo> systemInfo_;
  std::shared_ptr<engine::UrlRegistry> urls_;
  engine::ConnectionBag bindings_;
};

}  // namespace BW::Ui::Settings
