#include "LevelSets.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "LevelCheck.h"
#include "LevelStats.h"
#include "gameplay/LevelsConfigList.h"
#include "servicemenu/DebugOptions.h"

namespace BW::LevelTools {

using nlohmann::json;

namespace {

std::string ReadText(const std::filesystem::path& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// Runs work(i) for i in [0, count) on `threads` threads. Every model and frame loop a job makes is
// its own, so jobs share nothing but the debug options, created before the threads start.
template <class Work>
void ForEachIndex(std::size_t count, int threads, Work&& work) {
  ServiceMenu::DebugOptions::Current();
  std::atomic<std::size_t> next{0};
  auto run = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(run);
  run();
  for (auto& thread : pool) thread.join();
}

}  // namespace

std::optional<std::vector<ManifestConfig>> ReadManifest(const std::string& text, std::string& error) {
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  if (!root.contains("levelsConfigs") || !root["levelsConfigs"].is_array()) {
    error = "\"levelsConfigs\" must be an array";
    return std::nullopt;
  }
  std::vector<ManifestConfig> configs;
  for (std::size_t c = 0; c < root["levelsConfigs"].size(); ++c) {
    const json& entry = root["levelsConfigs"][c];
    const std::string where = "levelsConfigs[" + std::to_string(c) + "]";
    if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer()) {
      error = where + ".id must be an integer";
      return std::nullopt;
    }
    ManifestConfig config;
    config.id = entry["id"].get<int>();
    if (entry.contains("name") && entry["name"].is_string()) config.name = entry["name"].get<std::string>();
    if (entry.contains("loopOffset")) {
      if (!entry["loopOffset"].is_number_integer()) {
        error = where + ".loopOffset must be an integer";
        return std::nullopt;
      }
      config.loopOffset = entry["loopOffset"].get<int>();
    }
    if (!entry.contains("levels") || !entry["levels"].is_array()) {
      error = where + ".levels must be an array";
      return std::nullopt;
    }
    for (std::size_t l = 0; l < entry["levels"].size(); ++l) {
      const json& level = entry["levels"][l];
      const std::string at = where + ".levels[" + std::to_string(l) + "]";
      if (!level.is_object() || !level.contains("file") || !level["file"].is_string()) {
        error = at + ".file must be a text";
        return std::nullopt;
      }
      ManifestLevel item;
      item.file = level["file"].get<std::string>();
      if (level.contains("marker")) {
        if (!level["marker"].is_number_integer()) {
          error = at + ".marker must be an integer";
          return std::nullopt;
        }
        item.marker = level["marker"].get<int>();
      }
      if (level.contains("solution")) {
        if (!level["solution"].is_string()) {
          error = at + ".solution must be a text";
          return std::nullopt;
        }
        item.solution = level["solution"].get<std::string>();
      }
      config.levels.push_back(std::move(item));
    }
    configs.push_back(std::move(config));
  }
  return configs;
}

std::string WriteManifest(const std::vector<ManifestConfig>& configs) {
  // One level per line keeps the manifest's diffs readable.
  std::string out = "{\n  \"levelsConfigs\": [\n";
  for (std::size_t c = 0; c < configs.size(); ++c) {
    const auto& config = configs[c];
    out += "    {\n      \"id\": " + std::to_string(config.id) + ",\n      \"name\": " + json(config.name).dump() +
           ",\n      \"loopOffset\": " + std::to_string(config.loopOffset) + ",\n      \"levels\": [\n";
    for (std::size_t l = 0; l < config.levels.size(); ++l) {
      const auto& level = config.levels[l];
      json item = {{"file", level.file}, {"marker", level.marker}, {"solution", level.solution}};
      out += "        " + item.dump() + (l + 1 < config.levels.size() ? ",\n" : "\n");
    }
    out += std::string("      ]\n    }") + (c + 1 < configs.size() ? ",\n" : "\n");
  }
  out += "  ]\n}\n";
  return out;
}

namespace {

// A planned level named "<prefix>_<number>", the size growing with the tier and the slides with
// `moves`, both kept inside the largest portrait field (11 x 15).
PlannedLevel Planned(const char* prefix, int index, int tier, int moves) {
  PlannedLevel planned;
  LevelRecipe& recipe = planned.recipe;
  char id[32];
  std::snprintf(id, sizeof id, "%s_%04d", prefix, index + 1);
  recipe.id = id;
  recipe.width = std::min(11, tier);
  recipe.height = std::min(15, recipe.width + 2 + (index % 3));
  recipe.carveMoves = std::min(moves, (recipe.width - 2) * (recipe.height - 2) / 3);
  return planned;
}

}  // namespace

std::vector<SetPlan> ShippedSetPlans() {
  std::vector<SetPlan> plans;

  // Default: sizes and slide counts grow with the index; the tile kinds come in one at a time, each
  // alone for a stretch before it joins the mix. Every tenth level is a hard one.
  SetPlan main{1, "Default", "default", 100, {}};
  constexpr int kDefaultCount = 320;
  for (int i = 0; i < kDefaultCount; ++i) {
    PlannedLevel planned = Planned("default", i, 5 + i / 45, 4 + i / 10);
    LevelRecipe& recipe = planned.recipe;
    recipe.minMoves = std::min(2 + i / 25, 9);
    planned.marker = 0;
    if (i % 10 == 9) {
      planned.marker = 1;
      recipe.carveMoves += 3;
      recipe.minMoves += 1;
    } else if (i % 25 == 12) {
      planned.marker = 2;
    }
    const int phase = i / 30;  // 0 plain; 1 sticky; 2 corners; 3 portals; 4 buttons; 5 x3; later a mix
    const bool withTiles = (i % 3) != 0;
    if (withTiles) {
      switch (phase) {
        case 0: break;
        case 1: recipe.sticky = 1 + (i % 2); break;
        case 2: recipe.corners = 1 + (i % 2); break;
        case 3: recipe.portalPairs = 1; break;
        case 4: recipe.buttons = 1; break;
        case 5: recipe.x3 = 1; break;
        default: {
          // Two kinds per level from the ones met so far, turning through the pairs.
          static const int kPairs[][2] = {{0, 1}, {1, 2}, {0, 2}, {2, 3}, {0, 4}, {1, 3}, {3, 4}, {0, 3}, {1, 4}, {2, 4}};
          const auto& pair = kPairs[i % 10];
          for (int kind : pair) {
            switch (kind) {
              case 0: recipe.sticky = 1; break;
              case 1: recipe.corners = 1; break;
              case 2: recipe.portalPairs = 1; break;
              case 3: recipe.buttons = 1; break;
              case 4: recipe.x3 = 1; break;
            }
          }
        }
      }
    }
    recipe.inLoopRange = i >= main.loopOffset;
    planned.seed = 1'000'003ull + static_cast<std::uint64_t>(i) * 7919ull;
    main.levels.push_back(planned);
  }
  plans.push_back(std::move(main));

  // MechanicsMix: every level mixes two or three tile kinds from the first one on.
  SetPlan mix{8, "MechanicsMix", "mechanics_mix", 10, {}};
  constexpr int kMixCount = 60;
  for (int i = 0; i < kMixCount; ++i) {
    PlannedLevel planned = Planned("mix", i, 7 + i / 15, 8 + i / 4);
    LevelRecipe& recipe = planned.recipe;
    recipe.minMoves = 3 + i / 20;
    recipe.sticky = i % 2;
    recipe.corners = (i + 1) % 2;
    recipe.portalPairs = (i % 3 == 0) ? 1 : 0;
    recipe.buttons = (i % 4 == 1) ? 1 : 0;
    recipe.x3 = (i % 5 == 2) ? 1 : 0;
    planned.marker = i % 10 == 9 ? 1 : 0;
    recipe.inLoopRange = i >= mix.loopOffset;
    planned.seed = 8'000'009ull + static_cast<std::uint64_t>(i) * 104729ull;
    mix.levels.push_back(planned);
  }
  plans.push_back(std::move(mix));
  return plans;
}

bool GenerateSets(const std::string& levelsDir, int threads) {
  const std::filesystem::path root(levelsDir);
  std::vector<ManifestConfig> configs;
  bool allMade = true;
  std::mutex printing;
  for (const SetPlan& plan : ShippedSetPlans()) {
    ManifestConfig config{plan.id, plan.name, plan.loopOffset, {}};
    config.levels.resize(plan.levels.size());
    ForEachIndex(plan.levels.size(), threads, [&](std::size_t i) {
      const PlannedLevel& planned = plan.levels[i];
      const auto made = Generate(planned.recipe, planned.seed);
      std::lock_guard lock(printing);
      if (!made) {
        std::printf("%s: could not be made\n", planned.recipe.id.c_str());
        allMade = false;
        return;
      }
      const std::string file = plan.folder + "/" + planned.recipe.id + ".json";
      WriteText(root / file, Gameplay::LevelToJson(made->level) + "\n");
      config.levels[i] = {file, planned.marker, made->solution};
      std::printf("%s: %dx%d, %zu moves, %d attempts\n", planned.recipe.id.c_str(), made->level.Width(),
                  made->level.Height(), made->solution.size(), made->attempts);
      std::fflush(stdout);
    });
    configs.push_back(std::move(config));
  }
  if (!allMade) return false;
  return WriteText(root / "levels_configs.json", WriteManifest(configs));
}

std::string MeasuresText(const LevelMeasures& m) {
  char line[160];
  std::snprintf(line, sizeof line, "%s, optimum %d, %zu states, %.1f%% traps, branching %.2f, difficulty %.1f",
                ToString(m.status), m.optimum, m.states, 100.0 * m.trapShare, m.branching, m.difficulty);
  std::string text = line;
  for (const auto& kind : m.kinds) {
    text += "; " + kind.kind + ": ";
    if (!kind.searched) text += kind.used ? "used" : "not used";
    else if (!kind.solvableWithout) text += "unsolvable without";
    else text += (kind.growth >= 0 ? "+" : "") + std::to_string(kind.growth) + " without";
  }
  return text;
}

bool PrintSetStats(const std::string& levelsDir, int threads) {
  const std::filesystem::path root(levelsDir);
  bool ok = false;
  const std::string text = ReadText(root / "levels_configs.json", ok);
  std::string error;
  const auto configs = ok ? ReadManifest(text, error) : std::nullopt;
  if (!configs) {
    std::printf("levels_configs.json: %s\n", ok ? error.c_str() : "cannot be read");
    return false;
  }
  for (const ManifestConfig& config : *configs) {
    std::vector<std::optional<LevelMeasures>> measured(config.levels.size());
    ForEachIndex(config.levels.size(), threads, [&](std::size_t i) {
      bool read = false;
      const std::string levelText = ReadText(root / config.levels[i].file, read);
      auto parsed = Gameplay::ParseLevel(levelText, config.levels[i].file);
      if (read && parsed.Ok()) measured[i] = Measure(*parsed.level, config.levels[i].solution);
    });
    std::printf("%s:\n", config.name.c_str());
    for (std::size_t i = 0; i < measured.size(); ++i) {
      static const char* const kMarks[] = {"", " (Hard)", " (Bonus)"};
      const int marker = std::clamp(config.levels[i].marker, 0, 2);
      std::printf("  %3zu %s%s: %s\n", i + 1, config.levels[i].file.c_str(), kMarks[marker],
                  measured[i] ? MeasuresText(*measured[i]).c_str() : "cannot be read");
    }
    std::printf("\n| levels | median optimum | median traps | median states | median difficulty |\n"
                "| --- | --- | --- | --- | --- |\n");
    const std::size_t count = measured.size();
    for (std::size_t tenth = 0; tenth < 10; ++tenth) {
      const std::size_t from = count * tenth / 10, to = count * (tenth + 1) / 10;
      std::vector<double> optimum, traps, states, difficulty;
      for (std::size_t i = from; i < to; ++i) {
        if (!measured[i]) continue;
        optimum.push_back(measured[i]->optimum);
        traps.push_back(100.0 * measured[i]->trapShare);
        states.push_back(static_cast<double>(measured[i]->states));
        difficulty.push_back(measured[i]->difficulty);
      }
      auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
      };
      std::printf("| %zu-%zu | %.1f | %.1f%% | %.0f | %.1f |\n", from + 1, to, median(optimum), median(traps),
                  median(states), median(difficulty));
    }
    std::printf("\n");
  }
  return true;
}

