#pragma once
// The level sets we ship: their plans (what each level of a set asks of the generator), the
// manifest that lists them (assets/levels/levels_configs.json, described in assets/levels/README.md)
// and the check over everything a manifest lists.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LevelGenerator.h"

namespace BW::LevelTools {

struct ManifestLevel {
  std::string file;
  int marker = 0;
  std::string solution;
};

struct ManifestConfig {
  int id = 0;
  std::string name;
  int loopOffset = 0;
  std::vector<ManifestLevel> levels;
};

// Reads the manifest; on failure gives none and sets `error` to a message naming the field.
std::optional<std::vector<ManifestConfig>> ReadManifest(const std::string& text, std::string& error);
std::string WriteManifest(const std::vector<ManifestConfig>& configs);

// What one planned level asks for, and its marker.
struct PlannedLevel {
  LevelRecipe recipe;
  std::vector<std::string> drawn;  // a level drawn by hand (rows, top first) instead of generated
  int marker = 0;
  std::uint64_t seed = 0;
};

struct SetPlan {
  int id = 0;
  std::string name;
  std::string folder;
  int loopOffset = 0;
  std::vector<PlannedLevel> levels;
};

// "Default" (id 1) and "MechanicsMix" (id 8).
std::vector<SetPlan> ShippedSetPlans();

// Generates every planned level into `levelsDir` (files and manifest). Gives false when a level
// could not be made; `log` gets one line per level.
bool GenerateSets(const std::string& levelsDir, int threads);

// Prints the measures of every level a manifest lists, and per configuration a table by tenths
// (median optimum, trap share, states and difficulty). Gives false when the manifest cannot be read.
bool PrintSetStats(const std::string& levelsDir, int threads);

// The measures of one level file as text lines.
std::string MeasuresText(const struct LevelMeasures& measures);

// Checks every level a manifest lists; prints problems and the levels whose hint does not lead to
// the end. Gives the number of levels that may not ship (manifest errors count as one each).
int CheckSets(const std::string& levelsDir, int threads);

}  // namespace BW::LevelTools
