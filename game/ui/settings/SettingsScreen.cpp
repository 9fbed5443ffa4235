/*
 * Connects the settings widgets to the player's preferences and the device services. Inject
 * fetches the dependencies, Start fills the rows from the preferences and then listens for taps,
 * and OnDestroy drops those connections. Values are read from the preferences, but taps go out
 * through the sound and vibration services.
 */
#include "ui/settings/SettingsScreen.h"

#include "engine/app/UrlRegistry.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/scene/Node.h"

namespace BW::Ui::Settings {

void SettingsScreen::Construct(std::shared_ptr<Core::IPlayerPreferences> preferences,
                               std::shared_ptr<const Boot::LegalDocuments> legal,
                               std::shared_ptr<Screen::ISoundService> soundService,
                               std::shared_ptr<Screen::IVibrationService> vibrationService,
                               std::shared_ptr<Core::ISystemInfo> systemInfo, std::shared_ptr<engine::UrlRegistry> urls) {
  preferences_ = std::move(preferences);
  legal_ = std::move(legal);
  soundService_ = std::move(soundService);
  vibrationService_ = std::move(vibrationService);
  systemInfo_ = std::move(systemInfo);
  urls_ = std::move(urls);
}

void SettingsScreen::Inject(engine::Container& container, const engine::InstantiateArgs& args) {
  BaseUiSpawned::Inject(container, args);
  // Legal documents and the URL registry are optional. Without bound documents the
  // default-constructed ones supply the links; a null registry is dealt with in OpenUrl.
  auto legal = container.TryResolve<Boot::LegalDocuments>();
  if (!legal) legal = std::make_shared<Boot::LegalDocuments>();
  Construct(container.Resolve<Core::IPlayerPreferences>(), std::move(legal), container.Resolve<Screen::ISoundService>(),
            container.Resolve<Screen::IVibrationService>(), container.Resolve<Core::ISystemInfo>(),
            container.TryResolve<engine::UrlRegistry>());
}

void SettingsScreen::Start() {
  // The whole row is hidden when the device cannot vibrate or there is no vibration service.
  if (SettingsPanel* row = vibration.Get()) row->GetNode().SetActive(vibrationService_ && vibrationService_->IsSupport());
  if (Navigation* header = navigation.Get()) bindings_ += header->OnExit.Connect([this] { Close(); });
  if (engine::Button* button = privacy.Get())
    bindings_ += button->Clicked.Connect([this] { OpenUrl(legal_ ? legal_->policyUrl : std::string()); });
  if (engine::Button* button = termsOfUse.Get())
    bindings_ += button->Clicked.Connect([this] { OpenUrl(legal_ ? legal_->termsUrl : std::string()); });
  // Filled in before the OnClick handlers are connected, so showing the stored state cannot reach
  // the services as a tap would. The sound row shows the effects flag alone: with effects off and
  // music on it reads off, and the next tap brings both in line.
  if (preferences_) {
    if (SettingsPanel* row = sound.Get()) row->SetActive(preferences_->IsSoundEnabled());
    if (SettingsPanel* row = vibration.Get()) row->SetActive(preferences_->IsVibroEnabled());
  }
  if (SettingsPanel* row = sound.Get())
    bindings_ += row->OnClick.Connect([this](bool on) {
      if (!soundService_) return;
      soundService_->SetSoundEnabled(on);
      soundService_->SetMusicEnabled(on);
    });
  if (SettingsPanel* row = vibration.Get())
    bindings_ += row->OnClick.Connect([this](bool on) {
      if (vibrationService_) vibrationService_->SetIsOn(on);
    });
  if (engine::Text* text = version.Get()) text->SetPlainText("V:" + (systemInfo_ ? systemInfo_->AppVersion() : std::string()));
}

void SettingsScreen::OnDestroy() {
  // The handlers capture this screen, so they must be disconnected before it goes away.
  bindings_.Clear();
  BaseUiSpawned::OnDestroy();
}

void SettingsScreen::OpenUrl(const std::string& url) const {
  if (!urls_) {
    engine::LogWarning("Settings: no URL handler to open " + url);
    return;
  }
  urls_->OpenUrl(url);
}

}  // namespace BW::Ui::Settings
