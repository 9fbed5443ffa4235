#pragma once

#include <string>

namespace BW::Core {

// The player's settings. Each get reads the save service afresh (the platform default while the
// player never changed it); each set is stored at once.
class IPlayerPreferences {
 public:
  virtual ~IPlayerPreferences() = default;
  virtual bool IsSoundEnabled() const = 0;
  virtual void SetSoundEnabled(bool value) = 0;
  virtual bool IsVibroEnabled() const = 0;
  virtual void SetVibroEnabled(bool value) = 0;
  virtual bool IsMusicEnabled() const = 0;
  virtual void SetMusicEnabled(bool value) = 0;
  virtual std::string SelectedTheme() const = 0;
  virtual void SetSelectedTheme(std::string_view themeId) = 0;
  virtual std::string PendingPushesJson() const = 0;
  virtual void SetPendingPushesJson(std::string_view json) = 0;
  // The locale code the localisation has selected now; not stored.
  virtual std::string CultureInfo() const = 0;
};

}  // namespace BW::Core
