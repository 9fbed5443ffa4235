/*
 * Builds the list of configurations from manifest text and picks one of them by id. Once the
 * manifest parses, reading carries on past bad fields: problems gather in the JSON reader and are
 * copied into the result at the end, while bad level entries become placeholders. A level file is
 * opened only after its marker and path pass, and its text is stored without being parsed.
 * Choosing settles the saved debug id against the remote one first, then leaves an absent id to
 * the list's own fallback.
 */
#include "gameplay/LevelsConfigList.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "core/SaveKeys.h"
#include "engine/json/Json.h"
#include "gameplay/LevelJson.h"
#include "utilities/logging/DevLog.h"

namespace BW::Gameplay {

namespace {

// Reports failure through ReadError instead of throwing, and leaves Text empty in that case.
// Whether the text is a valid level is not checked here.
LevelAsset ReadAsset(const std::filesystem::path& root, const std::string& file) {
  LevelAsset asset{file, {}, {}};
  // A folder opens like an empty file and would pass for a level with nothing in it.
  if (std::error_code ignored; std::filesystem::is_directory(root / file, ignored)) {
    asset.ReadError = fmt::format("Level \"{}\": is a folder, not a file", file);
    return asset;
  }
  std::ifstream in(root / file, std::ios::binary);
  if (!in) {
    asset.ReadError = fmt::format("Level \"{}\": the file cannot be read", file);
    return asset;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    asset.ReadError = fmt::format("Level \"{}\": the file cannot be read", file);
    return asset;
  }
  asset.Text = text.str();
  return asset;
}

}  // namespace

// Judges the text alone, so the file need not exist. After the whole-string checks it looks at the
// parts between slashes: "a/../../x" is refused at its second part, and "a//b" at the empty one.
bool IsPlainRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos)
    return false;
  std::stringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '/')) {
    if (part.empty() || part == "." || part == "..") return false;
  }
  return true;
}


std::shared_ptr<ILevelsConfig> LevelsConfigList::GetOrderSettings(LevelsConfigId id) const {
  // The search runs in manifest order, so when two configurations share an id the earlier one is
  // returned.
  for (const auto& config : configs_) {
    if (config->Id() == id) return config;
  }
  if (configs_.empty()) return nullptr;
  const LevelsConfigId used = configs_.front()->Id();
  Utilities::DevLog::Error(Utilities::AppLogCategory::Level,
                           fmt::format("LevelsConfig with id {} ({}) not found. Use {} ({}) instead", static_cast<int>(id),
                                       ToString(id), static_cast<int>(used), ToString(used)));
  return configs_.front();
}