int CheckSets(const std::string& levelsDir, int threads) {
  const std::filesystem::path root(levelsDir);
  bool ok = false;
  const std::string text = ReadText(root / "levels_configs.json", ok);
  if (!ok) {
    std::printf("levels_configs.json: cannot be read in %s\n", levelsDir.c_str());
    return 1;
  }
  std::string error;
  const auto configs = ReadManifest(text, error);
  if (!configs) {
    std::printf("levels_configs.json: %s\n", error.c_str());
    return 1;
  }
  int bad = 0;
  // The game must read the same manifest without a single complaint.
  const auto gameRead = Gameplay::ReadLevelsConfigListFromFolder(root);
  for (const auto& problem : gameRead.errors) {
    std::printf("game's reader: %s\n", problem.c_str());
    ++bad;
  }
  if (gameRead.list.LevelsConfigs().size() != configs->size()) {
    std::printf("game's reader: %zu configurations, the manifest lists %zu\n", gameRead.list.LevelsConfigs().size(),
                configs->size());
    ++bad;
  }
  std::set<int> configIds;
  std::set<std::string> levelIds;
  std::mutex printing;
  std::vector<std::string> hintFailures;
  for (const ManifestConfig& config : *configs) {
    const std::string name = config.name.empty() ? "config " + std::to_string(config.id) : config.name;
    if (!configIds.insert(config.id).second) {
      std::printf("%s: id %d listed twice\n", name.c_str(), config.id);
      ++bad;
    }
    if (config.levels.empty()) {
      std::printf("%s: no levels\n", name.c_str());
      ++bad;
      continue;
    }
    if (config.loopOffset < 0 || config.loopOffset >= static_cast<int>(config.levels.size())) {
      std::printf("%s: loopOffset %d outside 0..%zu\n", name.c_str(), config.loopOffset, config.levels.size() - 1);
      ++bad;
    }
    ForEachIndex(config.levels.size(), threads, [&](std::size_t i) {
      const ManifestLevel& entry = config.levels[i];
      std::vector<std::string> problems;
      std::optional<Gameplay::Level> level;
      if (!Gameplay::IsPlainRelativePath(entry.file)) {
        problems.push_back("file path must stay inside the levels folder");
      } else {
        bool read = false;
        const std::string levelText = ReadText(root / entry.file, read);
        if (!read) {
          problems.push_back("cannot be read");
        } else {
          auto parsed = Gameplay::ParseLevel(levelText, entry.file);
          if (!parsed.Ok()) problems.push_back(parsed.error);
          else level = std::move(parsed.level);
        }
      }
      if (entry.marker < 0 || entry.marker > 2) problems.push_back("marker " + std::to_string(entry.marker) + " is not a level marker");
      CheckReport report;
      if (level) {
        report = CheckShippedLevel(*level, entry.solution, static_cast<int>(i) >= config.loopOffset);
        problems.insert(problems.end(), report.problems.begin(), report.problems.end());
      }
      std::lock_guard lock(printing);
      if (level && !levelIds.insert(level->Id).second) problems.push_back("level id \"" + level->Id + "\" is used twice");
      for (const auto& problem : problems) std::printf("%s %s: %s\n", name.c_str(), entry.file.c_str(), problem.c_str());
      if (!problems.empty()) ++bad;
      if (!report.hintFailure.empty()) hintFailures.push_back(name + " " + entry.file + ": " + report.hintFailure);
    });
    std::printf("%s: %zu levels checked\n", name.c_str(), config.levels.size());
  }
  if (!hintFailures.empty()) {
    std::printf("The direction hint does not lead to the end on %zu levels:\n", hintFailures.size());
    for (const auto& line : hintFailures) std::printf("  %s\n", line.c_str());
  }
  std::printf("%d level(s) may not ship\n", bad);
  return bad;
}

}  // namespace BW::LevelTools
