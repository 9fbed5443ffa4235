#pragma once

#include <memory>

#include "core/ISaveService.h"

namespace engine {
class IPreferences;
}

namespace BW::Core {

// The save service straight over the engine's preferences store: no fields of its own and no
// cache, so every read sees what any direct writer of the store left there.
class PrefsSaveService final : public ISaveService {
 public:
  explicit PrefsSaveService(std::shared_ptr<engine::IPreferences> preferences);

  using ISaveService::Save;
  bool Save(std::string_view key, int value) override;
  bool Save(std::string_view key, float value) override;
  bool Save(std::string_view key, std::string_view value) override;
  bool Save(std::string_view key, const engine::DateTime& dateTime) override;
  bool Save(std::string_view key, bool value) override;
  bool SaveAtLeast(std::string_view key, int value) override;
  std::string SaveProblem() const override;

  bool LoadBool(std::string_view key, bool defaultValue) const override;
  int LoadInt(std::string_view key, int defaultValue) const override;
  float LoadFloat(std::string_view key, float defaultValue) const override;
  std::string LoadString(std::string_view key, std::string_view defaultValue) const override;
  engine::DateTime LoadDateTime(std::string_view key, const engine::DateTime& defaultValue) const override;
  engine::DateTime LoadAndSaveDefaultDateTime(std::string_view key,
                                              const engine::DateTime& defaultValue) override;

  bool HasKey(std::string_view key) const override;
  bool RemoveKey(std::string_view key) override;
  bool ClearAllPrefs() override;
  bool SaveIfNew(std::string_view key, int value) override;

 private:
  std::shared_ptr<engine::IPreferences> preferences_;
};

}  // namespace BW::Core
