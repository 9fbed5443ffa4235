/*
 * Ties each stored setting to one save-service key. A getter hands the key and the platform's
 * default to a load call, and a setter hands the new value to Save. Since reading never stores the
 * default, a setting the player has not touched follows later changes to the defaults.
 */
#include "core/PlayerPreferences.h"

#include "core/SaveKeys.h"

namespace BW::Core {

using Keys = PlayerPreferenceKeys;

// The save service must not be null, as the getters and setters call it directly. The localization
// is held by reference and must outlive this object.
PlayerPreferences::PlayerPreferences(std::shared_ptr<ISaveService> persistentService,
                                     DefaultPlayerPreferences defaults, engine::LocalizationSettings& localization)
    : save_(std::move(persistentService)), defaults_(std::move(defaults)), localization_(localization) {}

// With a default of false, a missing key reads false and a stored 1 reads true.
bool PlayerPreferences::IsSoundEnabled() const { return save_->LoadBool(Keys::SOUND_ENABLED_KEY, Defaults().IsSoundEnabled); }
void PlayerPreferences::SetSoundEnabled(bool value) { save_->Save(Keys::SOUND_ENABLED_KEY, value); }

bool PlayerPreferences::IsVibroEnabled() const { return save_->LoadBool(Keys::VIBRO_ENABLED_KEY, Defaults().IsVibroEnabled); }
void PlayerPreferences::SetVibroEnabled(bool value) { save_->Save(Keys::VIBRO_ENABLED_KEY, value); }

bool PlayerPreferences::IsMusicEnabled() const { return save_->LoadBool(Keys::MUSIC_ENABLED_KEY, Defaults().IsMusicEnabled); }
void PlayerPreferences::SetMusicEnabled(bool value) { save_->Save(Keys::MUSIC_ENABLED_KEY, value); }

std::string PlayerPreferences::SelectedTheme() const {
  return save_->LoadString(Keys::THEME_ENABLED_KEY, Defaults().SelectedTheme);
}
void PlayerPreferences::SetSelectedTheme(std::string_view themeId) { save_->Save(Keys::THEME_ENABLED_KEY, themeId); }

std::string PlayerPreferences::PendingPushesJson() const {
  return save_->LoadString(Keys::PENDING_PUSHES_JSON_KEY, Defaults().PendingPushesJson);
}
// Stored as the plain text it is given, without a check that it is JSON.
void PlayerPreferences::SetPendingPushesJson(std::string_view json) { save_->Save(Keys::PENDING_PUSHES_JSON_KEY, json); }

// Not part of IPlayerPreferences, so callers need the concrete class for the large font setting.
bool PlayerPreferences::IsLargeFontEnabled() const {
  return save_->LoadBool(Keys::SETTINGS_LARGE_FONT_ENABLED_KEY, Defaults().IsLargeFontEnabled);
}
void PlayerPreferences::SetLargeFontEnabled(bool value) { save_->Save(Keys::SETTINGS_LARGE_FONT_ENABLED_KEY, value); }

}  // namespace BW::Core
