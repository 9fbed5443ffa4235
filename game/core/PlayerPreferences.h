#pragma once

#include <memory>

#include "core/DefaultPlayerPreferences.h"
#include "core/IPlayerPreferences.h"
#include "core/ISaveService.h"
#include "engine/localization/LocalizationSettings.h"

namespace BW::Core {

// The player's settings over the save service, with per-platform defaults. Owns nothing but the
// defaults; the stored values are the truth and are never cached here.
class PlayerPreferences final : public IPlayerPreferences {
 public:
  PlayerPreferences(std::shared_ptr<ISaveService> persistentService, DefaultPlayerPreferences defaults,
                    engine::LocalizationSettings& localization = engine::LocalizationSettings::Shared());

  bool IsSoundEnabled() const override;
  void SetSoundEnabled(bool value) override;
  bool IsVibroEnabled() const override;
  void SetVibroEnabled(bool value) override;
  bool IsMusicEnabled() const override;
  void SetMusicEnabled(bool value) override;
  std::string SelectedTheme() const override;
  void SetSelectedTheme(std::string_view themeId) override;
  std::string PendingPushesJson() const override;
  void SetPendingPushesJson(std::string_view json) override;
  std::string CultureInfo() const override { return localization_.SelectedLocale(); }

  bool IsLargeFontEnabled() const;
  void SetLargeFontEnabled(bool value);

 private:
  const PlayerPreferencePerPlatform& Defaults() const { return defaults_.GetDefaultsForCurrentPlatform(); }

  std::shared_ptr<ISaveService> save_;
  DefaultPlayerPreferences defaults_;
  engine::LocalizationSettings& localization_;
};

}  // namespace BW::Core
