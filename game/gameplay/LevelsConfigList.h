#pragma once
// The list of levels configurations the game ships, read from the manifest
// "levels_configs.json" (see assets/levels/README.md), and the choice of one by id.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ISaveService.h"
#include "gameplay/LevelOrderSettings.h"
#include "gameplay/LevelsConfigId.h"

namespace BW::Gameplay {

// The configuration the Gameplay scene plays.
class ILevelsConfig {
 public:
  virtual ~ILevelsConfig() = default;
  virtual LevelsConfigId Id() const = 0;
  virtual const LevelOrderSettings& Settings() const = 0;
};

class LevelsConfigList {
 public:
  class LevelsConfig final : public ILevelsConfig {
   public:
    LevelsConfig(LevelsConfigId id, LevelOrderSettings settings) : id_(id), settings_(std::move(settings)) {}
    LevelsConfigId Id() const override { return id_; }
    const LevelOrderSettings& Settings() const override { return settings_; }

   private:
    LevelsConfigId id_;
    LevelOrderSettings settings_;
  };

  LevelsConfigList() = default;
  explicit LevelsConfigList(std::vector<std::shared_ptr<LevelsConfig>> configs) : configs_(std::move(configs)) {}

  const std::vector<std::shared_ptr<LevelsConfig>>& LevelsConfigs() const { return configs_; }

  // The first configuration with the id; otherwise the first of the list, with the error
  // "LevelsConfig with id {0} ({1}) not found. Use {2} ({3}) instead". Null only for an empty list.
  std::shared_ptr<ILevelsConfig> GetOrderSettings(LevelsConfigId id) const;

 private:
  std::vector<std::shared_ptr<LevelsConfig>> configs_;
};

struct LevelsConfigListReadResult {
  LevelsConfigList list;
  // Every problem found, each naming the manifest and the field. A configuration without any level
  // entry is left out. An entry that cannot be played (its file cannot be read, its path or marker
  // is bad) stays as a placeholder with Asset.ReadError set, so every later level keeps its index.
  std::vector<std::string> errors;
  bool Ok() const { return !list.LevelsConfigs().empty(); }
};

// Level files are named relative to the levels folder and may not reach outside it: no absolute
// path, no "." or ".." part, no empty part, no backslash or drive colon.
bool IsPlainRelativePath(const std::string& path);

// Reads the manifest text; level files are read relative to `levelsRoot`. `manifestName` names
// the manifest in the errors. Never throws on bad input.
LevelsConfigListReadResult ReadLevelsConfigList(std::string_view manifestText, const std::filesystem::path& levelsRoot,
                                                std::string_view manifestName = "levels_configs.json");

// Reads "levels_configs.json" and its level files from a levels folder.
LevelsConfigListReadResult ReadLevelsConfigListFromFolder(const std::filesystem::path& levelsRoot);

// The game scene's levels configuration: the debug choice saved under "level_config_debug" when it
// is a defined id other than 0, else `remoteId` ("levels_config_id"); logged as "Load levels config:
// {0} ({1})" in the Level category. An id not in the list falls back as GetOrderSettings does.
std::shared_ptr<ILevelsConfig> ChooseLevelsConfig(const LevelsConfigList& list, LevelsConfigId remoteId,
                                                  const Core::ISaveService& saves);

}  // namespace BW::Gameplay