LevelsConfigListReadResult ReadLevelsConfigList(std::string_view manifestText, const std::filesystem::path& levelsRoot,
                                                std::string_view manifestName) {
  LevelsConfigListReadResult result;
  nlohmann::json root;
  std::string error;
  if (!ParseLevelJson(manifestText, manifestName, root, error)) {
    result.errors.push_back(error);
    return result;
  }
  engine::JsonReader reader(root, std::string(manifestName));
  std::vector<std::shared_ptr<LevelsConfigList::LevelsConfig>> configs;
  std::set<int> ids;
  for (engine::JsonReader& entry : reader.Objects("levelsConfigs")) {
    // Asked separately because -1, the value used for a missing id, could also be written in the
    // manifest as a real id.
    const bool hasId = entry.Has("id");
    const int id = entry.Int("id", -1);
    if (!hasId) continue;  // reported by the reader
    // Without a name the id supplies one: 8 becomes "MechanicsMix", 42 becomes "42".
    const std::string name = entry.StringOr("name", ToString(static_cast<LevelsConfigId>(id)));
    const int loopOffset = entry.IntOr("loopOffset", 0);
    // A repeated id is only reported; the entry is still read and can join the list, though a
    // lookup by id finds the earlier one.
    if (!ids.insert(id).second) entry.Fail("id", fmt::format("{} is used by an earlier configuration", id));
    std::vector<LevelOrderSettings::LevelSettings> levels;
    for (engine::JsonReader& level : entry.Objects("levels")) {
      const std::string file = level.String("file");
      const int marker = level.IntOr("marker", 0);
      // A bad entry stays as an unreadable placeholder, like a file that cannot be read, so every
      // later level keeps its index (the player's progress counts by index).
      LevelOrderSettings::LevelSettings settings{{file, {}, {}}, LevelMarker::None};
      // The range is checked before the number is cast to LevelMarker in the last branch. When
      // marker and path are both bad, only the marker is reported.
      if (marker < 0 || marker > 2) {
        level.Fail("marker", fmt::format("is {}, not 0, 1 or 2", marker));
        settings.Asset.ReadError = fmt::format("Level \"{}\": its \"marker\" {} is not 0, 1 or 2", file, marker);
      } else if (!IsPlainRelativePath(file)) {
        level.Fail("file", fmt::format("\"{}\" is not a plain relative path", file));
        settings.Asset.ReadError = fmt::format("Level \"{}\": not a plain relative path", file);
      } else {
        // Replaces the whole placeholder, ReadError included, so a file that fails to open still
        // keeps its valid marker.
        settings = {ReadAsset(levelsRoot, file), static_cast<LevelMarker>(marker)};
        if (!settings.Asset.ReadError.empty()) level.Fail("file", fmt::format("\"{}\" cannot be read", file));
      }
      levels.push_back(std::move(settings));
    }
    if (levels.empty()) {
      entry.Fail("levels", "holds no level; the configuration is left out");
      continue;
    }
    // The last argument is a label such as "levels_configs.json configuration 8 (MechanicsMix)".
    // loopOffset is handed on as read, without a check against the number of levels here.
    configs.push_back(std::make_shared<LevelsConfigList::LevelsConfig>(
        static_cast<LevelsConfigId>(id),
        LevelOrderSettings(std::move(levels), loopOffset, fmt::format("{} configuration {} ({})", manifestName, id, name))));
  }
  // This assignment replaces the whole error list, so the closing message must be appended after
  // it. Ok() looks at the list, which therefore has to be set before the test.
  result.errors = reader.Errors();
  result.list = LevelsConfigList(std::move(configs));
  if (!result.Ok()) result.errors.push_back(fmt::format("{}: no playable levels configuration", manifestName));
  return result;
}

LevelsConfigListReadResult ReadLevelsConfigListFromFolder(const std::filesystem::path& levelsRoot) {
  const std::filesystem::path manifest = levelsRoot / "levels_configs.json";
  std::ifstream in(manifest, std::ios::binary);
  if (!in) {
    LevelsConfigListReadResult result;
    // The full manifest path is used as the name here and in the call below, so messages tell
    // which folder was read.
    result.errors.push_back(fmt::format("{}: the file cannot be read", manifest.string()));
    return result;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ReadLevelsConfigList(text.str(), levelsRoot, manifest.string());
}

std::shared_ptr<ILevelsConfig> ChooseLevelsConfig(const LevelsConfigList& list, LevelsConfigId remoteId,
                                                  const Core::ISaveService& saves) {
  LevelsConfigId chosen = remoteId;
  const std::string_view debugKey = Core::SaveKeys::LEVEL_CONFIG_DEBUG;
  if (saves.HasKey(debugKey)) {
    // A saved 5 reads as "FixedAndNew", which differs from "5", and is taken; 99 reads as "99" and
    // is ignored. 0 is Old, which counts as no debug choice.
    const auto debug = static_cast<LevelsConfigId>(saves.LoadInt(debugKey, 0));
    // A defined id has a name; any other number reads back as itself.
    if (debug != LevelsConfigId::Old && ToString(debug) != std::to_string(static_cast<std::int32_t>(debug))) chosen = debug;
  }
  // Logs the id that was asked for, before the lookup. If the list lacks it, the error from
  // GetOrderSettings follows as a second line and names the one used.
  Utilities::DevLog::Info(Utilities::AppLogCategory::Level,
                          fmt::format("Load levels config: {0} ({1})", static_cast<std::int32_t>(chosen), ToString(chosen)));
  return list.GetOrderSettings(chosen);
}

}  // namespace BW::Gameplay
